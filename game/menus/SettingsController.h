#pragma once
// Marks a group of debug-only settings: outside development builds the
// group (this object's parent) is switched off when the scene starts.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class SettingsController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SettingsController>& t);
    void Start() override;
};
