/*
 * Registers the probe so that sequences can call Mark by name.
 */
#include "StoryProbe.h"

#include "engine/scene/Reflect.h"

void StoryProbe::Reflect(eng::TypeBuilder<StoryProbe>& t) { t.Base<eng::Behaviour>().Target("Mark", &StoryProbe::Mark); }

ENG_REGISTER_TYPE(StoryProbe);
