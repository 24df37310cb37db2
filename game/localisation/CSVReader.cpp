/*
 * Splits CSV text in two ways over the same two helpers: AppendField reads a cell's content and
 * SkipCellEnd consumes what closes it. LoadFromText stores all content in one buffer, with cells
 * as offsets into it and rows as indices into the cells. ParseText builds separate strings
 * instead. In both, a position moves forward by the units each helper reports.
 */
#include "game/localisation/CSVReader.h"

#include <algorithm>
#include <stdexcept>

#include "game/core/D.h"
#include "game/core/DebugUtils.h"

void CSVReader::LoadFromTextAsset(const eng::TextAsset* asset) {
    LoadFromText(asset ? std::string_view(asset->text) : std::string_view());
}

void CSVReader::LoadFromText(std::string_view source) {
    // Views returned by GetRowElement point into _cellText, so a new load invalidates them.
    _columnCount = 0;
    _cellText.clear();
    _cells.clear();
    _rowStarts.clear();
    // Declared outside the if because text may view this string until parsing ends.
    std::string appended;
    std::string_view text = source;
    // The added newline keeps a trailing empty cell: "a," would otherwise stop after its comma
    // with one cell, but "a," plus a newline gives two.
    if (text.empty() || text.back() != newline) {
        appended.reserve(source.size() + 1);
        appended.append(source).push_back(newline);
        text = appended;
    }
    // Cell content is never longer than its source, so this one reservation is enough.
    _cellText.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // Recorded before the row's cells are added; a row's end is then simply the next row's
        // start.
        _rowStarts.push_back(_cells.size());
        bool lineEnded = false;
        while (at < text.size() && !lineEnded) {
            // The offset is taken before the append and the length after it, so quotes that were
            // dropped or halved are not counted.
            Cell cell{_cellText.size(), 0};
            at += AppendField(_cellText, text, at);
            cell.length = _cellText.size() - cell.offset;
            at += SkipCellEnd(text, at, lineEnded);
            _cells.push_back(cell);
        }
        // Rows may differ in length; this keeps the widest.
        _columnCount = std::max(_columnCount, static_cast<int>(_cells.size() - _rowStarts.back()));
    }
}

int CSVReader::GetRowElementCount(int row) const {
    const std::size_t r = static_cast<std::size_t>(row);
    if (row < 0 || r >= _rowStarts.size()) throw std::out_of_range("CSV row " + std::to_string(row));
    // The last row has no successor, so it ends with the cell list.
    const std::size_t end = r + 1 < _rowStarts.size() ? _rowStarts[r + 1] : _cells.size();
    return static_cast<int>(end - _rowStarts[r]);
}

std::string_view CSVReader::GetRowElement(int row, int column) const {
    // GetRowElementCount throws for a bad row, so both indices are checked before the lookup
    // below.
    if (column < 0 || column >= GetRowElementCount(row))
        throw std::out_of_range("CSV cell " + std::to_string(row) + "," + std::to_string(column));
    const Cell& cell = _cells[_rowStarts[static_cast<std::size_t>(row)] + static_cast<std::size_t>(column)];
    return std::string_view(_cellText).substr(cell.offset, cell.length);
}

void CSVReader::ParseText(std::vector<Row>& rows, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        Row row;
        std::size_t used = ParseLine(row, text, at);
        rows.push_back(std::move(row));
        // A line always consumes at least its first unit; the guard only keeps a fault from looping.
        at += std::max<std::size_t>(used, 1);
    }
}

std::size_t CSVReader::ParseLine(Row& row, std::string_view text, std::size_t start) {
    std::size_t at = start;
    bool lineEnded = false;
    // A blank line still yields one empty cell, because its end is consumed only after a cell has
    // been read.
    while (at < text.size() && !lineEnded) {
        std::string cell;
        at += AppendField(cell, text, at);
        at += SkipCellEnd(text, at, lineEnded);
        row.push_back(std::move(cell));
    }
    return at - start;
}

// After the closing quote of "ab"xy, this drops x and y and stops just past the comma. Reaching
// the end of the text leaves lineEnded false.
std::size_t CSVReader::SkipCellEnd(std::string_view text, std::size_t at, bool& lineEnded) {
    const std::size_t start = at;
    lineEnded = false;
    while (at < text.size()) {
        const char c = text[at++];
        if (c == separator) break;
        if (c == newline) {
            lineEnded = true;
            break;
        }
        if (c == carriageReturn) {
            // CRLF is taken as one line end; leaving the LF behind would start an extra blank row.
            if (at < text.size() && text[at] == newline) ++at;
            lineEnded = true;
            break;
        }
        // Anything else can only follow a closing quote: dropped.
    }
    return at - start;
}

std::size_t CSVReader::ParseField(std::string& cell, std::string_view text, std::size_t start) {
    cell.clear();
    return AppendField(cell, text, start);
}

// For "a""b" the first quote found has another after it, so a and one quote are added and the scan
// resumes at b. The next quote stands alone and closes the cell: 6 units consumed, 3 written.
// Quotes inside a cell that doesn't start with one are ordinary text.
std::size_t CSVReader::AppendField(std::string& out, std::string_view text, std::size_t start) {
    if (start < text.size() && text[start] == quotes) {
        // Runs between quotes are copied whole; a doubled quote adds one quote and goes on.
        std::size_t at = start + 1;
        while (true) {
            const std::size_t quote = text.find(quotes, at);
            // The rest of the text becomes the cell, and reporting all of it as consumed ends the
            // caller's loop.
            if (quote == std::string_view::npos) {
                out.append(text.substr(at));
                D::Warn("KESTROW_COMMON: CSV quoted cell opened at unit", start,
                        "is never closed; it runs to the end of the text");
                return text.size() - start;
            }
            out.append(text.substr(at, quote - at));
            if (quote + 1 < text.size() && text[quote + 1] == quotes) {
                out.push_back(quotes);
                at = quote + 2;
                continue;
            }
            return quote + 1 - start; // the closing quote
        }
    }
    // A plain scan: find_first_of asks memchr about every unit, ten times slower.
    std::size_t end = start;
    while (end < text.size() && text[end] != separator && text[end] != newline && text[end] != carriageReturn) ++end;
    out.append(text.substr(start, end - start));
    return end - start;
}

bool CSVReader::Test() {
    std::vector<Row> rows;
    ParseText(rows, "id,en,fr\ntest_id,English Test,\"Francais test's\"");
    DebugUtils::DebugAssert(rows.size() == 2);
    // Guards the indexing below where the assertion doesn't stop the run.
    if (rows.size() == 2) {
        DebugUtils::DebugAssert(rows[0] == Row{"id", "en", "fr"});
        DebugUtils::DebugAssert(rows[1] == Row{"test_id", "English Test", "Francais test's"});
    }
    return true;
}
