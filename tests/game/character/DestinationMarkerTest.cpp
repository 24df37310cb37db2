// The destination marker: played on the tapped tile, placed in the world just
// toward the camera and drawn over the scene just beyond the near plane, and
// following a tile that moves.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioEvents.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavIndicator.h"
#include "WalkWorld.h"

namespace {

using eng::Vector3;

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class DestinationMarkerTest : public ::testing::Test {
protected:
    // Two particle systems, one for the marker in the world and one for the marker over the scene,
    // are wired to a NavIndicator on a third object.
    void SetUp() override {
        tile = world.Tile("Tile", {1, 0, 2});
        eng::GameObject* go = eng::GameObject::Create("Marker");
        marker = go->AddComponent<NavIndicator>();
        worldParticles = eng::GameObject::Create("World")->AddComponent<eng::ParticleSystem>();
        panParticles = eng::GameObject::Create("Pan")->AddComponent<eng::ParticleSystem>();
        for (eng::ParticleSystem* p : {worldParticles, panParticles}) {
            // With playOnAwake off, a playing system can only have been started by the marker. The
            // ten-second lifetime outlasts these short tests, so particles that vanish were
            // removed and did not simply expire.
            p->main.playOnAwake = false;
            p->main.startLifetime = 10.0f;
            p->emission.rateOverTime = 100.0f;
        }
        marker->worldSpaceParticles = worldParticles;
        // A reference to the object finds its particle system.
        marker->panSpaceParticles = static_cast<eng::Component*>(panParticles->transform());
        marker->panSpaceRoot = panParticles->transform();
        world.Settle();
    }

    WalkWorld world;
    NavBrushComponent* tile = nullptr;
    NavIndicator* marker = nullptr;
    eng::ParticleSystem* worldParticles = nullptr;
    eng::ParticleSystem* panParticles = nullptr;
};

TEST_F(DestinationMarkerTest, PlaysOnTheTileJustTowardTheCameraAndOverTheSceneOnTheLineOfSight) {
    marker->PlayForBrush(tile);
    EXPECT_EQ(marker->brush(), tile);
    EXPECT_TRUE(worldParticles->isPlaying());
    EXPECT_TRUE(panParticles->isPlaying());
    eng::Transform* cam = world.camera->transform();
    const Vector3 p = tile->transform()->position();
    // Forward points away from the camera, so subtracting a tenth of it lifts the particles off
    // the tile toward the viewer.
    ExpectNear(worldParticles->transform()->position(), p - cam->forward() * 0.1f);
    // Up along the tile's normal.
    ExpectNear(worldParticles->transform()->up(), {0, 1, 0});
    // In camera space x and y run across the view and z runs into it. Matching the tile's x and y
    // while z is one unit past the near plane keeps the marker over the tile yet in front of the
    // scene; a near plane of 0.3 would put it at 1.3.
    const Vector3 local = cam->InverseTransformPoint(panParticles->transform()->position());
    const Vector3 tileLocal = cam->InverseTransformPoint(p);
    EXPECT_NEAR(local.x, tileLocal.x, 1e-4f);
    EXPECT_NEAR(local.y, tileLocal.y, 1e-4f);
    EXPECT_NEAR(local.z, world.camera->nearClipPlane + 1.0f, 1e-4f);
}

// The lambda counts from the last ClearRecord and does not empty the record itself, so the
// expected numbers are running totals: one, two, then two again when nothing new was posted.
TEST_F(DestinationMarkerTest, EachShowingPostsTheMarkersSoundOnceOnItsObject) {
    auto sounds = [&] {
        int n = 0;
        for (const eng::AudioCall& call : eng::AudioEvents::Recorded())
            if (call.name == "User/NavDestination") {
                EXPECT_EQ(call.action, eng::AudioAction::Play);
                EXPECT_EQ(call.objectId, marker->gameObject()->GetInstanceID());
                ++n;
            }
        return n;
    };
    eng::AudioEvents::ClearRecord();
    marker->PlayForBrush(tile);
    EXPECT_EQ(sounds(), 1);
    // Showing the marker again on the same tile still counts as a new showing and posts again.
    marker->PlayForBrush(tile);
    EXPECT_EQ(sounds(), 2);
    // Following the tile and clearing make no sound.
    WalkWorld::Frames(3);
    marker->Clear();
    EXPECT_EQ(sounds(), 2);
    // Without an audio manager the marker still shows, silently.
    eng::AudioEvents::SetAudioManagerPresent(false);
    marker->PlayForBrush(tile);
    EXPECT_EQ(sounds(), 2);
    EXPECT_TRUE(worldParticles->isPlaying());
}

TEST_F(DestinationMarkerTest, FollowsAMovingTileAndClearKeepsTheTile) {
    marker->PlayForBrush(tile);
    WalkWorld::Frames(3);
    // Makes sure there are particles to lose, or the zero counts after Clear would prove nothing.
    EXPECT_GT(worldParticles->particleCount(), 0);
    // The tile moves two units along x, and a single frame without a new PlayForBrush must bring
    // the marker along.
    tile->transform()->SetPosition({3, 0, 2});
    WalkWorld::Frame();
    ExpectNear(worldParticles->transform()->position(), Vector3(3, 0, 2) - world.camera->transform()->forward() * 0.1f);
    marker->Clear();
    // No frame runs between Clear and these counts, so the live particles have to go at once and
    // not fade out over their lifetime.
    EXPECT_EQ(worldParticles->particleCount(), 0);
    EXPECT_EQ(panParticles->particleCount(), 0);
    EXPECT_EQ(marker->brush(), tile);
}

} // namespace
