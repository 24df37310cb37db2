#pragma once
// Shows or hides objects by the build symbols of this edition when it
// wakes: with a symbol the build defines, its targets become active
// (EnableOnSymbol) or inactive (DisableOnSymbol); with any other symbol
// nothing changes. This edition defines DISABLE_EXTERNAL_LINKS only.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace eng { template <class T> class TypeBuilder; }

class ScriptDefineEnabler : public eng::Behaviour {
public:
    enum class SupportedDefine {
        DISABLE_EXTERNAL_LINKS = 0,
        DISABLE_CAMERA_MODE = 1,
        DISABLE_SHARING = 2,
        DISABLE_CROSS_PROMO = 4,
        KM_MUSEUM = 5,
    };
    enum class EnableMode { EnableOnSymbol = 0, DisableOnSymbol = 1 };

    static void Reflect(eng::TypeBuilder<ScriptDefineEnabler>& t);

    SupportedDefine defineSymbol = SupportedDefine::DISABLE_EXTERNAL_LINKS;
    EnableMode enableMode = EnableMode::EnableOnSymbol;
    std::vector<eng::Ref<eng::GameObject>> targets;

    void Awake() override;

    static bool IsDefined(SupportedDefine symbol);
};
