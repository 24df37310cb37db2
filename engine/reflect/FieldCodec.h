#pragma once
// How one field value is read from and written to JSON. Specialise
// FieldCodec<V> for a new kind of value; records (types with a static
// Reflect(TypeBuilder<T>&)) and enumerations with names work as they are.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

template <class T> class TypeBuilder;

template <class V, class = void>
struct FieldCodec {
    static_assert(sizeof(V) == 0,
                  "no FieldCodec for this field type (for Ref<T> and assets include engine/scene/Reflect.h)");
};

namespace codec {
[[noreturn]] void Fail(const std::string& expected, const Json& got);
// A number a float can hold (beyond its largest value is an error, not infinity).
float Number(const Json& j);
std::vector<float> Numbers(const Json& j, std::size_t minCount, std::size_t maxCount);
Json Numbers(std::initializer_list<float> v);

// A whole number that I can hold: an integer, or a number without a fraction
// (3.0). Anything else, or a value outside I's range (1e300, -1 for an
// unsigned type), is an error: the conversion is checked before it is made.
template <class I>
I WholeNumber(const Json& j) {
    using Limits = std::numeric_limits<I>;
    static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(Limits::max())) return static_cast<I>(u);
    } else if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        const bool fits = Limits::is_signed ? n >= static_cast<std::int64_t>(Limits::min()) &&
                                                  n <= static_cast<std::int64_t>(Limits::max())
                                            : n >= 0 && static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(Limits::max());
        if (fits) return static_cast<I>(n);
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::isfinite(d) && std::floor(d) != d) Fail("a whole number", j);
        // Both ends of I's range are powers of two (or 0), so exact as doubles.
        const double lowest = Limits::is_signed ? -std::ldexp(1.0, Limits::digits) : 0.0;
        const double pastHighest = std::ldexp(1.0, Limits::digits);
        if (d >= lowest && d < pastHighest) return static_cast<I>(d);
    } else {
        Fail("a whole number", j);
    }
    Fail("a whole number from " + std::to_string(static_cast<long long>(Limits::min())) + " to " +
             std::to_string(static_cast<unsigned long long>(Limits::max())),
         j);
}
} // namespace codec

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, LoadContext&) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<long long>() != 0;
        else codec::Fail("a boolean", j);
    }
    static Json Write(const bool& v, SaveContext&) { return v; }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const Json& j, I& v, LoadContext&) { v = codec::WholeNumber<I>(j); }
    static Json Write(const I& v, SaveContext&) { return v; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const Json& j, F& v, LoadContext&) { v = static_cast<F>(codec::Number(j)); }
    static Json Write(const F& v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) codec::Fail("a text", j);
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& v, LoadContext&) {
        if (j.is_string()) {
            auto parsed = EnumTable<E>::Parse(j.get<std::string>());
            if (!parsed) throw LoadError("unknown value name \"" + j.get<std::string>() + "\"");
            v = *parsed;
        } else if (j.is_number()) {
            // A scoped (fixed-type) enumeration holds every value of its underlying type.
            v = static_cast<E>(codec::WholeNumber<std::underlying_type_t<E>>(j));
        } else {
            codec::Fail("a value name or number", j);
        }
    }
    static Json Write(const E& v, SaveContext&) {
        if (auto n = EnumTable<E>::Name(v)) return *n;
        return static_cast<long long>(v);
    }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& v, LoadContext&) {
        auto n = codec::Numbers(j, 2, 2);
        v = {n[0], n[1]};
    }
    static Json Write(const Vector2& v, SaveContext&) { return codec::Numbers({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& v, LoadContext&) {
        auto n = codec::Numbers(j, 2, 3);
        v = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
    }
    static Json Write(const Vector3& v, SaveContext&) { return codec::Numbers({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vector4> {
    static void Read(const Json& j, Vector4& v, LoadContext&) {
        auto n = codec::Numbers(j, 4, 4);
        v = {n[0], n[1], n[2], n[3]};
    }
    static Json Write(const Vector4& v, SaveContext&) { return codec::Numbers({v.x, v.y, v.z, v.w}); }
};

// Rotations: Euler degrees [x, y, z], or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& v, LoadContext&) {
        auto n = codec::Numbers(j, 3, 4);
        if (n.size() == 3) {
            v = math::Euler(Vector3(n[0], n[1], n[2]));
            return;
        }
        // glm turns a length it cannot divide by into the identity or a zero
        // quaternion without a word; such a rotation is an error in the data.
        const Quaternion q(n[3], n[0], n[1], n[2]);
        const float length = glm::length(q);
        if (!std::isfinite(length) || length < std::numeric_limits<float>::min())
            codec::Fail("a quaternion [x, y, z, w] whose length is above 0 and can be computed", j);
        v = glm::normalize(q);
    }
    static Json Write(const Quaternion& v, SaveContext&) { return codec::Numbers({v.x, v.y, v.z, v.w}); }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, LoadContext&);
    static Json Write(const Color& v, SaveContext&) { return codec::Numbers({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldCodec<Rect> {
    static void Read(const Json& j, Rect& v, LoadContext&) {
        auto n = codec::Numbers(j, 4, 4);
        v = {n[0], n[1], n[2], n[3]};
    }
    static Json Write(const Rect& v, SaveContext&) { return codec::Numbers({v.x, v.y, v.width, v.height}); }
};

template <>
struct FieldCodec<Bounds> {
    static void Read(const Json& j, Bounds& v, LoadContext& ctx);
    static Json Write(const Bounds& v, SaveContext& ctx);
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(const Json& j, std::vector<V>& v, LoadContext& ctx) {
        if (!j.is_array()) codec::Fail("a list", j);
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<V>::Read(j[i], v[i], ctx);
            } catch (const LoadError& e) {
                throw LoadError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static Json Write(const std::vector<V>& v, SaveContext& ctx) {
        Json out = Json::array();
        for (auto& x : v) out.push_back(FieldCodec<V>::Write(x, ctx));
        return out;
    }
};

template <class V>
struct FieldCodec<std::map<std::string, V>> {
    static void Read(const Json& j, std::map<std::string, V>& v, LoadContext& ctx) {
        if (!j.is_object()) codec::Fail("a record of named values", j);
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) FieldCodec<V>::Read(it.value(), v[it.key()], ctx);
    }
    static Json Write(const std::map<std::string, V>& v, SaveContext& ctx) {
        Json out = Json::object();
        for (auto& [k, x] : v) out[k] = FieldCodec<V>::Write(x, ctx);
        return out;
    }
};

// ---- records ------------------------------------------------------------

template <class R>
concept ReflectedRecord = requires(TypeBuilder<R>& b) { R::Reflect(b); } && !std::is_base_of_v<Object, R>;

// The field table of a record, built once.
template <class R>
const TypeInfo& RecordType();

void ReadFields(const TypeInfo& type, void* self, const Json& j, LoadContext& ctx, bool strict);
Json WriteFields(const TypeInfo& type, const void* self, SaveContext& ctx);

template <ReflectedRecord R>
struct FieldCodec<R> {
    static void Read(const Json& j, R& v, LoadContext& ctx) {
        if (!j.is_object()) codec::Fail("a record", j);
        ReadFields(RecordType<R>(), &v, j, ctx, ctx.strict());
    }
    static Json Write(const R& v, SaveContext& ctx) { return WriteFields(RecordType<R>(), &v, ctx); }
};

// Plain JSON for records outside scenes (stored files, settings assets).
class NoRefsContext final : public LoadContext, public SaveContext {
public:
    void Defer(std::function<void()> fn) override { fn(); }
    Object* ObjectById(long long) override { return nullptr; }
    bool strict() const override { return false; }
    Json RefTo(const Object*, const Component*) override { return nullptr; }
};

template <class R>
Json ToJson(const R& record) {
    NoRefsContext ctx;
    return FieldCodec<R>::Write(record, ctx);
}

// Reads a record; throws LoadError on a malformed value.
template <class R>
void FromJson(const Json& j, R& record) {
    NoRefsContext ctx;
    FieldCodec<R>::Read(j, record, ctx);
}

} // namespace eng
