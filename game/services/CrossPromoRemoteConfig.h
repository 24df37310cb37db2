#pragma once
// Whether each of the two promoted games is live, as the remote value
// "CrossPromotion" says ({"isOtherGameLive":true,"isVeskinLive":false}).
#include <string_view>

struct CrossPromoRemoteConfig {
    bool isOtherGameLive = false;
    bool isVeskinLive = false;

    // Overwrites the fields the JSON object names with a boolean. Never
    // throws: text that is not a JSON object, or a member of another type, is
    // logged as an error and leaves the field as it was.
    void OverwriteFromJson(std::string_view json);

    bool operator==(const CrossPromoRemoteConfig&) const = default;
};
