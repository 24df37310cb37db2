#pragma once
// The store's achievements back end. This edition creates none.
#include <functional>
#include <string>

class AchievementsPlatformProvider {
public:
    virtual ~AchievementsPlatformProvider() = default;
    virtual void Report(const std::string& id, std::function<void(bool)> callback) = 0;
    virtual void ResetAll() = 0;
};
