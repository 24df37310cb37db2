/*
 * Keeps the lines in memory and rewrites the file from them on each append, so a later successful
 * write also carries lines whose write failed.
 */
#include "engine/platform/JsonLinesFile.h"

#include "engine/core/Log.h"
#include "engine/store/Files.h"

namespace eng {

void JsonLinesFile::Append(std::string line) {
    _lines.push_back(std::move(line));
    if (_file.empty()) return;
    std::string text;
    for (const auto& l : _lines) text += l + "\n";
    if (!Files::WriteAll(_file, text)) Log::Error("Cannot write " + _file.string());
}

} // namespace eng
