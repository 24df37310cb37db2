// Zen's colour stages reach what is drawn: the tower's own copy of its
// face-lit material, the sky and both gradients end on a stage's colours.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/finale/FinaleMaterialsLogic.h"
#include "tests/support/DataFolder.h"

namespace {

// Hands back the renderer's shared material itself, so callers can compare pointers and see later
// writes to it; null if the object or its renderer is missing.
std::shared_ptr<eng::Material> DrawnMaterial(const char* object) {
    eng::GameObject* go = eng::GameObject::Find(object);
    if (!go) return nullptr;
    auto* renderer = go->GetComponent<eng::MeshRenderer>();
    return renderer ? renderer->sharedMaterial() : nullptr;
}

// Alpha is not compared.
void ExpectColour(const eng::Color& actual, const eng::Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
}

TEST(ZenFinaleColours, AStageEndsOnItsColoursInTheMaterialsTheSceneDraws) {
    DataFolder data;
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Zen Export"));
    eng::World::Get().RunFrame(1.0f / 60);
    eng::GameObject* colours = eng::GameObject::Find("FinaleColours");
    ASSERT_NE(colours, nullptr);
    auto* logic = colours->GetComponent<FinaleMaterialsLogic>();
    ASSERT_NE(logic, nullptr);

    // Fetched once and kept through the change: the stage has to write into these same materials,
    // since one swapped in on a renderer would not be seen here.
    const auto tower = DrawnMaterial("Tower"), sky = DrawnMaterial("Sky");
    const auto top = DrawnMaterial("GradientTop"), bottom = DrawnMaterial("GradientBottom");
    ASSERT_TRUE(tower && sky && top && bottom);
    ASSERT_EQ(tower, logic->_towerMaterial) << "the tower draws the copy the stages write";
    EXPECT_TRUE(tower->shader()->faceLights);
    // Ties the property names read at the end to the ones the shaders take their colour from.
    EXPECT_EQ(sky->shader()->colorProperty, "_Colour");
    EXPECT_EQ(top->shader()->colorProperty, "_TintColor");

    logic->ChangeToMaterial2();
    // Truncating and then adding one second always outlasts the duration: 2.5 gives 3 seconds, or
    // 180 frames, and 2.0 gives 180 as well.
    for (int i = 0; i < 60 * (static_cast<int>(logic->duration) + 1); ++i) eng::World::Get().RunFrame(1.0f / 60);
    // Confirms the blend is over, so the comparisons below do not read colours from halfway
    // through.
    EXPECT_FALSE(logic->_changing);
    for (const char* light : {"_LightColour0", "_LightColour1", "_LightColour2"})
        ExpectColour(tower->GetColor(light), logic->towerMat2->GetColor(light), light);
    ExpectColour(sky->GetColor("_Colour"), logic->skyMat2->GetColor("_Colour"), "sky");
    // Both gradients are held to the same target material.
    for (const auto& gradient : {top, bottom})
        ExpectColour(gradient->GetColor("_TintColor"), logic->gradientMat2->GetColor("_TintColor"), "gradient");
}

} // namespace
