// The content widgets: atlas descriptions (scale, sizes, the faults they can
// hold), atlas loading by name, the image quad (corners, colours, texture
// coordinates and the landscape quarter turn) and the text colour and anchors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/platform/Application.h"
#include "game/ui/IFadeAmount.h"
#include "game/ui/PlatformImage.h"
#include "game/ui/TextureAtlas.h"
#include "game/ui/UIImage.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIText.h"
#include "game/ui/UITextureAtlas.h"

namespace {

using eng::GameObject;

// Feeds TextureAtlas small JSON texts built in memory and checks the scale, the texture fractions
// and the logged errors, then loads the Menu atlas by name through UITextureAtlas. The image tests
// build on that same atlas: their fixture hands it to a UIImage and runs one frame before a test
// reads the quad. The text tests call the update methods of UIText directly and run no frame, so
// each check sees the result of the call just before it. The last test lets a PlatformImage choose
// the sprite name of the UIImage beside it.
std::string Description(const char* scale, const char* frames = R"("a": {"frame": {"x": 0, "y": 0, "w": 64, "h": 32}})",
                        int w = 256, int h = 128) {
    // The scale is pasted in as raw JSON with no quotes added, so the caller decides whether the
    // parser meets a string or a bare number.
    return std::string(R"({"frames": {)") + frames + R"(}, "meta": {"size": {"w": )" + std::to_string(w) +
           R"(, "h": )" + std::to_string(h) + R"(}, "scale": )" + scale + "}}";
}

struct ScaleCase {
    // Raw JSON: the quoted cases carry their own inner quotes, the others are plain numbers.
    const char* scale;
    int atlasScale;
};
class AtlasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AtlasScale, TheScaleTextGivesTwiceItRoundedOrOne) {
    TextureAtlas atlas;
    atlas.LoadFromText("t", Description(GetParam().scale));
    EXPECT_EQ(atlas.scale(), GetParam().atlasScale);
}
// The expected value is twice the scale, rounded, and 1 where that gives nothing usable. Exact
// halves go to the even number: 1.25 doubles to 2.5 and gives 2, while 0.75 doubles to 1.5 and
// also gives 2. Text that is no number gives 1, and so does -3, whose double is negative.
INSTANTIATE_TEST_SUITE_P(Texts, AtlasScale,
                         ::testing::Values(ScaleCase{R"("0.5")", 1}, ScaleCase{R"("1")", 2}, ScaleCase{R"("abc")", 1},
                                           ScaleCase{"1.25", 2}, ScaleCase{"0.75", 2}, ScaleCase{"-3", 1}));

TEST(TextureAtlasParse, FramesBecomeFractionsFromTheTopEdgeWithTheirPixelSizes) {
    TextureAtlas atlas;
    // The x is a quoted "64" on purpose: a number written as a string must parse like a bare one.
    // With the default 256 by 128 atlas, x and w give 64 / 256 = 0.25, and y and h give 32 / 128 =
    // 0.25.
    atlas.LoadFromText("t", Description("1", R"("a": {"frame": {"x": "64", "y": 32, "w": 64, "h": 32}, "rotated": false})"));
    const SubTextureInfo* a = atlas.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->uvRect.x, 0.25f);
    EXPECT_FLOAT_EQ(a->uvRect.y, 0.25f);
    EXPECT_FLOAT_EQ(a->uvRect.width, 0.25f);
    EXPECT_FLOAT_EQ(a->uvRect.height, 0.25f);
    // The size stays in pixels and is not divided by the atlas size as uvRect is.
    EXPECT_EQ(a->size, eng::Vector2(64.0f, 32.0f));
}

TEST(TextureAtlasParse, ARepeatedNameIsLoggedAndKeepsItsFirstEntry) {
    eng::LogCapture log;
    TextureAtlas atlas;
    // The two entries differ in size, 8 against 99, so the size found shows which of them was
    // kept.
    atlas.LoadFromText("t", Description("1", R"("a": {"frame": {"x": 0, "y": 0, "w": 8, "h": 8}},
                                                "a": {"frame": {"x": 0, "y": 0, "w": 99, "h": 99}})"));
    ASSERT_NE(atlas.Find("a"), nullptr);
    EXPECT_EQ(atlas.Find("a")->size, eng::Vector2(8.0f, 8.0f));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"a\" more than once"));
}

TEST(TextureAtlasParse, AZeroAtlasSizeOrABrokenTextIsLoggedAndDividesByNothing) {
    eng::LogCapture log;
    TextureAtlas atlas;
    // Both atlas sides are 0, so a plain 4 / 0 or 8 / 0 would give infinity. The entry must still
    // exist, with finite fractions and one error for the whole atlas.
    atlas.LoadFromText("t", Description("1", R"("a": {"frame": {"x": 4, "y": 4, "w": 8, "h": 8}})", 0, 0));
    ASSERT_NE(atlas.Find("a"), nullptr);
    EXPECT_FALSE(std::isnan(atlas.Find("a")->uvRect.x));
    EXPECT_FALSE(std::isinf(atlas.Find("a")->uvRect.width));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    TextureAtlas broken;
    broken.LoadFromText("b", "{not json");
    EXPECT_TRUE(broken.subTextures().empty());
    // The same capture is still counting, so the broken text adds exactly one error to the one
    // from the zero size.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);
}

TEST(UITextureAtlasLoad, TheMenuAtlasLoadsAndANameLeavingTheFolderIsRefused) {
    auto* atlas = GameObject::Create("Atlas")->AddComponent<UITextureAtlas>();
    // The name has to be set before Load, which builds the path from it: "Menu" becomes "UI/Menu".
    atlas->resourceName = "Menu";
    atlas->Load();
    EXPECT_EQ(atlas->atlasMetadata(), "UI/Menu");
    EXPECT_NE(atlas->atlas().Find("button"), nullptr);
    ASSERT_NE(atlas->atlasMaterial(), nullptr);
    EXPECT_NE(atlas->atlasMaterial()->mainTexture(), nullptr);

    eng::LogCapture log;
    auto* sneaky = GameObject::Create("Sneaky")->AddComponent<UITextureAtlas>();
    // The name climbs out of the atlas folder with "..". Load must log the refusal and leave the
    // atlas with no entries.
    sneaky->resourceName = "../../project";
    sneaky->Load();
    EXPECT_TRUE(sneaky->atlas().subTextures().empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "refused"));
}

// ---- the image -----------------------------------------------------------------------------

TEST(UIImageQuad, TextureCoordinatesRunFromTheBottomAndTurnAQuarterInLandscape) {
    const eng::Rect r{0.25f, 0.5f, 0.25f, 0.5f}; // y from the top: rows 0.5 .. 1 of the texture from the top
    const auto flat = UIImage::QuadUVs(r, false);
    // The corners run bottom-left, bottom-right, top-left, top-right. The rectangle counts y from
    // the top while texture coordinates count from the bottom, so the lower edge is 1 - 0.5 - 0.5
    // = 0 and the upper edge is 1 - 0.5 = 0.5.
    EXPECT_EQ(flat[0], eng::Vector2(0.25f, 0.0f));
    EXPECT_EQ(flat[1], eng::Vector2(0.5f, 0.0f));
    EXPECT_EQ(flat[2], eng::Vector2(0.25f, 0.5f));
    EXPECT_EQ(flat[3], eng::Vector2(0.5f, 0.5f));
    const auto turned = UIImage::QuadUVs(r, true);
    // The texture's top-left pixel lands on the quad's bottom-left corner.
    EXPECT_EQ(turned[0], flat[2]);
    // The other corners follow the same anticlockwise quarter turn: bottom-left moves to
    // bottom-right, top-right to top-left and bottom-right to top-right.
    EXPECT_EQ(turned[1], flat[0]);
    EXPECT_EQ(turned[2], flat[3]);
    EXPECT_EQ(turned[3], flat[1]);
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        atlas = GameObject::Create("Atlas")->AddComponent<UITextureAtlas>();
        atlas->resourceName = "Menu";
        atlas->Load();
        GameObject* go = GameObject::Create("Image");
        image = go->AddComponent<UIImage>();
        image->atlas = atlas;
        image->subTextureName = "button";
        // The atlas is loaded and both image fields are set before this frame, so whatever the
        // image does when it first runs already finds its sprite.
        eng::World::Get().RunFrame(1.0f / 60.0f);
    }
    UITextureAtlas* atlas = nullptr;
    UIImage* image = nullptr;
};

TEST_F(ImageTest, TheQuadTakesItsSizeColourAndOpacityAndSwitchesOffWhenClear) {
    image->SetSize({40.0f, 20.0f});
    ASSERT_NE(image->subTexture(), nullptr);
    // The quad is centred on its own origin, so a 40 by 20 size puts the corners at plus or minus
    // 20 and 10.
    EXPECT_EQ(image->vertices()[0], eng::Vector3(-20.0f, -10.0f, 0.0f));
    EXPECT_EQ(image->vertices()[3], eng::Vector3(20.0f, 10.0f, 0.0f));
    const eng::Mesh* mesh = image->gameObject()->GetComponent<eng::MeshFilter>()->mesh();
    ASSERT_NE(mesh, nullptr);
    // Two triangles share the diagonal from corner 1 to corner 2, so these indices depend on the
    // corner order checked above.
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3}));
    image->color = {1.0f, 0.5f, 0.5f, 0.8f};
    image->SetOpacity(0.5f);
    // The colour's own alpha and the opacity multiply: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(image->quadColor().a, 0.4f);
    auto* renderer = image->gameObject()->GetComponent<eng::MeshRenderer>();
    image->SetOpacity(0.0f);
    EXPECT_FALSE(renderer->enabled());
    // An alpha of 0.002 is above zero but below one 8-bit step (1 / 255, about 0.0039). SetOpacity
    // leaves the renderer on for it, and the next frame's check turns it off, whereas an opacity
    // of 0 turns it off at once.
    image->color.a = 0.002f;
    image->SetOpacity(1.0f);
    EXPECT_TRUE(renderer->enabled()) << "built with that alpha";
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(renderer->enabled()) << "switched off from the next frame";
    EXPECT_EQ(renderer->sharedMaterial(), atlas->atlasMaterial());
}

TEST_F(ImageTest, AMissingSubTextureIsLoggedAndKeepsTheImage) {
    eng::LogCapture log;
    const auto before = image->uvs();
    // A failed change must leave both the name and the coordinates alone, so the image goes on
    // showing its old sprite.
    EXPECT_FALSE(image->SetSubTextureName("no such sprite"));
    EXPECT_EQ(image->subTextureName, "button");
    EXPECT_EQ(image->uvs(), before);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no such sprite"));
    EXPECT_TRUE(image->SetSubTextureName("toggle_on"));
    EXPECT_NE(image->uvs(), before);
}

// ---- the text ------------------------------------------------------------------------------

TEST(UITextColour, TheMaterialColourIsWrittenOnlyWhenItsEightBitFormChanges) {
    GameObject* go = GameObject::Create("Text");
    go->AddComponent<eng::TextMesh>();
    auto* text = go->AddComponent<UIText>();
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};
    text->UpdateColor();
    text->color = {0.5f, 0.2f, 0.2f, 1.0f};
    text->UpdateColor();
    // Read after the second colour has been written, so any later write to the material would show
    // as a different number.
    const unsigned version = text->material()->version();
    // The nudge is a quarter of an 8-bit step: 0.5 scales to 127.5 and the new value to 127.75,
    // which quantise alike.
    text->color.r = 0.5f + 0.5f / 255.0f * 0.5f; // the same 8-bit value
    text->UpdateColor();
    EXPECT_EQ(text->material()->version(), version);
    EXPECT_EQ(text->material()->GetColor("_Color"), UIText::Quantise({0.5f, 0.2f, 0.2f, 1.0f}));
    text->SetOpacity(0.0f);
    EXPECT_FALSE(go->GetComponent<eng::TextMesh>()->enabled());
}

// Shares only eng::Behaviour with NotAFade, yet both can be assigned to interp. Whether a
// component offers a fade amount is therefore found out at run time.
class Fade : public eng::Behaviour, public IFadeAmount {
public:
    float amount = 1.0f;
    float fadeAmount() const override { return amount; }
};

class NotAFade : public eng::Behaviour {};

TEST(UITextColour, AFadeMultipliesTheAlphaAndAnythingElseIsLoggedOnceAndIgnored) {
    GameObject* go = GameObject::Create("Text");
    go->AddComponent<eng::TextMesh>();
    auto* text = go->AddComponent<UIText>();
    auto* fade = go->AddComponent<Fade>();
    text->color = {1.0f, 1.0f, 1.0f, 0.8f};
    text->interp = fade;
    fade->amount = 0.5f;
    text->SetOpacity(0.5f);
    // Three factors multiply here: 0.8 of the colour, 0.5 of the opacity and 0.5 of the fade give
    // 0.2.
    EXPECT_EQ(text->material()->GetColor("_Color"), UIText::Quantise({1.0f, 1.0f, 1.0f, 0.2f}));
    // A fade of 0 is enough to switch the mesh off, although the colour and the opacity are both
    // above zero.
    fade->amount = 0.0f;
    text->UpdateColor();
    EXPECT_FALSE(go->GetComponent<eng::TextMesh>()->enabled());

    eng::LogCapture log;
    text->interp = go->AddComponent<NotAFade>();
    text->UpdateColor();
    // The second update meets the same unusable component and must not log again.
    text->UpdateColor();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no fade amount"));
    // Without a fade the factor drops out, while the opacity of 0.5 set earlier still counts: 0.8
    // * 0.5 = 0.4.
    EXPECT_EQ(text->material()->GetColor("_Color"), UIText::Quantise({1.0f, 1.0f, 1.0f, 0.4f}));
}

TEST(UITextPlacement, AnAnchorPutsTheTextAtThatPointOfTheNode) {
    GameObject* nodeObject = GameObject::Create("Node");
    auto* node = nodeObject->AddComponent<UILayout>();
    node->layoutWidth = 100.0f;
    node->layoutHeight = 40.0f;
    GameObject* go = GameObject::Create("Text");
    go->transform()->SetParent(nodeObject->transform(), false);
    auto* mesh = go->AddComponent<eng::TextMesh>();
    auto* text = go->AddComponent<UIText>();
    mesh->anchor = eng::TextAnchor::LowerRight;
    text->UpdateRect(*node);
    // The node is 100 by 40 and centred on its origin, so its lower right corner lies at (50, -20)
    // and the middle of its top edge at (0, 20).
    EXPECT_EQ(go->transform()->localPosition(), eng::Vector3(50.0f, -20.0f, 0.0f));
    mesh->anchor = eng::TextAnchor::UpperCenter;
    text->UpdateRect(*node);
    EXPECT_EQ(go->transform()->localPosition(), eng::Vector3(0.0f, 20.0f, 0.0f));
}

TEST(UITextContent, UseDefaultShowsTheTextAsItIsAndUpperCaseRaisesPlainLetters) {
    // A key with no translation stays in the text, marker and all.
    EXPECT_EQ(UIText::DisplayText("$(NoSuchKey) ok", UIText::LocalisationMode::UseDefault, UIText::CaseMode::Normal),
              "$(NoSuchKey) ok");
    // Only the plain letters are raised; the accented one comes back unchanged.
    EXPECT_EQ(UIText::DisplayText("play é", UIText::LocalisationMode::UseDefault, UIText::CaseMode::UpperCase), "PLAY é");
    EXPECT_EQ(UIText::DisplayText("Abc", UIText::LocalisationMode::UseDefault, UIText::CaseMode::LowerCase), "Abc");
}

} // namespace

namespace {

TEST(PlatformImageChoice, EachPlatformShowsItsOwnImageAndTheRestTheDefault) {
    auto* go = eng::GameObject::Create("Share");
    // The object is inactive while its components are added, so the choice of image waits for the
    // activation below.
    go->SetActive(false);
    auto* image = go->AddComponent<UIImage>();
    auto* platform = go->AddComponent<PlatformImage>();
    EXPECT_EQ(platform->ImageFor(eng::RuntimePlatform::Android), "UI_share_android");
    EXPECT_EQ(platform->ImageFor(eng::RuntimePlatform::WindowsPlayer), "UI_share_windows");
    EXPECT_EQ(platform->ImageFor(eng::RuntimePlatform::LinuxPlayer), "UI_share");
    // The platform must be set before SetActive(true), because activation alone picks the image;
    // no frame is run before the check.
    eng::Application::SetPlatform(eng::RuntimePlatform::Android);
    go->SetActive(true);
    EXPECT_EQ(image->subTextureName, "UI_share_android");
}

} // namespace
