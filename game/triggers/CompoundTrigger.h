#pragma once
// Fires when the listed proximity triggers are all (And) or any (Or)
// triggered. It tests no objects of its own.
#include <vector>

#include "game/triggers/ProximityTrigger.h"

class CompoundTrigger : public ProximityTrigger {
public:
    static void Reflect(eng::TypeBuilder<CompoundTrigger>& t);

    enum class Operation : int { And = 0, Or = 1 };

    std::vector<eng::Ref<ProximityTrigger>> triggers;
    Operation operation = Operation::And;

    void Start() override {}
    void Update() override;
};
