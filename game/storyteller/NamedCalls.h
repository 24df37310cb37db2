#pragma once
// Calls into components of layers that build on the storyteller or beside
// it (the scene's audio, the UI's text) by the names level data knows them
// by, through the type registry. A call that cannot bind logs why.
#include <string>

namespace eng { class Behaviour; class Component; class GameObject; }

namespace named_calls {

// Calls componentType.methodName (an action target) on the first such
// component of `target`; a routine it gives runs on `runner`. False (logged)
// when it cannot bind.
bool CallTarget(eng::GameObject* target, const std::string& componentType, const std::string& methodName,
                eng::Behaviour& runner);

// Sends the one-text message `message` to `component`; false (logged) when
// the component's type has no such message.
bool SendText(eng::Component& component, const std::string& message, const std::string& text);

} // namespace named_calls
