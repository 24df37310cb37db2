#pragma once
// The scene's table of mover sounds: the event set a handle, slider or timed
// animator gives its MoverAudio when a move starts (unless the mover's
// overrideEvents is set). One per scene.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/audio/MoverAudio.h"

namespace eng {
template <class T> class TypeBuilder;
}
struct MoverAudioPreset;

class MoverAudioPresets : public eng::Behaviour {
public:
    enum class MoverAudioPresetType { PhysicalDragger = 0, PhysicalRotator = 1, InteractiveDragger = 2, InteractiveRotator = 3 };

    static void Reflect(eng::TypeBuilder<MoverAudioPresets>& t);
    ~MoverAudioPresets() override;

    std::vector<MoverAudioPreset> presets;

    // The scene's table: the cached one, else the first found in the scene
    // (then cached); null when the scene has none.
    static MoverAudioPresets* instance();
    // Copies the preset of the type (the first preset when the table has
    // none of it) into the mover. Nothing without a table; an empty table is
    // reported.
    static void UpdateMoverWithPreset(MoverAudio* mover, MoverAudioPresetType type);
};

struct MoverAudioPreset {
    static void Reflect(eng::TypeBuilder<MoverAudioPreset>& t);

    MoverAudioPresets::MoverAudioPresetType presetType = MoverAudioPresets::MoverAudioPresetType::PhysicalDragger;
    MoverAudio::MotionType motionType = MoverAudio::MotionType::Translate;
    // "/Large" or "/Normal" is appended by the mover's size, except for the note kinds.
    std::string moveEvent;
    std::string secondaryMoveEvent;
    std::string chord;
    std::string secondaryChord;
    std::string stopEvent;
};
