/*
 * Builds a small scene from JSON text and lets a test drive the pan controller in it by hand. Load
 * splices the caller's text into the scene, makes it the world's current scene, stores pointers to
 * the camera, controller and bounds, and runs one frame. The test then hands in touches through
 * Touch and advances time through Frame or Frames. Load has to come first, because Touch and
 * rigPos use the pointers it stores.
 */
#pragma once
// A rig parent holding the camera rig (camera at the origin looking along +z,
// orthographic size 10 on the 1080 x 1920 test screen, 96 pixels a unit) and
// its pan bounds, with a linear pan curve.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraPanBounds.h"
#include "game/camera/CameraPanController.h"
#include "game/touch/GameTouch.h"
#include "game/touch/IEasingCurve.h"

// The pan curve: straight from 0 to 1.
class LinearCurve : public eng::Behaviour, public IEasingCurve {
public:
    static void Reflect(eng::TypeBuilder<LinearCurve>& t) { t.Base<eng::Behaviour>(); }
    const eng::AnimationCurve& EasingCurve() const override { return curve; }
    eng::AnimationCurve curve = eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

constexpr float kFrame = 1.0f / 60.0f;

class CameraRigTest : public ::testing::Test {
protected:
    // extraRig: more fields of the rig; boundsSize: the bounds' size field.
    void Load(const std::string& extraRig = "", const std::string& boundsSize = "[20, 40]",
              const std::string& extraObjects = "") {
        // extraRig lands right after the panCurve value and extraObjects right after the last
        // object, so either one must begin with a comma when it is not empty. boundsSize is a
        // whole JSON value. Size 10 makes the view 20 units high, and 1920 / 20 gives the 96
        // pixels a unit.
        const std::string text = R"({"objects": [
          {"id": 1, "name": "RigParent", "children": [
            {"id": 2, "name": "Main Camera", "tag": "MainCamera", "components": [
              {"type": "Camera", "orthographic": true, "orthographicSize": 10},
              {"type": "CameraPanController", "bounds": {"ref": 3, "component": "CameraPanBounds"},
               "panCurve": {"ref": 4, "component": "LinearCurve"})" + extraRig + R"(}]},
            {"id": 3, "name": "Bounds", "components": [{"type": "CameraPanBounds", "size": )" + boundsSize + R"(}]}]},
          {"id": 4, "name": "Curve", "components": [{"type": "LinearCurve"}]})" +
                                 extraObjects + R"(
        ]})";
        const eng::Json file = eng::Json::parse(text);
        // A failed assertion leaves only Load, not the test that called it, and the pointers below
        // then stay null.
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow(
            "Rig", [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "Rig"); }));
        camObj = eng::GameObject::Find("Main Camera");
        cam = camObj->GetComponent<eng::Camera>();
        rig = camObj->GetComponent<CameraPanController>();
        bounds = eng::GameObject::Find("Bounds")->GetComponent<CameraPanBounds>();
        Frame();
    }

    void Frame(float dt = kFrame) { eng::World::Get().RunFrame(dt); }
    void Frames(float seconds, float dt = kFrame) {
        // Time is rounded up to whole frames: 0.3 seconds at a dt of 0.25 runs two. Zero or
        // negative seconds run none, and dt must be above zero for the loop to end.
        for (float t = 0.0f; t < seconds; t += dt) Frame(dt);
    }

    GameTouch& Touch(int id, eng::Vector2 pos) {
        // The vector shares ownership, so the returned reference stays good for the fixture's life
        // even when later touches make the vector grow. All three positions start equal, so the
        // touch begins without any movement.
        auto t = std::make_shared<GameTouch>(id);
        t->tapCount = 1;
        t->pos = t->lastPos = t->initialPos = pos;
        touches.push_back(t);
        rig->OnTouchBegan(*t);
        return *t;
    }

    eng::Vector3 rigPos() const { return camObj->transform()->localPosition(); }

    eng::GameObject* camObj = nullptr;
    eng::Camera* cam = nullptr;
    CameraPanController* rig = nullptr;
    CameraPanBounds* bounds = nullptr;
    std::vector<std::shared_ptr<GameTouch>> touches;
};
