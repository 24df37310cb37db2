#pragma once
// A drag handle bound to one rotating piece: it forwards the drag protocol to
// the piece and mirrors the piece's settle as its own snapping. The piece
// opens and closes the navigation reconfiguration itself.
#include "engine/core/Ref.h"
#include "game/pieces/Dragger.h"

namespace eng { template <class T> class TypeBuilder; }

class Rotatable;

class Rotator : public Dragger {
public:
    static void Reflect(eng::TypeBuilder<Rotator>& t);

    // Unset at start: the Rotatable on the same object.
    eng::Ref<Rotatable> target;

    eng::GameObject* targetObject() override;
    float currentAngle() const;

    void StartDrag(eng::Vector3 position) override;
    void Snap() override;
    void EndSnapping() override;

    // Run every frame.
    virtual void RotatorUpdate();

    void Start() override;
    void Update() override { RotatorUpdate(); }
};
