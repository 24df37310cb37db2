/*
 * Decides once, in Start, whether the party is on. The date checker and the party mode setting can
 * each veto it, which hides every decoration; otherwise the party sequence is played.
 */
#include "game/levelselect/AnniversaryLevelSelectLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/levelselect/AnniversaryDateChecker.h"
#include "game/levelselect/AnniversarySettings.h"

void AnniversaryLevelSelectLogic::Reflect(eng::TypeBuilder<AnniversaryLevelSelectLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("anniversaryDateChecker", &AnniversaryLevelSelectLogic::anniversaryDateChecker)
        .Field("textAndFireWorks", &AnniversaryLevelSelectLogic::textAndFireWorks)
        .Field("actionSequence", &AnniversaryLevelSelectLogic::actionSequence)
        .Field("candles", &AnniversaryLevelSelectLogic::candles);
}

void AnniversaryLevelSelectLogic::SetAnniversaryGameObjetsActve(bool enable, bool showSequence) {
    if (textAndFireWorks) textAndFireWorks->SetActive(enable);
    for (const eng::Ref<eng::GameObject>& candle : candles)
        if (candle) candle->SetActive(enable);
    // Hiding never plays the sequence, even when showSequence is set.
    if (enable && showSequence && actionSequence) actionSequence->TriggerActions();
}

void AnniversaryLevelSelectLogic::Start() {
    // Loading comes first because partyMode is read just below.
    AnniversarySettings::LoadSettings();
    // With no checker assigned the date does not count against the party, and partyMode alone
    // decides.
    const bool outOfRange = anniversaryDateChecker && !anniversaryDateChecker->CheckDateInRange();
    if (outOfRange || !AnniversarySettings::partyMode) {
        SetAnniversaryGameObjetsActve(false, false);
    } else if (actionSequence) {
        // This branch does not activate the decorations itself; they stay as the scene has them,
        // apart from what the sequence does.
        actionSequence->TriggerActions();
    }
}

ENG_REGISTER_TYPE(AnniversaryLevelSelectLogic);
