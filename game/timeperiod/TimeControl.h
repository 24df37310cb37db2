#pragma once
// The island's period, past or future, and the long timed change between
// them: the sea falls or rises, the bridge crumbles or reassembles, the
// walls' and ground's "_Blend" runs between their two looks, the fruit comes
// or goes, and the tree and block prepared in the past grow into the future.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Animation; class GameObject; class Material; template <class T> class TypeBuilder; }
class PlantBlockTrigger;
class PlantTreeTrigger;

class TimeControl : public eng::Behaviour {
public:
    enum class TimePeriod { PAST = 0, FUTURE = 1 };
    static void Reflect(eng::TypeBuilder<TimeControl>& t);

    TimePeriod currentTimePeriod = TimePeriod::PAST;
    std::vector<std::shared_ptr<eng::Material>> blendMats;
    float blendAmount = 0.0f;
    eng::Ref<eng::Animation> seaLevelAni;
    eng::Ref<eng::GameObject> fixedBridge;
    eng::Ref<eng::GameObject> crumbleAnimation;
    eng::Ref<eng::GameObject> fruits;
    eng::Ref<PlantTreeTrigger> treeTrigger;
    eng::Ref<PlantBlockTrigger> blockTrigger;
    eng::Ref<eng::GameObject> growingTree;
    eng::Ref<eng::GameObject> growingBlock;
    eng::Ref<eng::GameObject> roller;
    eng::Ref<eng::Animation> treeAnim;
    eng::Ref<eng::Animation> blockAnim;
    eng::Ref<eng::GameObject> topPath;

    // Flips the period and starts the change to it. While a change runs a
    // flip is ignored, so two changes never fight over the clips and blend.
    void ToggleTimePeriod();
    eng::Routine ChangeToTimePeriod(TimePeriod period);
    bool changing() const { return _change && !_change.IsDone(); }

    void Start() override;

private:
    void WriteBlend();
    eng::Routine BlendUp();
    eng::Routine BlendDown();
    eng::Routine ToFuture();
    eng::Routine ToPast();
    eng::Animation* crumbleClips() const;

    eng::RoutineHandle _change;
};
