#pragma once
// The file store of the desktop store edition: the same "user_data.sav",
// under a folder of the signed-in store user:
// <persistent data>/UserData<user id>/user_data.sav.
#include <string>

#include "game/prefs/SharedStorageFile.h"

class SharedStorageSteamworks : public SharedStorageFile {
public:
    // Until the store's sign-in exists every user is this one.
    static constexpr const char* kDummyUserId = "_DummySteamUserID";

    SharedStorageSteamworks() : SharedStorageSteamworks(kDummyUserId) {}
    // The user id comes from outside; an id that cannot name a folder leaves
    // the store without a file (logged): it keeps its keys in memory only.
    explicit SharedStorageSteamworks(const std::string& userId);
};
