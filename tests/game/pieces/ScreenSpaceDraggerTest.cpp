// The screen-space dragger and its cavities: carried under the finger, dropped
// into the first free cavity within reach across the view, and the move's
// navigation bracket closed on every release.
#include <gtest/gtest.h>

#include "PieceFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/scene/GameScene.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Draggable.h"
#include "game/pieces/DraggerCavity.h"
#include "game/pieces/ScreenSpaceDragger.h"

using eng::GameObject;
using eng::Vector3;

namespace {

class ScreenSpaceDraggerTest : public PieceFixture {
protected:
    Vector3 forward() const { return camera->transform()->forward(); }
    // Takes away the part along the camera's forward direction. Two points that differ only in
    // depth then compare equal, which is how the tests measure reach and line of sight.
    Vector3 Across(Vector3 v) const { return v - forward() * glm::dot(forward(), v); }
    // A world point whose part across the view is `across` from `from`, at another depth.
    Vector3 AcrossFrom(Vector3 from, Vector3 across, float alongView) const {
        return from + across + forward() * alongView;
    }
    DraggerCavity* Cavity(const char* name, Vector3 position) {
        return At(name, position)->AddComponent<DraggerCavity>();
    }
    ScreenSpaceDragger* Piece(const char* name, Vector3 position) {
        GameObject* go = At(name, position);
        auto* d = go->AddComponent<ScreenSpaceDragger>();
        // The brush hangs under the piece, so it turns up in childNavs. Tests put the heroine on
        // that brush to make her stand on the piece.
        GameObject* brush = At(std::string(name) + "Brush", position, go);
        brush->AddComponent<NavBrushComponent>();
        return d;
    }
    // Picks the piece up at its own screen point and carries it to `world`'s screen point.
    void Carry(ScreenSpaceDragger* d, Vector3 world) {
        // The touch starts at the piece's own screen point, so the piece is not offset from the
        // finger. Drag takes the new position and then the movement since the start. The drag
        // stays open until the caller snaps it.
        Vector3 at = Screen(d->transform()->position());
        d->StartDrag(at);
        d->Drag(Screen(world), Screen(world) - at);
    }
};

TEST_F(ScreenSpaceDraggerTest, ReleaseTakesOnlyAFreeCavityWithinReachAcrossTheView) {
    // Right of the camera's line and off axis, so a placement that adds the
    // camera's whole position would miss the cavity's line of sight.
    camera->transform()->SetPosition({3.0f, 6.0f, -10.0f});
    Vector3 x{1.0f, 0.0f, 0.0f};
    // The two gaps enclose the reach, which lies between 1.4 and 1.42. Both cavities also lie 3
    // units deeper along the view, and the first is still taken, so depth does not count towards
    // the distance.
    struct Case {
        float gap;
        bool taken;
    } cases[] = {{1.4f, true}, {1.42f, false}};
    int n = 0;
    for (const Case& c : cases) {
        // The second case is set up 10 units to the side of the first, well out of reach of
        // anything placed there.
        Vector3 home{10.0f * n++, 0.0f, 0.0f};
        ScreenSpaceDragger* d = Piece("P", home);
        DraggerCavity* cavity = Cavity("C", AcrossFrom(home, x * c.gap, 3.0f));
        Frames();
        // The finger lets go where it picked up, so the gap across the view at release is the one
        // given in the case.
        Vector3 release = home;
        Carry(d, release);
        // Kept before Snap, because Snap may move the target onto a cavity, and the refused case
        // needs the position the carry had left.
        Vector3 carried = d->targetPosition;
        d->Snap();
        EXPECT_EQ(cavity->spaceUsed, c.taken) << c.gap;
        EXPECT_EQ(d->currentCavity.get(), c.taken ? cavity : nullptr) << c.gap;
        if (c.taken) {
            EXPECT_NEAR(glm::length(Across(d->targetPosition) - Across(cavity->transform()->position())), 0.0f, 1e-4f)
                << "the piece sits on the cavity's line of sight";
            Vector3 cam = camera->transform()->position();
            EXPECT_NEAR(glm::dot(d->targetPosition - cam, forward()), d->depth, 1e-4f) << "at its resting depth";
        } else {
            EXPECT_NEAR(glm::length(d->targetPosition - carried), 0.0f, 1e-4f) << "stays where the finger left it";
            // A carried piece is held 10 units nearer the camera than its resting depth. With no
            // cavity to drop into it stays there, whereas a taken cavity brings it back to the
            // full depth.
            EXPECT_NEAR(glm::dot(d->targetPosition - camera->transform()->position(), forward()), d->depth - 10.0f,
                        1e-3f);
        }
        // Snap only sets targetPosition; the transform takes it over in the next frame.
        Frames();
        EXPECT_NEAR(glm::length(d->transform()->position() - d->targetPosition), 0.0f, 1e-5f) << "pinned";
        // Piece and cavity both go before the next case, so the cavity left over cannot be
        // considered for the next release.
        eng::Destroy(d->gameObject());
        eng::Destroy(cavity->gameObject());
        Frames();
    }
}

TEST_F(ScreenSpaceDraggerTest, CavitiesAreTakenOnceAndFreedWhenThePieceIsPickedUp) {
    DraggerCavity* cavity = Cavity("C", {0.5f, 0.0f, 0.0f});
    ScreenSpaceDragger* a = Piece("A", {0.0f, 0.0f, 0.0f});
    ScreenSpaceDragger* b = Piece("B", {0.0f, 0.2f, 0.0f});
    Frames();
    // The release at 0.2 is 0.3 away from the cavity at 0.5, well within reach. The second piece
    // is let go at the same point, so only the cavity being used can turn it away.
    Carry(a, {0.2f, 0.0f, 0.0f});
    a->Snap();
    Carry(b, {0.2f, 0.0f, 0.0f});
    b->Snap();
    EXPECT_EQ(a->currentCavity.get(), cavity);
    EXPECT_EQ(b->currentCavity.get(), nullptr) << "the second release finds it used";
    Carry(a, {0.0f, 0.0f, 0.0f});
    // This has to be asked before the next Snap. The piece is let go 0.5 from the cavity, still
    // within reach, and takes it again at once.
    EXPECT_FALSE(cavity->spaceUsed) << "picking up frees the cavity first";
    a->Snap();
    EXPECT_EQ(a->currentCavity.get(), cavity) << "and it drops back in";
}

TEST_F(ScreenSpaceDraggerTest, EveryReleaseClosesTheMoveAndSnapsItsDraggable) {
    ScreenSpaceDragger* d = Piece("P", {0.0f, 0.0f, 0.0f});
    auto* piece = d->gameObject()->AddComponent<Draggable>();
    GameObject* herObject = At("Player", {5.0f, 0.0f, 0.0f});
    auto* her = herObject->AddComponent<CharacterLocomotion>();
    root->SetPlayer(herObject);
    // She needs a brush that does not belong to the piece, or she would count as standing on it
    // and the first grab would be refused.
    GameObject* elsewhere = At("Elsewhere", {5.0f, 0.0f, 0.0f});
    auto* away = elsewhere->AddComponent<NavBrushComponent>();
    her->SetLocomotionNodes(away, {1.0f, 0.0f, 0.0f});
    Frames();

    d->StartDrag(Screen({0, 0, 0}));
    EXPECT_TRUE(piece->dragging());
    EXPECT_GT(nav->ReconfigurationCount(), 0);
    d->Snap();
    EXPECT_TRUE(piece->isStationary()) << "the piece's Draggable is snapped and ended with the handle";
    EXPECT_EQ(nav->ReconfigurationCount(), 0);

    // She steps onto the piece in the middle of a drag; the release still ends it.
    d->StartDrag(Screen({0, 0, 0}));
    // Moves her onto the piece's own brush. A frame follows so the dragger sees the change before
    // it is asked.
    her->SetLocomotionNodes(d->childNavs.front().get(), {1.0f, 0.0f, 0.0f});
    Frames();
    ASSERT_TRUE(d->IsCharacterOnDragger());
    d->Drag(Screen({2, 0, 0}), {});
    d->Snap();
    EXPECT_FALSE(d->dragging());
    // Neither dragging nor snapping may remain set, or the piece would go on moving under her
    // after its move has been closed.
    EXPECT_FALSE(d->snapping());
    EXPECT_EQ(nav->ReconfigurationCount(), 0) << "the move it opened is closed";
    EXPECT_TRUE(piece->isStationary());
}

TEST_F(ScreenSpaceDraggerTest, ATouchRefusedAtItsStartOpensTheMoveWhenItFirstDrags) {
    DraggerCavity* cavity = Cavity("C", {0.0f, 0.0f, 0.0f});
    ScreenSpaceDragger* d = Piece("P", {0.0f, 0.0f, 0.0f});
    auto* her = At("Player", {5.0f, 0.0f, 0.0f})->AddComponent<CharacterLocomotion>();
    auto* away = At("Elsewhere", {5.0f, 0.0f, 0.0f})->AddComponent<NavBrushComponent>();
    her->SetLocomotionNodes(away, {1.0f, 0.0f, 0.0f});
    Frames();
    d->StartDrag(Screen({0, 0, 0}));
    // The cavity lies right at the piece, so this first touch and release does nothing but drop it
    // in. The later check that the cavity is freed depends on it being taken here.
    d->Snap();
    ASSERT_EQ(d->currentCavity.get(), cavity);

    her->SetLocomotionNodes(d->childNavs.front().get(), {1.0f, 0.0f, 0.0f});
    Frames();
    d->StartDrag(Screen({0, 0, 0}));
    EXPECT_FALSE(d->dragging()) << "refused while she stands on it";
    // The refused touch opens nothing, so the count of 1 further down can only come from the drag.
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    // She steps off while the same touch is still down. No second StartDrag follows, so Drag
    // itself has to begin the move.
    her->SetLocomotionNodes(away, {1.0f, 0.0f, 0.0f});
    Frames();
    d->Drag(Screen({3, 0, 0}), {});
    EXPECT_TRUE(d->dragging());
    EXPECT_EQ(nav->ReconfigurationCount(), 1) << "the move is opened when it begins";
    EXPECT_FALSE(cavity->spaceUsed) << "and its cavity freed";
    EXPECT_EQ(d->currentCavity.get(), nullptr);
}

} // namespace
