#pragma once
// Shows the logo variant for the current language: each piece has one
// direct child per variant, named "Default" or after a language; only the
// Chinese scripts have variants of their own. Follows every later change.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "game/localisation/DeviceLanguage.h"

namespace eng { template <class T> class TypeBuilder; }

class LogoSelector : public eng::Behaviour {
public:
    static constexpr const char* kDefaultVariant = "Default";

    static void Reflect(eng::TypeBuilder<LogoSelector>& t);

    std::vector<eng::Ref<eng::Transform>> logoPieces;

    void Start() override;
    void OnLanguageChanged(DeviceLanguage language);

    // The name of the variant a language shows.
    static std::string VariantName(DeviceLanguage language);
};
