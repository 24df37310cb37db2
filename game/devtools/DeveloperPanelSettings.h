#pragma once
// How the developer panel opens and behaves: a settings asset loaded by name
// ("DeveloperPanelSettings"); a missing asset gives the defaults.
#include <memory>
#include <string>
#include <string_view>

enum class DevPanelTriggerOption { PanelDefault = 0, SwipeController = 1 };
enum class DevPanelSwipeDirectionTrigger { Left_To_Right = 0 };
enum class DevPanelPinAlignment { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

struct DeveloperPanelSettings {
    static constexpr const char* kResourceName = "DeveloperPanelSettings";

    DevPanelTriggerOption triggerOption = DevPanelTriggerOption::PanelDefault;
    int triggerButtonSize = 10;
    DevPanelPinAlignment triggerZonePosition = DevPanelPinAlignment::BottomLeft;
    DevPanelSwipeDirectionTrigger swipeDirectionTrigger = DevPanelSwipeDirectionTrigger::Left_To_Right;
    int swipeFingerCount = 2;
    float swipeTransitionSpeed = 7.6f;
    std::string emailLogRecipient = "qa-logs@kestrow.example";

    // The asset of that name; the defaults, with an error logged, when it is malformed.
    static std::shared_ptr<const DeveloperPanelSettings> Load(std::string_view name = kResourceName);
};
