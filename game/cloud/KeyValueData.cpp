/*
 * Looks up, removes and converts to and from JSON the values of three separate dictionaries, one
 * for each value type. An id is unique only within its type, so the same id can hold an integer
 * and a text at once. Loading reads into temporaries first and replaces the record's own
 * dictionaries only after every member has been read.
 */
#include "game/cloud/KeyValueData.h"

#include <stdexcept>

namespace CorvaneCommon::Cloud {

// Looks only among the integers: an id stored as a float gives the default, although ContainsKey
// answers true for it.
std::int32_t KeyValueData::GetInt(const std::string& id, std::int32_t defaultValue) const {
    std::int32_t value = 0;
    return _intValues.TryGetValue(id, value) ? value : defaultValue;
}

float KeyValueData::GetFloat(const std::string& id, float defaultValue) const {
    float value = 0;
    return _floatValues.TryGetValue(id, value) ? value : defaultValue;
}

std::optional<std::string> KeyValueData::GetString(const std::string& id,
                                                   std::optional<std::string> defaultValue) const {
    std::string value;
    if (_stringValues.TryGetValue(id, value)) return value;
    return defaultValue;
}

bool KeyValueData::ContainsKey(const std::string& id) const {
    return _floatValues.ContainsKey(id) || _intValues.ContainsKey(id) || _stringValues.ContainsKey(id);
}

// Removes the id from all three dictionaries, because it may be present under more than one type.
void KeyValueData::DeleteKey(const std::string& id) {
    _floatValues.Remove(id);
    _intValues.Remove(id);
    _stringValues.Remove(id);
}

void KeyValueData::ClearAll() {
    _floatValues.Clear();
    _intValues.Clear();
    _stringValues.Clear();
}

nlohmann::ordered_json KeyValueData::ToJsonValue() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["_floatValues"] = _floatValues.ToJson();
    j["_intValues"] = _intValues.ToJson();
    j["_stringValues"] = _stringValues.ToJson();
    return j;
}

namespace {

// Reads one member; a cut list is damage here, not something to shorten.
template <class Dict>
bool ReadMember(const nlohmann::ordered_json& j, const char* name, std::optional<Dict>& out, std::string* why) {
    // An absent member counts as success and leaves out empty, which tells the caller to keep the
    // dictionary it has.
    if (!j.contains(name)) return true;
    try {
        bool truncated = false;
        Dict d = Dict::FromJson(j.at(name), &truncated);
        if (truncated) {
            if (why) *why = std::string("\"") + name + "\" has lists of different lengths";
            return false;
        }
        out = std::move(d);
        return true;
    } catch (const std::exception& e) {
        // A member of the wrong shape makes the JSON library throw; turning that into false keeps
        // the exception from reaching the caller.
        if (why) *why = std::string("\"") + name + "\": " + e.what();
        return false;
    }
}

} // namespace

bool KeyValueData::LoadFromJsonValue(const nlohmann::ordered_json& j, std::string* why) {
    if (!j.is_object()) {
        if (why) *why = "not a JSON object";
        return false;
    }
    std::optional<SerializableDictionary_string_float> floats;
    std::optional<SerializableDictionary_string_int> ints;
    std::optional<SerializableDictionary_string_string> strings;
    // Evaluation stops at the first member that fails, so why describes that one. Nothing has been
    // assigned to the record at this point.
    if (!ReadMember(j, "_floatValues", floats, why) || !ReadMember(j, "_intValues", ints, why) ||
        !ReadMember(j, "_stringValues", strings, why))
        return false;
    // Only members that were read are replaced: a text with just _intValues leaves floats and
    // strings as they were, and {} succeeds without changing anything.
    if (floats) _floatValues = *floats;
    if (ints) _intValues = *ints;
    if (strings) _stringValues = *strings;
    return true;
}

bool KeyValueData::LoadFromJson(const std::string& text, std::string* why) {
    // The false argument makes the parser return a discarded value for malformed text instead of
    // throwing.
    const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (why) *why = "not JSON";
        return false;
    }
    return LoadFromJsonValue(j, why);
}

} // namespace CorvaneCommon::Cloud
