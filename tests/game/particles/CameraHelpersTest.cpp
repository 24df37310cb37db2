// Off-screen culling in pan space, and the secondary cameras that follow the
// main one: the overlay copy, the mirrored two-way view and the scene root's
// inverted camera.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/CameraLookAtPoint.h"
#include "game/camera/CameraPanBounds.h"
#include "game/camera/CameraPanController.h"
#include "game/character/PlayerInput.h"
#include "game/particles/BistablePerceptionController.h"
#include "game/particles/CopyCameraProperties.h"
#include "game/particles/NotifySceneInvertedCamera.h"
#include "game/particles/OffscreenDisabler.h"
#include "game/scene/GameScene.h"

using eng::GameObject;
using eng::Rect;
using eng::Vector3;

namespace {

void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

// The cullers and the two-way view below are given no reference to this camera, so the tag is what
// makes it theirs. The view is orthographic, so its extent does not change with distance.
eng::Camera* MainCamera(Vector3 at) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(at);
    auto* cam = go->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    return cam;
}

} // namespace

// A rect is x, y, width and height. The box {10, 2, 1, 1} spans 10 to 11 and merely touches the
// view's edge, so it counts as outside, while {9.5, 9.5, 2, 2} reaches half a unit in. The 20 x 20
// box encloses the whole view with no corner inside it, which a test of corners alone would miss.
TEST(OffscreenDisabler, OnlyAStrictOverlapCounts) {
    const Rect view{0, 0, 10, 10};
    struct Case {
        Rect box;
        bool visible;
    } cases[] = {
        {{2, 2, 1, 1}, true},    {{-5, -5, 20, 20}, true}, {{9.5f, 9.5f, 2, 2}, true},
        {{10, 2, 1, 1}, false},  {{-1, 2, 1, 1}, false},  {{2, 10, 1, 1}, false},
        {{2, -1, 1, 1}, false},  {{11, 11, 1, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OffscreenDisabler::Overlaps(c.box, view), c.visible)
            << c.box.x << ", " << c.box.y << " " << c.box.width << " x " << c.box.height;
}

TEST(OffscreenDisabler, SwitchesItsTargetOffAndOnAsItLeavesAndReentersTheView) {
    eng::Camera* cam = MainCamera({0, 0, -10});
    GameObject* boundsObject = GameObject::Create("Bounds");
    auto* bounds = boundsObject->AddComponent<CameraPanBounds>();
    bounds->size = eng::Vector2(10.0f, 10.0f);
    cam->gameObject()->AddComponent<CameraPanController>()->bounds = bounds;

    GameObject* prop = GameObject::Create("Prop");
    GameObject* model = GameObject::Create("Model");
    // The culler sits on the parent and switches the child. It stays active itself that way and
    // can switch the model on again later.
    model->transform()->SetParent(prop->transform());
    auto* culler = prop->AddComponent<OffscreenDisabler>();
    // The size is the full extent, so the box reaches 1 unit to either side of the prop.
    culler->size = Vector3(2.0f);
    culler->target = model->transform();
    Frames();
    EXPECT_TRUE(culler->_isVisible);
    EXPECT_TRUE(model->activeSelf());

    prop->transform()->SetPosition({6, 0, 0});  // box 5..7 against the view's -5..5: touching only
    Frames();
    EXPECT_FALSE(culler->_isVisible);
    EXPECT_FALSE(model->activeSelf());
    // The box now spans 4.9 to 6.9 and overlaps the view by 0.1, which is enough to bring the
    // model back.
    prop->transform()->SetPosition({5.9f, 0, 0});
    Frames();
    EXPECT_TRUE(model->activeSelf());
    // The view moves with the camera to about -25 to -15, far from the prop's box, though the prop
    // itself has not moved.
    cam->transform()->SetPosition({-20, 0, -10});  // the view follows the rig
    Frames();
    EXPECT_FALSE(model->activeSelf());
}

// The overlay has no parent while the source hangs under a rig. The source's local position is
// what gets copied to the overlay's local position.
TEST(CopyCameraProperties, AnOverlayFollowsItsSourceCamera) {
    eng::Camera* source = MainCamera({0, 0, 0});
    source->farClipPlane = 77.0f;
    GameObject* rig = GameObject::Create("Rig");
    source->transform()->SetParent(rig->transform());
    source->transform()->SetLocalPosition({1, 2, -30});
    GameObject* overlayObject = GameObject::Create("Overlay");
    auto* overlay = overlayObject->AddComponent<eng::Camera>();
    auto* copy = overlayObject->AddComponent<CopyCameraProperties>();
    copy->sourceCamera = source;
    Frames();
    EXPECT_FLOAT_EQ(overlay->farClipPlane, 77.0f);
    // These values change after the first frame has already copied the earlier ones, so a copy
    // made once at start would fail here.
    source->orthographicSize = 8.0f;
    source->transform()->SetLocalPosition({4, 5, -30});
    Frames();
    EXPECT_FLOAT_EQ(overlay->orthographicSize, 8.0f);
    EXPECT_EQ(overlayObject->transform()->localPosition(), Vector3(4, 5, -30));
}

// The inverted camera takes the main one's size. Its expected position is the look-at point's x
// and y with the signs turned, (2, 3) to (-2, -3), with z at 0 and not at the main camera's -10.
TEST(BistablePerceptionController, MirrorsTheViewAboutTheLookAtPointAndHandsTapsToEitherCamera) {
    eng::Camera* main = MainCamera({0, 0, -10});
    main->orthographicSize = 7.0f;
    GameObject* invertedObject = GameObject::Create("Inverted");
    auto* inverted = invertedObject->AddComponent<eng::Camera>();
    GameObject* lookAt = GameObject::Create("LookAt");
    lookAt->transform()->SetPosition({2, 3, 0});
    auto* controller = invertedObject->AddComponent<BistablePerceptionController>();
    controller->invertCam = inverted;
    controller->refLookAtPoint = lookAt->AddComponent<CameraLookAtPoint>();
    Frames();
    EXPECT_FLOAT_EQ(inverted->orthographicSize, 7.0f);
    EXPECT_EQ(invertedObject->transform()->localPosition(), Vector3(-2, -3, 0));

    auto* root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    GameObject* heroine = GameObject::Create("Player");
    auto* input = heroine->AddComponent<PlayerInput>();
    // The controller holds no reference to the player or its input. The player has to be
    // registered with the scene root before either of the two switching calls below can reach it.
    root->SetPlayer(heroine);
    controller->UseInvertCamForInput();
    EXPECT_EQ(input->currentCamera.get(), inverted);
    // The main camera is not among the fields set on the controller, yet the input gets it back
    // from this call.
    controller->UseNormalCamForInput();
    EXPECT_EQ(input->currentCamera.get(), main);
}

TEST(NotifySceneInvertedCamera, GivesTheSceneRootItsInvertedCamera) {
    // The root exists before the notifier is called and is not handed to it, so the notifier has
    // to find it. No frame is run: the camera is passed on within the call itself.
    auto* root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    GameObject* go = GameObject::Create("Inverted");
    auto* notify = go->AddComponent<NotifySceneInvertedCamera>();
    notify->invertedCamera = go->AddComponent<eng::Camera>();
    notify->SetAsCurrentInvertedCamera();
    EXPECT_EQ(root->invertedCamera.get(), notify->invertedCamera.get());
}
