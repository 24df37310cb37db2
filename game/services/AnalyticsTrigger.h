#pragma once
// Marks a trigger piece whose firing is an analytics event. The triggers
// call SendAnalyticsEvent when they fire; nothing is sent in this edition.
#include <string>

#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class AnalyticsTrigger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AnalyticsTrigger>& t);

    std::string eventName;
    bool triggerOnce = true;

    void SendAnalyticsEvent() {}
};
