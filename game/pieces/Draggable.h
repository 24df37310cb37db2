#pragma once
// A level piece the player can move: its movement state (dragging, snapping,
// at rest), whether it may move now, and the navigation reconfiguration
// around each move: a move opens it, the end of the snap closes it and asks
// for a rescan of the brush links. Draggable itself never moves anything.
#include "engine/scene/Behaviour.h"
#include "game/character/CharacterNavDetector.h"

namespace eng { template <class T> class TypeBuilder; }

class Draggable : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Draggable>& t);

    // Refuse a move while the heroine stands on the piece.
    bool lockWhenCharacterPresent = true;
    CharacterNavDetector characterDetector;
    // Master switch of the piece.
    bool dragEnabled = true;

    bool dragging() const { return _dragging; }
    bool snapping() const { return _snapping; }
    bool isStationary() const { return !_dragging && !_snapping; }

    // Dragging on, snapping off; opens a reconfiguration.
    virtual void StartDrag();
    // Snapping on, dragging off; the reconfiguration stays open.
    virtual void Snap();
    // Snapping off; closes the reconfiguration and asks for a rescan.
    virtual void EndSnapping();

    bool AllowDrag();

    // Action targets: the switch and the collider of the piece's own object.
    void EnableDrag();
    void DisableDrag();

    void Start() override;

private:
    bool _snapping = false;
    bool _dragging = false;
};
