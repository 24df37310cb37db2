/*
 * Keeps a piece's angle and its transform in step, with ApplyAngle as the path for drags, settles
 * and outside writes alike. While a drag lasts, Update records the angle in the drag history; Snap
 * hands the angle and the resulting momentum to the notched slider. Update then applies the
 * slider's position each frame until it is stationary, and EndSnapping writes the final angle. The
 * base class's dragging and snapping states decide which of these steps run, and a MoverAudio on
 * the object, if present, is told of the motion.
 */
#include "game/pieces/Rotatable.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/audio/MoverAudio.h"
#include "game/audio/MoverAudioPresets.h"

namespace {

constexpr const char* kSnapCurveName = "RotateSnapCurve";

// The objects named "RotateSnapCurve", inactive ones too, in the order a
// search by name meets them, gathered once per scene load: every rotating
// piece asks at its start, and a walk of the whole scene per piece made large
// scenes slow to start. One made later in the same scene is not seen until
// the next load.
struct SnapCurveObjects {
    // Needed besides sceneLoad, whose starting 0 could match the world's count before anything was
    // gathered.
    bool gathered = false;
    std::uint64_t sceneLoad = 0;
    std::vector<eng::Ref<eng::GameObject>> objects;
};

// The first live, active object of that name, as GameObject::Find gives it.
eng::GameObject* SnapCurveObject() {
    static SnapCurveObjects found;
    eng::World& world = eng::World::Get();
    if (!found.gathered || found.sceneLoad != world.sceneLoadCount()) {
        found.objects.clear();
        for (eng::Scene* scene : world.loadedScenes())
            for (eng::GameObject* root : std::vector<eng::GameObject*>(scene->roots()))
                root->ForEachInHierarchy([&](eng::GameObject* go) {
                    if (go->name() == kSnapCurveName) found.objects.emplace_back(go);
                });
        // Set even when nothing was found, so a scene without the curve is not walked again for
        // each piece.
        found.gathered = true;
        found.sceneLoad = world.sceneLoadCount();
    }
    // Activity and name are tested at each lookup because both can change after the gathering;
    // that is also why inactive objects are kept in the list.
    for (const auto& ref : found.objects)
        if (eng::GameObject* go = ref.get(); go && go->activeInHierarchy() && go->name() == kSnapCurveName) return go;
    return nullptr;
}

} // namespace

void Rotatable::Reflect(eng::TypeBuilder<Rotatable>& t) {
    t.Base<Draggable>()
        .Field("axis", &Rotatable::axis)
        .Field("snapAnimation", &Rotatable::snapAnimation)
        .Field("snapAngle", &Rotatable::snapAngle)
        .Field("limitRotation", &Rotatable::limitRotation)
        .Field("maxRotation", &Rotatable::maxRotation)
        .Field("minRotation", &Rotatable::minRotation)
        .Field("softConstraint", &Rotatable::softConstraint)
        .Field("softConstraintAmount", &Rotatable::softConstraintAmount)
        .Field("customSnapPositions", &Rotatable::customSnapPositions)
        .Field("maxRotationSpeed", &Rotatable::maxRotationSpeed)
        .Field("dragHistory", &Rotatable::dragHistory)
        .Field("notchedSlider", &Rotatable::notchedSlider)
        .Field("_currentAngle", &Rotatable::_currentAngle);
}

// The angle is measured from the rotation the piece has when it wakes, so a
// checkpoint replay that turns it before its start does not move the zero.
void Rotatable::Awake() { _initialRotation = transform()->localRotation(); }

void Rotatable::Start() {
    Draggable::Start();
    _moverAudio = gameObject()->GetComponent<MoverAudio>();
    if (!snapAnimation)
        if (eng::GameObject* curveObject = SnapCurveObject())
            snapAnimation = curveObject->GetComponent<AnimationCurveDefinition>();
}

void Rotatable::Update() {
    if (snapping()) {
        ApplyAngle(notchedSlider.Advance(transform()->parent(), axis));
        if (notchedSlider.stationary()) {
            // Must be stored before EndSnapping, which applies _snapEndAngle as the final angle.
            _snapEndAngle = notchedSlider.pos;
            EndSnapping();
        }
    }
    // The angle travels in x alone, and Snap reads the momentum back from x.
    if (dragging()) dragHistory.AddDatum(eng::Time::time(), {_currentAngle, 0.0f, 0.0f});
}

void Rotatable::ApplyAngle(float angle) {
    float before = _currentAngle;
    // A repeated angle is skipped only while the current one lies between the limits, so a piece
    // resting in the soft band is clamped again each time.
    if (angle != _currentAngle || _currentAngle < minRotation || _currentAngle > maxRotation) {
        // Limits 0 and 90 with a band of 20 turn a request for 130 into 110. Without limits the
        // angle is not wrapped, so 370 stays 370.
        if (limitRotation) {
            float soft = softAmount();
            if (angle < minRotation - soft)
                angle = minRotation - soft;
            else if (angle > maxRotation + soft)
                angle = maxRotation + soft;
        }
        _currentAngle = angle;
        // Built from the initial rotation each time rather than added to the current one, so
        // rounding errors do not pile up.
        transform()->SetLocalRotation(_initialRotation * eng::math::AngleAxis(angle, axis));
    }
    // A held piece reports even when it does not move; otherwise only a change that survives the
    // clamp is reported.
    if ((_currentAngle != before || dragging()) && _moverAudio)
        _moverAudio->NotifyRotation(_currentAngle, snapAngle, snapping());
}

void Rotatable::StartDrag() {
    // Read before the base call, which may change the state. A piece grabbed while not stationary
    // sends no begin notification.
    bool wasStationary = isStationary();
    Draggable::StartDrag();
    if (MoverAudio* mover = _moverAudio.get()) {
        if (!mover->overrideEvents)
            MoverAudioPresets::UpdateMoverWithPreset(mover, MoverAudioPresets::MoverAudioPresetType::InteractiveRotator);
        if (wasStationary) mover->NotifyBeginRotation(_currentAngle, snapAngle);
    }
}

void Rotatable::Snap() {
    // A handle may ask twice for one release; without this the second call would restart the
    // settle.
    if (snapping()) return;
    Draggable::Snap();
    dragHistory.DecayMomentum(0.0f);
    notchedSlider.pos = _currentAngle;
    notchedSlider.vel = dragHistory.momentum().x;
    if (limitRotation) {
        float soft = softAmount();
        // Notch 0 sits on the lower limit: limits 10 and 190 with snapAngle 90 give notches at 10,
        // 100 and 190. A band of 20 widens the bounds to -10 and 210 without adding a notch.
        notchedSlider.origin = minRotation;
        notchedSlider.min = minRotation - soft;
        notchedSlider.max = maxRotation + soft;
        notchedSlider.wrapping = false;
    } else {
        notchedSlider.min = 0.0f;
        notchedSlider.max = 360.0f;
        // Wrapping makes the slider ignore the bounds, so a piece released slowly at 350 settles
        // at 360 and does not run back to 0.
        notchedSlider.wrapping = true;
    }
    notchedSlider.notchSeparation = snapAngle;
    // Comes last because Start derives its notch limits and first capture from the fields written
    // above.
    notchedSlider.Start();
}

void Rotatable::EndSnapping() {
    if (!snapping()) return;
    Draggable::EndSnapping();
    ApplyAngle(_snapEndAngle);
}

// If a settle is already running, a following Snap returns early and the zeroed slider speed is
// what takes effect. Otherwise Snap reads the speed from the history, which is why that is cleared
// too.
void Rotatable::CancelDrag() {
    dragHistory.ClearMomentum();
    notchedSlider.vel = 0.0f;
    notchedSlider.pos = _currentAngle;
}

// Within 0.2 degrees on either side: for a maximum of 90, 89.9 counts but 90.3, inside the soft
// band, does not.
bool Rotatable::AtMinimum() const { return std::fabs(_currentAngle - minRotation) < 0.2f; }
bool Rotatable::AtMaximum() const { return std::fabs(_currentAngle - maxRotation) < 0.2f; }

// Only records values; nothing moves until EndSnapping applies the end angle, unless a finishing
// settle overwrites it first.
void Rotatable::SnapFromTo(float start, float end) {
    _snapStartAngle = start;
    _snapEndAngle = end;
    _snapStartTime = eng::Time::time();
}

float Rotatable::LerpAngleNoClamp(float start, float end, float param) {
    // From 350 to 10 the end becomes 370, so param 0.5 gives 360. The result can therefore lie
    // outside 0 to 360.
    if (std::fabs(start - end) > 180.0f) end += start < end ? -360.0f : 360.0f;
    return start + (end - start) * param;
}

float Rotatable::GetRotationComponentForAxis(eng::Quaternion rotation, eng::Vector3 axis) {
    // Any vector perpendicular to the axis will do. The cross product with x vanishes for an axis
    // along x, and z then takes its place.
    eng::Vector3 reference = glm::cross(axis, eng::Vector3(1.0f, 0.0f, 0.0f));
    if (reference == eng::Vector3(0.0f)) reference = glm::cross(axis, eng::Vector3(0.0f, 0.0f, 1.0f));
    eng::Vector3 turned = rotation * reference;
    // Removes the part along the axis, which must have unit length for this to be exact. What is
    // left shows the turn about the axis without any tilt.
    eng::Vector3 projected = turned - axis * glm::dot(turned, axis);
    float len = glm::length(projected);
    projected = len < 0.00001f ? eng::Vector3(0.0f) : projected / len;
    float lengths = glm::length(reference) * glm::length(projected);
    // The turned reference lies along the axis, so no angle can be read from it.
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos gives NaN.
    float angle = glm::degrees(std::acos(eng::math::Clamp(glm::dot(reference, projected) / lengths, -1.0f, 1.0f)));
    return glm::dot(axis, glm::cross(reference, projected)) < 0.0f ? -angle : angle;
}

ENG_REGISTER_TYPE(Rotatable);
