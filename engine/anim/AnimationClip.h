#pragma once
// A keyed animation clip: float curves bound to properties of an object and
// its children, and events that call messages by name at given times.
//
// Clips are resources (assets/resources/<...>.clip.json, loaded with
// Resources::Load<AnimationClip>(name)) or built in code. The JSON form:
//
//   {
//     "name": "Open",              optional; default: the file name without extensions
//     "length": 1.0,               optional; default: the latest key or event time
//     "frameRate": 30,             optional; default 60
//     "wrapMode": "ClampForever",  Default | Once | Loop | PingPong | ClampForever
//     "curves": [
//       {"path": "", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]},
//       {"path": "Lid", "property": "localEulerAngles.x", "tangents": "flat", "keys": [[0, 0], [1, 90]]},
//       {"path": "Lid/Glow", "property": "m_IsActive", "keys": [[0, 0], [0.5, 1]]},
//       {"path": "Lid", "component": "GlowPulse", "property": "blend",
//        "keys": [{"time": 0, "value": 0, "in": 0, "out": 2}, [1, 1, 0, 0]]}
//     ],
//     "events": [{"time": 0.5, "function": "OnOpened", "argument": "lid"}]
//   }
//
// A curve's "path" names a child transform below the animated object by
// names joined with '/' ("" is the object itself). Its "property" is one of
//   localPosition.x/.y/.z, localScale.x/.y/.z,
//   localEulerAngles.x/.y/.z   rotation as Euler degrees (applied Z, X, Y);
//                              a channel the clip leaves out keeps the
//                              object's own angle from before it was animated,
//   m_IsActive                 the object's active flag; always a step curve,
//                              above 0.5 is active,
// or, with "component" naming a registered component type, the name of one
// of that type's animatable float fields (TypeBuilder::Animatable).
//
// A key is [time, value], [time, value, inTangent, outTangent] or
// {"time", "value", "in", "out"} (tangents in value per second). Keys that
// give no tangents get them from the curve's "tangents": "linear" (default;
// straight segments), "flat" (zero slopes: ease in and out) or "step" (each
// key holds its value until the next).
//
// An event calls the message named "function" (TypeBuilder::Message) with
// its text "argument" (may be left out: empty) on every component of the
// animated object that declares it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Resources.h"

namespace eng {

// What a clip does at and past its end. Default defers to the Animation
// component's wrapMode, and reads as Once when that is Default too.
enum class ClipWrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// The property a curve drives.
enum class ClipProperty {
    PositionX, PositionY, PositionZ,
    EulerX, EulerY, EulerZ,
    ScaleX, ScaleY, ScaleZ,
    Active,
    Field, // an animatable float field of a component
};

struct ClipCurve {
    std::string path;      // child transform from the animated object; "" for itself
    std::string component; // registered component type of a Field curve; empty otherwise
    std::string property;  // as written: "localPosition.x", "m_IsActive" or the field's name
    ClipProperty kind = ClipProperty::PositionX;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName) : name(std::move(clipName)) {}

    std::string name;
    float frameRate = 60;
    ClipWrapMode wrapMode = ClipWrapMode::Default;

    // The length set, or else the latest key or event time.
    float length() const;
    // A negative length returns to the automatic one.
    void SetLength(float seconds) { _length = seconds; }

    // Adds the curve, replacing one bound to the same path and property.
    // Transform properties and m_IsActive by name (component empty,
    // "Transform" or "GameObject"); otherwise the animatable field `property`
    // of the registered type `component`. An unknown name is logged and
    // gives false.
    bool SetCurve(std::string path, std::string property, AnimationCurve curve);
    bool SetCurve(std::string path, std::string component, std::string property, AnimationCurve curve);
    void ClearCurves() { _curves.clear(); }
    const std::vector<ClipCurve>& curves() const { return _curves; }

    // Events are kept in time order (equal times keep the order added).
    void AddEvent(AnimationEvent event);
    void ClearEvents() { _events.clear(); }
    const std::vector<AnimationEvent>& events() const { return _events; }

    // Reads the JSON form above. On a malformed clip or an unknown name gives
    // null and the reason in *error.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::string defaultName, std::string* error = nullptr);

    // The transform or active-flag property of a name, if it is one.
    static std::optional<ClipProperty> ParseProperty(std::string_view property);

private:
    // The curve's binding checked and made; the reason in *error when not.
    static std::optional<ClipCurve> MakeCurve(std::string path, std::string component, std::string property,
                                              AnimationCurve curve, std::string* error);
    void Put(ClipCurve c);

    float _length = -1;
    std::vector<ClipCurve> _curves;
    std::vector<AnimationEvent> _events;
};

template <>
struct ResourceTraits<AnimationClip> {
    // Null and a logged error (naming the file) for a malformed clip.
    static std::shared_ptr<AnimationClip> Load(const std::filesystem::path& file, const std::string& name);
    static constexpr bool fromTemplates = false;
};

} // namespace eng
