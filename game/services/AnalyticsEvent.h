#pragma once
// An action target of level data: sends an analytics event named after its
// object, and gives nothing to wait for.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class AnalyticsEvent : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AnalyticsEvent>& t);
    void SendEvent();
};
