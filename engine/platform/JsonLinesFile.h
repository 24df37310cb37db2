#pragma once
// What a recording implementation of an outside service would have sent, one JSON
// object a line, in a file a developer can read. The file is written whole on
// every line (through a temporary file), so a reader never sees half a line;
// without a file the lines are only kept.
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file = {}) : _file(std::move(file)) {}
    void Append(std::string line);
    const std::vector<std::string>& lines() const { return _lines; }

private:
    std::filesystem::path _file;
    std::vector<std::string> _lines;
};

} // namespace eng
