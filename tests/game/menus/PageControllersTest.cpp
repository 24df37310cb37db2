// The menu pages adapting to the orientation when the UI root starts, the
// pause menu's back-out, the pause icons, the web link's address check and
// the build-symbol switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/menus/CameraModePageController.h"
#include "game/menus/ChangePauseUITexture.h"
#include "game/menus/LevelPageController.h"
#include "game/menus/MainPageController.h"
#include "game/menus/PauseMenuController.h"
#include "game/menus/ScriptDefineEnabler.h"
#include "game/menus/SettingsController.h"
#include "game/menus/SettingsPage.h"
#include "game/menus/Weblink.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/ui/UICamera.h"
#include "game/ui/UIImage.h"
#include "game/ui/UIText.h"
#include "game/ui/UITextureAtlas.h"

// Counts the runs of a hide sequence.
class HideProbe : public eng::Behaviour {
public:
    // Registers Hide under the string "Hide", so that a trigger step can call it by name. The type
    // and method strings used in MakePausePages must match this registration, or the step finds
    // nothing to run.
    static void Reflect(eng::TypeBuilder<HideProbe>& t) { t.Base<eng::Behaviour>().Target("Hide", &HideProbe::Hide); }
    void Hide() { ++runs; }
    int runs = 0;
};
ENG_REGISTER_TYPE(HideProbe);

namespace {

using eng::GameObject;

// Answers the orientation question with a value fixed at construction, so what a page chooses
// depends on the test parameter and not on the machine that runs the test.
class FixedOrientation : public IOrientationOverrideProjectPlatformConfiguration {
public:
    explicit FixedOrientation(bool landscape) : _landscape(landscape) {}
    bool IsLandscape() override { return _landscape; }

private:
    bool _landscape;
};

// Creates an object with a UILayout and returns the layout; callers reach the object itself
// through gameObject(). With a null parent the object is left without one, which suits the pages
// that stand at the root.
UILayout* Node(const char* name, eng::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    return go->AddComponent<UILayout>();
}

bool Active(const UILayout* node) { return node->gameObject()->activeSelf(); }

// Every TEST_P below runs twice, once with true for landscape and once with false for portrait,
// and states its expectations in terms of landscape().
class PageOrientationTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Registered before the test body, because the pages ask for the orientation while they
        // are being set up. The manager takes ownership of the configuration, so each run replaces
        // it with a new one.
        OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<FixedOrientation>(landscape()));
    }
    bool landscape() const { return GetParam(); }
};

TEST_P(PageOrientationTest, TheMainPageOffersQuitOnlyInLandscape) {
    UILayout* page = Node("MainPage");
    auto* controller = page->gameObject()->AddComponent<MainPageController>();
    controller->quitGameButton = Node("Quit", page->transform());
    // Called directly in place of a running UI root. The button has to be assigned first, since
    // this call decides whether it stays active.
    controller->InitContent(*page);
    EXPECT_EQ(Active(controller->quitGameButton.get()), landscape());
}

TEST_P(PageOrientationTest, TheLevelPageChangesOnlyWhenItHasNoPauseMenuOnHandhelds) {
    // Both values of the flag are tried in each orientation, which gives four combinations over
    // the two parameter runs.
    for (bool disable : {false, true}) {
        UILayout* page = Node("LevelPage");
        // Starts at 0 so that the rise to 1 in landscape can be seen, and so that the other three
        // combinations can show that opacity was left alone.
        page->opacity = 0.0f;
        auto* controller = page->gameObject()->AddComponent<LevelPageController>();
        controller->disablePauseMenuOnMobile = disable;
        controller->pauseButton = Node("Pause", page->transform());
        controller->quitLevelButton = Node("QuitLevel", page->transform());
        controller->InitContent(*page);
        // Without the flag, both buttons stay active and the opacity stays 0 in either
        // orientation. With it, portrait hides the pause button and leaves the opacity at 0, while
        // landscape hides the quit button and raises the opacity to 1.
        const bool changed = disable;
        SCOPED_TRACE(disable ? "without a pause menu on handhelds" : "with a pause menu");
        EXPECT_EQ(Active(controller->pauseButton.get()), !(changed && !landscape()));
        EXPECT_EQ(Active(controller->quitLevelButton.get()), !(changed && landscape()));
        EXPECT_EQ(page->opacity, changed && landscape() ? 1.0f : 0.0f);
    }
}

TEST_P(PageOrientationTest, ThePauseMenuShowsTheButtonGroupOfTheOrientation) {
    UILayout* page = Node("PauseMenu");
    auto* controller = page->gameObject()->AddComponent<PauseMenuController>();
    controller->buttonsGroup_Mobile = Node("Mobile", page->transform());
    controller->buttonsGroup_PC = Node("PC", page->transform());
    controller->InitContent(*page);
    EXPECT_EQ(Active(controller->buttonsGroup_PC.get()), landscape());
    EXPECT_EQ(Active(controller->buttonsGroup_Mobile.get()), !landscape());
}

TEST_P(PageOrientationTest, ThePhotoPageNamesTheZoomOfTheDeviceAndSizesItsButtonRows) {
    // The page hangs below an object with the name that UICamera publishes and a layout of 900 x
    // 1500. The width expected for the button rows in portrait equals that layoutWidth of 900; in
    // landscape it is 500.
    GameObject* rootObject = GameObject::Create(UICamera::kObjectName);
    rootObject->AddComponent<eng::Camera>()->orthographic = true;
    auto* root = rootObject->AddComponent<UICamera>();
    root->layoutWidth = 900.0f;
    root->layoutHeight = 1500.0f;
    UILayout* page = Node("PhotoPage", rootObject->transform());
    auto* controller = page->gameObject()->AddComponent<CameraModePageController>();
    controller->mouseZoomStringID = "$(hint_mouse_zoom)";
    controller->touchZoomStringID = "$(hint_pinch_zoom)";
    UILayout* hint = Node("Hint", page->transform());
    hint->gameObject()->AddComponent<eng::TextMesh>();
    controller->zoomHintText = hint->gameObject()->AddComponent<UIText>();
    controller->cameraButtonsLayout = Node("CameraButtons", page->transform());
    controller->screenshotButtonsLayout = Node("ShotButtons", page->transform());
    // One row begins with MatchParent and the other with its default mode, so the loop below shows
    // that both end up Fixed whatever they had before. A width set on a row that still matched its
    // parent would not be the one in force.
    controller->cameraButtonsLayout->layoutWidthMode = UILayout::SizeMode::MatchParent;
    controller->InitContent(*page);
    EXPECT_EQ(controller->zoomHintText->text(), landscape() ? "$(hint_mouse_zoom)" : "$(hint_pinch_zoom)");
    for (UILayout* row : {controller->cameraButtonsLayout.get(), controller->screenshotButtonsLayout.get()}) {
        EXPECT_EQ(row->layoutWidthMode, UILayout::SizeMode::Fixed);
        EXPECT_FLOAT_EQ(row->layoutWidth, landscape() ? 500.0f : 900.0f);
    }
}

TEST_P(PageOrientationTest, TheSettingsPageShowsTheSectionOfTheOrientationAndNeverTheSignInGroup) {
    GameObject* go = GameObject::Create("Settings");
    // Kept inactive while the sections are assigned. No InitContent call follows here: activating
    // the object is what makes the page choose its section, so references set after
    // SetActive(true) would come too late.
    go->SetActive(false);
    go->AddComponent<UILayout>();
    auto* settings = go->AddComponent<SettingsPage>();
    settings->pcSettingsSection = Node("PC", go->transform());
    settings->mobileSettingsSection = Node("Mobile", go->transform());
    settings->googlePlayLoginGroup = Node("SignIn", go->transform());
    go->SetActive(true);
    EXPECT_EQ(Active(settings->pcSettingsSection.get()), landscape());
    EXPECT_EQ(Active(settings->mobileSettingsSection.get()), !landscape());
    // Expected inactive in both orientations, although the node was created active like the two
    // sections.
    EXPECT_FALSE(Active(settings->googlePlayLoginGroup.get()));
}

// The generator turns the parameter into a readable suffix, so a failing run is listed as
// Landscape or Portrait instead of by its index.
INSTANTIATE_TEST_SUITE_P(BothOrientations, PageOrientationTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Landscape" : "Portrait"; });

// ---- the pause menu's back-out ------------------------------------------------------

struct PausePages {
    // The arrays share one index: 0 is the quit confirmation, 1 the settings and 2 the pause menu,
    // which is also the order from the topmost page down.
    UILayout* page[3];
    HideProbe* probe[3];
    PauseMenuController* controller;
};

// Builds a controller with three pages, each with its own hide sequence of a single step that
// calls its own probe. The run count of a probe therefore tells which page the controller chose to
// hide.
PausePages MakePausePages() {
    PausePages p{};
    UILayout* root = Node("PauseRoot");
    p.controller = root->gameObject()->AddComponent<PauseMenuController>();
    const char* names[3] = {"QuitConfirm", "Settings", "PauseMenu"};
    // Pointers to the controller's reference fields let one loop fill them all. The names, pages
    // and hides must stay in the same order, because index i ties a page to its sequence and to
    // its probe.
    eng::Ref<UILayout>* pages[3] = {&p.controller->quitConfirmPage, &p.controller->settingsPage,
                                    &p.controller->pauseMenuPage};
    eng::Ref<TriggerableActionSequence>* hides[3] = {&p.controller->hideQuitConfirmPage,
                                                     &p.controller->hideSettingsPage, &p.controller->hidePauseMenuPage};
    for (int i = 0; i < 3; ++i) {
        p.page[i] = Node(names[i], root->transform());
        // A page with opacity 0 counts as not shown, so the controller starts with nothing to hide
        // until a test raises a value.
        p.page[i]->opacity = 0.0f;
        *pages[i] = p.page[i];
        GameObject* hide = GameObject::Create(std::string("Hide") + names[i]);
        p.probe[i] = hide->AddComponent<HideProbe>();
        auto* sequence = hide->AddComponent<TriggerableActionSequence>();
        // The step names its target object, component type and method as strings; running the
        // sequence resolves them to HideProbe::Hide on this same object and raises runs by one.
        TriggerAction step;
        step.target = hide;
        step.componentType = "HideProbe";
        step.methodName = "Hide";
        sequence->actions.actions.push_back(step);
        *hides[i] = sequence;
    }
    return p;
}

TEST(PauseMenuBackOut, OnlyTheTopmostShownPageIsHidden) {
    struct Case {
        const char* name;
        float opacity[3]; // quit confirmation, settings, pause menu
        int hidden;       // index of the page whose hide runs, -1 for none
    };
    // Any opacity above 0 counts as shown, not only a full 1. In the second row the quit
    // confirmation at 0.2 still wins over two fully opaque pages, and in the first the pause menu
    // at 0.4 stays because the settings lie over it.
    const Case cases[] = {
        {"settings over the pause menu", {0.0f, 1.0f, 0.4f}, 1},
        {"all three shown", {0.2f, 1.0f, 1.0f}, 0},
        {"the pause menu alone", {0.0f, 0.0f, 1.0f}, 2},
        {"nothing shown", {0.0f, 0.0f, 0.0f}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New pages for each case, so the run counts start from 0 and nothing carries over from
        // the case before.
        PausePages p = MakePausePages();
        for (int i = 0; i < 3; ++i) p.page[i]->opacity = c.opacity[i];
        p.controller->HideAllPauseMenus();
        // All three probes are checked, so hiding a second page along with the right one fails as
        // well. With hidden at -1 no index matches and each count must be 0.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p.probe[i]->runs, i == c.hidden ? 1 : 0) << "page " << i;
    }
}

// ---- the pause icons --------------------------------------------------------------------

TEST(PauseIcons, BlackThenWhiteLeavesTheWhiteArtAndDarkeningButtons) {
    // Loaded before any image refers to it, so that the sub-texture names below can be resolved to
    // pieces of the atlas.
    auto* atlas = GameObject::Create("Atlas")->AddComponent<UITextureAtlas>();
    atlas->resourceName = "Menu";
    atlas->Load();
    auto* icons = GameObject::Create("Icons")->AddComponent<ChangePauseUITexture>();
    // Four different names, so that each check can tell both the colour and the icon that was
    // switched.
    icons->whitePauseImageName = "toggle_off";
    icons->blackPauseImageName = "toggle_on";
    icons->whiteCameraImageName = "button";
    icons->blackCameraImageName = "panel";
    UIButton* buttons[2];
    eng::Ref<UIImage>* images[2] = {&icons->pauseImage, &icons->cameraImage};
    const char* start[2] = {"toggle_on", "button"}; // the pause icon starts black, the camera icon white
    for (int i = 0; i < 2; ++i) {
        UILayout* node = Node(i == 0 ? "PauseButton" : "CameraButton");
        buttons[i] = node->gameObject()->AddComponent<UIButton>();
        // The image sits on a child of the button's object. The icon component is given only the
        // images, never the buttons, yet the dimming mode of the buttons is expected to follow the
        // art.
        GameObject* art = GameObject::Create("Art");
        art->transform()->SetParent(node->transform(), false);
        art->AddComponent<UILayout>();
        auto* image = art->AddComponent<UIImage>();
        image->atlas = atlas;
        image->subTextureName = start[i];
        *images[i] = image;
    }
    // One frame lets the components start. No colour has been requested yet, so the dimming modes
    // checked next come from the starting art: black gives OverDarken and white gives Darken.
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(buttons[0]->dimmingMode, UIButton::DimmingMode::OverDarken);
    EXPECT_EQ(buttons[1]->dimmingMode, UIButton::DimmingMode::Darken);

    // The pause icon is black already and keeps its name; the camera icon goes from "button" to
    // "panel", and its button changes from Darken to OverDarken.
    icons->SetUIBlack();
    EXPECT_EQ(icons->pauseImage->subTextureName, "toggle_on");
    EXPECT_EQ(icons->cameraImage->subTextureName, "panel");
    EXPECT_EQ(buttons[1]->dimmingMode, UIButton::DimmingMode::OverDarken);

    icons->SetUIWhite();
    // The expected piece is looked up in the atlas directly, and the assertion stops the test
    // before a null result could be dereferenced.
    const SubTextureInfo* white = atlas->atlas().Find("button");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(icons->pauseImage->subTextureName, "toggle_off");
    EXPECT_EQ(icons->cameraImage->subTextureName, "button");
    // The resolved piece follows the new name, not the one resolved first.
    ASSERT_NE(icons->cameraImage->subTexture(), nullptr);
    EXPECT_EQ(icons->cameraImage->subTexture()->size, white->size);
    for (UIButton* b : buttons) EXPECT_EQ(b->dimmingMode, UIButton::DimmingMode::Darken);
}

// An unset image is skipped; the one that is set still switches.
TEST(PauseIcons, MissingImagesAreSkipped) {
    // The camera image and both of its names stay unset. The pause image also has no atlas and no
    // button above it, so its name must switch without either.
    auto* icons = GameObject::Create("Icons")->AddComponent<ChangePauseUITexture>();
    icons->whitePauseImageName = "toggle_off";
    icons->blackPauseImageName = "toggle_on";
    GameObject* art = GameObject::Create("Art");
    art->AddComponent<UILayout>();
    icons->pauseImage = art->AddComponent<UIImage>();
    eng::World::Get().RunFrame(1.0f / 60.0f);
    icons->SetUIBlack();
    EXPECT_EQ(icons->pauseImage->subTextureName, "toggle_on");
    icons->SetUIWhite();
    EXPECT_EQ(icons->pauseImage->subTextureName, "toggle_off");
    EXPECT_FALSE(icons->cameraImage);
}

// ---- web links ----------------------------------------------------------------------------

TEST(Weblink, OnlyWebAddressesReachThePlatformAndEachAsOneValue) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/game", true},
        {"HTTP://example.org", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/;rm -rf ~", false},
        {"https://example.org/\nnext", false},
        {"-https://example.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The list of opened addresses is shared by the whole process, so it is emptied for each
        // case; otherwise the size check below would count earlier links too.
        eng::Application::Reset();
        eng::LogCapture log;
        auto* link = GameObject::Create("Link")->AddComponent<Weblink>();
        link->url = c.url;
        link->OpenURL();
        if (c.opens) {
            ASSERT_EQ(eng::Application::openedURLs().size(), 1u);
            EXPECT_EQ(eng::Application::openedURLs()[0], c.url);
            EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "OpenURL " + c.url));
        } else {
            EXPECT_TRUE(eng::Application::openedURLs().empty());
            // An empty address is ignored without a message, while every other refused address
            // logs exactly one error.
            EXPECT_EQ(log.Count(eng::LogLevel::Error), c.url.empty() ? 0u : 1u);
        }
    }
}

TEST(Weblink, TheEditionsAddressReplacesTheDefaultWhenItIsSet) {
    // The second pass leaves the edition's address empty, and the default must then survive.
    for (const std::string edition : {std::string("https://example.org/edition"), std::string()}) {
        eng::Application::Reset();
        auto* link = GameObject::Create("Link")->AddComponent<Weblink>();
        link->url = "https://example.org/default";
        link->velmoraAndroid = edition;
        // Both addresses are set before this frame, so the component starts with its fields
        // complete before the link is opened.
        eng::World::Get().RunFrame(1.0f / 60.0f);
        link->OpenURL();
        ASSERT_EQ(eng::Application::openedURLs().size(), 1u);
        EXPECT_EQ(eng::Application::openedURLs()[0], edition.empty() ? "https://example.org/default" : edition);
    }
}

// ---- build symbols and debug settings ----------------------------------------------------

TEST(ScriptDefineEnabler, OnlyTheDefinedSymbolSwitchesItsTargets) {
    using Define = ScriptDefineEnabler::SupportedDefine;
    using Mode = ScriptDefineEnabler::EnableMode;
    struct Case {
        Define symbol;
        Mode mode;
        bool startActive;
        bool endActive;
    };
    // The rows rest on DISABLE_EXTERNAL_LINKS being defined in the test build and the other two
    // symbols not. With an undefined symbol the target keeps its starting state; it is not
    // switched to the opposite, as rows three and four show for an active and an inactive target.
    const Case cases[] = {
        {Define::DISABLE_EXTERNAL_LINKS, Mode::DisableOnSymbol, true, false},
        {Define::DISABLE_EXTERNAL_LINKS, Mode::EnableOnSymbol, false, true},
        {Define::DISABLE_CAMERA_MODE, Mode::DisableOnSymbol, true, true},
        {Define::KM_MUSEUM, Mode::EnableOnSymbol, false, false},
    };
    for (const Case& c : cases) {
        GameObject* target = GameObject::Create("Target");
        target->SetActive(c.startActive);
        GameObject* go = GameObject::Create("Switch");
        // Inactive until symbol, mode and targets are filled in, because the switch happens on
        // activation; the check after SetActive(true) runs without a frame in between.
        go->SetActive(false);
        auto* enabler = go->AddComponent<ScriptDefineEnabler>();
        enabler->defineSymbol = c.symbol;
        enabler->enableMode = c.mode;
        // The null entry stands for a target left unset in the scene; the list must be worked
        // through despite it.
        enabler->targets = {target, nullptr};
        go->SetActive(true);
        EXPECT_EQ(target->activeSelf(), c.endActive) << static_cast<int>(c.symbol) << " " << static_cast<int>(c.mode);
    }
}

TEST(SettingsController, TheDebugGroupIsShownOnlyInDevelopmentBuilds) {
    for (bool development : {true, false}) {
        // A setting of the whole process, so it has to be in place before the controller starts in
        // the frame below.
        eng::Application::SetDevelopmentBuild(development);
        GameObject* group = GameObject::Create("DebugGroup");
        // The controller sits on a child and is given no reference to the group, yet it is the
        // parent's active flag that is checked.
        GameObject* marker = GameObject::Create("Marker");
        marker->transform()->SetParent(group->transform(), false);
        marker->AddComponent<SettingsController>();
        eng::World::Get().RunFrame(1.0f / 60.0f);
        EXPECT_EQ(group->activeSelf(), development);
    }
}

} // namespace
