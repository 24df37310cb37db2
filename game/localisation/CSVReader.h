#pragma once
// Reads comma-separated text: one row a line, cells split at commas. A cell
// that starts with a double quote is quoted: it runs to the next lone quote
// (a doubled quote is one quote in the cell) and may hold commas and line
// ends; units between a closing quote and the next comma or line end are
// dropped. A line ends at LF, CR or CRLF. Works on UTF-8 bytes as they are,
// since every unit it looks at is ASCII. A load keeps every cell's text in
// one buffer, so a table of thousands of cells costs a handful of allocations.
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

    int RowCount() const { return static_cast<int>(_rowStarts.size()); }
    int ColumnCount() const { return _columnCount; }
    int GetRowElementCount(int row) const;
    // The cell; both indices must be in range (std::out_of_range otherwise).
    std::string_view GetRowElement(int row, int column) const;

    // Parses a fixed sample and checks its cells (in debug builds); always true.
    static bool Test();

private:
    struct Cell {
        std::size_t offset = 0, length = 0; // in _cellText
    };
    // Appends the cell at start to out; returns the units consumed.
    static std::size_t AppendField(std::string& out, std::string_view text, std::size_t start);
    // Consumes what ends a cell from at; returns the units consumed and
    // whether the line ended with it.
    static std::size_t SkipCellEnd(std::string_view text, std::size_t at, bool& lineEnded);

    int _columnCount = 0;
    std::string _cellText;
    std::vector<Cell> _cells;
    std::vector<std::size_t> _rowStarts; // index of each row's first cell in _cells
};
