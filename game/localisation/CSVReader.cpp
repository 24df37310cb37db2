#include "game/localisation/CSVReader.h"

#include <algorithm>

#include "game/core/D.h"
#include "game/core/DebugUtils.h"

void CSVReader::LoadFromTextAsset(const eng::TextAsset* asset) {
    LoadFromText(asset ? std::string_view(asset->text) : std::string_view());
}

void CSVReader::LoadFromText(std::string_view source) {
    _columnCount = 0;
    _rows.clear();
    std::string text(source);
    if (text.empty() || text.back() != newline) text.push_back(newline);
    ParseText(_rows, text);
    for (const Row& row : _rows) _columnCount = std::max(_columnCount, static_cast<int>(row.size()));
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
    while (at < text.size()) {
        std::string cell;
        at += ParseField(cell, text, at);
        bool lineEnded = false;
        bool cellEnded = false;
        while (at < text.size() && !cellEnded) {
            const char c = text[at];
            if (c == separator) {
                ++at;
                cellEnded = true;
            } else if (c == newline) {
                ++at;
                cellEnded = lineEnded = true;
            } else if (c == carriageReturn) {
                ++at;
                if (at < text.size() && text[at] == newline) ++at;
                cellEnded = lineEnded = true;
            } else {
                ++at; // only after a closing quote: dropped
            }
        }
        row.push_back(std::move(cell));
        if (lineEnded) break;
    }
    return at - start;
}

std::size_t CSVReader::ParseField(std::string& cell, std::string_view text, std::size_t start) {
    cell.clear();
    std::size_t at = start;
    if (at < text.size() && text[at] == quotes) {
        ++at;
        while (at < text.size()) {
            if (text[at] == quotes) {
                if (at + 1 < text.size() && text[at + 1] == quotes) {
                    cell.push_back(quotes);
                    at += 2;
                    continue;
                }
                return at + 1 - start; // the closing quote
            }
            cell.push_back(text[at++]);
        }
        D::Warn("KESTROW_COMMON: CSV quoted cell opened at unit", start,
                "is never closed; it runs to the end of the text");
        return at - start;
    }
    while (at < text.size()) {
        const char c = text[at];
        if (c == separator || c == newline || c == carriageReturn) break;
        cell.push_back(c);
        ++at;
    }
    return at - start;
}

bool CSVReader::Test() {
    std::vector<Row> rows;
    ParseText(rows, "id,en,fr\ntest_id,English Test,\"Francais test's\"");
    DebugUtils::DebugAssert(rows.size() == 2);
    if (rows.size() == 2) {
        DebugUtils::DebugAssert(rows[0] == Row{"id", "en", "fr"});
        DebugUtils::DebugAssert(rows[1] == Row{"test_id", "English Test", "Francais test's"});
    }
    return true;
}
