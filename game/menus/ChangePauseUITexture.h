#pragma once
// Swaps the pause and camera icons between their white and black art, for
// levels whose backdrop is light or dark, and gives their buttons the
// dimming that reads on that art (black icons lighten when pressed).
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/widgets/UIButton.h"

namespace eng { template <class T> class TypeBuilder; }

class UIImage;

class ChangePauseUITexture : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ChangePauseUITexture>& t);

    std::string whitePauseImageName;
    std::string whiteCameraImageName;
    std::string blackPauseImageName;
    std::string blackCameraImageName;
    eng::Ref<UIImage> pauseImage;
    eng::Ref<UIImage> cameraImage;

    void Start() override;
    void SetUIBlack();
    void SetUIWhite();

    // The button on the image's object or an ancestor, or null.
    static UIButton* ButtonOf(UIImage& image);

private:
    static void Switch(UIImage* image, const std::string& name, UIButton::DimmingMode mode);
    static void MatchDimming(UIImage* image, const std::string& blackName);
};
