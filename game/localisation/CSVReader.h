#pragma once
// Reads comma-separated text: one row a line, cells split at commas. A cell
// that starts with a double quote is quoted: it runs to the next lone quote
// (a doubled quote is one quote in the cell) and may hold commas and line
// ends; units between a closing quote and the next comma or line end are
// dropped. A line ends at LF, CR or CRLF. Works on UTF-8 bytes as they are,
// since every unit it looks at is ASCII.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Resources.h"

class CSVReader {
public:
    using Row = std::vector<std::string>;

    static constexpr char quotes = '"';
    static constexpr char separator = ',';
    static constexpr char newline = '\n';
    static constexpr char carriageReturn = '\r';

    // Replaces the rows by those of the asset's text (a missing asset reads as no rows).
    void LoadFromTextAsset(const eng::TextAsset* asset);
    void LoadFromText(std::string_view text);

    // Appends one row per line of the text.
    static void ParseText(std::vector<Row>& rows, std::string_view text);
    // Appends the cells of the line at start; returns the units consumed, line end included.
    static std::size_t ParseLine(Row& row, std::string_view text, std::size_t start);
    // Reads the cell at start; returns the units consumed, quotes included,
    // the following separator or line end not.
    static std::size_t ParseField(std::string& cell, std::string_view text, std::size_t start);

    int RowCount() const { return static_cast<int>(_rows.size()); }
    int ColumnCount() const { return _columnCount; }
    int GetRowElementCount(int row) const { return static_cast<int>(_rows.at(static_cast<std::size_t>(row)).size()); }
    const std::string& GetRowElement(int row, int column) const {
        return _rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }

    // Parses a fixed sample and checks its cells (in debug builds); always true.
    static bool Test();

private:
    int _columnCount = 0;
    std::vector<Row> _rows;
};
