// The private copy of a shared material and where it replaces the shared one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/fx/PressureSwitchMatSwap.h"
#include "game/fx/TexturePanner.h"

namespace {

using eng::GameObject;
using eng::Material;
using MaterialPtr = std::shared_ptr<Material>;

// Materials are compared by pointer in these tests, so a copy with equal values still counts as a
// different material. The name lets the test see which material a copy came from.
MaterialPtr Named(const char* name) {
    auto m = std::make_shared<Material>("Standard");
    m->SetName(name);
    return m;
}

// A piece: a root with the instantiator and renderers below it, built the
// way a load builds objects (awake once everything is in place).
class MaterialInstantiatorTest : public ::testing::Test {
protected:
    MaterialPtr rock = Named("Rock");
    MaterialPtr moss = Named("Moss");

    GameObject* Child(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    eng::MeshRenderer* RendererOn(GameObject* go, std::vector<MaterialPtr> materials) {
        auto* r = go->AddComponent<eng::MeshRenderer>();
        r->SetSharedMaterials(std::move(materials));
        return r;
    }
};

TEST_F(MaterialInstantiatorTest, TheCopyReplacesTheSharedMaterialInEverySlotOfActiveRenderersBelow) {
    // Set before the copy is made, to show that property values come along and not just the name.
    rock->SetFloat("_Blend", 0.25f);
    // The instantiator does its copying and replacing when it awakes. The batch holds that back
    // until EndBatch, by which time materialToSearchFor is set and the renderers below exist;
    // without it the component would awake with nothing to search for.
    eng::World::Get().BeginBatch();
    GameObject* root = GameObject::Create("Piece");
    auto* inst = root->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = rock;
    eng::MeshRenderer* own = RendererOn(root, {rock});
    // The shared material sits in the first and last slot with another between, so stopping at the
    // first match or writing the whole list would both show.
    eng::MeshRenderer* twoSlots = RendererOn(Child("Arch", root), {rock, moss, rock});
    eng::MeshRenderer* other = RendererOn(Child("Grass", root), {moss});
    GameObject* hidden = Child("Hidden", root);
    // An inactive child is passed over by the search, so its renderer keeps the shared material.
    hidden->SetActive(false);
    eng::MeshRenderer* inactive = RendererOn(hidden, {rock});
    // This renderer has no link to the root, so it stands for the other pieces in a scene that
    // share the same rock.
    eng::MeshRenderer* outside = RendererOn(GameObject::Create("Elsewhere"), {rock});
    eng::World::Get().EndBatch();

    const MaterialPtr& copy = inst->instantiatedMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, rock);
    EXPECT_EQ(copy->name(), "Rock_MaterialInstantiator");
    EXPECT_FLOAT_EQ(copy->GetFloat("_Blend"), 0.25f);
    EXPECT_EQ(rock->name(), "Rock"); // the shared one is untouched

    EXPECT_EQ(own->sharedMaterial(), copy);
    EXPECT_EQ(twoSlots->sharedMaterials(), (std::vector<MaterialPtr>{copy, moss, copy}));
    EXPECT_EQ(other->sharedMaterials(), (std::vector<MaterialPtr>{moss}));
    EXPECT_EQ(inactive->sharedMaterial(), rock);
    EXPECT_EQ(outside->sharedMaterial(), rock);

    // Changing the copy reaches this piece alone.
    copy->SetFloat("_Blend", 1.0f);
    // The value was 0.25 before the copy was changed to 1.0, so copy and source share no property
    // storage.
    EXPECT_FLOAT_EQ(rock->GetFloat("_Blend"), 0.25f);
}

TEST_F(MaterialInstantiatorTest, ParentToSearchNamesAnotherBranch) {
    eng::World::Get().BeginBatch();
    GameObject* branch = GameObject::Create("Branch");
    eng::MeshRenderer* inBranch = RendererOn(Child("Leaf", branch), {rock});
    GameObject* holder = GameObject::Create("Holder");
    eng::MeshRenderer* onHolder = RendererOn(holder, {rock});
    auto* inst = holder->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = rock;
    // Naming a branch replaces the search below the instantiator's own object instead of adding to
    // it. That is why the renderer on the holder keeps the shared material even though it sits
    // right beside the component.
    inst->parentToSearch = branch->transform();
    eng::World::Get().EndBatch();

    EXPECT_EQ(inBranch->sharedMaterial(), inst->instantiatedMaterial());
    EXPECT_EQ(onHolder->sharedMaterial(), rock);
}

TEST_F(MaterialInstantiatorTest, PressureSwitchPlatesTakeTheCopyWhereTheyHeldTheSharedMaterial) {
    eng::World::Get().BeginBatch();
    GameObject* root = GameObject::Create("Switch");
    auto* inst = root->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = rock;
    // The two plates hold the shared material in opposite fields, so each field is tested once as
    // a match and once as a bystander that must stay moss. The second plate has no renderer, and
    // its fields are still updated.
    GameObject* plateA = Child("PlateA", root);
    RendererOn(plateA, {rock});
    auto* a = plateA->AddComponent<PressureSwitchMatSwap>();
    a->originalMat = rock;
    a->alternateMat = moss;
    auto* b = Child("PlateB", root)->AddComponent<PressureSwitchMatSwap>();
    b->originalMat = moss;
    b->alternateMat = rock;
    eng::World::Get().EndBatch();

    const MaterialPtr& copy = inst->instantiatedMaterial();
    EXPECT_EQ(a->originalMat, copy);
    EXPECT_EQ(a->alternateMat, moss);
    EXPECT_EQ(b->originalMat, moss);
    EXPECT_EQ(b->alternateMat, copy);

    // The plate shows its original material, which is now the copy.
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(plateA->GetComponent<eng::MeshRenderer>()->sharedMaterial(), copy);
}

TEST_F(MaterialInstantiatorTest, APlateAlreadyShowingTheSharedMaterialKeepsShowingTheCopy) {
    GameObject* root = GameObject::Create("Switch");
    GameObject* plate = Child("Plate", root);
    eng::MeshRenderer* renderer = RendererOn(plate, {rock});
    auto* swap = plate->AddComponent<PressureSwitchMatSwap>();
    swap->originalMat = rock;
    swap->alternateMat = moss;
    // Running a frame before the instantiator exists makes the plate take rock as its current
    // material. Replacing just the original and alternate fields later would leave that third
    // reference behind.
    eng::World::Get().RunFrame(1.0f / 60.0f); // started: it shows its current material every frame

    // The batch covers the new component alone, so its search material is in place before it
    // awakes. The plate is already running by then.
    eng::World::Get().BeginBatch();
    auto* inst = root->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = rock;
    eng::World::Get().EndBatch();
    // One more frame gives the plate the chance to put a stale material back in the slot, so the
    // checks see what stays on screen and not just the moment after the swap.
    eng::World::Get().RunFrame(1.0f / 60.0f);

    EXPECT_EQ(swap->currentMat, inst->instantiatedMaterial());
    EXPECT_EQ(renderer->sharedMaterial(), inst->instantiatedMaterial());
}

// The piece has all the things an instantiator would touch: a renderer with two slots, a plate and
// a panner. Each must be left exactly as it was built.
TEST_F(MaterialInstantiatorTest, WithoutAMaterialToSearchForNothingIsCopiedOrReplaced) {
    eng::World::Get().BeginBatch();
    GameObject* root = GameObject::Create("Piece");
    auto* panner = root->AddComponent<TexturePanner>();
    auto* inst = root->AddComponent<MaterialInstantiator>();
    inst->texturePanner = panner;
    eng::MeshRenderer* renderer = RendererOn(root, {rock, rock});
    auto* plate = Child("Plate", root)->AddComponent<PressureSwitchMatSwap>();
    plate->originalMat = rock;
    eng::World::Get().EndBatch();

    EXPECT_EQ(inst->instantiatedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<MaterialPtr>{rock, rock}));
    EXPECT_EQ(plate->originalMat, rock);
    // Checked without running a frame, because a panner that starts with no material takes one
    // from its own renderer, which would hide whether the instantiator had handed it something.
    EXPECT_EQ(panner->panMaterial, nullptr);
}

TEST_F(MaterialInstantiatorTest, TheTexturePannerIsHandedTheCopy) {
    // The panner notes whether its material has the texture it pans, so the shared material needs
    // one for the copy to carry over.
    rock->SetTexture("_MainTex", std::make_shared<eng::Texture2D>(2, 2));
    eng::World::Get().BeginBatch();
    GameObject* root = GameObject::Create("Piece");
    // The panner sits on an object outside the piece, so it gets the copy through the
    // texturePanner reference and not through the search below the root.
    auto* panner = GameObject::Create("Panner")->AddComponent<TexturePanner>();
    auto* inst = root->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = rock;
    inst->texturePanner = panner;
    eng::World::Get().EndBatch();

    EXPECT_EQ(panner->panMaterial, inst->instantiatedMaterial());
    // No frame has run, so the flag was worked out during the handover itself.
    EXPECT_TRUE(panner->containsTextureProp());
}

} // namespace
