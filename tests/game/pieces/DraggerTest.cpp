// The drag handle base and the movable piece: the touch-to-drag mapping,
// the reconfiguration bracket, the glow, and the piece's switches.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PieceFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Draggable.h"
#include "game/pieces/Dragger.h"
#include "game/touch/GameTouch.h"

using eng::GameObject;
using eng::Vector3;

// A handle that records the drag protocol's calls.
class ProbeHandle : public Dragger {
public:
    // Dragger is named as the base so that a component added as a ProbeHandle is known as a
    // Dragger too.
    static void Reflect(eng::TypeBuilder<ProbeHandle>& t) { t.Base<Dragger>(); }
    eng::Ref<GameObject> target;
    std::vector<std::string> calls;
    GameObject* targetObject() override { return target.get(); }
    // Writes the log entry before passing the call on, so the log keeps the order of the calls.
    // The base must still run, since it starts the piece's drag and opens the reconfiguration. The
    // x is cut to a whole number, so the tests use whole pixels.
    void StartDrag(Vector3 position) override {
        calls.push_back("start " + std::to_string(static_cast<int>(position.x)));
        Dragger::StartDrag(position);
    }
    // Only records: the base is not called, so moves leave the piece where it is while StartDrag
    // and Snap still change its state.
    void Drag(Vector3 position, Vector3 delta) override {
        calls.push_back("drag " + std::to_string(static_cast<int>(position.x)) + " by " +
                        std::to_string(static_cast<int>(delta.x)));
    }
    void Snap() override {
        calls.push_back("snap");
        Dragger::Snap();
    }
};
ENG_REGISTER_TYPE(ProbeHandle);

namespace {

class DraggerTest : public PieceFixture {
protected:
    void SetUp() override {
        PieceFixture::SetUp();
        pieceObject = At("Piece", {0.0f, 0.0f, 0.0f});
        piece = pieceObject->AddComponent<Draggable>();
        handle = At("Handle", {0.0f, 1.0f, 0.0f})->AddComponent<ProbeHandle>();
        handle->target = pieceObject;
        // The target is set before this first frame, so anything the components do in it already
        // finds the piece.
        Frames();
    }
    // A touch as the hub would hand it over. With `now` different from `initial` the finger has
    // already moved, and its pending step is now minus initial, for example 25 - 10 = 15.
    static std::shared_ptr<GameTouch> Touch(eng::Vector2 initial, eng::Vector2 now) {
        auto touch = std::make_shared<GameTouch>(0);
        touch->initialPos = initial;
        touch->lastPos = initial;
        touch->pos = now;
        return touch;
    }

    GameObject* pieceObject = nullptr;
    Draggable* piece = nullptr;
    ProbeHandle* handle = nullptr;
};

} // namespace

TEST_F(DraggerTest, TouchesBecomeTheDragProtocol) {
    auto moved = Touch({10, 0}, {25, 0});
    handle->OnTouchBegan(*moved);
    EXPECT_EQ(handle->calls, (std::vector<std::string>{"start 10", "drag 25 by 15"}))
        << "a touch handed over after it moved starts where it began and drags at once";
    // No touch hub runs here, so the test advances the touch by hand: the old position becomes
    // lastPos and the next step is 30 - 25 = 5.
    moved->lastPos = moved->pos;
    moved->pos = {30, 0};
    handle->OnTouchMoved(*moved);
    EXPECT_EQ(handle->calls.back(), "drag 30 by 5");
    handle->OnTouchEnded(*moved);
    EXPECT_EQ(handle->calls.back(), "snap");
    EXPECT_TRUE(handle->snapping());
    // The handle's snap is passed on to the piece, so both are in the snapping state.
    EXPECT_TRUE(piece->snapping());

    handle->calls.clear();
    // The touch has ended and the handle is snapping, no longer dragging. A late cancel must not
    // snap a second time.
    handle->OnTouchCancelled(*moved);
    EXPECT_TRUE(handle->calls.empty()) << "a cancel while not dragging calls nothing";

    auto still = Touch({40, 0}, {40, 0});
    // A touch that has not moved gives no drag call between its start and its snap.
    handle->OnTouchBegan(*still);
    handle->OnTouchCancelled(*still);
    EXPECT_EQ(handle->calls, (std::vector<std::string>{"start 40", "snap"})) << "cancel snaps";
}

TEST_F(DraggerTest, AHandleAndItsPieceEachOpenTheReconfigurationAndOneEndClosesIt) {
    // One opening comes from the handle and one from the piece that it starts, which makes 2.
    handle->StartDrag({});
    EXPECT_EQ(nav->ReconfigurationCount(), 2);
    EXPECT_TRUE(piece->dragging());
    handle->Snap();
    EXPECT_EQ(nav->ReconfigurationCount(), 2) << "a snap keeps it open";
    handle->EndSnapping();
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_TRUE(piece->isStationary());

    // Grabbed again during its snap: opens again without a matching close.
    piece->StartDrag();
    piece->Snap();
    piece->StartDrag();
    EXPECT_TRUE(piece->dragging());
    EXPECT_FALSE(piece->snapping());
    EXPECT_EQ(nav->ReconfigurationCount(), 2);
    // The piece alone has opened the reconfiguration twice, and a single end brings the count from
    // 2 to 0. Closing therefore clears the count and does not take one off, which is why a regrab
    // needs no matching close.
    piece->EndSnapping();
    EXPECT_EQ(nav->ReconfigurationCount(), 0);

    // Without a Draggable on the target the handle works alone.
    auto* alone = At("Alone", {})->AddComponent<ProbeHandle>();
    // The bare target has no Draggable, so the only opening is the handle's own and the count is
    // 1, not 2.
    alone->target = At("Bare", {});
    alone->StartDrag({});
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    EXPECT_EQ(alone->targetDraggable(), nullptr);
}

TEST_F(DraggerTest, TheGlowIsWrittenOnlyWhenItChangesAndFadesAtTwoPerSecond) {
    GameObject* holder = At("Glower", {});
    // Held inactive while it is put together, so that the instantiator already has its material to
    // search for when it wakes. The instance is expected straight after activation, with no frame
    // in between.
    holder->SetActive(false);
    auto* instr = holder->AddComponent<MaterialInstantiator>();
    instr->materialToSearchFor = std::make_shared<eng::Material>();
    holder->SetActive(true);
    ASSERT_NE(instr->instantiatedMaterial(), nullptr);
    eng::Material& glow = *instr->instantiatedMaterial();
    handle->glowingMatInstr = instr;
    // A null entry in the list must be passed over by the glow writes below.
    handle->extraGlowers = {nullptr};

    handle->OnHover();
    EXPECT_FLOAT_EQ(glow.GetFloat("_Blend"), 0.5f);
    // 7 lies outside the glow's range of 0 to 1, so it serves as a mark: if it is still there
    // after a call, that call did not write.
    glow.SetFloat("_Blend", 7.0f);
    handle->GlowHalf();
    EXPECT_FLOAT_EQ(glow.GetFloat("_Blend"), 7.0f) << "an unchanged glow is not written";
    handle->GlowFull();
    EXPECT_FLOAT_EQ(glow.GetFloat("_Blend"), 1.0f);
    handle->OnHover();
    EXPECT_EQ(handle->glowAmount(), 1.0f) << "a hover does not dim a full glow";

    // 15 frames of 1/60 s are 0.25 s, which at two per second takes 0.5 off the full glow.
    for (int i = 0; i < 15; ++i) {
        Frames();
        handle->GlowDecrease();
    }
    EXPECT_NEAR(handle->glowAmount(), 0.5f, 1e-4f);
    // 16 more frames would take off about 0.533 from the 0.5 left, so the glow must stop at
    // exactly 0 and not go below it.
    for (int i = 0; i < 16; ++i) {
        Frames();
        handle->GlowDecrease();
    }
    EXPECT_EQ(handle->glowAmount(), 0.0f);
    glow.SetFloat("_Blend", 7.0f);
    handle->GlowDecrease();
    EXPECT_FLOAT_EQ(glow.GetFloat("_Blend"), 7.0f) << "no writes at zero glow";

    // The glow is at zero here, so GlowFull is a change and does write, now to the property of the
    // new name.
    handle->customBlendParam = "_Glow";
    handle->GlowFull();
    EXPECT_FLOAT_EQ(glow.GetFloat("_Glow"), 1.0f);
}

TEST_F(DraggerTest, ThePieceSwitchesGateDragsAndItsCollider) {
    // Added after the piece has had its first frame, so the switches must also reach a collider
    // that came later.
    auto* collider = pieceObject->AddComponent<eng::BoxCollider>();
    EXPECT_TRUE(piece->AllowDrag());
    piece->DisableDrag();
    EXPECT_FALSE(piece->AllowDrag());
    EXPECT_FALSE(collider->enabled());
    // The handle has no switch of its own here: it answers with what its piece allows.
    EXPECT_FALSE(handle->TargetAllowsDrag());
    piece->lockWhenCharacterPresent = false;
    EXPECT_FALSE(piece->AllowDrag()) << "the master switch wins";
    piece->EnableDrag();
    EXPECT_TRUE(piece->AllowDrag());
    EXPECT_TRUE(collider->enabled());
}
