/*
 * Makes the marker type known to the engine, with only its base reflected.
 */
#include "game/scene/GeometryInvestigatorGismos.h"

#include "engine/scene/Reflect.h"

void GeometryInvestigatorGismos::Reflect(eng::TypeBuilder<GeometryInvestigatorGismos>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(GeometryInvestigatorGismos);
