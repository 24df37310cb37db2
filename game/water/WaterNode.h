#pragma once
// One tile of a water channel. A start tile, once triggered, begins to flow
// at the next quarter of the shared clock; down the chain each tile starts
// filling once the tile before it is a quarter full, shows its appear
// material with a flip-book while it fills, and scrolls once it is half
// full. The tile ids 0..3 along the chain pick materials a quarter of the
// clock apart, so the stream looks continuous. Flowing never stops.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng { template <class T> class TypeBuilder; }
class WaterManager;

class WaterNode : public eng::Behaviour {
public:
    enum class WaterTileType { WaterFlat = 0, WaterStartFall = 1, WaterFall = 2, WaterPool = 3 };
    enum class WaterMode { WaterInvalid = 0, WaterEmpty = 1, WaterFilling = 2, WaterScrolling = 3 };

    static void Reflect(eng::TypeBuilder<WaterNode>& t);

    bool isStartNode = false;
    eng::Ref<WaterNode> outputNode;            // the next tile, optional
    WaterTileType type = WaterTileType::WaterFlat;
    eng::Ref<WaterManager> waterManager;       // the scene's one when unset
    ActionSequence triggerObjectOnFill;        // run when the tile starts filling
    bool flowWhenReady = false;
    bool isFlowing = false;

    // ---- action target ----
    // A start tile begins flowing at the next quarter of the clock.
    void OnTrigger() { flowWhenReady = true; }

    // Joins the chain below `input`: takes it as input, the next id, and
    // passes on down before showing empty.
    void InitFromParentRecurse(WaterNode* input);
    // The same without taking `input` as the input (a start tile's new id).
    void ReInitFromParentRecurse(WaterNode* input);
    void SetMode(WaterMode mode);
    // Shows the material on the tile's own renderer.
    void SetParentMaterial(const std::shared_ptr<eng::Material>& material);

    int matID() const { return _matID; }
    float waterLevel() const { return _waterLevel; }
    WaterMode waterMode() const { return _waterMode; }
    WaterNode* inputNode() const { return _inputNode.get(); }
    const std::shared_ptr<eng::Material>& scrollMat() const { return _scrollMat; }

    void Start() override;
    void LateUpdate() override;

private:
    // Sets ids and inputs down the chain; stops at a tile met before, so a
    // chain that loops on itself is reported rather than followed for ever.
    void InitChain(WaterNode* input, bool takeInput);

    eng::Ref<WaterNode> _inputNode;
    float _waterLevel = 0.0f;
    std::shared_ptr<eng::Material> _scrollMat;
    int _matID = 0;
    WaterMode _waterMode = WaterMode::WaterInvalid;
    float _waterExtra = 0.0f;
};
