#pragma once
// A level's secret collectible: collecting it stores it in the catalogue, and
// one collected on an earlier visit is hidden when the scene starts.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class SecretObject : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SecretObject>& t);

    int secretNumber = 0;

    void CollectSecret();

    void Start() override;

private:
    // Whether secretNumber names a secret of the current level; logs when not.
    bool InTable() const;
};
