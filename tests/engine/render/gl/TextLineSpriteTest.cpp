// Geometry the back end builds each frame: text laid out from the glyph
// atlas, camera-facing line strips, sprite quads; and how they draw.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/LineGeometry.h"
#include "engine/render/gl/TextLayout.h"
#include "tests/engine/render/gl/GlTestScene.h"

namespace eng::gltest {
namespace {

// ---- UTF-8 -------------------------------------------------------------------

struct Utf8Case {
    // Serves twice: as the suffix of the generated test's name, so it must be unique and made of
    // letters or digits, and as the text printed for the parameter.
    const char* name;
    std::string bytes;
    std::u32string expected;
    // Found by GoogleTest through argument-dependent lookup. Without it a failing case would be
    // printed as the raw bytes of the struct.
    friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes) { EXPECT_EQ(TextLayout::DecodeUtf8(GetParam().bytes), GetParam().expected); }

// Malformed input costs one U+FFFD for the whole bad sequence, and decoding resumes at the next
// good byte: E2 82 before z gives one replacement and keeps the z. The last three cases are well
// formed in their bit pattern but forbidden in value: C0 AF is a two-byte slash, ED A0 80 is
// U+D800 and F4 90 80 80 is U+110000. A hex escape swallows any hex digits behind it, so the
// letter following one must not be a to f.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Test,
    ::testing::Values(Utf8Case{"Ascii", "Ab1", U"Ab1"}, Utf8Case{"TwoBytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
                      Utf8Case{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
                      Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      Utf8Case{"LoneContinuation", "a\x80z", U"a\uFFFDz"},
                      Utf8Case{"TruncatedBeforeAscii", "\xE2\x82z", U"\uFFFDz"},
                      Utf8Case{"TruncatedAtEnd", "z\xF0\x9F", U"z\uFFFD"},
                      Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD"},
                      Utf8Case{"PastUnicode", "\xF4\x90\x80\x80", U"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- text layout ---------------------------------------------------------------

class TextLayoutTest : public ::testing::Test {
protected:
    // Layout needs the font but no GL context, so this fixture does not derive from GlTest. The
    // skip returns before text is made, and the test bodies can then use both pointers unchecked.
    void SetUp() override {
        atlas = FontAtlas::Get("");
        if (!atlas) GTEST_SKIP() << "The default font " << FontAtlas::kDefaultFontPath << " is not installed";
        text = GameObject::Create("Text")->AddComponent<TextMesh>();
    }

    static Bounds Extent(const DrawTriangles& tris) {
        Bounds b;
        if (tris.empty()) return b;
        // Seeds the box with a real vertex. Growing a default box instead could pull in a point
        // where no glyph lies.
        b.SetMinMax(tris.front().position, tris.front().position);
        for (auto& v : tris) b.Encapsulate(v.position);
        return b;
    }

    // Borrowed, and the same atlas is handed out again to later tests in the process, so glyphs
    // rasterised by one test are still there in the next.
    FontAtlas* atlas = nullptr;
    TextMesh* text = nullptr;
};

// The em in world units is fontSize * characterSize / 10. "Hi there" has eight characters, seven
// of them visible, so 42 vertices are expected, and the block is exactly one em high whatever the
// ink of its letters.
TEST_F(TextLayoutTest, OneQuadAVisibleGlyphSizedByTheEm) {
    text->text = "Hi there";
    text->characterSize = 1.0f;
    text->fontSize = 10; // one em is one unit
    auto r = TextLayout::Build(*text, *atlas);
    EXPECT_EQ(r.triangles.size(), 7u * 6u); // the space has no quad
    const Bounds b = Extent(r.triangles);
    // Capital H stands about 0.73 em in this face.
    EXPECT_NEAR(b.max().y - b.min().y, 0.95f, 0.25f);
    EXPECT_NEAR(r.blockSize.y, 1.0f, 1e-5f);
    // Loose limits, since the exact width depends on the font: eight characters averaging between
    // 0.375 and 0.625 em.
    EXPECT_GT(r.blockSize.x, 3.0f);
    EXPECT_LT(r.blockSize.x, 5.0f);

    text->fontSize = 20;
    auto twice = TextLayout::Build(*text, *atlas);
    EXPECT_NEAR(twice.blockSize.x, 2.0f * r.blockSize.x, 1e-3f);
}

// Text space has y upwards, so the block hangs below its top-left corner. UpperLeft puts that
// corner at the origin; MiddleCenter moves it to (-width/2, +height/2); LowerRight leaves the
// block to the left of and above the origin.
TEST_F(TextLayoutTest, AnchorPlacesTheBlockAroundTheOrigin) {
    text->text = "Wide";
    text->fontSize = 10;
    text->anchor = TextAnchor::UpperLeft;
    auto ul = TextLayout::Build(*text, *atlas);
    EXPECT_NEAR(ul.blockTopLeft.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ul.blockTopLeft.y, 0.0f, 1e-5f);
    const Bounds b = Extent(ul.triangles);
    EXPECT_LE(b.max().y, 0.0f + 1e-4f);
    // A glyph's ink need not start exactly at its pen position, so the outline may stick out a
    // little to the left of the block.
    EXPECT_GE(b.min().x, -0.1f);

    text->anchor = TextAnchor::MiddleCenter;
    auto mc = TextLayout::Build(*text, *atlas);
    EXPECT_NEAR(mc.blockTopLeft.x, -mc.blockSize.x * 0.5f, 1e-5f);
    EXPECT_NEAR(mc.blockTopLeft.y, mc.blockSize.y * 0.5f, 1e-5f);
    const Bounds c = Extent(mc.triangles);
    // The ink is centred only roughly, because the space at the left of the first glyph and at the
    // right of the last differs. The block itself was checked exactly above.
    EXPECT_NEAR(c.center.x, 0.0f, 0.1f);

    text->anchor = TextAnchor::LowerRight;
    auto lr = TextLayout::Build(*text, *atlas);
    EXPECT_LE(Extent(lr.triangles).max().x, 0.05f);
    EXPECT_GE(Extent(lr.triangles).min().y, -0.3f); // descenders only
}

// Cameras leave text out by its culling bounds, which must hold every glyph
// the back end lays out, however wide the glyphs and wherever the anchor.
TEST_F(TextLayoutTest, EveryGlyphLiesInsideTheCullingBounds) {
    text->fontSize = 10;
    for (const char* words : {"WWWWWWWW", "mMmM@@%%", "\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94", // em dashes
                              "\xE6\xBC\xA2\xE5\xAD\x97", "gjpqy\nWWW\nQ", "i"}) {
        for (TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
            // The spacing of -1 makes sure that the bounds also hold when the step between lines
            // is negative.
            for (float spacing : {1.0f, 2.5f, -1.0f}) {
                // With 54 combinations running through the same two checks, the trace is what
                // tells which one failed.
                SCOPED_TRACE(std::string(words) + " anchor " + std::to_string(static_cast<int>(anchor)) + " spacing " +
                             std::to_string(spacing));
                text->text = words;
                text->anchor = anchor;
                text->lineSpacing = spacing;
                const Bounds glyphs = Extent(TextLayout::Build(*text, *atlas).triangles);
                const Bounds cull = text->cullingBounds(); // the object sits at the origin, unturned
                for (int axis = 0; axis < 3; ++axis) {
                    // No tolerance is given: a glyph may touch the culling box but not pass it.
                    // Equality has to be allowed for the z axis, where flat text has no depth.
                    EXPECT_GE(glyphs.min()[axis], cull.min()[axis]) << "axis " << axis;
                    EXPECT_LE(glyphs.max()[axis], cull.max()[axis]) << "axis " << axis;
                }
            }
        }
    }
}

TEST_F(TextLayoutTest, LinesStackLineSpacingEmsApartAndAlign) {
    text->text = "WWWW\nii";
    text->fontSize = 10;
    text->lineSpacing = 1.5f;
    text->alignment = TextAlignment::Right;
    auto r = TextLayout::Build(*text, *atlas);
    // The first line counts one em and each further line adds lineSpacing ems, so two lines at 1.5
    // are 2.5 high.
    EXPECT_NEAR(r.blockSize.y, 1.0f + 1.5f, 1e-5f);
    // The second line's quads: the last 2 glyphs.
    ASSERT_EQ(r.triangles.size(), 6u * 6u);
    // The newline makes no quad, so four W and two i give 36 vertices in text order: the first 24
    // belong to the upper line and the last 12 to the lower. The size check before this keeps the
    // iterator arithmetic inside the vector.
    DrawTriangles second(r.triangles.end() - 12, r.triangles.end());
    DrawTriangles first(r.triangles.begin(), r.triangles.begin() + 24);
    const Bounds a = Extent(first), b = Extent(second);
    EXPECT_NEAR(a.max().x, b.max().x, 0.15f); // right edges line up
    // Right alignment pushes the two narrow letters well past the start of the wide line.
    EXPECT_GT(b.min().x, a.min().x + 1.0f);
    EXPECT_NEAR(a.max().y - b.max().y, 1.5f, 0.1f); // "ii" and "WW" rise about alike

    text->alignment = TextAlignment::Left;
    auto left = TextLayout::Build(*text, *atlas);
    DrawTriangles secondLeft(left.triangles.end() - 12, left.triangles.end());
    // With left alignment the same two letters begin at the block's left edge, here at x = 0.
    EXPECT_LT(Extent(secondLeft).min().x, 0.15f);
}

TEST_F(TextLayoutTest, GlyphsComeFromTheAtlasOnce) {
    text->text = "abcabc";
    TextLayout::Build(*text, *atlas);
    // Read after a first build and compared with itself later, not with a fixed number, because
    // other tests may have filled the shared atlas already. A second build of the same text must
    // neither add glyphs nor touch the texture.
    const int glyphs = atlas->glyphCount();
    const unsigned version = atlas->texture()->version();
    TextLayout::Build(*text, *atlas);
    EXPECT_EQ(atlas->glyphCount(), glyphs);
    EXPECT_EQ(atlas->texture()->version(), version);
    // The version rises only when something new is rasterised, so at least one of these two
    // characters must not have been laid out earlier in the process.
    text->text = "\u00E9\u20AC";
    auto r = TextLayout::Build(*text, *atlas);
    EXPECT_EQ(r.triangles.size(), 12u);
    EXPECT_GT(atlas->texture()->version(), version);
}

TEST_F(TextLayoutTest, UnknownFontFallsBackToTheDefaultWithAWarning) {
    // Has to exist before the first lookup, as the warning comes once for a name. The second
    // lookup must give the default atlas again without adding to the count.
    LogCapture log;
    EXPECT_EQ(FontAtlas::Get("NoSuchFont"), atlas);
    EXPECT_EQ(FontAtlas::Get("NoSuchFont"), atlas);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// ---- shaping ---------------------------------------------------------------------

constexpr const char* kDevanagariFont = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
constexpr const char* kThaiFont = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
// A collection file holding several faces, so this single path can yield more than one atlas.
constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Checks the disk first because a lookup of a font that is not there falls back to the default,
// and the shaping tests would then run on the wrong face. Null tells the caller to skip.
FontAtlas* Installed(const char* font) {
    return std::filesystem::is_regular_file(font) ? FontAtlas::Get(font) : nullptr;
}

TEST(TextShaping, DevanagariConjunctsJoinAndVowelSignsMoveBeforeTheirConsonant) {
    FontAtlas* atlas = Installed(kDevanagariFont);
    if (!atlas) GTEST_SKIP() << kDevanagariFont << " is not installed";
    // ka + virama + ssa is one conjunct glyph, not three.
    EXPECT_EQ(atlas->Shape(U"\u0915\u094D\u0937").size(), 1u);
    // The i sign follows ka in the text but is drawn before it.
    const auto ki = atlas->Shape(U"\u0915\u093F");
    ASSERT_EQ(ki.size(), 2u);
    // These are glyph numbers in the font, not characters. Finding the glyph of a lone ka in
    // second place shows that the vowel sign was moved to the front.
    EXPECT_EQ(ki[1].index, atlas->Shape(U"\u0915").front().index);
}

TEST(TextShaping, ThaiMarksSitOnTheirBaseWithoutAdvancing) {
    FontAtlas* atlas = Installed(kThaiFont);
    if (!atlas) GTEST_SKIP() << kThaiFont << " is not installed";
    // ko kai with mai ek: the tone mark takes no room of its own.
    const auto shaped = atlas->Shape(U"\u0E01\u0E48");
    ASSERT_EQ(shaped.size(), 2u);
    EXPECT_GT(shaped[0].advance, 0.0f);
    // Exactly zero, so whatever follows starts where it would have started without the mark.
    EXPECT_EQ(shaped[1].advance, 0.0f);
}

TEST(TextShaping, ACollectionFaceIsChosenByItsNumber) {
    if (!Installed(kCjkFont)) GTEST_SKIP() << kCjkFont << " is not installed";
    FontAtlas* first = FontAtlas::Get(kCjkFont);
    // The number after # selects a face within the file. It is part of the name passed to the
    // lookup, which must therefore keep the two faces apart as separate atlases.
    FontAtlas* second = FontAtlas::Get(std::string(kCjkFont) + "#1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(second, FontAtlas::Get("")); // opened, not fallen back to the default
    // Every face of the collection has the common ideographs.
    EXPECT_GT(second->GlyphFor(U'\u4E2D').width, 0);
}

// Three code points in nine bytes come out as a single quad, which holds only if the layout places
// shaped glyphs rather than one glyph for every character.
TEST(TextShaping, LayoutDrawsOneQuadPerShapedGlyph) {
    FontAtlas* atlas = Installed(kDevanagariFont);
    if (!atlas) GTEST_SKIP() << kDevanagariFont << " is not installed";
    auto* text = GameObject::Create("Hindi")->AddComponent<TextMesh>();
    text->text = "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7"; // the conjunct above, in UTF-8
    EXPECT_EQ(TextLayout::Build(*text, *atlas).triangles.size(), 6u);
}

// ---- lines -----------------------------------------------------------------------

TEST(LineGeometryTest, StripIsAsWideAsTheLineAcrossTheView) {
    LineStyle style;
    style.startWidth = 0.2f;
    style.endWidth = 0.6f;
    style.startColor = Color(1, 0, 0);
    style.endColor = Color(0, 0, 1);
    auto tris = LineGeometry::Build({{0, 0, 0}, {2, 0, 0}}, style, {0, 0, -10}, {0, 0, 1}, true);
    ASSERT_EQ(tris.size(), 6u);
    float minY0 = 1e9f, maxY0 = -1e9f, minY1 = 1e9f, maxY1 = -1e9f;
    for (auto& v : tris) {
        EXPECT_FLOAT_EQ(v.position.z, 0.0f); // spread across the view, not along it
        // Two points give vertices near x = 0 and x = 2 only, so x = 1 separates the start from
        // the end.
        if (v.position.x < 1) minY0 = std::min(minY0, v.position.y), maxY0 = std::max(maxY0, v.position.y);
        else minY1 = std::min(minY1, v.position.y), maxY1 = std::max(maxY1, v.position.y);
        if (v.position.x < 1) EXPECT_EQ(v.color, Color(1, 0, 0));
        else EXPECT_EQ(v.color, Color(0, 0, 1));
    }
    EXPECT_NEAR(maxY0 - minY0, 0.2f, 1e-5f);
    EXPECT_NEAR(maxY1 - minY1, 0.6f, 1e-5f);
}

// Width is interpolated by length travelled and not by point index. The middle point lies 1 unit
// along a line of 4, so its width is 0.25; going by index it would be 0.5.
TEST(LineGeometryTest, WidthRunsByDistanceAndDegenerateLinesGiveNothing) {
    LineStyle style;
    style.startWidth = 0.0f;
    style.endWidth = 1.0f;
    // The middle point is a quarter of the way along.
    auto tris = LineGeometry::Build({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, style, {}, {0, 0, 1}, true);
    ASSERT_EQ(tris.size(), 12u);
    // The line runs along y = 0, so twice the largest |y| at x = 1 is the full width there.
    float width = 0;
    for (auto& v : tris)
        if (std::abs(v.position.x - 1.0f) < 1e-5f) width = std::max(width, std::abs(v.position.y) * 2.0f);
    EXPECT_NEAR(width, 0.25f, 1e-5f);

    // No points, one point and two equal points all lack a direction to spread across, and must
    // give an empty list.
    EXPECT_TRUE(LineGeometry::Build({}, style, {}, {0, 0, 1}, true).empty());
    EXPECT_TRUE(LineGeometry::Build({{1, 1, 1}}, style, {}, {0, 0, 1}, true).empty());
    EXPECT_TRUE(LineGeometry::Build({{1, 1, 1}, {1, 1, 1}}, style, {}, {0, 0, 1}, true).empty());
}

// Four points with loop set make four segments, the last one leading back to the start. At a
// right-angled corner a mitred join would reach about 0.354 from the corner; here the offset stays
// at half the width, 0.25.
TEST(LineGeometryTest, LoopClosesAndJoinsStayAsWideAsTheLine) {
    LineStyle style;
    style.loop = true;
    style.startWidth = style.endWidth = 0.5f;
    auto tris = LineGeometry::Build({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, style, {}, {0, 0, 1}, true);
    EXPECT_EQ(tris.size(), 4u * 6u);
    // Every strip vertex sits half the width from its corner, the closing one too.
    for (auto& v : tris) {
        // Snaps a vertex to the nearest corner of the 2 by 2 square: 2.18 becomes 2 and -0.18
        // becomes 0. This works as long as offsets stay below 1.
        const Vector3 corner(std::round(v.position.x / 2) * 2, std::round(v.position.y / 2) * 2, 0);
        EXPECT_NEAR(math::Distance(v.position, corner), 0.25f, 1e-4f);
    }
}

// The line runs along the camera's forward axis, so that axis gives no sideways direction to
// spread in. With perspective, the direction from each point to the viewer is used: towards (5, 0,
// 5) from one end and (5, 0, -5) from the other.
TEST(LineGeometryTest, PerspectiveViewerFacesEachPoint) {
    LineStyle style;
    style.startWidth = style.endWidth = 1.0f;
    // A line along the view direction, seen from off to one side.
    auto tris = LineGeometry::Build({{0, 0, 0}, {0, 0, 10}}, style, {5, 0, 5}, {0, 0, 1}, false);
    ASSERT_EQ(tris.size(), 6u);
    for (auto& v : tris) {
        // The strip spreads along y here, so a vertex keeps the z of the point it came from.
        const Vector3 onLine(0, 0, v.position.z);
        const Vector3 side = v.position - onLine;
        const Vector3 toViewer = math::Normalized(Vector3(5, 0, 5) - onLine);
        EXPECT_NEAR(math::Dot(side, toViewer), 0.0f, 1e-4f);
    }
}

// ---- drawing ---------------------------------------------------------------------

class GlGeometryTest : public GlTest {};

TEST_F(GlGeometryTest, LineDrawsInItsColourAcrossTheScreen) {
    Camera* cam = MakeCamera({0, 0, -10}, Color(0, 0, 0));
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 1, 0}, {3, 1, 0}});
    line->SetWidth(0.5f, 0.5f);
    line->SetColors(Color(1, 1, 0), Color(1, 1, 0));
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // A width of 0.5 around y = 1 covers 0.75 to 1.25, so 1.2 is still inside and 1.4 is out.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 1, 0}), Color(1, 1, 0)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 1.2f, 0}), Color(1, 1, 0)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 1.4f, 0}), Color(0, 0, 0)));
}

TEST_F(GlGeometryTest, TextDrawsGlyphPixelsInItsColour) {
    Camera* cam = MakeCamera({0, 0, -10}, Color(0, 0, 0));
    auto* text = GameObject::Create("Label")->AddComponent<TextMesh>();
    text->text = "\u2588\u2588"; // full blocks: solid glyphs
    text->fontSize = 10;
    text->anchor = TextAnchor::MiddleCenter;
    text->color = Color(0, 1, 0);
    if (!FontAtlas::Get("")) GTEST_SKIP() << "No default font";
    Frame();
    auto frame = RenderBackend::ReadFrame();
    // The centred block puts the origin where the two solid glyphs meet, so a gap between them
    // would show here. The tolerance is a little wider than the default.
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 0, 0}), Color(0, 1, 0), 0.02f));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0, 2.5f, 0}), Color(0, 0, 0)));

    // A material tints it (and its own texture gives way to the atlas).
    auto m = std::make_shared<Material>(Shader::Find("Text"));
    m->SetColor(Color(1, 0, 0));
    // Text colour and material colour multiply. Left green, the text would come out black under
    // the red material.
    text->color = Color::White();
    text->SetSharedMaterial(m);
    Frame();
    EXPECT_TRUE(Near(PixelOf(*RenderBackend::ReadFrame(), *cam, {0, 0, 0}), Color(1, 0, 0), 0.02f));
}

TEST_F(GlGeometryTest, SpriteDrawsItsTextureRectangleTintedAndFlipped) {
    Camera* cam = MakeCamera({0, 0, -10}, Color(0, 0, 0));
    auto tex = std::make_shared<Texture2D>(4, 2);
    // Point filtering keeps neighbouring texels from blending, so the colours can be compared
    // exactly.
    tex->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < 2; ++y) {
        tex->SetPixel(0, y, Color(1, 1, 1));
        tex->SetPixel(1, y, Color(1, 1, 1));
        tex->SetPixel(2, y, Color(1, 0, 0));
        tex->SetPixel(3, y, Color(1, 0, 0, 0)); // transparent: shows what is behind
    }
    tex->Apply();
    // Pixels 1..3 of the bottom row, one pixel a unit, pivot in the middle.
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    // Three pixels at one pixel a unit span x from -1.5 to 1.5, which puts the texel centres at
    // -1, 0 and 1. The tests below sample those centres.
    sprite->sprite = Sprite::Create(tex, Rect{1, 0, 3, 1}, {0.5f, 0.5f}, 1.0f);
    sprite->color = Color(0, 1, 1);
    Frame();
    auto frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-1.0f, 0, 0}), Color(0, 1, 1)));  // white x tint
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0.0f, 0, 0}), Color(0, 0, 0)));   // red x tint
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.0f, 0, 0}), Color(0, 0, 0)));   // transparent
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {-2.0f, 0, 0}), Color(0, 0, 0)));  // outside

    // White leaves the texture colours unchanged, so the red texel, black under the cyan tint, now
    // stands out from the background. Flipping moves the white texel from -1 to 1 and keeps red in
    // the middle.
    sprite->color = Color::White();
    sprite->flipX = true;
    Frame();
    frame = RenderBackend::ReadFrame();
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {1.0f, 0, 0}), Color(1, 1, 1)));
    EXPECT_TRUE(Near(PixelOf(*frame, *cam, {0.0f, 0, 0}), Color(1, 0, 0)));
}

} // namespace
} // namespace eng::gltest
