/*
 * Joins event and parameter into one name and stores the value through AudioEvents under it:
 * "Move" and "Speed" become "Move:Speed".
 */
#include "engine/audio/AudioEventParameter.h"

#include "engine/audio/AudioEvents.h"

namespace eng {

std::string EventParameterName(std::string_view eventName, std::string_view parameter) {
    std::string name;
    name.reserve(eventName.size() + 1 + parameter.size());
    name.append(eventName).append(1, ':').append(parameter);
    return name;
}

void SetEventParameter(std::string_view eventName, std::string_view parameter, float value, const GameObject* obj) {
    AudioEvents::SetParameter(EventParameterName(eventName, parameter), value, obj);
}

} // namespace eng
