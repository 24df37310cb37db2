#pragma once
// A typed key-value record of three dictionaries (float, integer, text), each
// stored as the parallel lists "_keys" and "_values". Both the cloud
// preferences and the save-file metadata are made of it.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/SerializableDictionary.h"

namespace CorvaneCommon::Cloud {

class KeyValueData {
public:
    virtual ~KeyValueData() = default;

    virtual void SetInt(const std::string& id, std::int32_t value) { _intValues.Set(id, value); }
    virtual void SetFloat(const std::string& id, float value) { _floatValues.Set(id, value); }
    virtual void SetString(const std::string& id, const std::string& value) { _stringValues.Set(id, value); }
    virtual std::int32_t GetInt(const std::string& id, std::int32_t defaultValue) const;
    virtual float GetFloat(const std::string& id, float defaultValue) const;
    virtual std::optional<std::string> GetString(const std::string& id,
                                                 std::optional<std::string> defaultValue) const;
    virtual bool ContainsKey(const std::string& id) const;
    virtual void DeleteKey(const std::string& id);
    void ClearAll();

    // {"_floatValues":{..},"_intValues":{..},"_stringValues":{..}}, in this order.
    nlohmann::ordered_json ToJsonValue() const;
    std::string ToJson() const { return ToJsonValue().dump(); }
    // The members present replace the record's dictionaries. Anything that
    // is not that shape (lists of different lengths among it) changes
    // nothing and answers false with the reason.
    bool LoadFromJsonValue(const nlohmann::ordered_json& j, std::string* why = nullptr);
    bool LoadFromJson(const std::string& text, std::string* why = nullptr);

    const SerializableDictionary_string_float& floatValues() const { return _floatValues; }
    const SerializableDictionary_string_int& intValues() const { return _intValues; }
    const SerializableDictionary_string_string& stringValues() const { return _stringValues; }

protected:
    SerializableDictionary_string_float _floatValues;
    SerializableDictionary_string_int _intValues;
    SerializableDictionary_string_string _stringValues;
};

} // namespace CorvaneCommon::Cloud
