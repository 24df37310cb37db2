#pragma once
// A small order-preserving map kept as two parallel lists, `_keys` and
// `_values`, so that it is stored as plain data: its JSON form is an object
// with exactly the members "_keys" and "_values", in that order. Lookups scan
// the keys from the front; writes append at the end; nothing is hashed, so a
// loaded record is usable at once. Meant for a few dozen keys.
//
// Reading an absent key gives the value type's default; writing an existing
// key overwrites it. Positional reads outside the lists throw
// std::out_of_range. A record whose key list holds a key twice acts on the
// first occurrence.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace CorvaneCommon {

template <class K, class V>
class SerializableDictionary {
public:
    using Json = nlohmann::ordered_json;

    SerializableDictionary() = default;
    virtual ~SerializableDictionary() = default;
    SerializableDictionary(const SerializableDictionary&) = default;
    SerializableDictionary& operator=(const SerializableDictionary& other) {
        _keys = other._keys;
        _values = other._values;
        ++_version;
        return *this;
    }

    int Count() const { return static_cast<int>(_keys.size()); }

    // The value of the key, or V's default when the key is absent.
    V GetValue(const K& key) const {
        const std::ptrdiff_t i = IndexOf(key);
        return i < 0 ? V{} : _values[static_cast<std::size_t>(i)];
    }
    V operator[](const K& key) const { return GetValue(key); }

    // A copy: later changes to the map do not show in it.
    virtual std::vector<K> GetKeys() const { return _keys; }
    virtual V GetValue(std::size_t index) const { return _values.at(index); }
    virtual K GetKey(std::size_t index) const { return _keys.at(index); }

    bool TryGetValue(const K& key, V& value) const {
        value = V{};
        const std::ptrdiff_t i = IndexOf(key);
        if (i < 0) return false;
        value = _values[static_cast<std::size_t>(i)];
        return true;
    }
    virtual bool ContainsKey(const K& key) const { return IndexOf(key) >= 0; }
    bool ContainsValue(const V& value) const { return std::find(_values.begin(), _values.end(), value) != _values.end(); }

    // Overwrites the value of an existing key, else appends the pair.
    void Set(const K& key, const V& value) {
        const std::ptrdiff_t i = IndexOf(key);
        if (i >= 0) {
            _values[static_cast<std::size_t>(i)] = value;
        } else {
            _keys.push_back(key);
            _values.push_back(value);
        }
        ++_version;
    }
    void Add(const K& key, const V& value) { Set(key, value); }

    virtual void Remove(const K& key) {
        const std::ptrdiff_t i = IndexOf(key);
        if (i < 0) return;
        _keys.erase(_keys.begin() + i);
        _values.erase(_values.begin() + i);
        ++_version;
    }
    void Clear() {
        _keys.clear();
        _values.clear();
        ++_version;
    }

    // Walks the values (not the keys, not pairs) in order. Changing the map
    // while it is walked makes the next MoveNext throw std::logic_error;
    // Reset is not supported and always throws.
    class Enumerator {
    public:
        explicit Enumerator(const SerializableDictionary& map) : _map(&map), _version(map._version) {}
        bool MoveNext() {
            if (!_map) return false;
            if (_map->_version != _version) throw std::logic_error("the map was changed while it was being walked");
            if (_next >= _map->_values.size()) return false;
            _current = _map->_values[_next++];
            return true;
        }
        const V& Current() const { return _current; }
        [[noreturn]] void Reset() { throw std::logic_error("resetting a walk over the map is not supported"); }
        void Dispose() { _map = nullptr; }

    private:
        const SerializableDictionary* _map;
        std::uint64_t _version;
        std::size_t _next = 0;
        V _current{};
    };
    Enumerator GetEnumerator() const { return Enumerator(*this); }
    typename std::vector<V>::const_iterator begin() const { return _values.begin(); }
    typename std::vector<V>::const_iterator end() const { return _values.end(); }

    // The two lists as stored.
    const std::vector<K>& keys() const { return _keys; }
    const std::vector<V>& values() const { return _values; }

    Json ToJson() const {
        Json j = Json::object();
        j["_keys"] = _keys;
        j["_values"] = _values;
        return j;
    }

    // Reads a stored record: an object whose "_keys" and "_values" are arrays
    // of the right element type (an absent member reads as an empty list);
    // numbers must fit the value type (whole and in range, or finite).
    // Throws std::runtime_error for any other shape. Lists of different
    // lengths are cut to the shorter one; `truncated` tells the caller so it
    // can report the damage.
    static SerializableDictionary FromJson(const Json& j, bool* truncated = nullptr) {
        if (!j.is_object()) throw std::runtime_error("a map must be an object with \"_keys\" and \"_values\"");
        SerializableDictionary out;
        try {
            if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
                // A number the value type cannot hold is damage, not a value to wrap or round.
                if (j.contains("_values") && j.at("_values").is_array())
                    for (const Json& v : j.at("_values"))
                        if (!Holds(v))
                            throw std::runtime_error("malformed map: " + v.dump() + " is not a " +
                                                     (std::is_integral_v<V> ? "whole number" : "finite number") +
                                                     " in range");
            }
            if (j.contains("_keys")) out._keys = j.at("_keys").template get<std::vector<K>>();
            if (j.contains("_values")) out._values = j.at("_values").template get<std::vector<V>>();
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(std::string("malformed map: ") + e.what());
        }
        const std::size_t n = std::min(out._keys.size(), out._values.size());
        if (truncated) *truncated = out._keys.size() != out._values.size();
        out._keys.resize(n);
        out._values.resize(n);
        return out;
    }

private:
    // Whether the stored number fits V exactly (a whole V) or is a finite V.
    // Unsigned and signed whole numbers are told apart, so 2^64-1 is never
    // read as -1.
    static bool Holds(const Json& v) {
        if constexpr (std::is_integral_v<V>) {
            if (v.is_number_unsigned()) return std::in_range<V>(v.template get<std::uint64_t>());
            if (v.is_number_integer()) return std::in_range<V>(v.template get<std::int64_t>());
            return false;
        } else {
            if (!v.is_number()) return false;
            const double d = v.template get<double>();
            return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<V>::max());
        }
    }

    std::ptrdiff_t IndexOf(const K& key) const {
        auto it = std::find(_keys.begin(), _keys.end(), key);
        return it == _keys.end() ? -1 : it - _keys.begin();
    }

    std::vector<K> _keys;
    std::vector<V> _values;
    std::uint64_t _version = 0; // changes with every write, for the walk's change check
};

// Closed forms, so that records can name a concrete stored type.
class SerializableDictionary_string_int : public SerializableDictionary<std::string, std::int32_t> {
public:
    SerializableDictionary_string_int() = default;
    SerializableDictionary_string_int(const SerializableDictionary<std::string, std::int32_t>& base)
        : SerializableDictionary(base) {}
};
class SerializableDictionary_string_string : public SerializableDictionary<std::string, std::string> {
public:
    SerializableDictionary_string_string() = default;
    SerializableDictionary_string_string(const SerializableDictionary<std::string, std::string>& base)
        : SerializableDictionary(base) {}
};
class SerializableDictionary_string_float : public SerializableDictionary<std::string, float> {
public:
    SerializableDictionary_string_float() = default;
    SerializableDictionary_string_float(const SerializableDictionary<std::string, float>& base)
        : SerializableDictionary(base) {}
};
class SerializableDictionary_string_bool : public SerializableDictionary<std::string, bool> {
public:
    SerializableDictionary_string_bool() = default;
    SerializableDictionary_string_bool(const SerializableDictionary<std::string, bool>& base)
        : SerializableDictionary(base) {}
};

} // namespace CorvaneCommon
