/*
 * Registers the type with no fields or targets of its own.
 */
#include "game/levelscripts/TestLightSearch.h"

#include "engine/scene/Reflect.h"

void TestLightSearch::Reflect(eng::TypeBuilder<TestLightSearch>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(TestLightSearch);
