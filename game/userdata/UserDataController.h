#pragma once
// The keeper of the stored level keys and per-player settings.

// Stand-in: created on first use; Initialise and Save do nothing yet.
class UserDataController {
public:
    static UserDataController& Instance();

    void Initialise();
    void Save();

private:
    UserDataController() = default;
};
