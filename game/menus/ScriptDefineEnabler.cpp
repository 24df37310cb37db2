/*
 * Applies a fixed set of edition symbols to scene objects once, in Awake. The symbol is tested
 * first, and only if it is defined does enableMode decide which way the targets are switched.
 */
#include "game/menus/ScriptDefineEnabler.h"

#include "engine/reflect/Enum.h"
#include "engine/scene/Reflect.h"

void ScriptDefineEnabler::Reflect(eng::TypeBuilder<ScriptDefineEnabler>& t) {
    t.Base<eng::Behaviour>()
        .Field("defineSymbol", &ScriptDefineEnabler::defineSymbol)
        .Field("enableMode", &ScriptDefineEnabler::enableMode)
        .Field("targets", &ScriptDefineEnabler::targets);
}

// This comparison is the whole list of defined symbols, evaluated at run time and not by the
// preprocessor; another symbol takes effect only when it is added here.
bool ScriptDefineEnabler::IsDefined(SupportedDefine symbol) { return symbol == SupportedDefine::DISABLE_EXTERNAL_LINKS; }

void ScriptDefineEnabler::Awake() {
    if (!IsDefined(defineSymbol)) return;
    // With DISABLE_EXTERNAL_LINKS and DisableOnSymbol this is false, so the targets go inactive.
    // An undefined symbol has already returned, so it does not produce the opposite state.
    const bool active = enableMode == EnableMode::EnableOnSymbol;
    for (const auto& target : targets)
        if (eng::GameObject* go = target.get()) go->SetActive(active);
}

ENG_REGISTER_TYPE(ScriptDefineEnabler);
ENG_REGISTER_ENUM(ScriptDefineEnabler::SupportedDefine,
                  {{"DISABLE_EXTERNAL_LINKS", ScriptDefineEnabler::SupportedDefine::DISABLE_EXTERNAL_LINKS},
                   {"DISABLE_CAMERA_MODE", ScriptDefineEnabler::SupportedDefine::DISABLE_CAMERA_MODE},
                   {"DISABLE_SHARING", ScriptDefineEnabler::SupportedDefine::DISABLE_SHARING},
                   {"DISABLE_CROSS_PROMO", ScriptDefineEnabler::SupportedDefine::DISABLE_CROSS_PROMO},
                   {"KM_MUSEUM", ScriptDefineEnabler::SupportedDefine::KM_MUSEUM}});
ENG_REGISTER_ENUM(ScriptDefineEnabler::EnableMode,
                  {{"EnableOnSymbol", ScriptDefineEnabler::EnableMode::EnableOnSymbol},
                   {"DisableOnSymbol", ScriptDefineEnabler::EnableMode::DisableOnSymbol}});
