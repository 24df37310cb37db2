// The screenshot helper: panning stopped, cameras resized, objects hidden.
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "game/camera/CameraPanController.h"
#include "game/camera/ScreenshotHelper.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// ---- ScreenshotHelper -------------------------------------------------------------------

// Two cameras with pan controllers, two objects to hide and one left alone,
// and the helper naming them, as level data does.
const char* kScreenshotScene = R"({"objects": [
  {"id": 1, "name": "CamA", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5},
                                           {"type": "CameraPanController"}]},
  {"id": 2, "name": "CamB", "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 8},
                                           {"type": "CameraPanController"}]},
  {"id": 3, "name": "Hud"},
  {"id": 4, "name": "Cursor"},
  {"id": 5, "name": "Kept"},
  {"id": 6, "name": "Helper", "components": [{"type": "ScreenshotHelper",
      "cameras": [{"ref": 1}, {"ref": 2}],
      "cameraPanControllers": [{"ref": 1, "component": "CameraPanController"}, {"ref": 2}],
      "turnOff": [{"ref": 3}, {"ref": 4}]%s}]}
]})";

// extraFields takes the place of the %s after the helper's turnOff list, so it must begin with a
// comma unless it is empty. An empty one just removes the marker, which would not be valid JSON if
// left in.
void LoadScreenshotScene(const std::string& extraFields) {
    std::string text(kScreenshotScene);
    text.replace(text.find("%s"), 2, extraFields);
    const eng::Json file = eng::Json::parse(text);
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow(
        "Screenshot", [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "Screenshot"); }));
}

// Calls the method through the type registry by its name, the way level data reaches it, where the
// second test calls it directly. A failed assertion ends only this helper, so the caller's own
// checks still run afterwards.
void RunTarget(GameObject* go, const char* typeName, const char* target) {
    const eng::TypeInfo* type = eng::TypeRegistry::Find(typeName);
    ASSERT_NE(type, nullptr);
    const eng::TargetInfo* method = type->FindTarget(target);
    ASSERT_NE(method, nullptr);
    EXPECT_FALSE(method->returnsRoutine); // finishes at once, fast-forwarded or not
    // An empty result means the target hands nothing back to wait for.
    EXPECT_FALSE(method->invoke(go->GetComponentByTypeName(typeName)).has_value());
}

TEST(ScreenshotHelperTest, EnterScreenshotModeStopsPanningResizesCamerasAndHidesObjects) {
    LoadScreenshotScene("");
    GameObject* helper = GameObject::Find("Helper");
    ASSERT_NE(helper, nullptr);
    // The scene text leaves newCameraSize out, so 17 is the field's own default, and the sizes
    // checked below come from it.
    EXPECT_FLOAT_EQ(helper->GetComponent<ScreenshotHelper>()->newCameraSize, 17.0f);
    GameObject* camA = GameObject::Find("CamA");
    GameObject* camB = GameObject::Find("CamB");
    GameObject* hud = GameObject::Find("Hud");
    GameObject* cursor = GameObject::Find("Cursor");

    RunTarget(helper, "ScreenshotHelper", "EnterScreenshotMode");

    // The cameras start at sizes 5 and 8, so 17 on both shows that the size is set outright and
    // not scaled. Only the pan component is switched off; the camera objects themselves stay
    // active.
    for (GameObject* cam : {camA, camB}) {
        EXPECT_FALSE(cam->GetComponent<CameraPanController>()->enabled()) << cam->name();
        EXPECT_FLOAT_EQ(cam->GetComponent<eng::Camera>()->orthographicSize, 17.0f) << cam->name();
        EXPECT_TRUE(cam->activeSelf());
    }
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(cursor->activeSelf());
    // Kept is in none of the helper's lists, so it must come through unchanged.
    EXPECT_TRUE(GameObject::Find("Kept")->activeSelf());
}

TEST(ScreenshotHelperTest, SceneSetSizeIsUsedAndDestroyedEntriesAreSkipped) {
    LoadScreenshotScene(R"(, "newCameraSize": 3.5)");
    auto* helper = GameObject::Find("Helper")->GetComponent<ScreenshotHelper>();
    GameObject* camB = GameObject::Find("CamB");
    GameObject* cursor = GameObject::Find("Cursor");
    // CamA stands first in both the camera list and the controller list, and Hud first in turnOff.
    // The helper therefore meets a dead entry before a live one in each list, and stopping there
    // instead of skipping it would fail the checks on CamB and Cursor.
    eng::DestroyImmediate(GameObject::Find("CamA"));
    eng::DestroyImmediate(GameObject::Find("Hud"));

    helper->EnterScreenshotMode();

    // CamB goes from 8 to the scene's 3.5, so the value in the level data wins over the default of
    // 17.
    EXPECT_FLOAT_EQ(camB->GetComponent<eng::Camera>()->orthographicSize, 3.5f);
    EXPECT_FALSE(camB->GetComponent<CameraPanController>()->enabled());
    EXPECT_FALSE(cursor->activeSelf());
}

} // namespace
