// The finale's staging: the four colour stages, the stairs gate, the spiral
// pillar's set angles and the epilogue's flight.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actions/TriggerAction.h"
#include "game/finale/FinaleDraggersLogic.h"
#include "game/finale/FinaleEpilogueLogic.h"
#include "game/finale/FinaleMaterialsLogic.h"
#include "game/finale/FinaleSpiralLogic.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/movers/AutoRotator.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Draggable.h"
#include "game/pieces/Rotatable.h"
#include "game/scene/GameScene.h"
#include "FinaleFixture.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Material;
using eng::Vector3;
using MaterialPtr = std::shared_ptr<Material>;

// The property is a parameter because the sky is coloured through "_Colour" and the gradients
// through "_TintColor".
MaterialPtr Coloured(const char* property, Color c) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->SetColor(property, c);
    return m;
}
// Red is the same for the three lights, while green rises by 0.1 from one to the next, so the
// lights differ from each other within one stage. For v = 0.4 the greens are 0.4, 0.5 and 0.6.
MaterialPtr Tower(float v) {
    auto m = std::make_shared<Material>("Unlit/Color");
    for (int i = 0; i < 3; ++i) m->SetColor("_LightColour" + std::to_string(i), {v, v + 0.1f * float(i), 0.0f, 1.0f});
    return m;
}

// GetParam may be used only in the TEST_P of this fixture; the TEST_F further down shares the
// set-up but has no parameter.
class FinaleColours : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        auto renderer = [](const char* name) {
            auto* r = GameObject::Create(name)->AddComponent<eng::MeshRenderer>();
            r->SetSharedMaterial(std::make_shared<Material>("Unlit/Color"));
            return r;
        };
        GameObject* towerObject = GameObject::Create("Tower");
        // The object is inactive while its component is added, so the material to search for is in
        // place before the object comes alive.
        towerObject->SetActive(false);
        auto* inst = towerObject->AddComponent<MaterialInstantiator>();
        inst->materialToSearchFor = Tower(0.0f);
        towerObject->SetActive(true);
        logic = GameObject::Create("Colours")->AddComponent<FinaleMaterialsLogic>();
        logic->sky = renderer("Sky");
        logic->gradientTop = renderer("Top");
        logic->gradientBottom = renderer("Bottom");
        // The arrays hold the addresses of the twelve material fields, so one loop can fill them
        // all; index i is stage i + 1.
        MaterialPtr* skies[] = {&logic->skyMat1, &logic->skyMat2, &logic->skyMat3, &logic->skyMat4};
        MaterialPtr* towers[] = {&logic->towerMat1, &logic->towerMat2, &logic->towerMat3, &logic->towerMat4};
        MaterialPtr* gradients[] = {&logic->gradientMat1, &logic->gradientMat2, &logic->gradientMat3,
                                    &logic->gradientMat4};
        for (int i = 0; i < 4; ++i) {
            *skies[i] = Coloured("_Colour", Sky(i + 1));
            *towers[i] = Tower(0.2f * float(i + 1));
            *gradients[i] = Coloured("_TintColor", Gradient(i + 1));
        }
        logic->towerMaterialInstantiator = inst;
        // The first frame lets the logic start with all its references set and show stage one.
        FinaleFixture::Frames(1);
    }
    // Red grows by 0.1 a stage here and green by 0.2 in Gradient, so no two stages share a colour
    // and a wrong stage cannot pass for the right one.
    static Color Sky(int stage) { return {0.1f * float(stage), 0.0f, 1.0f, 1.0f}; }
    static Color Gradient(int stage) { return {0.0f, 0.2f * float(stage), 0.5f, 1.0f}; }
    void Change(int stage) {
        switch (stage) {
        case 1: logic->ChangeToMaterial1(); break;
        case 2: logic->ChangeToMaterial2(); break;
        case 3: logic->ChangeToMaterial3(); break;
        default: logic->ChangeToMaterial4(); break;
        }
    }
    Color SkyNow() const { return logic->sky->material()->GetColor("_Colour"); }
    FinaleMaterialsLogic* logic = nullptr;
};

TEST_P(FinaleColours, AChangeOfNoDurationWritesTheStageInOneFrame) {
    const int stage = GetParam();
    // With no duration there is no time to blend over, so a single frame has to write the target
    // colours themselves and end the change.
    logic->duration = 0.0f;
    Change(stage);
    FinaleFixture::Frames(1);
    EXPECT_EQ(SkyNow(), Sky(stage));
    for (int i = 0; i < 3; ++i) {
        const std::string light = "_LightColour" + std::to_string(i);
        // The material held by the logic must agree with the tower's instantiated one, otherwise
        // the change would not reach what the tower shows.
        EXPECT_EQ(logic->_towerMaterial->GetColor(light), logic->towerMaterialInstantiator->instantiatedMaterial()->GetColor(light));
        EXPECT_FLOAT_EQ(logic->_towerMaterial->GetColor(light).r, 0.2f * float(stage));
    }
    EXPECT_EQ(logic->gradientTop->material()->GetColor("_TintColor"), Gradient(stage));
    EXPECT_EQ(logic->gradientBottom->material()->GetColor("_TintColor"), Gradient(stage));
    EXPECT_FALSE(logic->_changing);
}

INSTANTIATE_TEST_SUITE_P(Stages, FinaleColours, ::testing::Values(1, 2, 3, 4));

TEST_F(FinaleColours, StartsAtStageOneAndANewChangeStartsFromTheColoursShown) {
    EXPECT_EQ(SkyNow(), Sky(1));
    EXPECT_EQ(logic->gradientBottom->material()->GetColor("_TintColor"), Gradient(1));
    logic->duration = 1.0f;
    Change(3);
    // Half a second of a one-second change: the sky's red goes from 0.1 towards 0.3 and should be
    // near 0.2.
    FinaleFixture::Frames(32); // half way, no curve: straight
    const Color halfway = SkyNow();
    EXPECT_NEAR(halfway.r, 0.2f, 0.01f);
    // Begins before the previous change has finished, so it must take over from the colour on show
    // and not from stage one or three.
    Change(4);
    FinaleFixture::Frames(1);
    // One frame covers 1/64 of the way from about 0.2 to 0.4, giving roughly 0.203. Starting from
    // stage three instead would give more than 0.3.
    EXPECT_NEAR(SkyNow().r, halfway.r + (0.4f - halfway.r) / 64.0f, 1e-3f);
    // With the frame above this is 65 frames, one more than the second needs, so the colour must
    // equal stage four exactly.
    FinaleFixture::Frames(64);
    EXPECT_EQ(SkyNow(), Sky(4));
}

struct GateCase {
    const char* name;
    float aPosition, bPosition;
    bool aDragging;
    bool stairsMove;
};

class FinaleStairsGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(FinaleStairsGate, TheStairsSlideOnlyWhileBothSidesRestAtTheirMinimum) {
    const GateCase& c = GetParam();
    // Makes a piece that slides along x up to 2, placed at the given x. The table treats 0 as the
    // minimum, where a side is at rest.
    auto slider = [](const char* name, float x) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Draggable>();
        auto* d = go->AddComponent<AxisDragger>();
        d->dragX = true;
        d->xMax = 2.0f;
        go->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        return d;
    };
    auto* gate = GameObject::Create("Gate")->AddComponent<FinaleDraggersLogic>();
    gate->draggerA = slider("A", c.aPosition);
    gate->draggerB = slider("B", c.bPosition);
    gate->stairsDragger = slider("Stairs", 0.0f);
    FinaleFixture::Frames(1);
    if (c.aDragging) gate->draggerA->StartDrag(Vector3(0.0f));
    // Puts the piece back at its exact place after the drag has begun, so the held case differs
    // from the resting one only in being held.
    gate->draggerA->transform()->SetLocalPosition({c.aPosition, 0.0f, 0.0f});
    FinaleFixture::Frames(1);
    // The gate acts through the Draggable of the stairs, so that flag tells whether the player
    // could move them.
    EXPECT_EQ(gate->stairsDragger->targetDraggable()->dragEnabled, c.stairsMove);
}

// The second side is tried at 2, its maximum, to show that the far end does not count as rest. In
// the last row both sides are at 0, but one is still held, and that alone keeps the stairs shut.
INSTANTIATE_TEST_SUITE_P(Table, FinaleStairsGate,
                         ::testing::Values(GateCase{"BothAtRest", 0.0f, 0.0f, false, true},
                                           GateCase{"AOut", 1.0f, 0.0f, false, false},
                                           GateCase{"BOut", 0.0f, 2.0f, false, false},
                                           GateCase{"AHeldAtItsMinimum", 0.0f, 0.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The target is a pointer to a member function, so one test body can call four different methods
// that each return a routine.
struct SpiralCase {
    const char* name;
    eng::Routine (FinaleSpiralLogic::*target)();
    float angle;
};

class FinaleSpiral : public ::testing::TestWithParam<SpiralCase> {};

TEST_P(FinaleSpiral, EachTargetTurnsThePillarToItsAngle) {
    const SpiralCase& c = GetParam();
    GameObject* pillar = GameObject::Create("Pillar");
    auto* piece = pillar->AddComponent<Rotatable>();
    auto* rotator = pillar->AddComponent<AutoRotator>();
    rotator->target = piece;
    // No NavManager exists in this test, so the turn is done without a nav reconfiguration.
    rotator->useNavReconfig = false;
    auto* spiral = pillar->AddComponent<FinaleSpiralLogic>();
    spiral->pillarRotator = rotator;
    FinaleFixture::Frames(1);
    // The pillar starts at an angle that none of the cases expects, so even TriggerBase, with its
    // target of 0, has to turn it.
    piece->ApplyAngle(45.0f);
    {
        // Fast forward is in force only inside these braces. It lets a single Step finish the
        // whole turn, and the routine, declared second, is destroyed before the scope ends.
        TriggerAction::FastForwardScope fastForward;
        eng::Routine move = (spiral->*c.target)();
        move.Step();
    }
    EXPECT_FLOAT_EQ(rotator->endAngle, c.angle);
    // Trigger2 must read 360 and TriggerBase 0: the two look alike on screen, but the angle is
    // kept without wrapping.
    EXPECT_FLOAT_EQ(piece->currentAngle(), c.angle);
}

INSTANTIATE_TEST_SUITE_P(Table, FinaleSpiral,
                         ::testing::Values(SpiralCase{"Trigger0", &FinaleSpiralLogic::Trigger0, 90.0f},
                                           SpiralCase{"Trigger1", &FinaleSpiralLogic::Trigger1, 180.0f},
                                           SpiralCase{"Trigger2", &FinaleSpiralLogic::Trigger2, 360.0f},
                                           SpiralCase{"TriggerBase", &FinaleSpiralLogic::TriggerBase, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FinaleEpilogue, TheBirdFliesFromItsContainerWithTheHeroineAndTheFlockFlapping) {
    auto* root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    GameObject* heroine = GameObject::Create("Player");
    root->SetPlayer(heroine);
    // Gives an object a two-second "Fly" clip that does not start by itself. No wrap mode is set
    // here, so any looping has to come from the epilogue.
    auto fly = [](GameObject* go) {
        auto* anim = go->AddComponent<eng::Animation>();
        anim->playAutomatically = false;
        auto clip = std::make_shared<eng::AnimationClip>("Fly");
        clip->SetLength(2.0f);
        anim->AddClip(clip);
        return anim;
    };
    GameObject* bird = GameObject::Create("Thunderbird");
    bird->transform()->SetPosition({1.0f, 0.0f, 0.0f});
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(bird->transform(), false);
    eng::Animation* wings = fly(model);
    GameObject* sky = GameObject::Create("Sky");
    // Turned by 90 degrees about y, the container's forward changes from +z to +x. That is the
    // direction the heroine must face at the end.
    sky->transform()->SetPositionAndRotation({0.0f, 20.0f, 5.0f}, eng::math::Euler(0.0f, 90.0f, 0.0f));
    GameObject* flock = GameObject::Create("Flock");
    eng::Animation* crowWings[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* crow = GameObject::Create("FlyingCrow" + std::to_string(i));
        crow->transform()->SetParent(flock->transform(), false);
        crowWings[i] = fly(crow);
    }
    auto* epilogue = GameObject::Create("Epilogue")->AddComponent<FinaleEpilogueLogic>();
    epilogue->thunderbird = bird->transform();
    epilogue->flyingContainer = sky->transform();
    epilogue->crowContainer = flock->transform();
    // The epilogue gathers the flock's animations as it starts, so the crows must be under their
    // container before this frame.
    FinaleFixture::Frames(1);
    ASSERT_EQ(epilogue->_crowAnims.size(), 2u);
    // The order matters: she is first placed on the bird at (1, 0, 0), and the bird's move to the
    // flying position then carries her along.
    epilogue->SetQuennaPositionToThunderbird();
    EXPECT_EQ(heroine->transform()->position(), Vector3(1.0f, 0.0f, 0.0f));
    epilogue->MoveThunderbirdToFlyingPosition();
    EXPECT_EQ(bird->transform()->parent(), sky->transform());
    // She is not moved directly here. Standing at the container's position means that the bird
    // took over its place and that she went with it.
    EXPECT_LT(eng::math::Distance(heroine->transform()->position(), Vector3(0.0f, 20.0f, 5.0f)), 1e-5f);
    EXPECT_LT(eng::math::Angle(heroine->transform()->forward(), Vector3(1.0f, 0.0f, 0.0f)), 1e-3f);
    // 200 frames are a little over three seconds against a clip of two, so wings still playing
    // must have been set to repeat.
    FinaleFixture::Frames(200); // longer than the clip: it loops
    EXPECT_TRUE(wings->IsPlaying("Fly"));
    for (eng::Animation* anim : crowWings) EXPECT_TRUE(anim->IsPlaying("Fly"));
}

} // namespace
