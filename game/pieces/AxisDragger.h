#pragma once
// The handle of a sliding piece (its own object): the piece slides along one,
// two or three of its parent's axes between bounds, follows where the touch
// ray meets a plane through it at no more than maxSpeed, lands exactly on a
// whole unit once within 0.1 of it, and can be blocked by walkers. On release
// one NotchedSlider per enabled axis settles it on a whole unit.
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/pieces/Dragger.h"
#include "game/pieces/NotchedSlider.h"
#include "game/touch/DragHistory.h"

namespace eng {
class BoxCollider;
class Transform;
}
class BaseLocomotion;
class MoverAudio;

class AxisDragger : public Dragger {
public:
    static void Reflect(eng::TypeBuilder<AxisDragger>& t);

    eng::GameObject* targetObject() override { return gameObject(); }
    void CancelDrag() override { Snap(); }
    void StartDrag(eng::Vector3 position) override;
    void Drag(eng::Vector3 position, eng::Vector3 delta) override;
    void Snap() override;

    bool AtMinimum() const;
    void StartSlider(NotchedSlider& slider, float pos, float speed, float min, float max);
    void UpdateAudio(bool forcePlay);
    // True when a walker lies in the way of moving the piece by deltaPos (world).
    bool DoCollisionCheck(eng::Vector3 deltaPos) const;
    void PlayAnimationInChildren(std::string_view animationName);

    void Awake() override;
    void Start() override;
    void Update() override;

    bool dragX = false;
    float xMin = 0.0f, xMax = 0.0f;
    bool dragY = false;
    float yMin = 0.0f, yMax = 0.0f;
    bool dragZ = false;
    float zMin = 0.0f, zMax = 0.0f;
    std::vector<eng::Ref<eng::Transform>> points;
    bool doCharacterCollision = false;
    float maxSpeed = 40.0f;
    DragHistory dragHistory{1.0f, 1.0f};
    NotchedSlider notchedSliderX{false, 0.0f, 0.0f, 1.0f};
    NotchedSlider notchedSliderY{false, 0.0f, 0.0f, 1.0f};
    NotchedSlider notchedSliderZ{false, 0.0f, 0.0f, 1.0f};
    bool disableBounce = false;
    eng::Vector3 startPosition{0.0f};
    eng::Vector3 dragPosition{0.0f};
    eng::Vector3 targetPosition{0.0f};
    eng::Vector3 offset{0.0f};

private:
    bool Locked();
    bool Enabled(int axis) const { return axis == 0 ? dragX : axis == 1 ? dragY : dragZ; }
    float Min(int axis) const { return axis == 0 ? xMin : axis == 1 ? yMin : zMin; }
    float Max(int axis) const { return axis == 0 ? xMax : axis == 1 ? yMax : zMax; }
    NotchedSlider& Slider(int axis) { return axis == 0 ? notchedSliderX : axis == 1 ? notchedSliderY : notchedSliderZ; }
    int FirstEnabledAxis() const { return dragX ? 0 : dragY ? 1 : dragZ ? 2 : -1; }

    std::vector<eng::Ref<BaseLocomotion>> _collidableEntities;
    std::vector<eng::Ref<eng::BoxCollider>> _childColliders;
    bool _handlesActive = true;
    eng::Ref<MoverAudio> _moverAudio;
    float _lastParam = -1.0f;
};
