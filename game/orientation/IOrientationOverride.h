#pragma once
// Every per-object orientation override: a portrait and a landscape variant
// of one property of its object, with checks and copies between the stored
// variants and the live object. Nothing switches them at run time: the apply
// operations do nothing.
#include <string>

namespace eng { class GameObject; }

class IOrientationOverride {
public:
    virtual ~IOrientationOverride() = default;
    virtual void ApplyPortraitOverrides() {}
    virtual void ApplyLandscapeOverrides() {}
    virtual void ApplyPortraitOverridesBatch(const std::string& /*batchLabel*/) {}
    virtual void ApplyLandscapeOverridesBatch(const std::string& /*batchLabel*/) {}
    virtual bool IsDataPortrait() = 0;
    virtual bool IsDataLandscape() = 0;
    // The variant of the orientation in force.
    virtual bool IsDataInSync();
    virtual bool IsUsingOverride() { return IsDataPortrait() || IsDataLandscape(); }
    virtual bool IsUnnecessary() = 0;
    virtual bool IsPortraitDataValid() = 0;
    virtual bool IsLandscapeDataValid() = 0;
    virtual bool IsSaveDirectlyInTemplate() = 0;
    virtual eng::GameObject* GetOwnerObject() = 0;
    virtual std::string GetShortName() = 0;
};

// Copies the landscape or portrait variant from `from` into `to`.
template <class From, class To>
class IOrientationOverrideCopy {
public:
    virtual ~IOrientationOverrideCopy() = default;
    virtual void CopyLandscapeData(From& from, To& to) = 0;
    virtual void CopyPortraitData(From& from, To& to) = 0;
};

// Implemented by no class.
class IOrientationOverrideRuntime {
public:
    virtual ~IOrientationOverrideRuntime() = default;
};
