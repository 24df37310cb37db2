#pragma once
// An animated logo that follows the language like LogoSelector: of the
// clip-animation components on each piece and below it, those on objects
// named after the wanted variant are shown and held on the first frame of
// logoAnimationString; the others' objects are hidden. DoLogoAnimation,
// an action target of level data, plays the held clips on. Unset pieces
// are skipped (logged once when the component starts).
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "game/localisation/DeviceLanguage.h"

namespace eng { template <class T> class TypeBuilder; }

class LogoAnimator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LogoAnimator>& t);

    std::vector<eng::Ref<eng::Animation>> _logoAnimations;
    std::string logoAnimationString;
    std::vector<eng::Ref<eng::Transform>> logoPieces;

    void Start() override;
    void OnLanguageChanged(DeviceLanguage language);
    void DoLogoAnimation();

private:
    // Every listed clip enabled at weight 1 and the speed, back on its first frame when asked.
    void PoseClips(float speed, bool rewind);
};
