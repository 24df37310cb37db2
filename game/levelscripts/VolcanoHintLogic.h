#pragma once
// The first expansion level's hints, in modes its sequences switch: in walk
// mode (from when the level page has faded in) the walk hint shows after
// hintTime of standing until the heroine has walked; in drag mode the drag
// hint shows after hintTime until a piece has been dragged.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AutoInterp;
class CharacterLocomotion;
class UILayout;
class UIText;

class VolcanoHintLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<VolcanoHintLogic>& t);

    // The page must be this opaque before a pending walk mode starts.
    static constexpr float kPageShownOpacity = 0.98f;

    eng::Ref<UILayout> levelPage;
    float hintTime = 5.0f;
    eng::Ref<AutoInterp> moveHintAlpha;
    eng::Ref<AutoInterp> dragHintAlpha;
    eng::Ref<UIText> moveHintText;
    std::string moveHintStringID_mobile;
    std::string moveHintStringID_pc;

    // ---- action targets ----
    void QuennaHasMoved() { _quennaHasMoved = true; }
    void StartWalkHintMode() { _walkHintModePending = true; }
    void EndWalkHintMode() { _walkHintModePending = _walkHintMode = false; }
    void StartDragHintMode();
    void EndDragHintMode() { _dragHintMode = false; }
    void DraggerHasMoved() { _draggerHasMoved = true; }

    bool walkHintMode() const { return _walkHintMode; }

    void Start() override;
    void Update() override;

private:
    bool _quennaHasMoved = false;
    float _lastTimeQuennaMoved = 0.0f;
    bool _draggerHasMoved = false;
    float _lastTimeDraggerMoved = 0.0f;
    eng::Ref<CharacterLocomotion> _quenna;
    bool _walkHintModePending = false;
    bool _walkHintMode = false;
    bool _dragHintMode = false;
};
