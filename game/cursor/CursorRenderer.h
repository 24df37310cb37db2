#pragma once
// Draws the soft cursor: a disc and its drop shadow on the canvas whose fill
// and size ease toward the targets of the cursor's state.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"
#include "game/cursor/CanvasRect.h"
#include "game/cursor/CursorPref.h"
#include "game/cursor/RawImage.h"

namespace eng { template <class T> class TypeBuilder; }
class QLCursor;

class CursorRenderer : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CursorRenderer>& t);

    void Init(QLCursor* cursor);
    void Init(QLCursor* cursor, eng::Asset<CursorPref> pref);
    void SetCursorTextures();
    void UpdateVisibity();
    void Show() { UpdateVisibity(); }
    void Hide() { UpdateVisibity(); }
    // Eases fill and size by one frame of real time.
    void OnUpdate();
    void SetCursorAlpha();
    void SetEnabledState();
    void SetDisabledState();
    void Click(bool state);
    void Fill(bool state, bool inputEnabled);
    void SetEnabledClick(bool state);
    void SetDisabledClick(bool state);

    eng::Asset<CursorPref> _cursorPref;
    eng::Ref<RawImage> _cursorImage;
    eng::Ref<RawImage> _dropShadowImage;
    std::shared_ptr<eng::Material> _cursorMaterial;
    eng::Ref<CanvasRect> _mouseRect;
    float _currentFill = 0.0f;
    float _currentSize = 0.0f;
    float _targetFill = 0.0f;
    float _targetSize = 0.0f;
    eng::Ref<QLCursor> _cursor;

private:
    // The pref in use; its defaults when the scene named none.
    const CursorPref& pref() const;
    // Input counts as accepted where the cursor points.
    bool InputAccepted() const;
    eng::Material& cursorMaterial();
};
