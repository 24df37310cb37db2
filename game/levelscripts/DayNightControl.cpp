/*
 * Switches between two periods by running a routine that flips the doppelganger, steps a blend
 * value across the materials and finally rescans the navigation connections. Trigger starts it,
 * and acceptInput acts as the lock that keeps two changes from overlapping.
 */
#include "game/levelscripts/DayNightControl.h"

#include "engine/reflect/Enum.h"
#include "engine/render/Material.h"
#include "engine/scene/Reflect.h"
#include "game/levelscripts/Doppelganger.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

ENG_REGISTER_ENUM(DayNightControl::TimePeriod, {{"DAY", DayNightControl::TimePeriod::DAY},
                                                {"NIGHT", DayNightControl::TimePeriod::NIGHT}});

void DayNightControl::Reflect(eng::TypeBuilder<DayNightControl>& t) {
    t.Base<eng::Behaviour>()
        .Field("blendMats", &DayNightControl::blendMats)
        .Field("blendProgress", &DayNightControl::blendProgress)
        .Field("acceptInput", &DayNightControl::acceptInput)
        .Field("currentTimePeriod", &DayNightControl::currentTimePeriod)
        .Field("blendAmount", &DayNightControl::blendAmount)
        .Field("doppelganger", &DayNightControl::doppelganger)
        .Target("Trigger", &DayNightControl::Trigger);
}

void DayNightControl::Start() {
    // Puts the materials at 0, the day end of the blend; empty entries in the list are skipped.
    for (const auto& mat : blendMats)
        if (mat) mat->SetFloat("_Blend", 0.0f);
}

void DayNightControl::Trigger() {
    if (!acceptInput) return;
    // The period changes before the routine starts, so Flip and the blend direction both get the
    // new one.
    currentTimePeriod = currentTimePeriod == TimePeriod::DAY ? TimePeriod::NIGHT : TimePeriod::DAY;
    StartRoutine(ChangeToTimePeriod(currentTimePeriod));
}

void DayNightControl::WriteBlend() {
    for (const auto& mat : blendMats)
        if (mat) mat->SetFloat("_Blend", blendAmount);
}

eng::Routine DayNightControl::ChangeToTimePeriod(TimePeriod period) {
    // Stays false across the waits, as a second routine would write blendAmount at the same time.
    acceptInput = false;
    if (doppelganger) doppelganger->Flip(period);
    // Counted in whole steps: adding 0.2 five times in floats falls short of
    // 1 (and past 0 on the way back), which ran a sixth step.
    const bool toNight = period == TimePeriod::NIGHT;
    for (int step = 1; step <= kBlendSteps; ++step) {
        // Towards night this counts 1 to 5, giving 0.2 up to 1; towards day it counts 4 to 0,
        // giving 0.8 down to 0. Both ends are reached exactly.
        const int reached = toNight ? step : kBlendSteps - step;
        blendAmount = static_cast<float>(reached) / kBlendSteps;
        WriteBlend();
        co_yield eng::Seconds{kBlendStepWait};
    }
    // Runs once the last step's wait is over and before triggers are accepted again, so a new
    // change cannot start ahead of the scan.
    if (NavManager* nav = GameScene::navManager()) nav->ScanAllConnections();
    acceptInput = true;
    co_yield eng::NextFrame{};
}

ENG_REGISTER_TYPE(DayNightControl);
