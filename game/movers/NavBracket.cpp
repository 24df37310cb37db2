/*
 * Pairs each began notice to the navigation manager with one ended notice, using _open to remember
 * whether one is owed.
 */
#include "game/movers/NavBracket.h"

#include "engine/scene/GameObject.h"

#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

void NavBracket::Open(eng::GameObject* moving) {
    // A second open while one is running keeps the one count.
    if (_open) return;
    if (NavManager* nav = GameScene::navManager()) {
        nav->NotifyReconfigurationBegan(moving);
        // Set only when a manager took the notice, so Close has nothing to end otherwise.
        _open = true;
    }
}

void NavBracket::Close() {
    if (!_open) return;
    _open = false;
    if (NavManager* nav = GameScene::navManager()) nav->NotifyReconfigurationEnded();
}

void NavBracket::Pulse(eng::GameObject* moving) {
    if (NavManager* nav = GameScene::navManager()) {
        nav->NotifyReconfigurationBegan(moving);
        nav->NotifyReconfigurationEnded();
    }
}
