// Prelude's camera is the real rig: a two-finger pinch zooms the view and
// lifting a finger eases it back; a two-finger drag pans and the view settles
// inside the pan bounds; one finger holds the view still; in landscape the
// mouse wheel peeks and eases back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/CameraPanBounds.h"
#include "game/camera/CameraPanController.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "tests/support/DataFolder.h"

namespace {

using eng::Vector2;
using eng::Vector3;

class PreludeCamera : public ::testing::Test {
protected:
    void SetUp() override {
        input = &eng::Input::UseSource<eng::TestInputSource>();
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Prelude Export"));
        Frames(60); // past the start-up input cooldown
        eng::GameObject* camObj = eng::GameObject::Find("Main Camera");
        ASSERT_NE(camObj, nullptr);
        cam = camObj->GetComponent<eng::Camera>();
        rig = camObj->GetComponent<CameraPanController>();
        ASSERT_NE(rig, nullptr);
        ASSERT_FALSE(rig->inert());
        bounds = rig->bounds.get();
        ref = cam->orthographicSize;
        start = camObj->transform()->position();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60);
    }
    // The view's overshoot out of the bounds (zero when inside).
    float Outside() const {
        const Vector3 local = rig->transform()->localPosition() - bounds->transform()->localPosition();
        return glm::length(rig->GetMoveBackLS(bounds->size, local));
    }

    DataFolder data;
    eng::TestInputSource* input = nullptr;
    eng::Camera* cam = nullptr;
    CameraPanController* rig = nullptr;
    CameraPanBounds* bounds = nullptr;
    float ref = 0.0f;
    Vector3 start{0.0f};
};

// Empty sky at the top of the 1080 x 1920 screen.
const Vector2 kLeft(440.0f, 1700.0f), kRight(640.0f, 1700.0f);

TEST_F(PreludeCamera, APinchZoomsTheViewAndLiftingAFingerEasesBack) {
    input->TouchDown(0, kLeft);
    Frames(1);
    input->TouchDown(1, kRight);
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        input->TouchMove(0, kLeft - Vector2(5.0f * i, 0.0f));
        input->TouchMove(1, kRight + Vector2(5.0f * i, 0.0f));
        Frames(1);
    }
    EXPECT_NEAR(cam->orthographicSize, 0.5f * ref, 1e-4f) << "200 -> 400 px: the near limit";
    input->TouchUp(1);
    Frames(20);
    EXPECT_NEAR(cam->orthographicSize, ref, 1e-4f);
    input->TouchUp(0);
    Frames(60);
    EXPECT_NEAR(cam->orthographicSize, ref, 1e-4f);
    EXPECT_LT(Outside(), 1e-3f);
}

TEST_F(PreludeCamera, ATwoFingerDragPansAndTheViewSettlesInsideTheBounds) {
    input->TouchDown(0, kLeft);
    Frames(1);
    input->TouchDown(1, kRight);
    Frames(1);
    for (int i = 1; i <= 30; ++i) {
        const Vector2 shift(-20.0f * i, -15.0f * i);
        input->TouchMove(0, kLeft + shift);
        input->TouchMove(1, kRight + shift);
        Frames(1);
    }
    // The UI's reference view frames the diorama about three times wider, so
    // the view starts against the bounds and the rubber band holds it close:
    // a quarter unit is still well past any drift.
    EXPECT_GT(glm::length(rig->transform()->position() - start), 0.25f) << "the view follows the fingers";
    EXPECT_GT(Outside(), 0.0f) << "dragged past the bounds, held by the rubber band";
    input->TouchUp(0);
    input->TouchUp(1);
    Frames(180);
    EXPECT_LT(Outside(), 1e-3f);
}

TEST_F(PreludeCamera, OneFingerOnEmptySpaceHoldsTheView) {
    input->TouchDown(0, kLeft);
    Frames(1);
    for (int i = 1; i <= 30; ++i) {
        input->TouchMove(0, kLeft + Vector2(-10.0f * i, -10.0f * i));
        Frames(1);
    }
    input->TouchUp(0);
    Frames(60);
    EXPECT_LT(glm::length(rig->transform()->position() - start), 1e-3f);
    EXPECT_NEAR(cam->orthographicSize, ref, 1e-4f);
}

class Landscape : public IOrientationOverrideProjectPlatformConfiguration {
    bool IsLandscape() override { return true; }
};

TEST_F(PreludeCamera, InLandscapeTheWheelPeeksAboutThePointerAndEasesBack) {
    OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<Landscape>());
    rig->UpdateIsMouseWheelAllowed();
    input->MouseMove(Vector2(700.0f, 1500.0f));
    Frames(2); // the hub's hover pass gives the rig the wheel focus
    const Vector3 pointed = cam->ScreenToWorldPoint(Vector3(700.0f, 1500.0f, 0.0f));
    input->Wheel(1.0f);
    Frames(1);
    EXPECT_NEAR(cam->orthographicSize, ref - 1.0f, 1e-3f) << "one notch (axis 0.1) at sensitivity 10";
    const Vector3 after = cam->ScreenToWorldPoint(Vector3(700.0f, 1500.0f, 0.0f));
    EXPECT_LT(glm::length(after - pointed), 1e-3f) << "the point under the pointer stays under it";
    Frames(40);
    EXPECT_NEAR(cam->orthographicSize, ref, 1e-4f) << "the peek eased back";
}

} // namespace
