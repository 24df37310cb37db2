/*
 * Turns the two maps into JSON and back, and merges one copy of the record into another. Loading
 * builds both maps aside before it touches the record, while merging edits the record in place and
 * reports whether it did. Nothing here reads or writes storage; callers pass the text in and take
 * it out.
 */
#include "game/prefs/SharedStorageData.h"

#include <algorithm>
#include <stdexcept>

#include "game/core/D.h"

std::string SharedStorageData::GetKeyAtIndex(int index) const {
    if (index < 0) return {};
    if (index < _intValues.Count()) return _intValues.GetKey(static_cast<std::size_t>(index));
    // Shifts the position into the text map. With 2 integer keys and 3 text keys, index 3 becomes
    // 1, the second text key, and index 5 becomes 3, which is past the end and gives the empty
    // text.
    const int textIndex = index - _intValues.Count();
    if (textIndex < _stringValues.Count()) return _stringValues.GetKey(static_cast<std::size_t>(textIndex));
    return {};
}

nlohmann::ordered_json SharedStorageData::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["_intValues"] = _intValues.ToJson();
    j["_stringValues"] = _stringValues.ToJson();
    return j;
}

std::string SharedStorageData::ToText(bool pretty) const { return pretty ? ToJson().dump(4) : ToJson().dump(); }

void SharedStorageData::Overwrite(std::string_view text) {
    // A byte-order mark is not part of the record.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Exceptions are off in the parser, so malformed text yields a discarded value and the check
    // below does the throwing.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("the shared store is not JSON");
    if (!j.is_object()) throw std::runtime_error("the shared store is not a JSON object");
    bool cut = false;
    std::optional<CorvaneCommon::SerializableDictionary_string_int> ints;
    std::optional<CorvaneCommon::SerializableDictionary_string_string> texts;
    if (j.contains("_intValues"))
        ints = CorvaneCommon::SerializableDictionary<std::string, std::int32_t>::FromJson(j["_intValues"], &cut);
    bool cutTexts = false;
    if (j.contains("_stringValues"))
        texts = CorvaneCommon::SerializableDictionary<std::string, std::string>::FromJson(j["_stringValues"], &cutTexts);
    if (cut || cutTexts)
        D::Error("The shared store lists more keys than values (or more values than keys); the unpaired ones are dropped");
    // Assigned only after both maps were read, so a throw while reading the second cannot leave
    // the first already replaced.
    if (ints) _intValues = *ints;
    if (texts) _stringValues = *texts;
}

// Merging the same copy a second time changes nothing and returns false.
bool SharedStorageData::MergeFrom(const SharedStorageData& other) {
    bool changed = false;
    for (int i = 0; i < other._intValues.Count(); ++i) {
        const std::string key = other._intValues.GetKey(static_cast<std::size_t>(i));
        const int theirs = other._intValues.GetValue(static_cast<std::size_t>(i));
        if (_intValues.ContainsKey(key)) {
            const int mine = _intValues.GetValue(key);
            if (theirs > mine) {
                _intValues.Set(key, theirs);
                changed = true;
            }
        } else if (!_stringValues.ContainsKey(key)) {
            // Reached only when neither map here has the key, so the merge does not put one name
            // in both maps; where this record holds the name as text, the other's integer is
            // ignored.
            _intValues.Set(key, theirs);
            changed = true;
        }
    }
    for (int i = 0; i < other._stringValues.Count(); ++i) {
        const std::string key = other._stringValues.GetKey(static_cast<std::size_t>(i));
        const std::string theirs = other._stringValues.GetValue(static_cast<std::size_t>(i));
        if (_stringValues.ContainsKey(key)) {
            if (_stringValues.GetValue(key).empty() && !theirs.empty()) {
                _stringValues.Set(key, theirs);
                changed = true;
            }
        } else if (!_intValues.ContainsKey(key)) {
            _stringValues.Set(key, theirs);
            changed = true;
        }
    }
    return changed;
}
