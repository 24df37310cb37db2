#pragma once
// The look of the soft cursor: its textures, tints, and the fill and size it
// eases toward in each state.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include <nlohmann/json.hpp>

#include "engine/scene/Resources.h"

struct CursorPref {
    std::string name;
    std::shared_ptr<eng::Texture> cursorImage;
    std::shared_ptr<eng::Texture> dropShadowImage;
    std::shared_ptr<eng::Texture> sdfImage;
    eng::Color cursorColourEnabled = eng::Color::White();
    eng::Color dropShadowColourEnabled = eng::Color::White();
    float fillSpeed = 15.0f;
    float scaleSpeed = 15.0f;
    float minFill = 0.1f;
    float maxFill = 1.0f;
    float minSize = 0.0f;
    float maxSize = 50.0f;
    float clickedSize = 20.0f;
    float clickedSizeInputDisabled = 50.0f;

    // The asset's values by field name; a value of the wrong kind is logged and its default kept.
    static std::shared_ptr<CursorPref> FromJson(const nlohmann::ordered_json& j, const std::string& name);
};

template <>
struct eng::ResourceTraits<CursorPref> {
    static std::shared_ptr<CursorPref> Load(const std::filesystem::path& file, const std::string& name);
    static constexpr bool fromTemplates = false;
};
