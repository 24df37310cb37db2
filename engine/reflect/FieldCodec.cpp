/*
 * Converts JSON to floats, colours, bounds and the fields of reflected types, and reports a bad
 * value by throwing LoadError. The innermost reader throws, and the loops over items and fields
 * catch the error and put their position in front, so the message leads from the outer field to
 * the bad value. ReadFields and WriteFields know no value types themselves: they call the
 * functions stored in each FieldInfo.
 */
#include "engine/reflect/FieldCodec.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {
namespace codec {

void Fail(const std::string& expected, const Json& got) {
    std::string text = got.dump();
    // Cuts long values to 57 characters plus three dots, 60 in all.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    throw LoadError("expected " + expected + ", found " + text);
}

float Number(const Json& j) {
    if (!j.is_number()) Fail("a number", j);
    const double d = j.get<double>();
    constexpr double largest = std::numeric_limits<float>::max();
    // The shortest text of the largest float reads as a double a little above
    // it; everything below the midpoint to 2^128 rounds to it.
    const double roundsToLargest = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // Written as a negated "less than" so that NaN, which fails every comparison, is rejected too.
    if (!(std::fabs(d) < roundsToLargest)) Fail("a number from -3.4e38 to 3.4e38", j);
    // A double such as 3.4028235e38 lies just above the largest float, so it is clamped with its
    // sign kept instead of being converted out of range.
    if (std::fabs(d) > largest) return static_cast<float>(std::copysign(largest, d));
    return static_cast<float>(d);
}

// The result can have any length from minCount to maxCount, so callers must check its size before
// reading an optional last item.
std::vector<float> Numbers(const Json& j, std::size_t minCount, std::size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        Fail(minCount == maxCount ? "a list of " + std::to_string(minCount) + " numbers"
                                  : "a list of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " numbers",
             j);
    }
    std::vector<float> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        try {
            out.push_back(Number(j[i]));
        } catch (const LoadError& e) {
            throw LoadError("item " + std::to_string(i) + ": " + e.what());
        }
    }
    return out;
}

Json Numbers(std::initializer_list<float> v) {
    Json out = Json::array();
    for (float x : v) out.push_back(x);
    return out;
}

} // namespace codec

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) codec::Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
        if (s[0] != '#') codec::Fail("a colour \"#rrggbb\"", j);
        auto byte = [&](std::size_t at) {
            char buf[3] = {s[at], s[at + 1], 0};
            char* end = nullptr;
            long x = std::strtol(buf, &end, 16);
            // Both characters must be consumed: "1g" stops after one and fails. "80" gives 128 /
            // 255, about 0.502.
            if (end != buf + 2) codec::Fail("a colour \"#rrggbb\"", j);
            return static_cast<float>(x) / 255.0f;
        };
        v = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        return;
    }
    auto n = codec::Numbers(j, 3, 4);
    v = Color(n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f);
}

void FieldCodec<Bounds>::Read(const Json& j, Bounds& v, LoadContext& ctx) {
    // Both keys are checked first because indexing a const Json with a missing key is undefined.
    if (!j.is_object() || !j.contains("center") || !j.contains("size")) codec::Fail("{\"center\": [...], \"size\": [...]}", j);
    Vector3 c, s;
    FieldCodec<Vector3>::Read(j["center"], c, ctx);
    FieldCodec<Vector3>::Read(j["size"], s, ctx);
    v = Bounds(c, s);
}

Json FieldCodec<Bounds>::Write(const Bounds& v, SaveContext& ctx) {
    Json out = Json::object();
    out["center"] = FieldCodec<Vector3>::Write(v.center, ctx);
    out["size"] = FieldCodec<Vector3>::Write(v.size(), ctx);
    return out;
}

// Visits only the keys present in j, so fields it leaves out keep their current values. An error
// part way leaves the fields already read changed. self must point to an object of exactly the
// type the table describes, since the stored functions cast it unchecked.
void ReadFields(const TypeInfo& type, void* self, const Json& j, LoadContext& ctx, bool strict) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            if (strict) throw LoadError("unknown field \"" + it.key() + "\"");
            continue;
        }
        try {
            f->read(self, it.value(), ctx);
        } catch (const LoadError& e) {
            throw LoadError("field \"" + it.key() + "\": " + e.what());
        }
    }
}

Json WriteFields(const TypeInfo& type, const void* self, SaveContext& ctx) {
    Json out = Json::object();
    for (auto& [owner, f] : type.AllFields()) {
        (void)owner;
        // Bases come first, so a derived field with the same name overwrites the base's value,
        // matching FindField, which searches the derived type first.
        out[f->name] = f->write(self, ctx);
    }
    return out;
}

} // namespace eng
