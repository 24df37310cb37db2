// The soft cursor: acceptance and the click table, the easing by real time,
// the clamp to the canvas beside the raw glow position, showing and hiding,
// the portrait arrangement and swapping the look.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Cursor.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/cursor/CursorRenderer.h"
#include "game/cursor/QLCursor.h"
#include "game/cursor/SwapCursor.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "engine/core/Log.h"

namespace {

using eng::GameObject;

// Builds a canvas, a cursor and its renderer in code, then drives them one frame at a time and
// reads the values that reach the material, the rectangle and the global shader state. The
// registered orientation decides the path when the cursor awakes: landscape publishes the service
// and hides the system pointer, portrait switches the cursor's drawing off. Input passes from
// Frame through OnUpdate to the renderer, which eases size and fill towards targets chosen by the
// cursor's state. Orientation, screen, time and shader keywords are static, so the rig sets
// orientation and screen size before anything awakes.
struct Landscape : IOrientationOverrideProjectPlatformConfiguration {
    bool IsLandscape() override { return true; }
};

// A canvas 1000 x 500 units at scale 2 (2000 x 1000 pixels) with the cursor's
// rectangle and its two images; the cursor awakes when Build runs.
struct CursorRig {
    GameObject* root = nullptr;
    QLCursor* cursor = nullptr;
    CursorRenderer* renderer = nullptr;
    CanvasRect* canvas = nullptr;
    CanvasRect* mouseRect = nullptr;
    RawImage* image = nullptr;
    RawImage* shadow = nullptr;

    explicit CursorRig(bool landscape, bool withRenderer = true) {
        // Registered before the cursor is activated, because the cursor takes its landscape or
        // portrait path on awakening.
        if (landscape) OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<Landscape>());
        else OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<OrientationOverridePlatform>());
        eng::Screen::SetSize(2000, 1000);
        GameObject* canvasGo = GameObject::Create("Canvas");
        canvasGo->transform()->SetLocalScale({2, 2, 2});
        canvas = canvasGo->AddComponent<CanvasRect>();
        canvas->size = {1000, 500};
        GameObject* rectGo = GameObject::Create("Mouse");
        mouseRect = rectGo->AddComponent<CanvasRect>();
        image = GameObject::Create("Disc")->AddComponent<RawImage>();
        image->material = std::make_shared<eng::Material>();
        shadow = GameObject::Create("Shadow")->AddComponent<RawImage>();
        root = GameObject::Create("Cursor");
        // Kept inactive while components are added and fields filled, so that nothing awakes with
        // null references. SetActive(true) at the end is what starts them.
        root->SetActive(false);
        if (withRenderer) {
            renderer = root->AddComponent<CursorRenderer>();
            renderer->_cursorImage = image;
            renderer->_dropShadowImage = shadow;
            renderer->_mouseRect = mouseRect;
        }
        cursor = root->AddComponent<QLCursor>();
        cursor->_canvas = canvas;
        cursor->_mouseRect = mouseRect;
        // Portrait scenes name the renderer; landscape finds it on the same object.
        if (!landscape) cursor->_cursorRenderer = renderer;
        root->SetActive(true);
    }
    // Reads the renderer's own material, so it needs a rig built with a renderer that has
    // awakened.
    float alpha() const { return renderer->_cursorMaterial->GetFloat("_Alpha"); }
    // One frame of dt seconds of real time through the owner.
    void Frame(float dt, eng::Vector2 at = {100, 100}) {
        // The clock must advance before OnUpdate, which eases by the frame's time. OnUpdate is
        // called directly, so it runs even while the root is inactive.
        eng::Time::BeginFrame(dt);
        cursor->OnUpdate(at);
    }
};

TEST(QLCursor, LandscapeRegistersHidesThePointerAndSetsTheGlowKeyword) {
    CursorRig rig(true);
    EXPECT_EQ(Service<QLCursor>::Instance(), rig.cursor);
    EXPECT_EQ(rig.cursor->_cursorRenderer.get(), rig.renderer) << "taken from the same object";
    EXPECT_TRUE(rig.cursor->GameTouchEnabled() && rig.cursor->UITouchEnabled() && rig.cursor->CursorEnabled());
    EXPECT_FALSE(eng::Cursor::visible());
    EXPECT_EQ(eng::Cursor::lockState(), eng::CursorLockMode::Confined);
    EXPECT_TRUE(eng::Shader::IsKeywordEnabled(QLCursor::kGlowKeyword));
    EXPECT_TRUE(rig.image->enabled() && rig.shadow->enabled());
    EXPECT_FLOAT_EQ(rig.renderer->_targetSize, 50.0f);
    EXPECT_FLOAT_EQ(rig.renderer->_targetFill, 0.1f);
    EXPECT_FLOAT_EQ(rig.renderer->_currentSize, 0.0f) << "a new cursor grows in";
    EXPECT_NE(rig.renderer->_cursorMaterial, rig.image->material) << "a copy of the image's material";
}

TEST(QLCursor, PortraitRegistersNothingAndHidesItsDrawing) {
    // Switched on beforehand, so the check below proves that portrait turns the keyword off rather
    // than finding it off already.
    eng::Shader::EnableKeyword(QLCursor::kGlowKeyword);
    CursorRig rig(false);
    EXPECT_FALSE(Service<QLCursor>::IsValid());
    EXPECT_TRUE(eng::Cursor::visible());
    EXPECT_FALSE(eng::Shader::IsKeywordEnabled(QLCursor::kGlowKeyword));
    EXPECT_FALSE(rig.image->enabled());
    EXPECT_FALSE(rig.shadow->enabled());
    // The rig activated the root as its last step, so the cursor must have deactivated it again
    // while awakening.
    EXPECT_FALSE(rig.root->activeSelf());
}

TEST(QLCursor, PortraitSceneWithoutARendererLogsAndCarriesOn) {
    eng::LogCapture log;
    CursorRig rig(false, /*withRenderer=*/false);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no _cursorRenderer"));
    // With no renderer, each of these calls has to pass over the null reference instead of using
    // it.
    rig.cursor->HideCursor();
    rig.cursor->ShowClickedCursor();
    rig.cursor->OnUpdate({5, 5});
    EXPECT_FALSE(rig.cursor->CursorEnabled());
}

TEST(CursorRenderer, AcceptanceSetsTheAlphaAndTheClickTable) {
    // Full alpha and the pressed look need both kinds of touch enabled. With either one off, alpha
    // falls to 0.5 and a press leaves the resting size 50 and fill 0.1 as they are.
    struct Case { bool game, ui, pressed; float size, fill, alpha; };
    for (const Case& c : {Case{true, true, true, 20, 1.0f, 1.0f}, Case{true, true, false, 50, 0.1f, 1.0f},
                          Case{false, true, true, 50, 0.1f, 0.5f}, Case{false, true, false, 50, 0.1f, 0.5f},
                          Case{true, false, true, 50, 0.1f, 0.5f}}) {
        CursorRig rig(true);
        if (!c.game) rig.cursor->DisableGameCursor();
        if (!c.ui) rig.cursor->DisableUICursor();
        if (c.pressed) rig.cursor->ShowClickedCursor();
        else {
            // Pressing first makes the resting look the result of a release, not merely the look
            // the cursor began with.
            rig.cursor->ShowClickedCursor();
            rig.cursor->ShowDefaultCursor();
        }
        // One second at 15 per second is a step far above 1, so a single frame reaches the
        // targets.
        rig.Frame(1.0f);
        EXPECT_FLOAT_EQ(rig.renderer->_currentSize, c.size) << c.game << c.ui << c.pressed;
        EXPECT_FLOAT_EQ(rig.renderer->_currentFill, c.fill) << c.game << c.ui << c.pressed;
        EXPECT_FLOAT_EQ(rig.alpha(), c.alpha) << c.game << c.ui << c.pressed;
        EXPECT_FLOAT_EQ(rig.renderer->_cursorMaterial->GetFloat("_Fill"), c.fill);
        // On awakening the image still held its old material, as the landscape test shows; by the
        // end of a frame it must hold the renderer's copy, or the values set there would not be
        // drawn.
        EXPECT_EQ(rig.image->material, rig.renderer->_cursorMaterial);
    }
}

TEST(CursorRenderer, EasesByRealTimeAndReachesTheGoalWithinALongFrame) {
    CursorRig rig(true);
    eng::Time::SetTimeScale(0.0f);  // paused: the cursor still eases
    rig.Frame(1.0f / 60.0f);
    // The step is 15 / 60 = 0.25 of the remaining distance: fill goes from 0 to 0.025 and size
    // from 0 to 12.5.
    EXPECT_NEAR(rig.renderer->_currentFill, 0.1f * 0.25f, 1e-6f) << "a quarter of the way at 15 per second";
    EXPECT_NEAR(rig.renderer->_currentSize, 50.0f * 0.25f, 1e-4f);
    EXPECT_NEAR(rig.mouseRect->size.x, rig.renderer->_currentSize, 1e-6f);
    // Here 15 / 15 = 1, the whole remaining distance. The later 0.5 second frame gives 7.5, which
    // has to be capped at 1 to stay on 50.
    rig.Frame(1.0f / 15.0f);
    EXPECT_FLOAT_EQ(rig.renderer->_currentSize, 50.0f);
    rig.Frame(0.5f);
    EXPECT_FLOAT_EQ(rig.renderer->_currentSize, 50.0f) << "no overshoot";
    // The scale is static and would otherwise stay at zero for whatever runs next in the process.
    eng::Time::SetTimeScale(1.0f);
}

TEST(QLCursor, ClampsTheRectangleToTheCanvasButGlowsAtTheRawPosition) {
    CursorRig rig(true);
    struct Case { eng::Vector2 screen, placed; };
    // Pixels are divided by the canvas scale of 2 and then clamped to 1000 x 500 units. (-50,
    // 3000) becomes (-25, 1500) and lands on (0, 500); (5000, -1) becomes (2500, -0.5) and lands
    // on (1000, 0).
    for (const Case& c : {Case{{400, 200}, {200, 100}}, Case{{-50, 3000}, {0, 500}}, Case{{5000, -1}, {1000, 0}}}) {
        rig.Frame(1.0f / 60.0f, c.screen);
        EXPECT_EQ(rig.mouseRect->anchoredPosition, c.placed) << c.screen.x << "," << c.screen.y;
        // The glow keeps the unclamped pixel position. Its other two parts come from the screen
        // height of 1000: 0.025 * 1000 = 25 and 1 / (0.1 * 1000) = 0.01.
        const eng::Vector4 glow = eng::Shader::GetGlobalVector("_mousePosition");
        EXPECT_EQ(glow.x, c.screen.x);
        EXPECT_EQ(glow.y, c.screen.y);
        EXPECT_FLOAT_EQ(glow.z, 0.025f * 1000);
        EXPECT_FLOAT_EQ(glow.w, 1.0f / (0.1f * 1000));
    }
}

TEST(QLCursor, HidingDeactivatesTheDrawingAndEasesToNothingShowingGrowsItBack) {
    CursorRig rig(true);
    rig.Frame(1.0f);
    rig.cursor->HideCursor();
    EXPECT_FALSE(rig.root->activeSelf());
    rig.cursor->HideCursor();
    EXPECT_FALSE(rig.root->activeSelf()) << "already inactive: left alone";
    // Hiding only sets the targets to zero and deactivates the root; the size shrinks in later
    // updates, which still arrive because Frame calls the cursor itself.
    rig.Frame(1.0f);
    EXPECT_FLOAT_EQ(rig.renderer->_currentSize, 0.0f);
    EXPECT_FLOAT_EQ(rig.renderer->_currentFill, 0.0f);
    rig.cursor->ShowCursor();
    EXPECT_TRUE(rig.root->activeSelf());
    rig.Frame(1.0f);
    EXPECT_FLOAT_EQ(rig.renderer->_currentSize, 50.0f);
}

TEST(SwapCursor, SwapsALookInRangeAndIgnoresTheRest) {
    CursorRig rig(true);
    rig.Frame(1.0f);
    auto big = std::make_shared<CursorPref>();
    big->maxSize = 80;
    SwapCursor* swap = GameObject::Create("Swap")->AddComponent<SwapCursor>();
    // Index 1 is inside the list but holds an empty asset, while -1 and 2 lie outside it. All
    // three must leave the target at 50.
    swap->_cursors = {eng::Asset<CursorPref>("Big", big), eng::Asset<CursorPref>()};
    for (int index : {-1, 1, 2}) {
        swap->Swap(index);
        EXPECT_FLOAT_EQ(rig.renderer->_targetSize, 50.0f) << index;
    }
    swap->Swap(0);
    EXPECT_FLOAT_EQ(rig.renderer->_targetSize, 80.0f);
    // A swap changes the target alone, so the size moves from 50 towards 80 over later frames
    // instead of jumping.
    EXPECT_FLOAT_EQ(rig.renderer->_currentSize, 50.0f) << "eases on from the current size";
}

TEST(SwapCursor, WithoutACursorServiceChangesNothingAndAsksNothing) {
    eng::LogCapture log;
    // A portrait cursor does not register, so Swap has to test the slot with IsValid first; asking
    // Instance for an empty slot would log the error looked for below.
    CursorRig rig(false);
    SwapCursor* swap = GameObject::Create("Swap")->AddComponent<SwapCursor>();
    swap->_cursors = {eng::Asset<CursorPref>("Look", std::make_shared<CursorPref>())};
    swap->Swap(0);
    EXPECT_FALSE(log.ContainsAny("Service is null"));
}

TEST(CursorPref, ReadsItsFieldsAndKeepsDefaultsForBadValues) {
    eng::LogCapture log;
    // Each field is read on its own: a string where a number belongs and a number where a colour
    // belongs are logged by field name and keep their defaults, while the sound fields beside them
    // still apply.
    auto pref = CursorPref::FromJson(nlohmann::ordered_json::parse(
        R"({"maxSize": 64, "fillSpeed": "fast", "cursorColourEnabled": [1, 0, 0, 0.5], "dropShadowColourEnabled": 3})"), "P");
    EXPECT_FLOAT_EQ(pref->maxSize, 64.0f);
    EXPECT_FLOAT_EQ(pref->fillSpeed, 15.0f);
    EXPECT_EQ(pref->cursorColourEnabled, eng::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(pref->dropShadowColourEnabled, eng::Color::White());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "fillSpeed"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "dropShadowColourEnabled"));
}

} // namespace
