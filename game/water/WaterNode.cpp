/*
 * Runs a water channel tile by tile, each one watching only the level of the tile before it. A
 * start tile's Start links the chain and numbers it; LateUpdate then chooses between empty,
 * filling and scrolling from the input's level, the tile's own level and the shared clock. SetMode
 * swaps the material on a change of mode, and LateUpdate writes the scroll values into it. Those
 * materials are shared by tile id, so a write shows on every tile using the same one.
 */
#include "game/water/WaterNode.h"

#include <unordered_set>

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/D.h"
#include "game/water/WaterManager.h"

namespace {

// A tile is "a quarter full" and "half full" at these levels.
constexpr float kInputReady = 0.25f;
constexpr float kFull = 0.5f;
// The appear material's fill never reaches the end of its strip, where the
// texture would wrap.
constexpr float kMaxAppearScroll = 0.745f;

} // namespace

void WaterNode::Reflect(eng::TypeBuilder<WaterNode>& t) {
    t.Base<eng::Behaviour>()
        .Field("isStartNode", &WaterNode::isStartNode)
        .Field("outputNode", &WaterNode::outputNode)
        // "type" names the component itself in level data.
        .Field("tileType", &WaterNode::type)
        .Field("waterManager", &WaterNode::waterManager)
        .Field("triggerObjectOnFill", &WaterNode::triggerObjectOnFill)
        .Field("flowWhenReady", &WaterNode::flowWhenReady)
        .Field("isFlowing", &WaterNode::isFlowing)
        .Target("OnTrigger", &WaterNode::OnTrigger);
}

void WaterNode::InitFromParentRecurse(WaterNode* input) { InitChain(input, true); }

void WaterNode::ReInitFromParentRecurse(WaterNode* input) { InitChain(input, false); }

// Walks the chain in a loop, giving each tile the id after its predecessor's, modulo 4: below a
// start tile with id 3 the ids run 0, 1, 2, 3, 0. A null input counts as id 0.
void WaterNode::InitChain(WaterNode* input, bool takeInput) {
    std::unordered_set<const WaterNode*> seen{input};
    WaterNode* tile = this;
    bool first = true;
    while (tile) {
        // The set starts with the input itself, so a chain that leads back to its start tile is
        // caught too.
        if (!seen.insert(tile).second) {
            D::Error("WaterNode: the channel through", tile->gameObject()->name(),
                     "loops back on itself; its tiles are taken once", tile->gameObject());
            return;
        }
        // When ids are only renewed, the first tile keeps the input it had; the tiles after it are
        // linked to their predecessor either way.
        if (takeInput || !first) tile->_inputNode = input;
        tile->_matID = ((input ? input->_matID : 0) + 1) % 4;
        tile->SetMode(WaterMode::WaterEmpty);
        first = false;
        input = tile;
        tile = tile->outputNode.get();
    }
}

void WaterNode::SetParentMaterial(const std::shared_ptr<eng::Material>& material) {
    // Tiles of one id share their material, so the renderer takes it as shared.
    if (auto* renderer = GetComponent<eng::Renderer>()) renderer->SetSharedMaterial(material);
    _scrollMat = material;
}

// LateUpdate calls this every frame, so a repeated mode returns early; otherwise the fill sequence
// would restart each frame. Set _matID before a change of mode, as it picks the material.
void WaterNode::SetMode(WaterMode mode) {
    WaterManager* manager = waterManager.get();
    switch (mode) {
    case WaterMode::WaterFilling:
        if (_waterMode == WaterMode::WaterFilling) return;
        if (!triggerObjectOnFill.actions.empty()) StartRoutine(triggerObjectOnFill.DoSequence());
        _waterMode = mode;
        if (manager) SetParentMaterial(manager->AppearMaterial(_matID));
        return;
    case WaterMode::WaterEmpty:
        if (_waterMode == WaterMode::WaterEmpty) return;
        _waterMode = mode;
        // Drops the banked level, so the next fill counts from the clock's current quarter alone.
        _waterExtra = 0.0f;
        if (manager) SetParentMaterial(manager->waterEmpty);
        return;
    case WaterMode::WaterScrolling:
        if (_waterMode == WaterMode::WaterScrolling) return;
        _waterMode = mode;
        if (manager) SetParentMaterial(manager->ScrollMaterial(_matID));
        return;
    case WaterMode::WaterInvalid:
        _waterMode = mode;
        return;
    }
}

void WaterNode::Start() {
    if (!waterManager) waterManager = eng::World::Get().FindObjectOfType<WaterManager>();
    if (!waterManager) D::Error("WaterNode", gameObject()->name(), "finds no WaterManager in the scene", gameObject());
    if (isStartNode && outputNode) outputNode->InitFromParentRecurse(this);
}

void WaterNode::LateUpdate() {
    WaterManager* manager = waterManager.get();
    if (!manager) return;

    if (isStartNode) {
        if (flowWhenReady && manager->canStartFlowing()) {
            // Done once, when the flow begins. The full level lets the next tile fill at once, and
            // the new id is passed down the chain before any of it scrolls. A start at clock 0.5
            // gets id 1 and one at 0.75 gets id 2, and both open with a "_Scroll" of about 1.25.
            if (!isFlowing) {
                _waterLevel = 1.0f;
                _matID = manager->StartGetOffset();
                if (WaterNode* next = outputNode.get()) next->ReInitFromParentRecurse(this);
            }
            isFlowing = true;
        }
        if (!isFlowing) {
            SetMode(WaterMode::WaterEmpty);
            return;
        }
    }

    WaterNode* input = _inputNode.get();
    if (!isStartNode && !input) return; // not part of any channel

    // A tile fills until its own level reaches one half, which takes about two quarters of the
    // clock.
    if (input && input->_waterLevel >= kInputReady && _waterLevel < kFull) {
        // The level banked at a quarter crossing carries the fill over into
        // the next quarter, so it never falls back when the clock's quarter restarts.
        if (_waterMode == WaterMode::WaterFilling && manager->canStartFlowing()) _waterExtra = _waterLevel;
        const float before = _waterLevel;
        SetMode(WaterMode::WaterFilling);
        const float reached = manager->waterFillLevel() + _waterExtra;
        // The clock's quarter restarts one update before its crossing flag is raised. At a level
        // of 0.24 and a clock of 0.26, reached is only 0.01 for that frame; keeping the higher
        // value holds 0.24 until it is banked.
        if (reached > _waterLevel) _waterLevel = reached;
        if (_scrollMat) {
            // Uses the level from before this frame: 0.1 gives 0.35, and the cap takes effect only
            // above 0.495.
            _scrollMat->SetFloat("_Scroll", eng::math::Clamp(before + 0.25f, 0.0f, kMaxAppearScroll));
            // A four-step flip-book that advances every third frame.
            _scrollMat->SetFloat("_ScrollU", static_cast<float>((eng::Time::frameCount() / 3) % 4) * 0.25f);
        }
        return;
    }

    if (input && input->_waterLevel < kInputReady) {
        SetMode(WaterMode::WaterEmpty);
        return;
    }

    if (type == WaterTileType::WaterPool) return; // a full pool stays on its appear material
    SetMode(WaterMode::WaterScrolling);
    // Depends only on the id and the clock, so scrolling tiles that share a material all write the
    // same value.
    if (_scrollMat) _scrollMat->SetFloat("_Scroll", 1.0f - 0.25f * static_cast<float>(_matID) + manager->waterScroll());
}

ENG_REGISTER_ENUM(WaterNode::WaterTileType, {{"WaterFlat", WaterNode::WaterTileType::WaterFlat},
                                             {"WaterStartFall", WaterNode::WaterTileType::WaterStartFall},
                                             {"WaterFall", WaterNode::WaterTileType::WaterFall},
                                             {"WaterPool", WaterNode::WaterTileType::WaterPool}});
ENG_REGISTER_TYPE(WaterNode);
