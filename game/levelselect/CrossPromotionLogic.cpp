/*
 * Passes the fetched cross-promotion flags to the two promotion buttons, one flag each, through
 * UpdateComingSoonUI.
 */
#include "game/levelselect/CrossPromotionLogic.h"

#include "engine/scene/Reflect.h"
#include "game/levelselect/CrossPromotionUI.h"
#include "game/services/RemoteConfigLoader.h"

void CrossPromotionLogic::Reflect(eng::TypeBuilder<CrossPromotionLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("tarnelPromo", &CrossPromotionLogic::tarnelPromo)
        .Field("veskinPromo", &CrossPromotionLogic::veskinPromo)
        .Target("ApplyUpdate", &CrossPromotionLogic::ApplyUpdate);
}

eng::Routine CrossPromotionLogic::ApplyUpdate() {
    // Validity is checked before Instance() is used, and the record itself may still be absent. In
    // either case the buttons are left untouched, and the routine still waits its frame.
    if (RemoteConfigLoader::IsValid()) {
        if (const auto& flags = RemoteConfigLoader::Instance()->CrossPromoServerData()) {
            if (tarnelPromo) tarnelPromo->UpdateComingSoonUI(flags->isOtherGameLive);
            if (veskinPromo) veskinPromo->UpdateComingSoonUI(flags->isVeskinLive);
        }
    }
    co_yield eng::NextFrame{};
}

ENG_REGISTER_TYPE(CrossPromotionLogic);
