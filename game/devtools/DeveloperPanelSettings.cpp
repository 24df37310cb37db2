/*
 * Builds the panel's settings from a JSON asset, starting from an object that holds the struct's
 * defaults and overwriting the fields it finds. A missing asset leaves the defaults without a log
 * line; malformed content logs an error and also ends in defaults, so the caller gets a usable
 * object either way.
 */
#include "game/devtools/DeveloperPanelSettings.h"

#include <exception>

#include "engine/reflect/Enum.h"
#include "engine/scene/Resources.h"
#include "game/core/D.h"

ENG_REGISTER_ENUM(DevPanelTriggerOption, {{"PanelDefault", DevPanelTriggerOption::PanelDefault},
                                          {"SwipeController", DevPanelTriggerOption::SwipeController}});
ENG_REGISTER_ENUM(DevPanelPinAlignment, {{"TopLeft", DevPanelPinAlignment::TopLeft},
                                         {"TopRight", DevPanelPinAlignment::TopRight},
                                         {"BottomLeft", DevPanelPinAlignment::BottomLeft},
                                         {"BottomRight", DevPanelPinAlignment::BottomRight}});

namespace {
// Reads one enum stored by name. An absent key keeps the field's default; a value that is not a
// string, or not a registered name, throws, and Load then drops the whole asset.
template <class E>
void ReadEnum(const eng::Json& j, const char* name, E& field) {
    auto it = j.find(name);
    if (it == j.end()) return;
    std::optional<E> value = it->is_string() ? eng::EnumParse<E>(it->template get<std::string>()) : std::nullopt;
    if (!value) throw std::runtime_error(std::string(name) + " is not one of its names: " + it->dump());
    field = *value;
}
} // namespace

std::shared_ptr<const DeveloperPanelSettings> DeveloperPanelSettings::Load(std::string_view name) {
    auto settings = std::make_shared<DeveloperPanelSettings>();
    if (!eng::Resources::Locate(name)) return settings;
    auto asset = eng::Resources::Load<eng::JsonAsset>(name);
    if (!asset) return settings;
    const eng::Json& j = asset->json;
    try {
        ReadEnum(j, "triggerOption", settings->triggerOption);
        ReadEnum(j, "triggerZonePosition", settings->triggerZonePosition);
        // The current value is also the fallback, so an absent key keeps the default, here 10.
        settings->triggerButtonSize = j.value("triggerButtonSize", settings->triggerButtonSize);
        settings->swipeFingerCount = j.value("swipeFingerCount", settings->swipeFingerCount);
        settings->swipeTransitionSpeed = j.value("swipeTransitionSpeed", settings->swipeTransitionSpeed);
        settings->emailLogRecipient = j.value("emailLogRecipient", settings->emailLogRecipient);
    } catch (const std::exception& e) {
        D::Error("Developer panel settings", std::string(name), "cannot be read; the defaults serve:", e.what());
        // A fresh object, since fields read before the failure have already changed the first one.
        return std::make_shared<DeveloperPanelSettings>();
    }
    return settings;
}
