// The magnet's catch-follow-drop sequence and the depth trigger's hand-off.
#include <gtest/gtest.h>

#include "PieceFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavManager.h"
#include "game/pieces/DepthTrigger.h"
#include "game/pieces/Magnet.h"
#include "game/pieces/MagnetBlocker.h"
#include "game/pieces/ScreenSpaceDragger.h"

using eng::GameObject;
using eng::Vector3;
using State = Magnet::followState;

namespace {

class MagnetTest : public PieceFixture {};

// Needs no scene, since snapVector3 is static. Halves go to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4, where rounding halves up would give 3 and 4. The -0.5 may come out as negative
// zero, which compares equal to 0.
TEST(MagnetSnap, RoundsEachCoordinateHalvesToEven) {
    struct Case {
        Vector3 in, out;
    } cases[] = {{{2.5f, 3.5f, -0.5f}, {2.0f, 4.0f, 0.0f}},
                 {{-1.5f, 0.49f, 7.51f}, {-2.0f, 0.0f, 8.0f}},
                 {{1.0f, -2.0f, 0.0f}, {1.0f, -2.0f, 0.0f}}};
    for (const Case& c : cases) EXPECT_EQ(Magnet::snapVector3(c.in), c.out);
}

// Walks the states in order, NONE, ENGAGING, FOLLOWING, DISENGAGING and back to NONE. Each step
// starts from the position the one before it left, so the moves cannot be reordered.
TEST_F(MagnetTest, CatchesFollowsAndDropsOntoTheGridAtABlocker) {
    GameObject* magnetObject = At("Magnet", {0.0f, 0.0f, 0.0f});
    auto* magnet = magnetObject->AddComponent<Magnet>();
    auto* beam = At("Beam", {0, 0, 0}, magnetObject)->AddComponent<eng::MeshRenderer>();
    // Starts switched off so that finding it on later proves the magnet lit it.
    beam->SetEnabled(false);
    magnet->lightBeamMeshRenderer = beam;
    GameObject* target = At("Target", {1.0f, 0.0f, 0.0f});
    magnet->followTarget = target->transform();
    // One move is one frame, so the magnet gets a single step of its state for each new target
    // position.
    auto move = [&](Vector3 p) {
        target->transform()->SetPosition(p);
        Frames();
    };

    // The target is 1.0 away, well outside the catch distance of 0.1.
    Frames();
    EXPECT_EQ(magnet->currentFollowState, State::NONE);
    move({0.05f, 0.0f, 0.0f});
    EXPECT_EQ(magnet->currentFollowState, State::ENGAGING) << "caught within 0.1";
    EXPECT_TRUE(beam->enabled());
    move({0.08f, 0.0f, 0.0f});
    EXPECT_EQ(magnet->currentFollowState, State::ENGAGING) << "still within 0.1: not following yet";
    // The magnet is still at the origin, so the target is now 0.5 away. Leaving the 0.1 radius
    // while engaged is what starts the following, and the magnet catches up in the same frame.
    move({0.5f, 0.0f, 0.0f});
    EXPECT_EQ(magnet->currentFollowState, State::FOLLOWING);
    EXPECT_EQ(magnetObject->transform()->position(), Vector3(0.5f, 0.0f, 0.0f)) << "rides on its target";
    EXPECT_FALSE(magnet->hasCheckedNav);

    // At rest with the target: a rescan is asked for once.
    Frames();
    EXPECT_TRUE(magnet->hasCheckedNav);
    // The request for a rescan leaves no reconfiguration open behind it.
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_EQ(magnetObject->transform()->position(), Vector3(0.5f, 0.0f, 0.0f));

    // The magnet rides along to this point off the grid, so the drop below has something to round.
    move({2.5f, 3.5f, -0.5f});
    auto* blockerObject = At("Blocker", {9.0f, 9.0f, 9.0f});
    blockerObject->AddComponent<MagnetBlocker>();
    auto* box = blockerObject->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    // Called directly with the blocker parked far away, so the result does not hang on a physics
    // overlap. The drop rounds (2.5, 3.5, -0.5) to (2, 4, 0).
    magnet->OnTriggerEnter(*box);
    EXPECT_EQ(magnetObject->transform()->position(), Vector3(2.0f, 4.0f, 0.0f));
    EXPECT_EQ(magnet->currentFollowState, State::DISENGAGING);
    // The target is now about 0.82 from the dropped magnet. Until it is more than 0.1 away the
    // magnet stays DISENGAGING, which keeps it from catching the same target again at once.
    move({2.6f, 3.6f, -0.4f});
    EXPECT_EQ(magnetObject->transform()->position(), Vector3(2.0f, 4.0f, 0.0f)) << "lets the target go";
    EXPECT_EQ(magnet->currentFollowState, State::NONE) << "free once the target is over 0.1 away";
    EXPECT_TRUE(beam->enabled()) << "the beam stays on";
}

TEST_F(MagnetTest, AColliderWithoutABlockerDoesNotStopIt) {
    auto* magnet = At("Magnet", {0, 0, 0})->AddComponent<Magnet>();
    // The state is set by hand and no frame runs, so the trigger handler alone can change
    // anything. At x = 0.4 a wrong drop would show, as it would round to 0.
    magnet->currentFollowState = State::FOLLOWING;
    auto* box = At("Wall", {0, 0, 0})->AddComponent<eng::BoxCollider>();
    magnet->transform()->SetPosition({0.4f, 0.0f, 0.0f});
    magnet->OnTriggerEnter(*box);
    EXPECT_EQ(magnet->currentFollowState, State::FOLLOWING);
    EXPECT_EQ(magnet->transform()->position(), Vector3(0.4f, 0.0f, 0.0f));
}

TEST_F(MagnetTest, ADepthTriggerEndsADraggersSnapAndShiftsItAlongItsOwnAxes) {
    auto* trigger = At("Depth", {0, 0, 0})->AddComponent<DepthTrigger>();
    trigger->depthChange = 2.0f;
    GameObject* pieceObject = At("Piece", {1.0f, 1.0f, 1.0f});
    // A quarter turn about y swaps x and z and flips the sign of one, so a shift along the world
    // axes would not match the expected one.
    pieceObject->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto* handle = pieceObject->AddComponent<ScreenSpaceDragger>();
    auto* pieceBox = pieceObject->AddComponent<eng::BoxCollider>();
    auto* plainBox = At("Plain", {5, 5, 5})->AddComponent<eng::BoxCollider>();
    Frames();
    // Opens the reconfiguration, without which the count of 0 after the trigger would prove
    // nothing.
    handle->StartDrag(Screen({1, 1, 1}));
    ASSERT_GT(nav->ReconfigurationCount(), 0);

    trigger->OnTriggerEnter(*plainBox);
    EXPECT_EQ(plainBox->transform()->position(), Vector3(5, 5, 5)) << "no dragger: nothing";
    trigger->OnTriggerEnter(*pieceBox);
    EXPECT_EQ(nav->ReconfigurationCount(), 0) << "its snap ended";
    Vector3 moved = pieceObject->transform()->position() - Vector3(1, 1, 1);
    Vector3 expected = pieceObject->transform()->TransformDirection(DepthTrigger::GetOffset(2.0f));
    EXPECT_NEAR(glm::length(moved - expected), 0.0f, 1e-5f);
    EXPECT_EQ(DepthTrigger::GetOffset(2.0f), Vector3(2.0f, -2.0f, 2.0f));
}

} // namespace
