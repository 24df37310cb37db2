#pragma once
// A level piece the player can move: its movement state, whether it may move
// now, and the navigation reconfiguration around each move.
#include "engine/scene/Behaviour.h"
#include "game/character/CharacterNavDetector.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: the movement state, AllowDrag and the reconfiguration bracket; the
// level-data switches come later.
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

    virtual void StartDrag();
    virtual void Snap();
    virtual void EndSnapping();

    bool AllowDrag();

    void Start() override;

private:
    bool _snapping = false;
    bool _dragging = false;
};
