/*
 * Turns atlas JSON into a table of sub-textures and a whole-number scale. LoadFromText clears the
 * old contents, parses without exceptions, then reads "meta" before "frames", because each
 * rectangle is divided by the atlas size. Numbers may be written as JSON numbers or as text: both
 * pass through TextForm and ParseDecimal.
 */
#include "game/ui/TextureAtlas.h"

#include <charconv>
#include <cmath>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/D.h"

namespace {

using nlohmann::json;

// A value read through its text form: a number as written, a text as it is.
std::string TextForm(const json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number()) return j.dump();
    // Other kinds of value give an empty text, which ParseDecimal refuses.
    return {};
}

bool ParseDecimal(const std::string& text, double& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [end, ec] = std::from_chars(b, e, out);
    // The whole text must be a finite number: "12px", " 12" and "inf" all fail.
    return ec == std::errc() && end == e && std::isfinite(out);
}

// A missing or unreadable member gives 0, and fractions are cut towards zero, so 12.9 gives 12.
int WholeNumber(const json& parent, const char* member) {
    if (!parent.is_object() || !parent.contains(member)) return 0;
    double v = 0.0;
    if (!ParseDecimal(TextForm(parent[member]), v)) return 0;
    return static_cast<int>(std::trunc(v));
}

} // namespace

const SubTextureInfo* TextureAtlas::Find(std::string_view name) const {
    // The map's transparent comparison takes the view without building a string. The returned
    // pointer lasts until the next LoadFromText clears the map.
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : &it->second;
}

int TextureAtlas::ScaleFromText(const std::string& text) {
    double s = 0.0;
    if (!ParseDecimal(text, s)) return 1;
    // Scale 0.75 gives 1.5 and so 2; 1.25 gives 2.5 and also 2. The cap below keeps the conversion
    // within int range.
    const double doubled = std::nearbyint(2.0 * s); // the default rounding mode rounds halves to even
    return doubled < 1.0 ? 1 : static_cast<int>(std::min(doubled, 1.0e6));
}

void TextureAtlas::LoadFromText(std::string name, std::string_view text) {
    _name = std::move(name);
    // Cleared before parsing, so a failed load leaves an empty atlas at scale 1, not the previous
    // contents.
    _textures.clear();
    _scale = 1;
    // A repeated sub-texture name is refused while parsing, so its first entry stays.
    std::vector<std::string> duplicates;
    std::vector<std::set<std::string>> keys;
    std::vector<std::string> path;
    std::string lastKey;
    auto callback = [&](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            keys.emplace_back();
            path.push_back(lastKey);
            break;
        case json::parse_event_t::object_end:
            if (!keys.empty()) keys.pop_back();
            if (!path.empty()) path.pop_back();
            break;
        case json::parse_event_t::key: {
            lastKey = parsed.get<std::string>();
            // A sub-texture name is a key at depth 2, where path[0] stands for the root object and
            // path[1] is "frames". Repeated keys elsewhere, such as a second "w", are let through.
            const bool inFrames = depth == 2 && path.size() == 2 && path[1] == "frames";
            if (!keys.back().insert(lastKey).second && inFrames) {
                duplicates.push_back(lastKey);
                return false;
            }
            break;
        }
        default: break;
        }
        return true;
    };
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested below.
    json doc = json::parse(text.begin(), text.end(), callback, false);
    for (const std::string& d : duplicates)
        D::Error("TextureAtlas " + _name + " names the sub-texture \"" + d + "\" more than once; the first is kept");
    if (doc.is_discarded() || !doc.is_object()) {
        D::Error("TextureAtlas " + _name + " is not an atlas description (JSON object); the atlas is empty");
        return;
    }
    const json meta = doc.contains("meta") ? doc["meta"] : json::object();
    if (meta.is_object() && meta.contains("scale")) _scale = ScaleFromText(TextForm(meta["scale"]));
    const json size = meta.is_object() && meta.contains("size") ? meta["size"] : json::object();
    const int atlasW = WholeNumber(size, "w"), atlasH = WholeNumber(size, "h");
    const bool sized = atlasW > 0 && atlasH > 0;
    if (!sized)
        D::Error("TextureAtlas " + _name + " has no atlas size (meta.size " + std::to_string(atlasW) + " x " +
                 std::to_string(atlasH) + "); its sub-textures get no texture coordinates");
    if (!doc.contains("frames") || !doc["frames"].is_object()) return;
    for (const auto& [frameName, entry] : doc["frames"].items()) {
        // An entry without a usable "frame" object still gets its name in the table, with a zero
        // rectangle and size.
        const json frame = entry.is_object() && entry.contains("frame") ? entry["frame"] : json::object();
        const float x = static_cast<float>(WholeNumber(frame, "x")), y = static_cast<float>(WholeNumber(frame, "y"));
        const float w = static_cast<float>(WholeNumber(frame, "w")), h = static_cast<float>(WholeNumber(frame, "h"));
        SubTextureInfo info;
        info.size = {w, h};
        if (sized) {
            const float W = static_cast<float>(atlasW), H = static_cast<float>(atlasH);
            // In a 256 x 256 atlas, a frame at x 64, y 0 sized 64 x 32 gives {0.25, 0, 0.25,
            // 0.125}.
            info.uvRect = {x / W, y / H, w / W, h / H};
        }
        _textures.emplace(frameName, info);
    }
}
