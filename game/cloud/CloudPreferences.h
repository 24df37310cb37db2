#pragma once
// The cloud preferences of an account ("Preferences.dat"): the change tag
// the cloud gave each file last ("ChangeTag_" + id), the slot count and the
// active slot.
#include <optional>
#include <string>

#include "game/cloud/Ecs.h"
#include "game/cloud/KeyValueData.h"

namespace CorvaneCommon::Cloud {

class CloudPreferences : public KeyValueData, public IComponentData {
public:
    static constexpr const char* KEY_PREFIX = "ChangeTag_";

    // An empty tag changes nothing, so the previous one stays.
    void SetChangeTag(const std::string& id, const std::string& tag) {
        if (!tag.empty()) SetString(KEY_PREFIX + id, tag);
    }
    std::optional<std::string> GetChangeTag(const std::string& id) const {
        return GetString(KEY_PREFIX + id, std::nullopt);
    }
    bool HasChangeTag(const std::string& id) const { return ContainsKey(KEY_PREFIX + id); }
    void RemoveChangeTag(const std::string& id) { DeleteKey(KEY_PREFIX + id); }
    void Reset() override { ClearAll(); }
};

} // namespace CorvaneCommon::Cloud
