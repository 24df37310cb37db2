/*
 * Converts curves between JSON and eng::AnimationCurve, and registers the behaviour that holds
 * one. Reading accepts a record or a bare key list, parses each key, sorts by time, fills in
 * missing slopes, then builds the curve and sets its wrap modes. Slopes come from neighbouring
 * keys, so sorting has to happen before filling. Bad input throws eng::LoadError before the target
 * curve is assigned, leaving its old value in place. Writing gives each key both slopes, so no
 * "tangents" word is needed to read it back.
 */
#include "game/actions/AnimationCurveDefinition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Reflect.h"

namespace {

enum class Tangents { Linear, Flat, Step };

// The flag is kept apart from the key because 0 is a valid slope and cannot mark a missing one.
struct ReadKey {
    eng::Keyframe key;
    bool hasTangents = false;
};

float Number(const eng::Json& j, const char* what) {
    if (!j.is_number()) throw eng::LoadError(std::string("curve key ") + what + " must be a number");
    return j.get<float>();
}

// Tangents may also be written "Infinity" / "-Infinity" (steps).
float Tangent(const eng::Json& j) {
    // JSON numbers cannot express infinity, hence the two exact spellings; any other string
    // reaches Number and throws.
    if (j.is_string() && j.get<std::string>() == "Infinity") return std::numeric_limits<float>::infinity();
    if (j.is_string() && j.get<std::string>() == "-Infinity") return -std::numeric_limits<float>::infinity();
    return Number(j, "tangent");
}

ReadKey ParseKey(const eng::Json& k) {
    ReadKey out;
    if (k.is_array()) {
        if (k.size() != 2 && k.size() != 4) throw eng::LoadError("a curve key is [time, value] or [time, value, in, out]");
        out.key.time = Number(k[0], "time");
        out.key.value = Number(k[1], "value");
        if (k.size() == 4) {
            out.key.inTangent = Tangent(k[2]);
            out.key.outTangent = Tangent(k[3]);
            out.hasTangents = true;
        }
    } else if (k.is_object()) {
        if (!k.contains("time") || !k.contains("value")) throw eng::LoadError("a curve key needs \"time\" and \"value\"");
        out.key.time = Number(k["time"], "time");
        out.key.value = Number(k["value"], "value");
        // One given side is enough to exempt the key from the curve's "tangents" mode: {"time": 1,
        // "value": 1, "in": 2} gets an out slope of 0, even under "linear".
        if (k.contains("in") || k.contains("out")) {
            out.key.inTangent = k.contains("in") ? Tangent(k["in"]) : 0.0f;
            out.key.outTangent = k.contains("out") ? Tangent(k["out"]) : 0.0f;
            out.hasTangents = true;
        }
    } else {
        throw eng::LoadError("a curve key is a list or a record");
    }
    return out;
}

eng::WrapMode ParseWrap(const eng::Json& j) {
    if (!j.is_string()) throw eng::LoadError("a curve wrap mode is Clamp, Loop or PingPong");
    const std::string name = j.get<std::string>();
    // These four names merge into one mode, so the original spelling does not survive a read and
    // write.
    if (name == "Clamp" || name == "ClampForever" || name == "Once" || name == "Default") return eng::WrapMode::Clamp;
    if (name == "Loop") return eng::WrapMode::Loop;
    if (name == "PingPong") return eng::WrapMode::PingPong;
    throw eng::LoadError("unknown curve wrap mode \"" + name + "\"");
}

const char* WrapName(eng::WrapMode mode) {
    switch (mode) {
    case eng::WrapMode::Loop: return "Loop";
    case eng::WrapMode::PingPong: return "PingPong";
    default: return "Clamp";
    }
}

// Slopes for the keys that came without them.
void FillTangents(std::vector<ReadKey>& keys, Tangents mode) {
    const float inf = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].hasTangents) continue;
        eng::Keyframe& k = keys[i].key;
        switch (mode) {
        case Tangents::Flat: k.inTangent = k.outTangent = 0; break;
        case Tangents::Step: k.inTangent = k.outTangent = inf; break;
        case Tangents::Linear: {
            auto slope = [&](std::size_t a, std::size_t b) {
                const float dt = keys[b].key.time - keys[a].key.time;
                // Keys sharing a time would divide by zero; their slope is 0 instead.
                return dt > 0 ? (keys[b].key.value - keys[a].key.value) / dt : 0.0f;
            };
            // The end keys reuse their only segment for the outer side, and a lone key gets 0. For
            // [0, 0], [0.5, 1], [1, 0] the in/out slopes are 2/2, 2/-2 and -2/-2.
            k.inTangent = i > 0 ? slope(i - 1, i) : (keys.size() > 1 ? slope(0, 1) : 0.0f);
            k.outTangent = i + 1 < keys.size() ? slope(i, i + 1) : k.inTangent;
            break;
        }
        }
    }
}

// Inverse of Tangent, so step slopes survive a round trip.
eng::Json TangentNumber(float v) {
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

} // namespace

namespace eng {

void FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, LoadContext&) {
    const Json* keysJson = &j;
    Tangents tangents = Tangents::Linear;
    WrapMode pre = WrapMode::Clamp, post = WrapMode::Clamp;
    if (j.is_object()) {
        if (!j.contains("keys")) throw LoadError("a curve needs \"keys\"");
        keysJson = &j["keys"];
        if (j.contains("tangents")) {
            const std::string t = j["tangents"].is_string() ? j["tangents"].get<std::string>() : "";
            if (t == "linear") tangents = Tangents::Linear;
            else if (t == "flat") tangents = Tangents::Flat;
            else if (t == "step") tangents = Tangents::Step;
            else throw LoadError("curve tangents are \"linear\", \"flat\" or \"step\"");
        }
        if (j.contains("preWrapMode")) pre = ParseWrap(j["preWrapMode"]);
        if (j.contains("postWrapMode")) post = ParseWrap(j["postWrapMode"]);
    }
    if (!keysJson->is_array()) throw LoadError("curve keys must be a list");
    std::vector<ReadKey> keys;
    for (const Json& k : *keysJson) keys.push_back(ParseKey(k));
    // Stable, so keys with equal times keep their order from the list, which decides the value on
    // each side of a jump.
    std::stable_sort(keys.begin(), keys.end(), [](const ReadKey& a, const ReadKey& b) { return a.key.time < b.key.time; });
    FillTangents(keys, tangents);
    std::vector<Keyframe> frames;
    frames.reserve(keys.size());
    for (auto& k : keys) frames.push_back(k.key);
    v = AnimationCurve(std::move(frames));
    // Set after the assignment above, which replaces the whole curve, wrap modes included.
    v.preWrapMode = pre;
    v.postWrapMode = post;
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, SaveContext&) {
    Json keys = Json::array();
    for (const Keyframe& k : v.keys()) keys.push_back(Json::array({k.time, k.value, TangentNumber(k.inTangent), TangentNumber(k.outTangent)}));
    Json out = Json::object();
    out["keys"] = std::move(keys);
    // Clamp is what Read assumes when the field is absent, so it is left out.
    if (v.preWrapMode != WrapMode::Clamp) out["preWrapMode"] = WrapName(v.preWrapMode);
    if (v.postWrapMode != WrapMode::Clamp) out["postWrapMode"] = WrapName(v.postWrapMode);
    return out;
}

} // namespace eng

void AnimationCurveDefinition::Reflect(eng::TypeBuilder<AnimationCurveDefinition>& t) {
    t.Base<eng::Behaviour>().Field("curve", &AnimationCurveDefinition::curve);
}

ENG_REGISTER_TYPE(AnimationCurveDefinition);
