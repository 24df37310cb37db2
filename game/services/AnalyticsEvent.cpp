/*
 * Lets level data trigger an analytics event through the reflected SendEvent target; renaming the
 * object renames the event.
 */
#include "game/services/AnalyticsEvent.h"

#include "engine/scene/Reflect.h"
#include "game/services/Analytics.h"

void AnalyticsEvent::Reflect(eng::TypeBuilder<AnalyticsEvent>& t) {
    t.Base<eng::Behaviour>().Target("SendEvent", &AnalyticsEvent::SendEvent);
}

void AnalyticsEvent::SendEvent() { Analytics::LogEvent(objectName()); }

ENG_REGISTER_TYPE(AnalyticsEvent);
