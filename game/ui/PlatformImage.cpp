/*
 * Adapts UI content to the running build by writing a sub-texture name for the platform and a text
 * holding the version. Both components look for their target on their own object and do nothing
 * when it is missing. The image name is written in Awake and the text in Start.
 */
#include "game/ui/PlatformImage.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/ApplicationInfo.h"
#include "game/ui/UIImage.h"
#include "game/ui/UIText.h"

void PlatformImage::Reflect(eng::TypeBuilder<PlatformImage>& t) {
    t.Base<eng::Behaviour>()
        .Field("defaultImage", &PlatformImage::defaultImage)
        .Field("androidImage", &PlatformImage::androidImage)
        .Field("windowImage", &PlatformImage::windowImage);
}

const std::string& PlatformImage::ImageFor(eng::RuntimePlatform platform) const {
    switch (platform) {
    case eng::RuntimePlatform::Android: return androidImage;
    case eng::RuntimePlatform::WindowsPlayer: return windowImage;
    // A platform without a case of its own lands here and shows the default image.
    default: return defaultImage;
    }
}

void PlatformImage::Awake() {
    if (auto* image = gameObject()->GetComponent<UIImage>()) image->subTextureName = ImageFor(eng::Application::platform());
}

void UpdateVersionText::Reflect(eng::TypeBuilder<UpdateVersionText>& t) {
    t.Base<eng::Behaviour>().Field("prefix", &UpdateVersionText::prefix);
}

void UpdateVersionText::Start() {
    if (auto* text = gameObject()->GetComponent<UIText>()) text->text(prefix + ApplicationInfo::bundleVersion());
}

ENG_REGISTER_TYPE(PlatformImage);
ENG_REGISTER_TYPE(UpdateVersionText);
