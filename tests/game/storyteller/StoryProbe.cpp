#include "StoryProbe.h"

#include "engine/scene/Reflect.h"

void StoryProbe::Reflect(eng::TypeBuilder<StoryProbe>& t) { t.Base<eng::Behaviour>().Target("Mark", &StoryProbe::Mark); }
void TextProbe::Reflect(eng::TypeBuilder<TextProbe>& t) { t.Base<eng::Behaviour>().Message("SetText", &TextProbe::SetText); }

ENG_REGISTER_TYPE(StoryProbe);
ENG_REGISTER_TYPE(TextProbe);
