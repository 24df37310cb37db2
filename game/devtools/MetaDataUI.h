#pragma once
// One row of the cloud tab: a cloud file id, a toggle for each copy the
// file has (cloud, local), masks over the copies it lacks and over a file
// without a conflict, and a delete button that reports the id with the
// copies whose toggles are switched on.
#include <string>

#include "game/core/CallbackList.h"

class MetaDataUI {
public:
    struct Toggle {
        bool active = false;  // shown
        bool enabled = true;  // accepts taps
        bool on = false;
        bool Chosen() const { return active && enabled && on; }
    };

    void SetUI(const std::string& id, bool inCloud, bool inLocal, bool invalid, bool conflict);
    void DeleteButtonPressed();

    const std::string& currId() const { return _currId; }
    const std::string& label() const { return _label; }
    Toggle& cloudToggle() { return _cloudToggle; }
    Toggle& localToggle() { return _localToggle; }
    bool cloudMask() const { return _cloudMask; }
    bool localMask() const { return _localMask; }
    bool conflictMask() const { return _conflictMask; }

    // File id, delete in the cloud, delete locally.
    CorvaneCommon::CallbackList<const std::string&, bool, bool> OnDeleteButtonPressed;

private:
    std::string _currId, _label;
    Toggle _cloudToggle, _localToggle;
    bool _cloudMask = false, _localMask = false, _conflictMask = false;
};
