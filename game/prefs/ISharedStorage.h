#pragma once
// The shared store behind SharedPlayerPrefs: the player's keys that follow
// them between devices, held by one storage back end.
//
// Keys live in an integer map or a text map. The combined key sequence lists
// the integer keys first, in their map order, then the text keys; a position
// at or beyond count() yields the empty text. GetInt and GetString look only
// at their own map.
#include <string>

class ISharedStorage {
public:
    virtual ~ISharedStorage() = default;

    virtual int count() const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::string GetKeyAtIndex(int index) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual int GetInt(const std::string& key) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    // Refreshes from, or writes to, the back end's storage.
    virtual void Synchronise(bool save) = 0;
    // Forgets the shared store (what exactly differs by back end).
    virtual void Reset() = 0;
};
