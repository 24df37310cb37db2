/*
 * Turns a blob result into log text and checks names before they become path components.
 */
#include "engine/platform/BlobStore.h"

#include <cctype>

namespace eng {

// A conflict is not an error, so it reads "ok conflict"; an empty blob still shows as "ok 0
// bytes".
std::string BlobResult::ToString() const {
    std::string text;
    if (error)
        text = "error " + std::to_string(error->code) + " " + error->message;
    else
        text = "ok";
    if (bytes) text += " " + std::to_string(bytes->size()) + " bytes";
    if (conflict) text += " conflict";
    if (!names.empty()) text += " " + std::to_string(names.size()) + " names";
    return text;
}

bool IsValidBlobName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    // Unsigned, because isalnum is undefined for negative char values.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

} // namespace eng
