// The developer panel: its scene list and scene buttons, the row factories,
// opening and sliding, system information, the options, the console dump and
// log filters, and the cloud tab's rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SettingsStore.h"
#include "game/devtools/DevPanelOverlay.h"
#include "game/devtools/DeveloperPanel.h"
#include "game/devtools/DeveloperPanelSwipeController.h"
#include "game/devtools/MetaDataUI.h"
#include "game/services/NativeSharing.h"
#include "game/services/NativeSharingDesktop.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Rows are held through pointers, so the labels are read through them. They come out in container
// order, so comparing the result checks order, count and headings together.
std::vector<std::string> Labels(const DevPanelContainer& container) {
    std::vector<std::string> out;
    for (const auto& row : container.rows) out.push_back(row->label);
    return out;
}

TEST(DeveloperPanelScenesTest, TestScenesAreListedApartAndRepeatsDropAfterPairing) {
    // Keep is listed twice, its two paths differ: the first pairing stays, and
    // the names after it keep their own paths.
    const auto lists = DeveloperPanel::SceneLists(
        {"Prelude", "Keep", "TestScene_Water", "Keep", "LevelSelect", "TestScene_Water"},
        {"p/Prelude", "p/Keep", "t/Water", "p/KeepCopy", "p/LevelSelect", "t/Water2"});
    // LevelSelect is the fifth name and keeps the fifth path. If the repeated Keep were dropped
    // before the pairing, LevelSelect would move to fourth place and be given p/KeepCopy instead.
    EXPECT_EQ(lists.levels, (Pairs{{"Prelude", "p/Prelude"}, {"Keep", "p/Keep"}, {"LevelSelect", "p/LevelSelect"}}));
    EXPECT_EQ(lists.tests, (Pairs{{"TestScene_Water", "t/Water"}}));
    // A record with fewer paths than names gives the rest no path.
    EXPECT_EQ(DeveloperPanel::SceneLists({"Prelude", "Zen"}, {"p/Prelude"}).levels,
              (Pairs{{"Prelude", "p/Prelude"}, {"Zen", ""}}));
}

// Gives each test a development build and a screen of known size. The panel itself is made later
// through MakePanel, so a test can still change the build kind or the trigger before the component
// exists.
class DeveloperPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A panel in a release build is gone after its first frame, so this has to be set before
        // any test makes one and runs frames.
        eng::Application::SetDevelopmentBuild(true);
        // The panel's content slides by half the screen width, so a width of 1000 gives the
        // offsets between -500 and 0 that the tests expect.
        eng::Screen::SetSize(1000, 2000);
    }
    DeveloperPanel* MakePanel(DevPanelTriggerOption trigger = DevPanelTriggerOption::PanelDefault) {
        // The settings belong to the class, not to one panel, so fresh ones are installed before
        // AddComponent. Otherwise a panel could start with the trigger chosen by an earlier test.
        auto settings = std::make_shared<DeveloperPanelSettings>();
        settings->triggerOption = trigger;
        settings->emailLogRecipient = "qa@example.com";
        DeveloperPanel::settings = settings;
        panel = eng::GameObject::Create("DeveloperPanel")->AddComponent<DeveloperPanel>();
        return panel;
    }
    DeveloperPanel* panel = nullptr;
};

TEST_F(DeveloperPanelTest, InAReleaseBuildThePanelRemovesItself) {
    // This overrides what SetUp chose and comes before MakePanel, so the panel never lives in a
    // development build. One frame is then enough for both the instance and its game object to be
    // gone, and the fixture's panel pointer must not be used after that.
    eng::Application::SetDevelopmentBuild(false);
    MakePanel();
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(DeveloperPanel::Instance(), nullptr);
    EXPECT_EQ(eng::GameObject::Find("DeveloperPanel"), nullptr);
}

TEST_F(DeveloperPanelTest, SceneButtonsReportTheirOwnPathAndLoadTheScene) {
    MakePanel();
    // The second Prelude adds no button. The two headings are rows of the same container, so they
    // take part in the order checked below.
    panel->BuildScenesTab({"Prelude", "LevelSelect", "TestScene_Water", "Prelude"},
                          {"a/Prelude", "a/LevelSelect", "t/TestScene_Water", "a/Prelude"});
    DevPanelContainer& scenes = *panel->Container(DeveloperPanel::Tab::Scenes);
    EXPECT_EQ(Labels(scenes), (std::vector<std::string>{"LOAD SCENE", "Prelude", "LevelSelect", "TEST SCENES",
                                                        "TestScene_Water"}));
    std::vector<std::pair<std::string, std::string>> loads;
    panel->OnSceneLoad.Add(this, [&](const std::string& name, const std::string& path) { loads.emplace_back(name, path); });
    // The panel has to be open first: the button's press toggles it, so on a closed panel the same
    // click would open it and the last check would fail.
    panel->Open();
    scenes.Find("TestScene_Water")->Click();
    EXPECT_EQ(loads, (Pairs{{"TestScene_Water", "t/TestScene_Water"}}));
    EXPECT_FALSE(panel->isOpen()); // the press toggles the panel away
}

TEST_F(DeveloperPanelTest, TappingASceneRowOnTheOverlayLoadsTheScene) {
    auto& input = eng::Input::UseSource<eng::TestInputSource>();
    // The folder is registered before the tap, since PanelTarget has to be found by name when the
    // button loads it.
    eng::SceneManager::AddTestSceneFolder(std::string(TEST_FIXTURES_DIR) + "/fixtures");
    MakePanel();
    // Two frames bring the panel to the end of its set-up, so the rows built by hand below go into
    // a finished panel.
    eng::World::Get().RunFrames(2);
    panel->BuildScenesTab({"Prelude Export", "PanelTarget"}, {"a/Prelude", "t/PanelTarget"});
    std::vector<std::pair<std::string, std::string>> loads;
    panel->OnSceneLoad.Add(this, [&](const std::string& name, const std::string& path) { loads.emplace_back(name, path); });
    panel->SetActiveTab(DeveloperPanel::Tab::Scenes);
    panel->Open();
    // The overlay needs frames with the panel open and the Scenes tab active before the row has a
    // place on the screen. RowRect gives an optional, so a row with no rectangle ends the test
    // here and not at the touch.
    eng::World::Get().RunFrames(3);
    auto* overlay = panel->gameObject()->GetComponent<DevPanelOverlay>();
    ASSERT_NE(overlay, nullptr);
    const auto rect = overlay->RowRect(panel->Container(DeveloperPanel::Tab::Scenes)->Find("PanelTarget"));
    ASSERT_TRUE(rect.has_value());
    input.TouchDown(0, rect->center());
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(loads.empty()); // a button acts when the finger lifts
    input.TouchUp(0);
    // The finger's release is only seen when a frame runs, and the scene named by the button has
    // to be active before the checks.
    eng::World::Get().RunFrames(2);
    EXPECT_EQ(loads, (Pairs{{"PanelTarget", "t/PanelTarget"}}));
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "PanelTarget");
    // The active scene's name does not show that its contents were built, so an object is looked
    // up as well.
    EXPECT_NE(eng::GameObject::Find("Arrived"), nullptr);
}

TEST_F(DeveloperPanelTest, RowFactories) {
    MakePanel();
    DevPanelRow* slider = panel->AddSlider(0.42f, 0.0f, 1.0f, "Speed");
    // The text has one decimal and is rounded, not cut off: 0.42 shows as 0.4 and 0.87 as 0.9.
    EXPECT_EQ(slider->valueDisplay(), "0.4");
    slider->SetValue(0.87f);
    EXPECT_EQ(slider->valueDisplay(), "0.9");
    slider->SetValue(7.0f);
    // The value is clamped to the slider's own range, so 7 becomes the upper end, 1.
    EXPECT_EQ(slider->value, 1.0f);
    EXPECT_EQ(panel->AddSlider(-3.0f, 0.0f, 1.0f, "Low")->value, 0.0f); // a start outside the range is clamped too
    // With the bounds the wrong way round the lower bound wins: 0.5 is under 2, so the value
    // becomes 2 even though the upper bound is 1.
    EXPECT_EQ(panel->AddSlider(0.5f, 2.0f, 1.0f, "Upside down")->value, 2.0f);

    DevPanelRow* toggle = panel->AddToggle(true, "God mode");
    EXPECT_TRUE(toggle->on);
    DevPanelRow* drop = panel->AddDropDown("Level", {"Prelude", "Keep"}, 1);
    EXPECT_EQ(drop->selected, 1);
    int picked = -1;
    // The callback is attached after the row is made, so the starting choice of 1 is not reported
    // to it. Selecting 0 afterwards is a real change.
    drop->onSelected = [&](int i) { picked = i; };
    drop->Select(5); // outside the options: ignored
    drop->Select(0);
    EXPECT_EQ(picked, 0);
    // A factory given a container puts its row there. Without one the row goes to the Cheats tab,
    // which is why Elsewhere is missing from the first list below.
    DevPanelContainer other;
    panel->AddButton("Elsewhere", &other);
    EXPECT_EQ(Labels(*panel->Container(DeveloperPanel::Tab::Cheats)),
              (std::vector<std::string>{"Speed", "Low", "Upside down", "God mode", "Level"}));
    EXPECT_EQ(Labels(other), std::vector<std::string>{"Elsewhere"});
    // This empties the tab that holds the slider, toggle and drop-down, so the row pointers taken
    // above must not be used from here on.
    panel->DeleteAllChildrensInTab(DeveloperPanel::Tab::Cheats);
    panel->DeleteAllChildrensInTab(DeveloperPanel::Tab::Console); // not the panel's own: left alone
    EXPECT_TRUE(panel->Container(DeveloperPanel::Tab::Cheats)->rows.empty());
}

TEST_F(DeveloperPanelTest, ShownScalarSlidesTheContentByHalfAScreen) {
    MakePanel(DevPanelTriggerOption::SwipeController);
    // The scalar is first clamped to 0..1, then the offset is (scalar - 1) * 500. So 0.5 gives
    // -250, while 2.0 counts as 1 and gives 0, and -0.1 counts as 0 and gives -500.
    const std::pair<float, float> cases[] = {{1.0f, 0.0f}, {0.0f, -500.0f}, {0.5f, -250.0f}, {2.0f, 0.0f}, {-0.1f, -500.0f}};
    for (auto [s, x] : cases) {
        panel->SetShownScalar(s);
        EXPECT_FLOAT_EQ(panel->contentOffsetX(), x) << "scalar " << s;
    }
}

TEST_F(DeveloperPanelTest, TheSwipeTriggerStartsPushedAsideAndHidden) {
    MakePanel(DevPanelTriggerOption::SwipeController);
    // Set-up is spread over frames, and after two of them the load state is DONE_SETUP. The swipe
    // controller is looked up only then.
    eng::World::Get().RunFrames(2);
    EXPECT_NE(panel->swipeController(), nullptr);
    EXPECT_FALSE(panel->triggerButtonEnabled());
    EXPECT_EQ(panel->loadState(), DeveloperPanel::LoadState::DONE_SETUP);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(panel->panelVisible());
    // A hidden panel rests at scalar 0, which is half of the 1000 wide screen to the left.
    EXPECT_FLOAT_EQ(panel->contentOffsetX(), -500.0f);
}

TEST_F(DeveloperPanelTest, TheButtonTriggerTogglesThePanel) {
    MakePanel();
    eng::World::Get().RunFrames(2);
    EXPECT_TRUE(panel->triggerButtonEnabled());
    // MakePanel never sets the size, so this is the default in DeveloperPanelSettings.
    EXPECT_EQ(DeveloperPanel::settings->triggerButtonSize, 10);
    EXPECT_FALSE(panel->isOpen());
    // Toggle and Close are both used, to show that either way of changing the state also changes
    // what is visible.
    panel->Toggle();
    EXPECT_TRUE(panel->isOpen());
    EXPECT_TRUE(panel->panelVisible());
    panel->Close();
    EXPECT_FALSE(panel->panelVisible());
}

TEST_F(DeveloperPanelTest, SystemInformationUnderItsCategory) {
    MakePanel();
    eng::World::Get().RunFrame(1.0f / 60);
    std::vector<std::string> names;
    for (const auto& e : panel->systemInformation()) {
        EXPECT_EQ(e.category, "CorvaneCommon");
        names.push_back(e.name);
    }
    // The names are compared as a list, so adding, dropping or reordering an entry in the panel
    // means changing this line too.
    EXPECT_EQ(names, (std::vector<std::string>{"BuildTime", "Scene", "Build Number", "Symbols", "Built By", "Language"}));
}

TEST_F(DeveloperPanelTest, ActiveTabFollowsKeysOnly) {
    MakePanel();
    EXPECT_EQ(panel->activeTab(), "SystemInformation");
    panel->SetActiveTab(DeveloperPanel::Tab::Scenes);
    EXPECT_EQ(panel->activeTab(), "Scenes");
    // A key that matches no tab leaves the current one active. It does not fall back to
    // SystemInformation, which would show here because Scenes was chosen first.
    panel->SetActiveTab("NoSuchTab");
    EXPECT_EQ(panel->activeTab(), "Scenes");
}

TEST_F(DeveloperPanelTest, ClearPlayerPrefsRemovesEveryStoredKey) {
    eng::SettingsStore::SetInt("WATCH_VIDEO_ONCE", 1);
    eng::SettingsStore::SetString("player_language", "German");
    // Both keys must reach the file before the clearing. Otherwise the check after Reset would
    // pass even if the option had only emptied the store in memory.
    eng::SettingsStore::Save();
    MakePanel();
    ASSERT_EQ(panel->options().size(), 2u);
    EXPECT_EQ(panel->options()[0].name, "ClearPlayerPrefs");
    // The option is run through its stored action, as a press in the panel would do, and not by
    // calling ClearPlayerPrefs directly. Its place at index 0 is therefore part of what is tested.
    panel->options()[0].action();
    EXPECT_FALSE(eng::SettingsStore::HasKey("WATCH_VIDEO_ONCE"));
    EXPECT_FALSE(eng::SettingsStore::HasKey("player_language"));
    eng::SettingsStore::Reset(); // the file was written empty too
    EXPECT_FALSE(eng::SettingsStore::HasKey("WATCH_VIDEO_ONCE"));
}

TEST_F(DeveloperPanelTest, OutsideDevelopmentBuildsTheOptionsRefuse) {
    MakePanel();
    eng::SettingsStore::SetInt("WATCH_VIDEO_ONCE", 1);
    // The build kind changes only after the panel exists, since a panel made in a release build
    // would remove itself. The refusal therefore comes from the two calls, which look at the build
    // kind each time they run.
    eng::Application::SetDevelopmentBuild(false);
    eng::LogCapture log;
    DeveloperPanel::ClearPlayerPrefs();
    EXPECT_FALSE(panel->EmailLogs());
    EXPECT_TRUE(eng::SettingsStore::HasKey("WATCH_VIDEO_ONCE"));
    EXPECT_FALSE(eng::Files::Exists(eng::Folders::PersistentDataPath() / "consoledump.json"));
    // One error from each refused call. The capture starts after the panel is made, so nothing
    // logged during its creation is counted.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);
}

TEST_F(DeveloperPanelTest, TheConsoleDumpCountsOnlyRepeatedEntries) {
    MakePanel();
    // Entries already in the console when the panel was made would add rows to the dump and break
    // the exact comparison.
    panel->console().Clear();
    for (int i = 0; i < 3; ++i) eng::Log::Error("door stuck");
    eng::Log::Info("level loaded");
    const auto dump = panel->CreateConsoleDump();
    // Equal entries fold into one row, and the count is added as a fourth field only when it is
    // above one. Three door errors give a row ending in "3", while the single info entry has three
    // fields and is written with the type "Log".
    EXPECT_EQ(dump, (std::vector<std::vector<std::string>>{{"Error", "door stuck", "", "3"}, {"Log", "level loaded", ""}}));
    // The JSON is parsed and compared as data, so its spacing does not matter, only that it holds
    // the same rows as the dump.
    EXPECT_EQ(nlohmann::json::parse(panel->BuildPlayerLogJson()), nlohmann::json(dump));
}

TEST_F(DeveloperPanelTest, EmailLogsWritesTheDumpAndMailsIt) {
    MakePanel();
    panel->console().Clear();
    eng::Log::Warning("low memory");
    std::vector<std::pair<bool, std::string>> results;
    // The listener is added before the mail is sent, so the result cannot be missed.
    NativeSharing::Instance().OnShareCallback.Add(this, [&](bool ok, const std::string& info) { results.emplace_back(ok, info); });
    ASSERT_TRUE(panel->EmailLogs());
    const auto dump = eng::Folders::PersistentDataPath() / "consoledump.json";
    // The file holds an array of rows, and the message is the second field of each, so [0][1] is
    // the text of the only warning.
    EXPECT_EQ(nlohmann::json::parse(*eng::Files::ReadAll(dump))[0][1], "low memory");
    // The share result is delivered through the main thread's queue, and no frame runs in this
    // test, so the queue is emptied by hand before the results are read.
    eng::MainThreadQueue::Drain();
    // On the desktop the mail's attachment lands in the shared folder.
    EXPECT_EQ(results, (std::vector<std::pair<bool, std::string>>{
                           {true, (NativeSharingDesktop::SharedFolder() / "consoledump.json").string()}}));
}

TEST_F(DeveloperPanelTest, LogFilterOptionsAreCollectedUntilTheConsoleTabIsSetUp) {
    MakePanel();
    panel->AddLogFilterOption("Audio");
    eng::World::Get().RunFrames(2); // set-up, then the first update finds the console tab
    ASSERT_EQ(panel->loadState(), DeveloperPanel::LoadState::DONE_SETUP);
    panel->AddLogFilterOption("Cloud");
    // Audio was added before the console tab was found and is in the collected list. Cloud came
    // afterwards and is not added to it.
    EXPECT_EQ(panel->consoleLogFilters(), (std::vector<std::string>{"Audio"}));
}

TEST(MetaDataUITest, SetUIShowsTheCopiesAndMasksTheMissingOnes) {
    struct Case {
        bool inCloud, inLocal, conflict;
    };
    // Cloud only, local only with a conflict, and both without one: each flag takes both values,
    // so a mask wired to the wrong flag fails in at least one case.
    for (const Case c : {Case{true, false, false}, Case{false, true, true}, Case{true, true, false}}) {
        MetaDataUI ui;
        // Both toggles start switched on, so the last two checks prove that SetUI turns them off.
        // A choice made for one file must not carry over to the next file shown in the same row.
        ui.cloudToggle().on = ui.localToggle().on = true;
        ui.SetUI("slot0", c.inCloud, c.inLocal, true, c.conflict);
        EXPECT_EQ(ui.currId(), "slot0");
        EXPECT_EQ(ui.label(), "slot0");
        EXPECT_EQ(ui.cloudToggle().active, c.inCloud);
        EXPECT_EQ(ui.localToggle().active, c.inLocal);
        // A mask covers what is missing, so each one is the opposite of its flag. The conflict
        // mask likewise shows when there is no conflict.
        EXPECT_EQ(ui.cloudMask(), !c.inCloud);
        EXPECT_EQ(ui.localMask(), !c.inLocal);
        EXPECT_EQ(ui.conflictMask(), !c.conflict);
        EXPECT_FALSE(ui.cloudToggle().on);
        EXPECT_FALSE(ui.localToggle().on);
    }
}

TEST(MetaDataUITest, DeleteReportsOnlyTogglesThatAreShownEnabledAndOn) {
    MetaDataUI ui;
    ui.SetUI("slot1", true, false, false, false);
    std::vector<std::tuple<std::string, bool, bool>> deletes;
    ui.OnDeleteButtonPressed.Add(&ui, [&](const std::string& id, bool cloud, bool local) { deletes.emplace_back(id, cloud, local); });
    ui.cloudToggle().on = true;
    ui.localToggle().on = true; // hidden: the file has no local copy
    ui.DeleteButtonPressed();
    // The cloud toggle is still on and shown, but a disabled toggle does not count as chosen. The
    // second press is reported all the same, with both flags false, so a listener has to cope with
    // a delete that chooses nothing.
    ui.cloudToggle().enabled = false;
    ui.DeleteButtonPressed();
    EXPECT_EQ(deletes, (std::vector<std::tuple<std::string, bool, bool>>{{"slot1", true, false}, {"slot1", false, false}}));
}

class FakeCloudFiles : public IDevPanelCloudFiles {
public:
    std::vector<FileState> files;
    std::vector<std::tuple<std::string, bool, bool>> deletes;
    std::vector<FileState> Files() override { return files; }
    void Delete(const std::string& id, bool inCloud, bool locally) override {
        deletes.emplace_back(id, inCloud, locally);
        // The file goes whatever the flags say, even if one of two copies was chosen. That keeps
        // the fake simple and makes the rebuilt rows differ from the old ones.
        std::erase_if(files, [&](const FileState& f) { return f.id == id; });
    }
};

TEST_F(DeveloperPanelTest, TheCloudTabDeletesTheChosenCopiesAndRebuilds) {
    MakePanel();
    auto owned = std::make_unique<FakeCloudFiles>();
    // The reference is taken before ownership moves to the panel. It stays good only as long as
    // the panel keeps the object.
    FakeCloudFiles& files = *owned;
    files.files = {{"slot0", true, true, false, true}, {"slot1", false, true, false, false}};
    panel->SetCloudFiles(std::move(owned));
    auto& tabs = panel->extraTabs();
    ASSERT_EQ(tabs.size(), 1u);
    DevPanelContainer& rows = tabs[0].container;
    // A file gets a toggle only for a copy it has: slot0 has both and a conflict, so it takes four
    // rows, while slot1 has no cloud copy and takes three. Refresh comes once, at the end.
    EXPECT_EQ(Labels(rows), (std::vector<std::string>{"slot0  CONFLICT", "slot0 cloud", "slot0 local", "Delete slot0",
                                                      "slot1  (no cloud copy)", "slot1 local", "Delete slot1",
                                                      "Refresh"}));
    rows.Find("slot0 cloud")->SetOn(true);
    rows.Find("Delete slot0")->Click();
    EXPECT_EQ(files.deletes, (std::vector<std::tuple<std::string, bool, bool>>{{"slot0", true, false}}));
    // The rows are read again only after a frame, when the list has been rebuilt from the files
    // that are left.
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(Labels(tabs[0].container),
              (std::vector<std::string>{"slot1  (no cloud copy)", "slot1 local", "Delete slot1", "Refresh"}));
    ASSERT_EQ(panel->cloudRows().size(), 1u);
    EXPECT_EQ(panel->cloudRows()[0]->currId(), "slot1");
}

} // namespace
