// The view-dependent clip planes of a room: which planes reach the walls and
// which the floors, and the plane that cuts nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/nsided/NSidedClip.h"

using eng::GameObject;
using eng::Vector3;
using eng::Vector4;

namespace {

// The sine and cosine of 45 degrees, the pivot's yaw, so the pivot's horizontal axes have
// components of this size.
constexpr float a = 0.70710677f;
// Put into the six plane properties before the first frame. The cutting planes expected below have
// normals no longer than 1, so a property that still reads 9, 9, 9, 9 was skipped, which the tests
// keep apart from one that was set to kDisabledPlane.
const Vector4 kUntouched{9, 9, 9, 9};

class RoomClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize(800, 600);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<eng::Camera>(); // looks along +z
        GameObject* planesObject = GameObject::Create("Planes");
        planes = planesObject->AddComponent<NSidedClipPlanes>();
        // A plane is a normal with its dot product with a point as w. For planeR at x = 2 the
        // normal (-1, 0, 0) gives w = -2; y and z do not enter, so the tests can raise or lower
        // this point without changing its plane.
        planes->planeR = Plane("R", {2, 0, 5});
        planes->planeL = Plane("L", {-2, 0, 5});
        planes->planeTL = Plane("TL", {0, 1, 5});
        planes->planeTR = Plane("TR", {0, 1, 5});
        planes->planeBL = Plane("BL", {0, -1, 5});
        planes->planeBR = Plane("BR", {0, -1, 5});
        // Forward (a, 0, a), right (a, 0, -a): N2 and N5 point up, N3 and N4 down.
        planes->pivot = Plane("Pivot", {0, 0, 5});
        planes->pivot->SetLocalEulerAngles({0, 45, 0});
        GameObject* room = GameObject::Create("Room");
        GameObject* clipObject = GameObject::Create("Clip");
        clipObject->transform()->SetParent(room->transform(), false);
        clip = clipObject->AddComponent<NSidedClip>();
        clip->clipPlanes = planes;
        clip->mats = {Instantiated("Wall")};
        clip->floorMats = {Instantiated("Floor")};
        for (const char* name : {"_Plane0", "_Plane1", "_Plane2", "_Plane3", "_Plane4", "_Plane5"}) {
            Wall()->SetVector(name, kUntouched);
            Floor()->SetVector(name, kUntouched);
        }
    }
    static eng::Transform* Plane(const char* name, Vector3 p) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(p);
        return go->transform();
    }
    static MaterialInstantiator* Instantiated(const char* name) {
        auto* m = GameObject::Create(name)->AddComponent<MaterialInstantiator>();
        m->materialToSearchFor = std::make_shared<eng::Material>();
        // Awake is called by hand because SetUp goes on to write through instantiatedMaterial()
        // before any frame has run.
        m->Awake();
        return m;
    }
    eng::Material* Wall() const { return clip->mats[0]->instantiatedMaterial().get(); }
    eng::Material* Floor() const { return clip->floorMats[0]->instantiatedMaterial().get(); }
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
    }
    NSidedClipPlanes* planes = nullptr;
    NSidedClip* clip = nullptr;
};

::testing::AssertionResult Near(Vector4 x, Vector4 y) {
    // Compares normal and w together, as one distance in four dimensions, to absorb the rounding
    // of the rotations.
    if (glm::length(x - y) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x.x << ", " << x.y << ", " << x.z << ", " << x.w << ") is not ("
                                         << y.x << ", " << y.y << ", " << y.z << ", " << y.w << ")";
}

TEST_F(RoomClipTest, WallsTakeOnlyThePlanesThatCutFromTheRightSide) {
    Frames();
    EXPECT_TRUE(Near(Wall()->GetVector("_Plane0"), {-1, 0, 0, -2})) << "f x up through planeR";
    EXPECT_TRUE(Near(Wall()->GetVector("_Plane1"), {1, 0, 0, -2})) << "up x f through planeL";
    EXPECT_TRUE(Near(Wall()->GetVector("_Plane2"), kUntouched)) << "an upward top plane is not written";
    // The top point is at y = 1, so w = -a * 1. The normal has length a, not 1: the cross product
    // of the view (0, 0, 1) with a pivot axis 45 degrees away from it, such as (a, 0, a), is (0,
    // a, 0) or its negative.
    EXPECT_TRUE(Near(Wall()->GetVector("_Plane3"), {0, -a, 0, -a}));
    EXPECT_TRUE(Near(Wall()->GetVector("_Plane4"), kUntouched)) << "a downward bottom plane is not written";
    // The bottom point is at y = -1, so an upward normal gives the same w: a * -1 = -a.
    EXPECT_TRUE(Near(Wall()->GetVector("_Plane5"), {0, a, 0, -a}));
    EXPECT_TRUE(glm::length(planes->planeR->up() - Vector3{-1, 0, 0}) < 1e-4f) << "the plane turns to its normal";
}

TEST_F(RoomClipTest, FloorsGetTheDisabledPlaneAndTheLowerSideCut) {
    Frames();
    // planeR and planeL both start at y = 0, which is the tie; the moves below break it in each
    // direction.
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane0"), {-1, 0, 0, -2})) << "equal screen heights: both sides";
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane1"), {1, 0, 0, -2}));
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane2"), kUntouched)) << "floors never get the top cuts";
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane3"), kUntouched));
    // Unlike the top cuts, which keep the sentinel, this property is overwritten on floors, so a
    // cut left from earlier cannot stay in force.
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane4"), NSidedClip::kDisabledPlane));
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane5"), {0, a, 0, -a}));

    // Only the height changes. The cut itself keeps w = -2, so a difference in the results can
    // only come from the choice between the sides.
    planes->planeR->SetPosition({2, -1, 5});
    Frames();
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane0"), {-1, 0, 0, -2})) << "planeR is lower: its cut stays";
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane1"), NSidedClip::kDisabledPlane));
    EXPECT_TRUE(Near(Wall()->GetVector("_Plane1"), {1, 0, 0, -2})) << "walls keep both sides";

    planes->planeR->SetPosition({2, 1, 5});
    // The side disabled by the previous frame must be written again here: the choice is made anew
    // from the current heights and leaves no lasting state.
    Frames();
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane0"), NSidedClip::kDisabledPlane)) << "planeR is higher";
    EXPECT_TRUE(Near(Floor()->GetVector("_Plane1"), {1, 0, 0, -2}));
}

} // namespace
