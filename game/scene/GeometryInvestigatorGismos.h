#pragma once
// A marker that level data carries; it has no fields and does nothing in the game.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class GeometryInvestigatorGismos : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<GeometryInvestigatorGismos>& t);
};
