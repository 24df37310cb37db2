// Lighting blends between two set-ups, and texture panning by a rotating piece.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/movers/AutoInterp.h"
#include "game/pieces/Rotatable.h"
#include "game/shading/ILightningSource.h"
#include "game/shading/MaterialParameterBlender.h"
#include "game/shading/RotationToTexturePan.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Material;
using MaterialPtr = std::shared_ptr<Material>;

void Frames(int n = 1) { eng::World::Get().RunFrames(n, 0.25f); }

// The value v also goes into the alpha of the lights and the ambient colour, so a blend that
// skipped alpha would show. Without the shadow flag the property is left unset rather than black,
// and that absence is what the blender has to notice.
MaterialPtr Lighting(const char* name, float v, bool shadow) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->SetName(name);
    for (const char* p : {"_LightColour0", "_LightColour1", "_LightColour2", "_LightColour3", "_AmbientColour1"})
        m->SetColor(p, {v, v, v, v});
    if (shadow) m->SetColor("_ShadowColour", {v, 0, 0, 1});
    return m;
}

// Stands in for a lightning effect: the blender gets whatever material the test has put in mat,
// which is null until then.
struct TestLightning : eng::Behaviour, ILightningSource {
    MaterialPtr mat;
    std::shared_ptr<Material> lightningMaterial() const override { return mat; }
};

class BlenderTest : public ::testing::Test {
protected:
    // Everything is wired while the object is inactive, so the components awake with their
    // references in place. The room's colours start at 0, so a 0.2 or 0.6 read back later must
    // have come from a source.
    void Build(bool shadowOnB) {
        GameObject* go = GameObject::Create("Room");
        go->SetActive(false); // the instantiator copies when it awakes
        inst = go->AddComponent<MaterialInstantiator>();
        inst->materialToSearchFor = Lighting("Room", 0.0f, true);
        interp = go->AddComponent<AutoInterp>();
        blender = go->AddComponent<MaterialParameterBlender>();
        blender->targetMaterialInstantiator = inst;
        blender->sourceA = Lighting("Day", 0.2f, true);
        blender->sourceB = Lighting("Night", 0.6f, shadowOnB);
        blender->interp = interp;
        go->SetActive(true);
    }
    // Reads the instantiated copy, since that is where the blend writes, not the material handed
    // to the instantiator.
    Color Copy(const char* name) const { return inst->instantiatedMaterial()->GetColor(name); }

    MaterialInstantiator* inst = nullptr;
    AutoInterp* interp = nullptr;
    MaterialParameterBlender* blender = nullptr;
};

TEST_F(BlenderTest, ColoursLerpByTheInterpolationHeldToOneIncludingAlpha) {
    Build(true);
    interp->interpAmount = 0.5f;
    Frames();
    EXPECT_TRUE(blender->hasShadowColor);
    // Halfway between day and night: 0.2 + (0.6 - 0.2) * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Copy("_LightColour3").r, 0.4f);
    EXPECT_FLOAT_EQ(Copy("_AmbientColour1").a, 0.4f);
    EXPECT_FLOAT_EQ(Copy("_ShadowColour").r, 0.4f);

    // Without the limit, 1.3 would overshoot to 0.2 + 0.4 * 1.3 = 0.72. BlendNow applies the new
    // amount without running a frame.
    interp->interpAmount = 1.3f;
    blender->BlendNow();
    EXPECT_FLOAT_EQ(Copy("_LightColour0").g, 0.6f);
    EXPECT_FLOAT_EQ(Copy("_ShadowColour").r, 0.6f);
}

TEST_F(BlenderTest, ASourceWithoutAShadowColourNeverHasTheShadowBlended) {
    Build(false);
    // At full strength the blend sits entirely on the night source, the one that lacks the shadow
    // colour.
    interp->interpAmount = 1.0f;
    Frames(2);
    EXPECT_FALSE(blender->hasShadowColor);
    EXPECT_EQ(Copy("_ShadowColour"), Color(0, 0, 0, 1)); // the room's own
}

TEST_F(BlenderTest, LightningAddsItsColoursAndKeepsTheLastOnesWhenItsStrengthIsGone) {
    Build(true);
    auto* bolt = GameObject::Create("Lightning")->AddComponent<TestLightning>();
    bolt->mat = Lighting("Flash", 1.0f, false);
    auto* strength = GameObject::Create("Strength")->AddComponent<AutoInterp>();
    // The flash colour is 1.0, so half strength should add 0.5 to a light. The blender's own
    // interpolation is left alone, which keeps the base at the day source's 0.2.
    strength->interpAmount = 0.5f;
    blender->lightning = bolt;
    Frames();
    EXPECT_FLOAT_EQ(Copy("_LightColour0").r, 0.2f); // no strength given: nothing added yet
    EXPECT_EQ(blender->lightningColor0(), eng::Vector4(0.0f));

    blender->lightningInterp = strength;
    Frames();
    EXPECT_FLOAT_EQ(Copy("_LightColour0").r, 0.2f + 0.5f);
    EXPECT_FLOAT_EQ(Copy("_LightColour3").r, 0.2f); // the fourth light takes no lightning
    // Taking the strength away stops the updates but does not clear the colours already stored, so
    // the light stays at 0.7 instead of falling back to 0.2.
    blender->lightningInterp = nullptr;
    Frames();
    EXPECT_FLOAT_EQ(Copy("_LightColour1").r, 0.2f + 0.5f);
}

TEST(RotationToTexturePanTest, TheRenderersOwnCopyPansOneWidthPerFactorDegrees) {
    auto shared = std::make_shared<Material>("Unlit/Texture");
    GameObject* go = GameObject::Create("Dial");
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    auto* rotator = go->AddComponent<Rotatable>();
    auto* pan = go->AddComponent<RotationToTexturePan>();
    pan->rotator = rotator;
    pan->rend = renderer;
    Frames();
    ASSERT_TRUE(pan->instancedMat());
    EXPECT_NE(pan->instancedMat(), shared);
    // The copy also has to be installed on the renderer, or panning it would change nothing on
    // screen.
    EXPECT_EQ(renderer->sharedMaterial(), pan->instancedMat());
    rotator->SetCurrentAngle(45.0f);
    Frames();
    // A 45 degree turn gives half a width, so with the default factor one full width takes 90
    // degrees.
    EXPECT_FLOAT_EQ(pan->instancedMat()->GetTextureOffset("_MainTex").x, 0.5f);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), eng::Vector2(0.0f));

    pan->factor = 0.0f; // no width per degree: the texture stays where it was
    // If the angle still counted, 90 degrees would move the offset to 1.0, so an unchanged 0.5
    // shows that the zero factor was handled without a division.
    rotator->SetCurrentAngle(90.0f);
    Frames();
    EXPECT_FLOAT_EQ(pan->instancedMat()->GetTextureOffset("_MainTex").x, 0.5f);
}

} // namespace
