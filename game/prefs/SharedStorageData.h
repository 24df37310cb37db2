#pragma once
// The shared store's record: an integer map and a text map. Its JSON form,
// written and read by every back end, is
//   {"_intValues": {"_keys": [...], "_values": [...]},
//    "_stringValues": {"_keys": [...], "_values": [...]}}
// with the members in that order; compact in files, pretty-printed in cloud
// slots; reading takes either.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/core/SerializableDictionary.h"

class SharedStorageData {
public:
    CorvaneCommon::SerializableDictionary_string_int _intValues;
    CorvaneCommon::SerializableDictionary_string_string _stringValues;

    int count() const { return _intValues.Count() + _stringValues.Count(); }
    bool HasKey(const std::string& key) const { return _intValues.ContainsKey(key) || _stringValues.ContainsKey(key); }
    std::string GetKeyAtIndex(int index) const;

    nlohmann::ordered_json ToJson() const;
    std::string ToText(bool pretty) const;

    // Parses a stored record. Members the text names replace this record's;
    // members it leaves out keep theirs. Throws std::runtime_error for text
    // that is not such a record (this record is then unchanged).
    void Overwrite(std::string_view text);

    // Brings in what another copy of the record holds: an integer key both
    // hold takes the larger value, a key only the other holds is added (in
    // either map), a text key both hold keeps this record's value unless it
    // is empty here. Answers whether anything changed.
    bool MergeFrom(const SharedStorageData& other);
};
