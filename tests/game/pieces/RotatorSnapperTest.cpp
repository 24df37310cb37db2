// The screen-angle dial: the sign of a turn by the piece's axis, the short
// way round across 0 degrees, and its own limits with their soft band.
#include <gtest/gtest.h>

#include <cmath>

#include "PieceFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/pieces/Rotatable.h"
#include "game/pieces/RotatorSnapper.h"

using eng::Vector3;

namespace {

class RotatorSnapperTest : public PieceFixture {
protected:
    void SetUp() override {
        PieceFixture::SetUp();
        auto* go = At("Dial", {0, 0, 0});
        piece = go->AddComponent<Rotatable>();
        snapper = go->AddComponent<RotatorSnapper>();
        snapper->pivotTransform = At("Pivot", {0, 0, 0})->transform();
        Frames();
        pivot = Screen({0, 0, 0});
    }
    // The screen point 100 pixels from the pivot in the direction of `degrees`.
    Vector3 Finger(float degrees) const {
        float r = glm::radians(degrees);
        return pivot + Vector3(100.0f * std::cos(r), 100.0f * std::sin(r), 0.0f);
    }
    // Starts a drag at the first angle and moves through the others; the change.
    float Turn(std::initializer_list<float> angles) {
        auto it = angles.begin();
        snapper->StartDrag(Finger(*it));
        float before = snapper->currentTotalRotation();
        for (++it; it != angles.end(); ++it) snapper->Drag(Finger(*it), {});
        return snapper->currentTotalRotation() - before;
    }

    Rotatable* piece = nullptr;
    RotatorSnapper* snapper = nullptr;
    Vector3 pivot{0.0f};
};

TEST_F(RotatorSnapperTest, TheTurnIsTheFingersAngleChangeSignedByTheAxisTheShortWayRound) {
    // The fixture's camera looks along +z and down: +z points away from it.
    struct Case {
        Vector3 axis;
        float from, to, change;
    } cases[] = {
        {{0, 0, -1}, 0.0f, 90.0f, -90.0f},  // counter-clockwise on screen
        {{0, 0, 1}, 0.0f, 90.0f, 90.0f},    // axis away from the camera
        {{0, 0, -1}, 350.0f, 10.0f, -20.0f},  // across 0: twenty degrees, not 340
        {{0, 0, -1}, 10.0f, 350.0f, 20.0f},
        {{0, 0, -1}, 90.0f, 270.0f, 180.0f},  // half a turn stays positive
    };
    for (const Case& c : cases) {
        piece->axis = c.axis;
        EXPECT_NEAR(Turn({c.from, c.to}), c.change, 1e-2f) << c.from << " -> " << c.to;
        snapper->Snap();
    }
}

TEST_F(RotatorSnapperTest, OwnLimitsHoldTheTotalWithinTheSoftBand) {
    piece->axis = {0, 0, -1};
    snapper->limitRotation = true;
    snapper->maxRotation = 90.0f;
    snapper->SetCurrentTotalRotation(90.0f);
    snapper->StartDrag(Finger(30.0f));
    snapper->SetCurrentTotalRotation(90.0f);
    snapper->Drag(Finger(0.0f), {});
    EXPECT_NEAR(snapper->currentTotalRotation(), 110.0f, 1e-2f) << "+30 stops at the band's edge";
    snapper->Drag(Finger(359.0f), {});
    EXPECT_NEAR(snapper->currentTotalRotation(), 91.0f, 1e-2f) << "back to 90, then +1";
    Frames();
    EXPECT_NEAR(piece->currentAngle(), 91.0f, 1e-2f) << "written into the piece while dragging";

    snapper->softConstraint = false;
    snapper->SetCurrentTotalRotation(80.0f);
    snapper->Drag(Finger(329.0f), {});
    EXPECT_NEAR(snapper->currentTotalRotation(), 90.0f, 1e-2f) << "no band: held at the limit";
}

TEST_F(RotatorSnapperTest, ADragThePieceForbidsIsReleasedOnItsFirstMove) {
    snapper->StartDrag(Finger(0.0f));
    piece->DisableDrag();
    snapper->Drag(Finger(45.0f), {});
    EXPECT_FALSE(snapper->dragging());
    EXPECT_EQ(snapper->lastPosition, Vector3(0.0f));
}

} // namespace
