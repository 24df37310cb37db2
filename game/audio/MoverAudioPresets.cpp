/*
 * Copies a set of sound settings from the scene's preset table onto a mover, chosen by preset
 * type. The table is found by a scene search and remembered process-wide until it goes away or a
 * reset clears it.
 */
#include "game/audio/MoverAudioPresets.h"

#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/core/D.h"

namespace {

eng::Ref<MoverAudioPresets>& Cached() {
    static eng::Ref<MoverAudioPresets> cached;
    return cached;
}

const eng::ResetRegistration s_reset(100, [] { Cached() = nullptr; });

} // namespace

ENG_REGISTER_ENUM(MoverAudioPresets::MoverAudioPresetType,
                  {{"PhysicalDragger", MoverAudioPresets::MoverAudioPresetType::PhysicalDragger},
                   {"PhysicalRotator", MoverAudioPresets::MoverAudioPresetType::PhysicalRotator},
                   {"InteractiveDragger", MoverAudioPresets::MoverAudioPresetType::InteractiveDragger},
                   {"InteractiveRotator", MoverAudioPresets::MoverAudioPresetType::InteractiveRotator}});

void MoverAudioPreset::Reflect(eng::TypeBuilder<MoverAudioPreset>& t) {
    t.Field("presetType", &MoverAudioPreset::presetType)
        .Field("motionType", &MoverAudioPreset::motionType)
        .Field("moveEvent", &MoverAudioPreset::moveEvent)
        .Field("secondaryMoveEvent", &MoverAudioPreset::secondaryMoveEvent)
        .Field("chord", &MoverAudioPreset::chord)
        .Field("secondaryChord", &MoverAudioPreset::secondaryChord)
        .Field("stopEvent", &MoverAudioPreset::stopEvent);
}

void MoverAudioPresets::Reflect(eng::TypeBuilder<MoverAudioPresets>& t) {
    t.Base<eng::Behaviour>().Field("presets", &MoverAudioPresets::presets);
}
ENG_REGISTER_TYPE(MoverAudioPresets);

MoverAudioPresets::~MoverAudioPresets() = default;

MoverAudioPresets* MoverAudioPresets::instance() {
    // Searches again on each call for as long as no table is found; the result is null in a scene
    // without one, and movers then keep their settings.
    if (!Cached()) Cached() = eng::FindObjectOfType<MoverAudioPresets>();
    return Cached().get();
}

void MoverAudioPresets::UpdateMoverWithPreset(MoverAudio* mover, MoverAudioPresetType type) {
    MoverAudioPresets* table = instance();
    if (!mover || !table) return;
    if (table->presets.empty()) {
        D::Error("MoverAudioPresets: the preset list is empty; the mover keeps its sounds", table);
        return;
    }
    // The first entry doubles as the fallback for a type the list lacks. If a type is listed
    // twice, the earlier entry wins.
    const MoverAudioPreset* preset = &table->presets.front();
    for (const MoverAudioPreset& p : table->presets) {
        if (p.presetType == type) {
            preset = &p;
            break;
        }
    }
    // The mover's Start chooses its smoothing by motion type, so a preset has to be applied before
    // then for the two to match. The overrideEvents flag is not looked at here; callers have to
    // respect it.
    mover->SetMotionType(preset->motionType);
    // Note movers append a note number to the event themselves, so they get the bare name. Others
    // get a size: "A/B" becomes "A/B/Large" for a large mover.
    const bool notes = preset->motionType == MoverAudio::MotionType::TranslateInteractive ||
                       preset->motionType == MoverAudio::MotionType::RotateInteractive;
    mover->audioEvent = notes ? preset->moveEvent : preset->moveEvent + (mover->isLarge ? "/Large" : "/Normal");
    mover->secondaryEvent = preset->secondaryMoveEvent;
    mover->chordName = preset->chord;
    mover->secondaryChord = preset->secondaryChord;
    mover->stopEvent = preset->stopEvent;
}
