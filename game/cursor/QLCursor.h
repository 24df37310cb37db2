#pragma once
// The soft cursor service.
#include "game/core/Service.h"
#include "game/cursor/ICursorListener.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: registers as the service when it awakes and ignores every cursor call; drawing comes later.
class QLCursor : public Service<QLCursor>, public ICursorListener {
public:
    static void Reflect(eng::TypeBuilder<QLCursor>& t);

    void EnableGameCursor() override {}
    void DisableGameCursor() override {}
    void EnableUICursor() override {}
    void DisableUICursor() override {}
    void ShowClickedCursor() override {}
    void ShowDefaultCursor() override {}
    void OnUpdate(eng::Vector2) override {}
    void SetIsOverUI(bool) override {}
    void ShowCursor() override {}
    void HideCursor() override {}
};
