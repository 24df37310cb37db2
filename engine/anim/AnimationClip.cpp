/*
 * Builds animation clips, either from JSON or through SetCurve and AddEvent, and checks each
 * curve's target before the clip takes it. Loading reads the file, parses it and hands the JSON to
 * FromJson, whose helpers throw ClipError at the first bad value, so a caller gets a complete clip
 * or null with a message. Both routes pass curves through MakeCurve and then Put, which keeps one
 * curve per target, and events through AddEvent, which keeps them in time order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/reflect/Enum.h"
#include "engine/store/Files.h"

namespace eng {

// FromJson looks wrap modes up by these names, so renaming one makes clip files that use the old
// spelling fail to load.
ENG_REGISTER_ENUM(ClipWrapMode, {{"Default", ClipWrapMode::Default},
                                 {"Once", ClipWrapMode::Once},
                                 {"Loop", ClipWrapMode::Loop},
                                 {"PingPong", ClipWrapMode::PingPong},
                                 {"ClampForever", ClipWrapMode::ClampForever}});

namespace {

// An infinite tangent marks a key whose value is held until the next key instead of being
// interpolated.
constexpr float kStep = std::numeric_limits<float>::infinity();

// Overwrites both tangents of each key, including ones set explicitly. The curve is rebuilt from
// its keys alone, so the two wrap modes have to be copied across or they would fall back to their
// defaults.
void MakeStep(AnimationCurve& curve) {
    std::vector<Keyframe> keys = curve.keys();
    for (auto& k : keys) k.inTangent = k.outTangent = kStep;
    AnimationCurve stepped(std::move(keys));
    stepped.preWrapMode = curve.preWrapMode;
    stepped.postWrapMode = curve.postWrapMode;
    curve = std::move(stepped);
}

// A JSON failure with its place in the clip.
struct ClipError {
    std::string message;
};

// Must only be reached from inside FromJson's try block, which turns the exception into the
// caller's error text.
[[noreturn]] void Fail(std::string message) { throw ClipError{std::move(message)}; }

float Number(const Json& j, const std::string& what) {
    if (!j.is_number()) Fail(what + " must be a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(what + " must be finite");
    return static_cast<float>(v);
}

// A missing optional key gives an empty text, but a key that is present with another type, null
// included, fails even when it is optional.
std::string Text(const Json& j, const char* key, const std::string& what, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) Fail(what + " has no \"" + key + "\"");
        return {};
    }
    if (!it->is_string()) Fail(what + ": \"" + key + "\" must be a text");
    return it->get<std::string>();
}

enum class Tangents { Linear, Flat, Step };

// The tangents are optional so that an explicit 0 can be told from one that was not given and has
// to be worked out.
struct RawKey {
    float time = 0, value = 0;
    std::optional<float> in, out;
};

// Expects a JSON object, which FromJson has checked. An empty key list is accepted and gives a
// curve without keys.
AnimationCurve ReadCurve(const Json& c, const std::string& what) {
    Tangents mode = Tangents::Linear;
    if (auto it = c.find("tangents"); it != c.end()) {
        if (!it->is_string()) Fail(what + ": \"tangents\" must be a text");
        const std::string m = it->get<std::string>();
        if (m == "linear") mode = Tangents::Linear;
        else if (m == "flat") mode = Tangents::Flat;
        else if (m == "step") mode = Tangents::Step;
        else Fail(what + ": unknown tangents \"" + m + "\" (linear, flat or step)");
    }
    auto keysIt = c.find("keys");
    if (keysIt == c.end() || !keysIt->is_array()) Fail(what + " needs a list of \"keys\"");
    std::vector<RawKey> raw;
    for (std::size_t i = 0; i < keysIt->size(); ++i) {
        const Json& k = (*keysIt)[i];
        const std::string kw = what + ", key " + std::to_string(i);
        RawKey r;
        if (k.is_array()) {
            if (k.size() != 2 && k.size() != 4) Fail(kw + " must be [time, value] or [time, value, in, out]");
            r.time = Number(k[0], kw + " time");
            r.value = Number(k[1], kw + " value");
            if (k.size() == 4) {
                r.in = Number(k[2], kw + " in tangent");
                r.out = Number(k[3], kw + " out tangent");
            }
        } else if (k.is_object()) {
            // Both keys are tested first because indexing a const JSON object with a key it lacks
            // is undefined in this library.
            if (!k.contains("time") || !k.contains("value")) Fail(kw + " needs \"time\" and \"value\"");
            r.time = Number(k["time"], kw + " time");
            r.value = Number(k["value"], kw + " value");
            if (k.contains("in")) r.in = Number(k["in"], kw + " in tangent");
            if (k.contains("out")) r.out = Number(k["out"], kw + " out tangent");
        } else {
            Fail(kw + " must be a list or a record");
        }
        raw.push_back(r);
    }
    // Slopes are taken between neighbours, so the keys must be in time order first. The stable
    // sort leaves keys that share a time in file order, which decides which value comes before the
    // jump and which after.
    std::stable_sort(raw.begin(), raw.end(), [](const RawKey& a, const RawKey& b) { return a.time < b.time; });
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        float in = 0, out = 0;
        if (mode == Tangents::Step) {
            in = out = kStep;
        } else if (mode == Tangents::Linear) {
            // Two keys at the same time would divide by zero, so their slope counts as 0.
            auto slope = [&](std::size_t a, std::size_t b) {
                const float dt = raw[b].time - raw[a].time;
                return dt > 0 ? (raw[b].value - raw[a].value) / dt : 0.0f;
            };
            // An end key borrows the slope of its only neighbour, and a lone key gets 0. With keys
            // (0, 0), (2, 4) and (3, 4) the slopes are 2 and 0: the first key gets in 2 and out 2,
            // the middle one in 2 and out 0, the last in 0 and out 0.
            const bool hasPrev = i > 0, hasNext = i + 1 < raw.size();
            in = hasPrev ? slope(i - 1, i) : (hasNext ? slope(i, i + 1) : 0.0f);
            out = hasNext ? slope(i, i + 1) : in;
        }
        // Tangents written in the file win over the computed ones side by side, in step mode too.
        keys.push_back(Keyframe{raw[i].time, raw[i].value, raw[i].in.value_or(in), raw[i].out.value_or(out)});
    }
    return AnimationCurve(std::move(keys));
}

} // namespace

float AnimationClip::length() const {
    // A negative _length means that none was set. A set length wins even when it is 0 or shorter
    // than the curves. Otherwise the latest key or event decides: curves ending at 1.5 with an
    // event at 2 give 2, and an empty clip gives 0.
    if (_length >= 0) return _length;
    float end = 0;
    for (auto& c : _curves)
        if (!c.curve.keys().empty()) end = std::max(end, c.curve.keys().back().time);
    for (auto& e : _events) end = std::max(end, e.time);
    return end;
}

std::optional<ClipProperty> AnimationClip::ParseProperty(std::string_view p) {
    static const std::pair<std::string_view, ClipProperty> names[] = {
        {"localPosition.x", ClipProperty::PositionX},  {"localPosition.y", ClipProperty::PositionY},
        {"localPosition.z", ClipProperty::PositionZ},  {"localEulerAngles.x", ClipProperty::EulerX},
        {"localEulerAngles.y", ClipProperty::EulerY},  {"localEulerAngles.z", ClipProperty::EulerZ},
        {"localScale.x", ClipProperty::ScaleX},        {"localScale.y", ClipProperty::ScaleY},
        {"localScale.z", ClipProperty::ScaleZ},        {"m_IsActive", ClipProperty::Active},
    };
    for (auto& [n, k] : names)
        if (n == p) return k;
    return std::nullopt;
}

// Returns nothing when the target is not valid, writing the reason to error if that is not null.
// For a component field the type has to be in the registry by the time the clip is built.
std::optional<ClipCurve> AnimationClip::MakeCurve(std::string path, std::string component, std::string property,
                                                  AnimationCurve curve, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ClipCurve> {
        if (error) *error = why;
        return std::nullopt;
    };
    ClipCurve c;
    // An empty component accepts any built-in property. A named one must match: "Transform"
    // refuses m_IsActive and "GameObject" takes nothing else.
    if (component.empty() || component == "Transform" || component == "GameObject") {
        auto kind = ParseProperty(property);
        if (!kind) return fail("unknown property \"" + property + "\"");
        const bool active = *kind == ClipProperty::Active;
        if ((component == "Transform" && active) || (component == "GameObject" && !active))
            return fail("property \"" + property + "\" does not belong to " + component);
        c.kind = *kind;
        // Cleared so that a curve written with "Transform" and one written with no component
        // compare equal in Put.
        component.clear();
    } else {
        const TypeInfo* type = TypeRegistry::Find(component);
        if (!type || !type->isComponent) return fail("unknown component type \"" + component + "\"");
        if (!type->FindAnimatable(property))
            return fail("component type \"" + component + "\" has no animatable field \"" + property + "\"");
        c.kind = ClipProperty::Field;
    }
    // An active flag is on or off, so its curve must not pass through values in between: keys 0
    // and 1 would otherwise blend to a half. This overrides whatever tangents the curve came with.
    if (c.kind == ClipProperty::Active) MakeStep(curve);
    c.path = std::move(path);
    c.component = std::move(component);
    c.property = std::move(property);
    c.curve = std::move(curve);
    return c;
}

// Two curves share a target when path, kind and component match; the property name is compared
// only for component fields, since for the others the kind already settles it. A later curve
// replaces the earlier one in its place, keeping the order of the list.
void AnimationClip::Put(ClipCurve c) {
    for (auto& existing : _curves) {
        if (existing.path == c.path && existing.kind == c.kind && existing.component == c.component &&
            (c.kind != ClipProperty::Field || existing.property == c.property)) {
            existing = std::move(c);
            return;
        }
    }
    _curves.push_back(std::move(c));
}

// With no component given, only the built-in properties can be reached; component fields need the
// longer form.
bool AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
    return SetCurve(std::move(path), std::string(), std::move(property), std::move(curve));
}

// On failure the reason is logged and the clip keeps the curves it had.
bool AnimationClip::SetCurve(std::string path, std::string component, std::string property, AnimationCurve curve) {
    std::string error;
    auto c = MakeCurve(std::move(path), std::move(component), std::move(property), std::move(curve), &error);
    if (!c) {
        Log::Error("Animation clip '" + name + "': " + error);
        return false;
    }
    Put(std::move(*c));
    return true;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // The upper bound puts a new event after those with the same time, so equal times keep the
    // order in which they were added.
    auto it = std::upper_bound(_events.begin(), _events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(it, std::move(event));
}

// Keys that are absent leave the clip's defaults, and unknown keys are ignored. A "name" in the
// JSON replaces defaultName.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string defaultName, std::string* error) {
    try {
        if (!j.is_object()) Fail("a clip must be a record");
        auto clip = std::make_shared<AnimationClip>(std::move(defaultName));
        if (j.contains("name")) clip->name = Text(j, "name", "the clip", true);
        if (j.contains("length")) {
            const float len = Number(j["length"], "\"length\"");
            if (len < 0) Fail("\"length\" must not be negative");
            clip->_length = len;
        }
        if (j.contains("frameRate")) {
            clip->frameRate = Number(j["frameRate"], "\"frameRate\"");
            if (clip->frameRate <= 0) Fail("\"frameRate\" must be above 0");
        }
        if (j.contains("wrapMode")) {
            const Json& w = j["wrapMode"];
            std::optional<ClipWrapMode> mode;
            // The mode may be a name or an integer. The integer is checked against the enum's
            // table before the cast, so an undefined number is refused.
            if (w.is_string()) mode = EnumParse<ClipWrapMode>(w.get<std::string>());
            else if (w.is_number_integer() && EnumTable<ClipWrapMode>::IsDefined(w.get<long long>()))
                mode = static_cast<ClipWrapMode>(w.get<long long>());
            if (!mode) Fail("unknown wrapMode " + w.dump());
            clip->wrapMode = *mode;
        }
        if (j.contains("curves")) {
            const Json& curves = j["curves"];
            if (!curves.is_array()) Fail("\"curves\" must be a list");
            for (std::size_t i = 0; i < curves.size(); ++i) {
                const Json& c = curves[i];
                const std::string what = "curve " + std::to_string(i);
                if (!c.is_object()) Fail(what + " must be a record");
                std::string path = Text(c, "path", what, false);
                std::string component = Text(c, "component", what, false);
                std::string property = Text(c, "property", what, true);
                AnimationCurve curve = ReadCurve(c, what);
                std::string why;
                auto made = MakeCurve(std::move(path), std::move(component), std::move(property), std::move(curve), &why);
                if (!made) Fail(what + ": " + why);
                // When the file lists the same target twice, the last curve is the one kept.
                clip->Put(std::move(*made));
            }
        }
        if (j.contains("events")) {
            const Json& events = j["events"];
            if (!events.is_array()) Fail("\"events\" must be a list");
            for (std::size_t i = 0; i < events.size(); ++i) {
                const Json& e = events[i];
                const std::string what = "event " + std::to_string(i);
                if (!e.is_object()) Fail(what + " must be a record");
                if (!e.contains("time")) Fail(what + " has no \"time\"");
                AnimationEvent ev;
                ev.time = Number(e["time"], what + " time");
                ev.functionName = Text(e, "function", what, true);
                if (ev.functionName.empty()) Fail(what + " names no function");
                ev.stringParameter = Text(e, "argument", what, false);
                // Events may stand in any order in the file, as AddEvent sorts each one in.
                clip->AddEvent(std::move(ev));
            }
        }
        return clip;
    } catch (const ClipError& e) {
        // ClipError does not derive from std::exception, so it needs its own handler; the one
        // below takes what the JSON and standard libraries throw.
        if (error) *error = e.message;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

std::shared_ptr<AnimationClip> ResourceTraits<AnimationClip>::Load(const std::filesystem::path& file,
                                                                   const std::string& name) {
    auto text = Files::ReadAll(file);
    if (!text) return nullptr;
    Json j;
    // Parsing happens outside FromJson, so syntax errors have to be caught here.
    try {
        j = Json::parse(*text);
    } catch (const std::exception& e) {
        Log::Error("Animation clip " + file.string() + " is not valid JSON: " + e.what());
        return nullptr;
    }
    std::string shortName = name;
    // The default clip name is the part after the last slash: "clips/Open" becomes "Open", and a
    // name without a slash is used whole.
    if (auto slash = shortName.rfind('/'); slash != std::string::npos) shortName = shortName.substr(slash + 1);
    std::string error;
    auto clip = AnimationClip::FromJson(j, shortName, &error);
    if (!clip) Log::Error("Animation clip " + file.string() + ": " + error);
    return clip;
}

} // namespace eng
