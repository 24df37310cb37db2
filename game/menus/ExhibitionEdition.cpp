/*
 * Binds the fields of the two components to string names and registers both types and the timer's
 * state enum, so that data naming them can be resolved.
 */
#include "game/menus/ExhibitionEdition.h"

#include "engine/reflect/Enum.h"
#include "engine/scene/Reflect.h"

void KMLevelTimer::Reflect(eng::TypeBuilder<KMLevelTimer>& t) {
    t.Base<eng::Behaviour>()
        .Field("_timer", &KMLevelTimer::_timer)
        .Field("_kmMuseum", &KMLevelTimer::_kmMuseum)
        .Field("_ostrelMuseum", &KMLevelTimer::_ostrelMuseum)
        .Field("_timeOutDuration", &KMLevelTimer::_timeOutDuration);
}

void KM_MuseumUI::Reflect(eng::TypeBuilder<KM_MuseumUI>& t) {
    t.Base<eng::Behaviour>()
        .Field("settingsButton", &KM_MuseumUI::settingsButton)
        .Field("expansionButton", &KM_MuseumUI::expansionButton)
        .Field("pauseMenuCameraButton", &KM_MuseumUI::pauseMenuCameraButton)
        .Field("levelCompleteCameraButton", &KM_MuseumUI::levelCompleteCameraButton);
}

ENG_REGISTER_TYPE(KMLevelTimer);
ENG_REGISTER_TYPE(KM_MuseumUI);
// These strings are what a state is looked up by: renaming an enumerator in C++ leaves stored data
// readable, while changing a string here breaks data that holds the old one.
ENG_REGISTER_ENUM(KMLevelTimer::TimerState, {{"WaitForValidLevel", KMLevelTimer::TimerState::WaitForValidLevel},
                                             {"StartTimer", KMLevelTimer::TimerState::StartTimer},
                                             {"Stop", KMLevelTimer::TimerState::Stop}});
