#pragma once
// A texture atlas description: named sub-textures (their rectangle as
// fractions of the atlas, y from the top edge, and their size in atlas
// pixels) and the atlas's pixels per UI unit. Read from the atlas JSON:
//   {"frames": {"name": {"frame": {"x": 0, "y": 0, "w": 64, "h": 32}}, ...},
//    "meta": {"size": {"w": 256, "h": 256}, "scale": "0.5"}}
// Scale s gives 2 x s rounded (halves to even), at least 1; a scale that is
// not a number gives 1.
#include <map>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

struct SubTextureInfo {
    eng::Rect uvRect;
    eng::Vector2 size{0.0f, 0.0f};
};

class TextureAtlas {
public:
    int scale() const { return _scale; }
    const std::string& name() const { return _name; }
    const std::map<std::string, SubTextureInfo, std::less<>>& subTextures() const { return _textures; }
    const SubTextureInfo* Find(std::string_view name) const;

    // Parses a description into this atlas (which starts empty). A malformed
    // text, a zero atlas size and a repeated name are logged; what can be
    // read is kept, and a repeated name keeps its first entry.
    void LoadFromText(std::string name, std::string_view text);
    // The atlas scale a description's "scale" value gives.
    static int ScaleFromText(const std::string& text);

private:
    int _scale = 1;
    std::string _name;
    std::map<std::string, SubTextureInfo, std::less<>> _textures;
};
