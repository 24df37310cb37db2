// Photo mode: the viewport between the square and the whole root, the
// centred capture, the way back to each origin when the rig leaves normal
// play, and the layers hidden meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/camera/CameraPanController.h"
#include "game/character/PlayerInput.h"
#include "game/photo/CameraMode.h"

namespace {

using eng::GameObject;
using eng::Vector2;
using Origin = CameraMode::EnterCameraModeFrom;
using Mode = CameraPanController::Mode;

// The size runs linearly from a square on the root's shorter side, at p = 0, to the whole root at
// p = 1, so only the longer side changes. For the 1920 x 1080 root at 0.25 the width is 1080 +
// 0.25 x (1920 - 1080) = 1290. The cases at -0.5 and 1.5 pin the clamp: p outside 0 to 1 gives the
// same size as the nearer end, never a viewport smaller than the square or larger than the root.
TEST(PhotoViewportTest, SizeRunsFromTheSquareToTheWholeRoot) {
    struct Case { Vector2 root; float p; Vector2 size; };
    for (const Case& c : {Case{{1080, 1920}, 0.0f, {1080, 1080}}, Case{{1080, 1920}, 1.0f, {1080, 1920}},
                          Case{{1080, 1920}, 0.5f, {1080, 1500}}, Case{{1080, 1920}, -0.5f, {1080, 1080}},
                          Case{{1080, 1920}, 1.5f, {1080, 1920}}, Case{{1920, 1080}, 0.0f, {1080, 1080}},
                          Case{{1920, 1080}, 0.25f, {1290, 1080}}}) {
        const Vector2 size = CameraMode::ViewportSize(c.root, c.p);
        EXPECT_FLOAT_EQ(size.x, c.size.x) << c.root.x << " x " << c.root.y << " at " << c.p;
        EXPECT_FLOAT_EQ(size.y, c.size.y) << c.root.x << " x " << c.root.y << " at " << c.p;
    }
}

TEST(PhotoViewportTest, CaptureRectangleIsCentredOnTheScreen) {
    // The offset on each axis is half of what the capture leaves free: (1920 - 1080) / 2 = 420
    // below the square and 0 beside it. A capture as large as the screen leaves nothing free and
    // starts at the origin.
    const eng::Rect square = CameraMode::CentredCaptureRect({1080, 1080}, {1080, 1920});
    EXPECT_EQ(square, (eng::Rect{0, 420, 1080, 1080}));
    const eng::Rect whole = CameraMode::CentredCaptureRect({1080, 1920}, {1080, 1920});
    EXPECT_EQ(whole, (eng::Rect{0, 0, 1080, 1920}));
}

// The main camera with its rig, the heroine's tap input and photo mode with a
// flag object for each way back (each exit sequence activates its flag).
class CameraModeTest : public ::testing::Test {
protected:
    // The sequence reaches its flag by id, through the scene file's "ref", and calls Activate by
    // component and method name. Both names are plain strings, so renaming either in the game code
    // breaks these tests at run time and not at compile time.
    static std::string ExitSequence(int id, int flag) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": "Exit)" + std::to_string(id) +
               R"(", "components": [{"type": "TriggerableActionSequence", "actions": {"actions": [
                 {"type": "TriggerableAction", "target": {"ref": )" + std::to_string(flag) +
               R"(}, "componentType": "TriggerObjectActive", "methodName": "Activate"}]}}]})";
    }
    // A flag uses up two ids, its own and id + 1 for the child it shows, which is why the flags
    // sit at 30, 32 and 34. The child is named after the flag's own id, so flag 30 shows
    // "Shown30". It starts inactive and appears only once the flag's Activate has run.
    static std::string Flag(int id) {
        return R"({"id": )" + std::to_string(id) + R"(, "name": "Flag)" + std::to_string(id) +
               R"(", "components": [{"type": "TriggerObjectActive", "affectedObject": {"ref": )" +
               std::to_string(id + 1) + R"(}, "startActive": false}], "children": [{"id": )" +
               std::to_string(id + 1) + R"(, "name": "Shown)" + std::to_string(id) + R"("}]})";
    }

    void SetUp() override {
        // The layers to disable, 48, are 16 + 32, that is bits 4 and 5 of the mask. The camera
        // starts at -1, with all bits set, so hiding the layers must give ~48 and showing them
        // again must give exactly -1.
        const std::string text = R"({"objects": [
          {"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "orthographic": true, "orthographicSize": 10, "cullingMask": -1},
            {"type": "CameraPanController", "bounds": {"ref": 2, "component": "CameraPanBounds"},
             "panCurve": {"ref": 3, "component": "AnimationCurveDefinition"}}]},
          {"id": 2, "name": "Bounds", "components": [{"type": "CameraPanBounds", "size": [20, 40]}]},
          {"id": 3, "name": "Curve", "components": [{"type": "AnimationCurveDefinition", "curve": {"keys": [[0, 0], [1, 1]]}}]},
          {"id": 4, "name": "Player", "components": [{"type": "PlayerInput"}]},
          {"id": 5, "name": "GameScene", "components": [{"type": "GameScene"}]},
          {"id": 10, "name": "CameraMode", "components": [{"type": "CameraMode", "layersToDisable": 48,
            "exitCameraModeToPause": {"ref": 20, "component": "TriggerableActionSequence"},
            "exitCameraModeToGame": {"ref": 21, "component": "TriggerableActionSequence"},
            "exitCameraModeToLevelComplete": {"ref": 22, "component": "TriggerableActionSequence"}}]},
          )" + ExitSequence(20, 30) + "," + ExitSequence(21, 32) + "," + ExitSequence(22, 34) + "," + Flag(30) +
                                 "," + Flag(32) + "," + Flag(34) + "]}";
        const eng::Json file = eng::Json::parse(text);
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow(
            "Photo", [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "Photo"); }));
        // These pointers belong to the scene just built. They have to be looked up again after
        // each scene change, since the former objects go with their scene.
        camera = GameObject::Find("Main Camera")->GetComponent<eng::Camera>();
        rig = camera->gameObject()->GetComponent<CameraPanController>();
        input = GameObject::Find("Player")->GetComponent<PlayerInput>();
        photo = GameObject::Find("CameraMode")->GetComponent<CameraMode>();
        Frame();
    }

    void Frame() { eng::World::Get().RunFrame(1.0f / 60.0f); }

    // Entering takes three steps, in this order: the call for the origin, then the start of the
    // mode, then the handover of input. The switch has no default, so a new origin needs its own
    // case here, or the mode would begin without any origin call.
    void Enter(Origin from) {
        switch (from) {
            case Origin::PausePage: photo->EnterCameraModeFromPause(); break;
            case Origin::LevelPage: photo->EnterCameraModeFromGame(); break;
            case Origin::LevelComplete: photo->EnterCameraModeFromLevelComplete(); break;
        }
        photo->BeginCameraMode();
        photo->EnableInputsForCameraMode();
    }

    static bool Shown(int flag) { return GameObject::Find("Shown" + std::to_string(flag)) != nullptr; }

    eng::Camera* camera = nullptr;
    CameraPanController* rig = nullptr;
    PlayerInput* input = nullptr;
    CameraMode* photo = nullptr;
};

TEST_F(CameraModeTest, EnteringHidesTheLayersAndHandsTouchesToTheRig) {
    // Time is stopped first, as under a pause page, so that the final check for a scale of 1 shows
    // that entering set it running. No frame is run after Enter, so all of these effects must come
    // from the calls themselves.
    eng::Time::SetTimeScale(0.0f);
    Enter(Origin::PausePage);
    EXPECT_EQ(camera->cullingMask, ~48);
    EXPECT_TRUE(photo->isCameraModeActive());
    EXPECT_FALSE(input->enabled()) << "taps no longer walk the heroine";
    EXPECT_TRUE(rig->allowFreeZoom());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(CameraModeTest, TheRigLeavingNormalPlayLeavesThroughTheOriginsWayBack) {
    struct Case { Origin from; int flag; bool inputBack; };
    for (const Case& c : {Case{Origin::PausePage, 30, true}, Case{Origin::LevelPage, 32, true},
                          Case{Origin::LevelComplete, 34, false}}) {
        // The fixture is set up again for each case, because a flag raised by the previous case
        // would still be shown and would spoil the check of the three flags below.
        SetUp();
        Enter(c.from);
        // One frame passes with the rig still in normal mode, which shows that the exit below is
        // caused by the change of mode and not merely by time passing.
        Frame();
        ASSERT_TRUE(photo->isCameraModeActive()) << "normal play keeps photo mode";
        rig->SetMode(Mode::Cinematic);
        Frame();
        const int from = static_cast<int>(c.from);
        EXPECT_FALSE(photo->isCameraModeActive()) << from;
        EXPECT_EQ(camera->cullingMask, -1) << from << ": the hidden layers are drawn again";
        // Each flag is checked, not just the expected one, so a second exit sequence running
        // beside the right one fails too.
        for (int flag : {30, 32, 34}) EXPECT_EQ(Shown(flag), flag == c.flag) << from << " flag " << flag;
        // Only the way back to the level complete page leaves the heroine's input off; the pause
        // and level origins both give it back.
        EXPECT_EQ(input->enabled(), c.inputBack) << from;
        EXPECT_FALSE(rig->allowFreeZoom()) << from;
    }
}

TEST_F(CameraModeTest, EnteringFromLevelCompleteReturnsTheRigToNormal) {
    // The rig is put in a mode that would end photo mode on the next frame, as the test above
    // shows. The mode is read straight after Enter, before a frame runs, so entering itself must
    // have reset it.
    rig->SetMode(Mode::Cinematic);
    Enter(Origin::LevelComplete);
    EXPECT_EQ(rig->mode(), Mode::Normal);
    Frame();
    EXPECT_TRUE(photo->isCameraModeActive()) << "so the rig's mode does not end it at once";
}

} // namespace
