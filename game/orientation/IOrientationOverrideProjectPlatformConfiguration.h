#pragma once
// The project's answer to whether the screen counts as landscape.
class IOrientationOverrideProjectPlatformConfiguration {
public:
    virtual ~IOrientationOverrideProjectPlatformConfiguration() = default;
    virtual bool IsLandscape() = 0;
};
