// The widgets on a small UI tree: a button's tints, what a release fires and
// in which order, a release that wandered off, the toggle's flip after its
// event, the drop-down's rows, and the back key's visibility and cooldown.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEvents.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/levels/AudioMuteFlags.h"
#include "game/touch/GameTouch.h"
#include "game/ui/UICamera.h"
#include "game/ui/UIImage.h"
#include "game/ui/UIScrollView.h"
#include "game/ui/UIText.h"
#include "game/ui/UITextureAtlas.h"
#include "game/widgets/HardwareBackKeyHandler.h"
#include "game/widgets/UIButton.h"
#include "game/widgets/UIDropdown.h"
#include "game/widgets/UIToggleButton.h"

// A target for the buttons' sequences: writes down that it ran.
class PressProbe : public eng::Behaviour {
public:
    // Makes Ran reachable by name, which is how a TriggerAction refers to it: by component type
    // and method strings, not by a pointer.
    static void Reflect(eng::TypeBuilder<PressProbe>& t) { t.Base<eng::Behaviour>().Target("Ran", &PressProbe::Ran); }
    // Writes through the pointer unchecked, so the test must set log before the sequence can run.
    void Ran() { *log += "sequence "; }
    // Borrowed from the test, whose local string collects the entries of the event and the
    // sequence in the order they happen.
    std::string* log = nullptr;
};
ENG_REGISTER_TYPE(PressProbe);

namespace {

using eng::GameObject;
constexpr float kFrame = 1.0f / 60.0f;

// Holds a camera root, an atlas and one page node that the widgets hang under. Tests build their
// widgets, call Start, then call the touch and hover handlers directly. Only the back key test
// goes through the input source.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = &eng::Input::UseSource<eng::TestInputSource>();
        // The width fixes the pixel scale used below, 1080 / 640 = 1.6875 pixels per UI unit, and
        // half of each side gives kCentre.
        eng::Screen::SetSize(1080, 1920);
        GameObject* go = GameObject::Create(UICamera::kObjectName);
        go->AddComponent<eng::Camera>()->orthographic = true;
        root = go->AddComponent<UICamera>();
        atlas = GameObject::Create("Atlas")->AddComponent<UITextureAtlas>();
        atlas->resourceName = "Menu";
        atlas->Load();
        page = Node("Page", root, 400, 400);
    }
    // Centred in its parent, so a chain of these nodes shares one centre and a touch at kCentre
    // lands on whichever widget is tested.
    UILayout* Node(const char* name, UILayout* parent, float w, float h) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        g->transform()->SetLocalPosition({0, 0, 10});
        auto* n = g->AddComponent<UILayout>();
        n->layoutWidth = w;
        n->layoutHeight = h;
        n->horizontalAlignMode = UILayout::HorizontalAlignMode::ParentCentre;
        n->verticalAlignMode = UILayout::VerticalAlignMode::ParentCentre;
        return n;
    }
    // Puts the widget on a 100 by 50 node with its image on a child object. The type parameter
    // lets the toggle test use the same tree.
    template <class B = UIButton>
    B* Button(const char* name, eng::Color imageColour = eng::Color::White()) {
        UILayout* node = Node(name, page, 100, 50);
        B* b = node->gameObject()->AddComponent<B>();
        // Made inactive so the image wakes with its colour, as a scene's would.
        GameObject* art = GameObject::Create("Art");
        art->SetActive(false);
        art->transform()->SetParent(node->transform(), false);
        auto* image = art->AddComponent<UIImage>();
        image->atlas = atlas;
        image->subTextureName = "toggle_off";
        image->color = imageColour;
        art->SetActive(true);
        return b;
    }
    // Call it after the tree and the widget's settings are complete: it links the layouts from the
    // root down, then runs one frame so the components start with those settings.
    void Start() {
        root->FindChildren();
        eng::World::Get().RunFrame(kFrame);
    }
    // The position is in screen pixels, not UI units. The caller keeps the touch and changes its
    // position to act out a drag.
    static std::shared_ptr<GameTouch> Touch(eng::Vector2 screen) {
        auto t = std::make_shared<GameTouch>(1);
        t->tapCount = 1;
        t->pos = screen;
        return t;
    }
    // The cast is to a reference, so a different backend throws std::bad_cast and fails the test
    // at once.
    static eng::RecordingAudioBackend& Audio() {
        return dynamic_cast<eng::RecordingAudioBackend&>(eng::AudioEvents::backend());
    }
    // Counts since the last Clear, by exact event name.
    static int Posts(const std::string& name) {
        int n = 0;
        for (const auto& c : Audio().calls()) n += c.name == name;
        return n;
    }

    eng::TestInputSource* input = nullptr;
    UICamera* root = nullptr;
    UITextureAtlas* atlas = nullptr;
    UILayout* page = nullptr;
    const eng::Vector2 kCentre{540.0f, 960.0f};
};

TEST_F(WidgetTest, ADarkenButtonTintsItsImageWhileTouchedAndHoveredKeepingItsAlpha) {
    UIButton* b = Button("B", {1.0f, 0.5f, 0.5f, 0.8f});
    Start();
    UIImage* image = b->gameObject()->GetComponentInChildren<UIImage>();
    auto t = Touch(kCentre);
    b->OnTouchBegan(*t);
    // The tint multiplies the image's own colour: 1.0 * 0.5 = 0.5 here and 0.5 * 0.5 = 0.25 for
    // green, while alpha stays at 0.8.
    EXPECT_NEAR(image->color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(image->color.g, 0.25f, 1e-5f);
    EXPECT_NEAR(image->color.a, 0.8f, 1e-5f);
    b->OnTouchCancelled(*t);
    // The image gets back the colour it started with, not white.
    EXPECT_EQ(image->color, eng::Color(1.0f, 0.5f, 0.5f, 0.8f));
    b->OnHover();
    EXPECT_NEAR(image->color.r, 0.78f, 1e-5f);
    // Green is 0.5 * 0.78 = 0.39, worked out from the restored colour and not from the darker
    // touched one.
    EXPECT_NEAR(image->color.g, 0.39f, 1e-5f);
    EXPECT_NEAR(image->color.a, 0.8f, 1e-5f);
    b->OnHoverEnd();
    EXPECT_EQ(image->color, eng::Color(1.0f, 0.5f, 0.5f, 0.8f));
}

struct TintCase {
    UIButton::DimmingMode mode;
    // One grey level per state, expected in all three colour channels.
    float hover, down;
};

class ButtonTints : public WidgetTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(ButtonTints, EachModeTintsAWhiteImageByItsOwnHoverAndDownColours) {
    const TintCase c = GetParam();
    // The table is indexed by the enumerator's number, so its entries must stay in the order of
    // DimmingMode.
    const auto& table = UIButton::DimmingTable()[static_cast<int>(c.mode)];
    EXPECT_FLOAT_EQ(table.hoverState.r, c.hover);
    EXPECT_FLOAT_EQ(table.downState.r, c.down);
    UIButton* b = Button("B");
    b->dimmingMode = c.mode;
    Start();
    UIImage* image = b->gameObject()->GetComponentInChildren<UIImage>();
    auto t = Touch(kCentre);
    b->OnTouchBegan(*t);
    EXPECT_EQ(image->color, eng::Color(c.down, c.down, c.down, 1.0f));
    // Ends the touch before hovering, so the hover colour is checked without the down tint in
    // play.
    b->OnTouchCancelled(*t);
    b->OnHover();
    EXPECT_EQ(image->color, eng::Color(c.hover, c.hover, c.hover, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(Modes, ButtonTints,
                         ::testing::Values(TintCase{UIButton::DimmingMode::Darken, 0.78f, 0.5f},
                                           TintCase{UIButton::DimmingMode::OverDarken, 0.6f, 0.1f},
                                           TintCase{UIButton::DimmingMode::Lighten, 1.5f, 2.0f}));

// The event listener and the sequence's probe write to one string, so its text gives their order.
// The sound cannot write there, so the listener notes how many sounds had been posted when it ran.
TEST_F(WidgetTest, AReleaseInsideTheMarginFiresTheEventTheSoundAndTheSequenceInThatOrder) {
    UIButton* b = Button("B");
    std::string log;
    auto* probe = GameObject::Create("Probe")->AddComponent<PressProbe>();
    probe->log = &log;
    TriggerAction step;
    step.type = TriggerAction::Type::TriggerableAction;
    step.target = probe->gameObject();
    step.componentType = "PressProbe";
    step.methodName = "Ran";
    // Stores a copy of the step, so its fields have to be filled in first.
    b->onPressed.actions.push_back(step);
    b->onPressedUIEvent.AddListener([&](const std::optional<std::string>&) {
        // A count of 0 means the event came before the press sound.
        log += "event(" + std::to_string(Posts("User/ButtonSuccess")) + ") ";
    });
    Start();
    // Forgets whatever was posted during start-up, so the counts below belong to the press.
    Audio().Clear();
    // 50 UI units right of the button's edge (inside its 64-unit margin): 1080 / 640 pixels a unit.
    const eng::Vector2 beyond = kCentre + eng::Vector2((50.0f + 50.0f) * 1080.0f / 640.0f, 0.0f);
    // The offset is 100 units * 1.6875 = 168.75 pixels: 50 units reach the button's edge and 50
    // more stay short of the 64-unit margin.
    auto t = Touch(beyond);
    b->OnTouchBegan(*t);
    b->OnTouchEnded(*t);
    EXPECT_EQ(log, "event(0) sequence ");
    EXPECT_EQ(Posts("User/ButtonSuccess"), 1);

    // The flag is static and shared, so it is set back right after the one call it is meant for.
    AudioMuteFlags::soundMuted = true;
    // Runs the press without a touch, so only the mute flag differs in what the sound count shows.
    b->ExecuteButtonActions();
    AudioMuteFlags::soundMuted = false;
    EXPECT_EQ(Posts("User/ButtonSuccess"), 1) << "no press sound while sound is muted";
}

TEST_F(WidgetTest, ATouchThatWandersOffIsRestoredWhenItLeavesAndFiresNothing) {
    UIButton* b = Button("B");
    int fired = 0;
    b->onPressedUIEvent.AddListener([&](const std::optional<std::string>&) { ++fired; });
    Start();
    UIImage* image = b->gameObject()->GetComponentInChildren<UIImage>();
    auto t = Touch(kCentre);
    b->OnTouchBegan(*t);
    EXPECT_NE(image->color, eng::Color::White());
    // Well outside: half the width plus the margin is 114 units, about 192 pixels, and this point
    // is 530 pixels left of the centre.
    t->pos = {10.0f, 10.0f};
    b->OnTouchMoved(*t);
    EXPECT_EQ(image->color, eng::Color::White());
    t->pos = kCentre;
    b->OnTouchMoved(*t);
    EXPECT_EQ(image->color, eng::Color::White()) << "moving back in does not tint again";
    // The touch leaves again so that the release itself happens outside, where it must not fire.
    t->pos = {10.0f, 10.0f};
    b->OnTouchEnded(*t);
    EXPECT_EQ(fired, 0);
}

// Listeners see the state from before the press, because the flip follows the event. Code that
// listens and wants the new state has to negate isSelected.
TEST_F(WidgetTest, AToggleFiresWithItsOldStateThenFlipsItsImageAndLabel) {
    auto* toggle = Button<UIToggleButton>("Toggle");
    toggle->onTextureName = "toggle_on";
    toggle->offTextureName = "toggle_off";
    toggle->onTextStringID = "On";
    toggle->offTextStringID = "Off";
    // The label hangs under a layout node of its own, apart from the image's object, and the
    // toggle reaches it through buttonText.
    UILayout* labelNode = Node("LabelNode", toggle->gameObject()->GetComponent<UILayout>(), 100, 50);
    GameObject* labelObject = GameObject::Create("Label");
    labelObject->transform()->SetParent(labelNode->transform(), false);
    labelObject->AddComponent<eng::TextMesh>();
    toggle->buttonText = labelObject->AddComponent<UIText>();
    std::string seen;
    toggle->onPressedUIEvent.AddListener(
        [&](const std::optional<std::string>&) { seen += toggle->isSelected() ? "on " : "off "; });
    Start();
    UIImage* image = toggle->gameObject()->GetComponentInChildren<UIImage>();
    // The label already has the off text after the first frame, before any press. content is
    // compared with the ID as given.
    EXPECT_EQ(toggle->buttonText->content, "Off");
    auto t = Touch(kCentre);
    toggle->OnTouchBegan(*t);
    toggle->OnTouchEnded(*t);
    // A single entry also shows that one press raised the event once.
    EXPECT_EQ(seen, "off ");
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(image->subTextureName, "toggle_on");
    EXPECT_EQ(toggle->buttonText->content, "On");
    EXPECT_EQ(toggle->buttonText->color, eng::Color::White()) << "a toggle never tints its texts";
}

// The tree is wired by hand: a control with the selected item, and an option container with
// viewport, content and list. Five rows are made for three options, so two have to go.
TEST_F(WidgetTest, ADropdownWithThreeOptionsDropsSurplusRowsAndPickingTheCurrentOneOnlyCloses) {
    UILayout* control = Node("Dropdown", page, 200, 40);
    auto* dropdown = control->gameObject()->AddComponent<UIDropdown>();
    UILayout* selected = Node("Selected", control, 200, 40);
    selected->gameObject()->AddComponent<UIButton>();
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetParent(selected->transform(), false);
    label->AddComponent<eng::TextMesh>();
    label->AddComponent<UIText>();
    UILayout* container = Node("Options", control, 200, 200);
    UILayout* viewport = Node("Viewport", container, 200, 200);
    UILayout* content = Node("Content", viewport, 200, 200);
    UILayout* list = Node("List", content, 200, 200);
    for (const char* n : {"r0", "r1", "r2", "r3", "r4"}) Node(n, list, 200, 40);
    auto* scroll = container->gameObject()->AddComponent<UIScrollView>();
    scroll->viewport = viewport;
    scroll->content = content;
    dropdown->selectedItem = selected;
    dropdown->optionContainer = container;
    dropdown->optionScrollView = scroll;
    dropdown->optionList = list;
    dropdown->options = {"Low", "Middle", "High"};
    // Start is not used here. The tree is linked and laid out first, and then InitContent runs
    // directly on it.
    root->FindChildren();
    root->UpdateLayout();
    dropdown->InitContent(*control);
    EXPECT_EQ(list->childLayoutCount(), 3);
    // Three remaining rows of 40 make 120, down from the 200 the content was given.
    EXPECT_FLOAT_EQ(content->layoutHeight, 120.0f);
    // The options are closed to begin with, which the first control press then changes.
    EXPECT_FALSE(container->gameObject()->activeSelf());

    int raised = 0;
    // The value arrives as the option's index in text form. Only "2", the index of High, adds to
    // the count.
    dropdown->onValueChanged.AddListener([&](const std::optional<std::string>& v) { raised += v == std::string("2"); });
    dropdown->OnControlPressed();
    EXPECT_TRUE(container->gameObject()->activeSelf());
    // Option 0 is the current one, so this closes the list.
    dropdown->OnOptionPressed(0);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(container->gameObject()->activeSelf());
    // Called with the list already closed, and the choice is still taken: value and label both
    // change.
    dropdown->OnOptionPressed(2);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(label->GetComponent<UIText>()->content, "High");
}

TEST_F(WidgetTest, TheBackKeyPressesOnlyAFullyVisibleButtonAtMostOnceASecondOfGameTime) {
    UIButton* b = Button("Back");
    auto* key = b->gameObject()->AddComponent<HardwareBackKeyHandler>();
    int fired = 0;
    b->onPressedUIEvent.AddListener([&](const std::optional<std::string>&) { ++fired; });
    // Set on the page and not on the button, so the handler has to take the opacity of the layouts
    // above into account. Even 0.99 counts as not fully visible.
    page->opacity = 0.99f;
    Start();
    // The press is given to the input source before the frame that is to read it.
    input->KeyPress(eng::KeyCode::Escape);
    eng::World::Get().RunFrame(kFrame);
    EXPECT_EQ(fired, 0);
    // A refused press does not start the cooldown, so the next press can work at once.
    EXPECT_FALSE(key->handlerActive);

    page->opacity = 1.0f;
    input->KeyPress(eng::KeyCode::Escape);
    eng::World::Get().RunFrame(kFrame);
    EXPECT_EQ(fired, 1);
    // Stays set during the cooldown that an accepted press begins.
    EXPECT_TRUE(key->handlerActive);
    input->KeyPress(eng::KeyCode::Escape);
    eng::World::Get().RunFrame(kFrame);
    EXPECT_EQ(fired, 1) << "within the second";

    eng::Time::SetTimeScale(0.0f);
    // 120 frames are two seconds of frame time, but a time scale of 0 turns them into no game time
    // at all.
    for (int i = 0; i < 120; ++i) eng::World::Get().RunFrame(kFrame);
    input->KeyPress(eng::KeyCode::Escape);
    eng::World::Get().RunFrame(kFrame);
    EXPECT_EQ(fired, 1) << "the cooldown holds while time stands still";
    eng::Time::SetTimeScale(1.0f);
    // Sixty frames of 1/60 second let the full second of game time pass before the next press.
    for (int i = 0; i < 60; ++i) eng::World::Get().RunFrame(kFrame);
    input->KeyPress(eng::KeyCode::Escape);
    eng::World::Get().RunFrame(kFrame);
    EXPECT_EQ(fired, 2);
}

} // namespace
