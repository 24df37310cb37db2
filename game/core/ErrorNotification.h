#pragma once
// An on-screen error indicator; inert in this edition: it never listens to
// the log and never shows its indicator.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
#include "engine/scene/GameObject.h"

class ErrorNotification : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> errorVisual;

    void Awake() override {}
    void OnDisable() override {}
    void HandleLog(const std::string& /*logString*/, const std::string& /*stackTrace*/, int /*logType*/) {}
    void EnableVisual(const std::string& /*logString*/) {}
    void DisableVisual() {}

    static void Reflect(eng::TypeBuilder<ErrorNotification>& t);
};
