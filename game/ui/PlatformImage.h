#pragma once
// Small helpers of the UI's content: an image that picks its sub-texture by
// platform, and a text that shows the game's version after a prefix.
#include <string>

#include "engine/platform/Application.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class PlatformImage : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PlatformImage>& t);
    std::string defaultImage = "UI_share";
    std::string androidImage = "UI_share_android";
    std::string windowImage = "UI_share_windows";

    // Sets the image's name before it resolves it.
    void Awake() override;
    const std::string& ImageFor(eng::RuntimePlatform platform) const;
};

class UpdateVersionText : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UpdateVersionText>& t);
    std::string prefix;
    void Start() override;
};
