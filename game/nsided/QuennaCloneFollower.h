#pragma once
// The heroine's clone in another room of the rotating-rooms level: it stands
// in its room where she stands in hers, plays her clips in step with her,
// carries a copy of her drop shadow, and is hidden while she is in its room.
// TrySwap puts her onto the brush under the clone.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Animation;
class GameObject;
class Renderer;
class Transform;
}
class CharacterLocomotion;
class QuennaCloneRoot;
class QuennaTeleport;

class QuennaCloneFollower : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<QuennaCloneFollower>& t);

    // ---- action target ----
    // Waits one frame, then moves her onto the brush under the clone unless
    // she already stands on it or is stepping onto it.
    eng::Routine TrySwap();
    void SwapCloneWithQuenna();

    void Start() override;
    void LateUpdate() override;

    eng::Transform* cloneHolder() const;
    eng::GameObject* shadowCopy() const { return _shadow.get(); }

    eng::Ref<eng::Transform> _relativeSourceParent;
    eng::Ref<eng::Transform> _relativeTargetParent;
    // Her clip player; its object's parent is her moving holder.
    eng::Ref<eng::Animation> source;
    // The clone's clip player; its object's parent is the holder moved here.
    eng::Ref<eng::Animation> target;
    eng::Ref<QuennaTeleport> teleport;
    std::vector<eng::Ref<QuennaCloneRoot>> roots;

private:
    void CopyShadow();
    void MirrorClips();

    eng::Ref<CharacterLocomotion> _player;
    eng::Ref<eng::GameObject> _shadow;
    eng::Vector3 _cameraForward{0.0f, 0.0f, 1.0f};
    std::vector<eng::Ref<eng::Renderer>> _renderers;
    bool _ready = false;
};
