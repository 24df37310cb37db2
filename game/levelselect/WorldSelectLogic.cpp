/*
 * Picks which action sequence answers a touch on either world, depending on the scene the player
 * is in and, for the expansion, on whether Volcano's unlock has been shown. Start compares the
 * same current level to set both indicators, so the marks and the touch targets agree. The level
 * is asked from LevelManager at each touch and not remembered here.
 */
#include "game/levelselect/WorldSelectLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/levels/LevelManager.h"
#include "game/ui/UIImage.h"
#include "game/ui/UILayout.h"

namespace {
// An unassigned sequence makes the touch do nothing.
void Run(const eng::Ref<TriggerableActionSequence>& sequence) {
    if (sequence) sequence->TriggerActions();
}
}

void WorldSelectLogic::Reflect(eng::TypeBuilder<WorldSelectLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("go_To_Original", &WorldSelectLogic::go_To_Original)
        .Field("go_To_Expansion", &WorldSelectLogic::go_To_Expansion)
        .Field("current_World_Reselected", &WorldSelectLogic::current_World_Reselected)
        .Field("play_Volcano", &WorldSelectLogic::play_Volcano)
        .Field("selectionIndicatorQL", &WorldSelectLogic::selectionIndicatorQL)
        .Field("selectionIndicatorNR", &WorldSelectLogic::selectionIndicatorNR)
        .Field("selectionIndicatorSubTexture_On", &WorldSelectLogic::selectionIndicatorSubTexture_On)
        .Field("selectionIndicatorSubTexture_Off", &WorldSelectLogic::selectionIndicatorSubTexture_Off)
        .Field("crossSellLinkIcon", &WorldSelectLogic::crossSellLinkIcon)
        .Field("crossSellLinkSpinner", &WorldSelectLogic::crossSellLinkSpinner)
        .Target("TouchedOriginal", &WorldSelectLogic::TouchedOriginal)
        .Target("TouchedExpansion", &WorldSelectLogic::TouchedExpansion)
        .Target("ShowCrossSellBusyIndicator", &WorldSelectLogic::ShowCrossSellBusyIndicator);
}

void WorldSelectLogic::TouchedOriginal() {
    Run(LevelManager::CurrentLevel() == LevelName::LevelSelect ? current_World_Reselected : go_To_Original);
}

// Being in the expansion is tested first, so a touch there counts as a reselection whatever the
// Volcano record says.
void WorldSelectLogic::TouchedExpansion() {
    if (LevelManager::CurrentLevel() == LevelName::LevelSelectExpansion)
        Run(current_World_Reselected);
    else if (LevelManager::Instance().HasShownLevelUnlock(LevelName::Volcano))
        Run(go_To_Expansion);
    else
        Run(play_Volcano);
}

void WorldSelectLogic::Start() {
    const LevelName current = LevelManager::CurrentLevel();
    // The off texture is set explicitly, so neither image depends on what the scene gave it; in a
    // scene that is neither hub both marks end up off.
    const auto mark = [this](const eng::Ref<UIImage>& image, bool on) {
        if (image) image->SetSubTextureName(on ? selectionIndicatorSubTexture_On : selectionIndicatorSubTexture_Off);
    };
    mark(selectionIndicatorQL, current == LevelName::LevelSelect);
    mark(selectionIndicatorNR, current == LevelName::LevelSelectExpansion);
    if (crossSellLinkSpinner) crossSellLinkSpinner->gameObject()->SetActive(false);
}

ENG_REGISTER_TYPE(WorldSelectLogic);
