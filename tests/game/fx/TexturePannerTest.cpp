// Texture panning: which material is panned and how its offset moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/fx/TexturePanner.h"

namespace {

using eng::GameObject;
using eng::Material;
using eng::Vector2;
using MaterialPtr = std::shared_ptr<Material>;

constexpr float kFrame = 0.25f; // exact in binary

// A null name gives a material with no texture at all, for the cases where the panner has to find
// none. All of these materials share one name, so the tests tell them apart by pointer.
MaterialPtr Textured(const char* textureName) {
    auto m = std::make_shared<Material>("Unlit/Texture");
    m->SetName("Water");
    if (textureName) m->SetTexture(textureName, std::make_shared<eng::Texture2D>(2, 2));
    return m;
}

void Frames(int n) { eng::World::Get().RunFrames(n, kFrame); }

TEST(TexturePannerTest, OffsetStartsFromTheMaterialsAndAdvancesBySpeedTimesFrameTime) {
    // The x offset begins at 0.5, so a panner that started from zero would end in the wrong place.
    MaterialPtr water = Textured("_MainTex");
    water->SetTextureOffset("_MainTex", {0.5f, 0.0f});
    auto* panner = GameObject::Create("River")->AddComponent<TexturePanner>();
    panner->panMaterial = water;
    panner->panSpeed = {1.0f, -2.0f};

    Frames(1); // start reads the offset, then the first update moves it
    EXPECT_TRUE(panner->containsTextureProp());
    // One frame of 0.25 gives 0.5 + 1 * 0.25 = 0.75 and 0 - 2 * 0.25 = -0.5. Two more add 0.5 and
    // -1 to reach (1.25, -1.5). The steps are exact in binary, so no tolerance is needed.
    EXPECT_EQ(panner->offset, Vector2(0.75f, -0.5f));
    Frames(2);
    EXPECT_EQ(panner->offset, Vector2(1.25f, -1.5f));
    // A material that was set by hand is panned itself and not through a copy, so the offset shows
    // up on the very object the test made.
    EXPECT_EQ(water->GetTextureOffset("_MainTex"), Vector2(1.25f, -1.5f));
}

TEST(TexturePannerTest, AMaterialWithoutTheNamedTextureIsNotPanned) {
    MaterialPtr water = Textured("_MainTex");
    auto* panner = GameObject::Create("River")->AddComponent<TexturePanner>();
    panner->panMaterial = water;
    panner->textureName = "_Detail";
    panner->panSpeed = {1.0f, 1.0f};
    // A starting offset that is not zero shows two things at once: it is neither overwritten with
    // the material's offset at start nor moved by the speed.
    panner->offset = {3.0f, 3.0f};

    Frames(2);
    EXPECT_FALSE(panner->containsTextureProp());
    EXPECT_EQ(panner->offset, Vector2(3.0f, 3.0f));
    EXPECT_EQ(water->GetTextureOffset("_Detail"), Vector2(0.0f, 0.0f));
    // The material does have _MainTex, but the panner was told to use another name and must not
    // fall back to this one.
    EXPECT_EQ(water->GetTextureOffset("_MainTex"), Vector2(0.0f, 0.0f));
}

TEST(TexturePannerTest, SetPanMatTakesTheMaterialAndNotesWhetherItHasTheTexture) {
    auto* panner = GameObject::Create("River")->AddComponent<TexturePanner>();
    panner->textureName = "_Flow";
    MaterialPtr with = Textured("_Flow");
    MaterialPtr without = Textured(nullptr);

    // No frame runs in this test, so the flag must be brought up to date inside SetPanMat. The
    // three calls go from a material with the texture to one without and then to null, which is
    // accepted and counts as having none.
    panner->SetPanMat(with);
    EXPECT_EQ(panner->panMaterial, with);
    EXPECT_TRUE(panner->containsTextureProp());
    panner->SetPanMat(without);
    EXPECT_EQ(panner->panMaterial, without);
    EXPECT_FALSE(panner->containsTextureProp());
    panner->SetPanMat(nullptr);
    EXPECT_EQ(panner->panMaterial, nullptr);
    EXPECT_FALSE(panner->containsTextureProp());
}

TEST(TexturePannerTest, WithoutAMaterialItPansTheOwnRenderersOwnCopyAtTheIndex) {
    MaterialPtr sand = Textured("_MainTex");
    MaterialPtr water = Textured("_MainTex");
    // The batch lets the panner awake with its index, speed and the renderer's materials already
    // in place.
    eng::World::Get().BeginBatch();
    GameObject* go = GameObject::Create("River");
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    renderer->SetSharedMaterials({sand, water});
    auto* panner = go->AddComponent<TexturePanner>();
    // Index 1 picks the second slot. The first holds another material with the same texture name,
    // so taking the wrong slot would not go unnoticed.
    panner->materialIndex = 1;
    panner->panSpeed = {1.0f, 0.0f};
    eng::World::Get().EndBatch();

    Frames(1);
    // The test never fills this list: the panner looked up the renderer on its own object.
    ASSERT_EQ(panner->renderers.size(), 1u);
    EXPECT_EQ(panner->renderers[0].get(), renderer);
    ASSERT_NE(panner->panMaterial, nullptr);
    // The panner's private copy has to be the one in the slot, otherwise it would move an offset
    // that nobody sees.
    EXPECT_EQ(panner->panMaterial, renderer->sharedMaterials()[1]);
    EXPECT_NE(panner->panMaterial, water); // the shared material stays still
    EXPECT_EQ(panner->panMaterial->GetTextureOffset("_MainTex"), Vector2(0.25f, 0.0f));
    // Other objects that show the same water would start to move if the offset were written to the
    // shared material.
    EXPECT_EQ(water->GetTextureOffset("_MainTex"), Vector2(0.0f, 0.0f));
}

TEST(TexturePannerTest, AMissingRendererOrIndexIsLoggedAndNothingPans) {
    // Opened before either panner is made, so errors from their start are caught.
    eng::LogCapture log;
    auto* bare = GameObject::Create("Bare")->AddComponent<TexturePanner>();
    GameObject* go = GameObject::Create("River");
    go->AddComponent<eng::MeshRenderer>()->SetSharedMaterials({Textured("_MainTex")});
    auto* outOfRange = go->AddComponent<TexturePanner>();
    // The renderer has one material, so 0 is the one valid index. The bad value is named in the
    // log, which the last check looks for.
    outOfRange->materialIndex = 3;

    // The second frame runs updates after the failed start, so a panner with a null material has
    // to get through them without touching it.
    Frames(2);
    EXPECT_EQ(bare->panMaterial, nullptr);
    EXPECT_EQ(outOfRange->panMaterial, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no renderer"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "material index 3"));
}

// With and without a material set in the scene: the copy wins either way,
// and the renderer keeps showing it rather than a private clone of it.
class TexturePannerCopyTest : public ::testing::TestWithParam<bool> {};

// EndBatch lets the instantiator make its copy and put it in the renderer's slot before the first
// frame starts the panner. When the panner starts, the copy is there to be taken.
TEST_P(TexturePannerCopyTest, TheInstantiatorsCopyWinsAndTheRendererKeepsShowingIt) {
    MaterialPtr shared = Textured("_MainTex");
    MaterialPtr sceneSet = Textured("_MainTex");
    eng::World::Get().BeginBatch();
    GameObject* go = GameObject::Create("River");
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    renderer->SetSharedMaterials({shared});
    auto* inst = go->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = shared;
    auto* panner = go->AddComponent<TexturePanner>();
    panner->matInst = inst;
    // The scene's own material has the texture too, so it would be a valid choice. It loses
    // because the instantiator is set, and its offset stays at zero.
    if (GetParam()) panner->panMaterial = sceneSet;
    panner->panSpeed = {0.0f, 1.0f};
    eng::World::Get().EndBatch();

    Frames(1);
    const MaterialPtr& copy = inst->instantiatedMaterial();
    EXPECT_EQ(panner->panMaterial, copy);
    // A panner that took its material from the renderer would put a new clone in this slot. The
    // instantiator's copy is already private to the piece, so a second one would part the panner
    // from what the instantiator holds.
    EXPECT_EQ(renderer->sharedMaterial(), copy);
    EXPECT_EQ(copy->GetTextureOffset("_MainTex"), Vector2(0.0f, 0.25f));
    EXPECT_EQ(sceneSet->GetTextureOffset("_MainTex"), Vector2(0.0f, 0.0f));
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2(0.0f, 0.0f));
}

// The generator names the two cases Unset and Set in place of 0 and 1. Such names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SceneMaterial, TexturePannerCopyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Set") : std::string("Unset"); });

TEST(TexturePannerTest, AnInstantiatorWithoutACopyLeavesNothingToPan) {
    MaterialPtr water = Textured("_MainTex");
    eng::World::Get().BeginBatch();
    GameObject* go = GameObject::Create("River");
    go->AddComponent<eng::MeshRenderer>()->SetSharedMaterials({water});
    // materialToSearchFor is left unset, so this instantiator makes no copy.
    auto* inst = go->AddComponent<MaterialInstantiator>();
    auto* panner = go->AddComponent<TexturePanner>();
    panner->matInst = inst;
    panner->panSpeed = {1.0f, 1.0f};
    eng::World::Get().EndBatch();

    Frames(2);
    // Having an instantiator settles where the material comes from, even when it has none. The
    // renderer here would have served a panner without one, but it is not used as a second choice.
    EXPECT_EQ(panner->panMaterial, nullptr);
    EXPECT_EQ(water->GetTextureOffset("_MainTex"), Vector2(0.0f, 0.0f));
}

} // namespace
