#pragma once
// Parameters that belong to one event. The runtime keeps a parameter by a
// single name per object (AudioEvents::SetParameter); a parameter of an
// event is kept under "<event>:<parameter>", so two events on one object
// (a move loop and its secondary layer) hold their values apart. Event names
// never contain ':'.
#include <string>
#include <string_view>

namespace eng {

class GameObject;

// The name the runtime keeps an event's parameter under.
std::string EventParameterName(std::string_view eventName, std::string_view parameter);

// AudioEvents::SetParameter of the event's parameter on the object (no object: the global value).
void SetEventParameter(std::string_view eventName, std::string_view parameter, float value,
                       const GameObject* obj = nullptr);

} // namespace eng
