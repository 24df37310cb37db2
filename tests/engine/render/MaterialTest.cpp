/*
 * Checks how material values are shared, copied and looked up. A renderer makes its own copy of a
 * shared material when asked for one, a value that a material does not set falls back to its
 * shader's default, and global shader values are kept apart from both. Materials loaded from files
 * are one shared object for each file, and a bad file gives null and a logged error. Registered
 * shaders, global values and the assets folder are static state, so a change to them outlives the
 * object or call that made it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Folders.h"

using namespace eng;

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class WithFixtureAssets : public ::testing::Test {
protected:
    // Runs before each test of the fixture. Names such as "Floor" are looked up under this folder,
    // so it has to be set before the first load.
    void SetUp() override { Folders::SetAssetsPath(std::filesystem::path(TEST_FIXTURES_DIR) / "fixtures" / "assets"); }
};
} // namespace

// The first call to material() replaces the renderer's shared material with a copy, and later
// calls return that same copy. Code that just wants to read should use sharedMaterial(), which
// makes no copy.
TEST(RendererMaterial, PrivateCopyLeavesTheSharedMaterialUntouchedAndIsReused) {
    auto shared = std::make_shared<Material>("Standard");
    shared->SetName("Glow");
    shared->SetColor(kRed);
    shared->SetFloat("_Blend", 0.25f);
    auto* first = GameObject::Create("First")->AddComponent<MeshRenderer>();
    auto* second = GameObject::Create("Second")->AddComponent<MeshRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    auto own = first->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->color(), kRed);
    EXPECT_FLOAT_EQ(own->GetFloat("_Blend"), 0.25f);
    EXPECT_EQ(own->name(), "Glow (Instance)");
    // These writes go to the copy. The second renderer still points at the shared material, so
    // nothing changes for it.
    own->SetFloat("_Blend", 1.0f);
    own->SetColor(kBlue);

    EXPECT_FLOAT_EQ(shared->GetFloat("_Blend"), 0.25f);
    EXPECT_EQ(shared->color(), kRed);
    EXPECT_EQ(second->sharedMaterial(), shared);
    EXPECT_EQ(first->sharedMaterial(), own) << "what is drawn is the copy";
    EXPECT_EQ(first->material(), own) << "the second access reuses the copy";

    // Going back to the shared one and asking again makes a fresh copy.
    first->SetSharedMaterial(shared);
    // The old copy is still held by own, so its address cannot have been used again and the
    // comparison below really tells two materials apart.
    auto again = first->material();
    EXPECT_NE(again, own);
    EXPECT_NE(again, shared);

    // A material set as the renderer's own is used as it is.
    auto mine = std::make_shared<Material>("Unlit/Color");
    second->SetMaterial(mine);
    EXPECT_EQ(second->material(), mine);

    // materials() copies every slot that is still shared, once.
    first->SetSharedMaterials({shared, mine});
    // mine is copied as well: being the second renderer's own material does not make it the first
    // one's, which received it through the shared list.
    auto all = first->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0], shared);
    EXPECT_NE(all[1], mine);
    // The vectors hold pointers, so equality means the same two copies came back and no new ones
    // were made.
    EXPECT_EQ(first->materials(), all);

    // Without a material there is nothing to copy.
    EXPECT_EQ(GameObject::Create("Bare")->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST(MaterialValues, ShaderDefaultsKindsQueuesAndCloning) {
    Material m("Standard");
    EXPECT_EQ(m.color(), Color::White()) << "shader default";
    EXPECT_TRUE(m.HasColor("_Color"));
    // This 0.5 comes from the Standard shader's defaults. The shader has no _Blend, which
    // therefore reads as 0 and is reported as absent until the material sets it.
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    EXPECT_FALSE(m.HasProperty("_Blend"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Blend"), 0.0f);
    EXPECT_EQ(m.renderQueue(), 2000);
    EXPECT_FALSE(m.isTransparent());
    EXPECT_EQ(Material("Sprites/Default").renderQueue(), 3000);
    EXPECT_TRUE(Material("Text").isTransparent());

    // The version has to grow with a change, but by how much is left open, so the check asks for
    // greater and not for the next number.
    const unsigned before = m.version();
    m.SetFloat("_Blend", 0.5f);
    EXPECT_GT(m.version(), before) << "the back end watches the version";
    EXPECT_TRUE(m.HasFloat("_Blend"));
    EXPECT_FALSE(m.HasColor("_Blend")) << "each kind has its own names";
    m.SetInt("_Mode", 3);
    m.SetVector("_Wind", {1, 2, 3, 4});
    auto tex = std::make_shared<Texture2D>(2, 2);
    m.SetMainTexture(tex);
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0, 0));
    m.SetMainTextureOffset({0.25f, 0.5f});
    // The scale set by name and the offset set through the main texture meet in one value: scale
    // in x and y, offset in z and w.
    m.SetTextureScale("_MainTex", {2, 3});
    EXPECT_EQ(m.GetTextureScaleOffset("_MainTex"), Vector4(2, 3, 0.25f, 0.5f));
    m.EnableKeyword("GLOW_ON");
    m.SetRenderQueue(2450);

    // The copy gets its own values, keywords and queue, so changing them later does not reach the
    // original. The texture is not duplicated: both materials point to the same one.
    Material clone(m);
    EXPECT_FLOAT_EQ(clone.GetFloat("_Blend"), 0.5f);
    EXPECT_EQ(clone.GetInt("_Mode"), 3);
    EXPECT_EQ(clone.GetVector("_Wind"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(clone.mainTexture(), tex);
    EXPECT_EQ(clone.mainTextureScale(), Vector2(2, 3));
    EXPECT_TRUE(clone.IsKeywordEnabled("GLOW_ON"));
    EXPECT_EQ(clone.renderQueue(), 2450);
    clone.SetFloat("_Blend", 1.0f);
    clone.DisableKeyword("GLOW_ON");
    EXPECT_FLOAT_EQ(m.GetFloat("_Blend"), 0.5f);
    EXPECT_TRUE(m.IsKeywordEnabled("GLOW_ON"));

    // A queue of -1 takes away the 2450 set earlier. From then on the queue comes from the shader,
    // 2000 here, and moves to 3000 when the shader is changed.
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), 2000) << "back to the shader's queue";
    m.SetShader(Shader::Find("UI/Default"));
    EXPECT_EQ(m.renderQueue(), 3000);
}

TEST(ShaderGlobals, ValuesAndKeywordsAreSharedAndReset) {
    ASSERT_NE(Shader::Find("Unlit/VertexColor"), nullptr);
    EXPECT_EQ(Shader::Find("Standard"), Shader::Find("Standard")) << "one descriptor a name";
    {
        LogCapture log;
        // An unknown name gives null and a warning that mentions it, so callers have to check the
        // result.
        EXPECT_EQ(Shader::Find("Custom/Glow"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Custom/Glow"));
    }
    Shader glow;
    glow.name = "Custom/Glow";
    glow.transparent = true;
    glow.renderQueue = 3000;
    glow.defaults.SetFloat("_Blend", 0.1f);
    // Once registered, the name resolves like a built-in one, and a new material reads the default
    // of 0.1 without setting anything.
    Shader::Register(glow);
    EXPECT_FLOAT_EQ(Material("Custom/Glow").GetFloat("_Blend"), 0.1f);

    const unsigned before = Shader::globalVersion();
    Shader::SetGlobalVector("_mousePosition", {10, 20, 48, 0.005f});
    Shader::EnableKeyword("GLOBAL_MOUSE_CENTERED_GLOW_ON");
    EXPECT_GT(Shader::globalVersion(), before);
    EXPECT_EQ(Shader::GetGlobalVector("_mousePosition"), Vector4(10, 20, 48, 0.005f));
    EXPECT_TRUE(Shader::IsKeywordEnabled("GLOBAL_MOUSE_CENTERED_GLOW_ON"));
    // A global colour that was never set reads as clear, whereas the white seen for a material
    // comes from its shader's defaults.
    EXPECT_EQ(Shader::GetGlobalColor("_Unset"), Color::Clear());
    Shader::DisableKeyword("GLOBAL_MOUSE_CENTERED_GLOW_ON");
    EXPECT_FALSE(Shader::IsKeywordEnabled("GLOBAL_MOUSE_CENTERED_GLOW_ON"));

    Shader::EnableKeyword("ANOTHER");
    // Reset drops global values, keywords and shaders registered by hand, while built-in ones such
    // as Standard can still be found.
    Shader::Reset();
    EXPECT_FALSE(Shader::IsKeywordEnabled("ANOTHER"));
    EXPECT_EQ(Shader::GetGlobalVector("_mousePosition"), Vector4(0.0f));
    LogCapture quiet;
    EXPECT_EQ(Shader::Find("Custom/Glow"), nullptr);
    EXPECT_NE(Shader::Find("Standard"), nullptr);
}

using MaterialFiles = WithFixtureAssets;

TEST_F(MaterialFiles, FileMaterialIsSharedAndCarriesEveryKindOfValue) {
    auto floor = LoadSharedMaterial("Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(LoadSharedMaterial("materials/Floor"), floor) << "by path or by file name";
    EXPECT_EQ(LoadSharedMaterial("Floor"), floor);
    EXPECT_EQ(floor->name(), "Floor");
    EXPECT_EQ(floor->assetName(), "materials/Floor");
    EXPECT_EQ(floor->shader()->name, "Standard");
    EXPECT_EQ(floor->color(), Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(floor->GetFloat("_Blend"), 0.75f);
    EXPECT_EQ(floor->GetInt("_Mode"), 2);
    // 128 / 255 is about 0.50196, so with this tolerance a plain 0.5 would not pass.
    EXPECT_NEAR(floor->GetColor("_EmissionColor").a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(floor->GetVector("_Wind"), Vector4(1, 0, 0.5f, 0));
    EXPECT_EQ(floor->GetTextureScaleOffset("_MainTex"), Vector4(4, 2, 0.5f, 0));
    EXPECT_TRUE(floor->IsKeywordEnabled("GLOW_ON"));
    EXPECT_EQ(Material(*floor).assetName(), "") << "a clone is not the file's material";

    auto glass = LoadSharedMaterial("Glass");
    ASSERT_NE(glass, nullptr);
    // Glass has a name of its own that differs from its file name, and loading still goes by the
    // file name. For Floor the two are the same.
    EXPECT_EQ(glass->name(), "Window glass");
    EXPECT_EQ(glass->renderQueue(), 3100);

    // The record written back reads as the same material.
    auto copy = Material::FromJson(floor->ToJson(), "");
    // Comparing the two records covers whatever ToJson writes: a value lost while reading would be
    // missing from the second one.
    EXPECT_EQ(copy->ToJson(), floor->ToJson());
}

// An unknown shader, an unknown key and a file that does not exist each give null. For the first
// two the logged error names the shader or key at fault, so the file can be put right from the log
// alone.
TEST_F(MaterialFiles, BadFilesAreLoggedAndGiveNothing) {
    LogCapture log;
    EXPECT_EQ(LoadSharedMaterial("BadShader"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No/Such/Shader"));
    EXPECT_EQ(LoadSharedMaterial("BadKey"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "colour"));
    EXPECT_EQ(LoadSharedMaterial("Missing"), nullptr);
}
