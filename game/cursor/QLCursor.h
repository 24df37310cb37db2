#pragma once
// The soft cursor service: in landscape play with a mouse it hides the system
// pointer, places its own on a screen canvas and feeds the scene shaders' glow.
// In portrait it registers nothing and keeps its drawing hidden.
#include "engine/core/Ref.h"
#include "engine/scene/Resources.h"
#include "game/core/Service.h"
#include "game/cursor/CanvasRect.h"
#include "game/cursor/CursorPref.h"
#include "game/cursor/ICursorListener.h"

namespace eng { template <class T> class TypeBuilder; }
class CursorRenderer;

class QLCursor : public Service<QLCursor>, public ICursorListener {
public:
    static void Reflect(eng::TypeBuilder<QLCursor>& t);

    static constexpr const char* kGlowKeyword = "GLOBAL_MOUSE_CENTERED_GLOW_ON";

    void Awake() override;

    void EnableGameCursor() override { _gameTouchEnabled = true; }
    void DisableGameCursor() override { _gameTouchEnabled = false; }
    void EnableUICursor() override { _uiTouchEnabled = true; }
    void DisableUICursor() override { _uiTouchEnabled = false; }
    void ShowClickedCursor() override;
    void ShowDefaultCursor() override;
    void OnUpdate(eng::Vector2 mouseScreenPosition) override;
    void SetIsOverUI(bool state) override { _isOverUI = state; }
    void ShowCursor() override;
    void HideCursor() override;
    void ReInitialise(eng::Asset<CursorPref> pref);

    bool UITouchEnabled() const { return _uiTouchEnabled; }
    bool GameTouchEnabled() const { return _gameTouchEnabled; }
    bool IsOverUI() const { return _isOverUI; }
    bool CursorEnabled() const { return _cursorEnabled; }

    eng::Ref<CanvasRect> _canvas;
    eng::Ref<CanvasRect> _mouseRect;
    eng::Ref<CursorRenderer> _cursorRenderer;
    float _glowCentreRadius = 0.025f;
    float _glowFalloffRadius = 0.1f;
    bool _gameTouchEnabled = false;
    bool _uiTouchEnabled = false;
    bool _isOverUI = false;
    bool _cursorEnabled = true;
    eng::Vector2 _canvasRect{0.0f};

    static inline bool s_hasInitialisedShaderKeywords = false;
};
