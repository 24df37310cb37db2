/*
 * Changes a pair of icons between two sets of art by name and keeps the press dimming of each
 * icon's button in step with the art shown. SetUIBlack and SetUIWhite are action targets that pass
 * both icons through Switch; Start leaves the art alone and merely sets the dimming to suit what
 * the images already name. An unset image is skipped without affecting the other one.
 */
#include "game/menus/ChangePauseUITexture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/ui/UIImage.h"

void ChangePauseUITexture::Reflect(eng::TypeBuilder<ChangePauseUITexture>& t) {
    t.Base<eng::Behaviour>()
        .Field("whitePauseImageName", &ChangePauseUITexture::whitePauseImageName)
        .Field("whiteCameraImageName", &ChangePauseUITexture::whiteCameraImageName)
        .Field("blackPauseImageName", &ChangePauseUITexture::blackPauseImageName)
        .Field("blackCameraImageName", &ChangePauseUITexture::blackCameraImageName)
        .Field("pauseImage", &ChangePauseUITexture::pauseImage)
        .Field("cameraImage", &ChangePauseUITexture::cameraImage)
        .Target("SetUIBlack", &ChangePauseUITexture::SetUIBlack)
        .Target("SetUIWhite", &ChangePauseUITexture::SetUIWhite);
}

UIButton* ChangePauseUITexture::ButtonOf(UIImage& image) {
    return image.gameObject()->GetComponentInParent<UIButton>(true);
}

// Works out the dimming from the name the image already carries: exactly blackName gives
// OverDarken, and any other name, known or not, gives Darken.
void ChangePauseUITexture::MatchDimming(UIImage* image, const std::string& blackName) {
    if (!image) return;
    if (UIButton* button = ButtonOf(*image))
        button->dimmingMode =
            image->subTextureName == blackName ? UIButton::DimmingMode::OverDarken : UIButton::DimmingMode::Darken;
}

void ChangePauseUITexture::Start() {
    MatchDimming(pauseImage.get(), blackPauseImageName);
    MatchDimming(cameraImage.get(), blackCameraImageName);
}

void ChangePauseUITexture::Switch(UIImage* image, const std::string& name, UIButton::DimmingMode mode) {
    if (!image) return;
    // The new name has to be in place before the resolved piece is dropped, since the next lookup
    // goes by it.
    image->subTextureName = name;
    // Dropping the resolved piece makes the image look the new name up.
    image->SetSubTexture(nullptr);
    if (UIButton* button = ButtonOf(*image)) button->dimmingMode = mode;
}

void ChangePauseUITexture::SetUIBlack() {
    Switch(pauseImage.get(), blackPauseImageName, UIButton::DimmingMode::OverDarken);
    Switch(cameraImage.get(), blackCameraImageName, UIButton::DimmingMode::OverDarken);
}

void ChangePauseUITexture::SetUIWhite() {
    Switch(pauseImage.get(), whitePauseImageName, UIButton::DimmingMode::Darken);
    Switch(cameraImage.get(), whiteCameraImageName, UIButton::DimmingMode::Darken);
}

ENG_REGISTER_TYPE(ChangePauseUITexture);
