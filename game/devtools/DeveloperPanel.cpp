/*
 * Holds the developer panel's state and content, which DevPanelOverlay draws. Awake registers the
 * instance and loads the settings, Start fills tabs and attaches the overlay, and the first Update
 * after SetupTabs closes the panel, taking _loadState from NOT_INITIALISED through FIRST_UPDATE to
 * DONE_SETUP. The Add methods make rows that their container owns. _panelVisible decides what is
 * drawn, _isOpen is what Open and Close test, and SetPanelVisible tells listeners of a change.
 * Handlers that need the cloud tab rebuilt set _cloudRefreshPending and leave the work to Update.
 */
#include "game/devtools/DeveloperPanel.h"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SettingsStore.h"
#include "game/core/BuildInfo.h"
#include "game/core/D.h"
#include "game/devtools/DevPanelOverlay.h"
#include "game/devtools/DeveloperPanelSwipeController.h"
#include "game/services/NativeSharing.h"

std::shared_ptr<const DeveloperPanelSettings> DeveloperPanel::settings;

namespace {
// The settings are static and outlive a panel, so a reset has to drop them; the next Awake then
// loads them again.
const eng::ResetRegistration s_reset(100, [] { DeveloperPanel::settings.reset(); });

const char* TabName(DeveloperPanel::Tab tab) {
    switch (tab) {
    case DeveloperPanel::Tab::SystemInformation: return "SystemInformation";
    case DeveloperPanel::Tab::Options: return "Options";
    case DeveloperPanel::Tab::Console: return "Console";
    case DeveloperPanel::Tab::Profiler: return "Profiler";
    case DeveloperPanel::Tab::Cheats: return "Cheats";
    case DeveloperPanel::Tab::Scenes: return "Scenes";
    case DeveloperPanel::Tab::Languages: return "Languages";
    }
    return "";
}
} // namespace

void DeveloperPanel::Reflect(eng::TypeBuilder<DeveloperPanel>& t) { t.Base<eng::Behaviour>(); }

DeveloperPanel* DeveloperPanel::Instance() { return s_instance.get(); }

void DeveloperPanel::Awake() {
    // Outside development builds the object is destroyed before it registers, so Instance never
    // returns this panel.
    if (!eng::Application::isDevelopmentBuild()) {
        eng::Destroy(gameObject());
        return;
    }
    s_instance = this;
    // Settings already in place are kept, whether from an earlier panel or assigned before Awake.
    if (!settings) settings = DeveloperPanelSettings::Load();
    _options = {{"ClearPlayerPrefs", [] { ClearPlayerPrefs(); }}, {"EmailLogs", [this] { EmailLogs(); }}};
}

void DeveloperPanel::OnDestroy() {
    // A later panel may have taken over the instance in its own Awake; destroying this one must
    // not unregister that one.
    if (s_instance.get() == this) s_instance = nullptr;
}

void DeveloperPanel::Start() {
    // Awake has already asked for the object's destruction in this case. Should Start still be
    // reached, it builds nothing.
    if (!eng::Application::isDevelopmentBuild()) return;
    if (auto build = CorvaneCommon::BuildInfo::Current()) BuildScenesTab(build->levelNames, build->levelPaths);
    if (UseSwipeController()) {
        _developerPanelSwipeController = gameObject()->AddComponent<DeveloperPanelSwipeController>();
        // Open sets the shown scalar to 1, so the 0 has to come after it. The panel now counts as
        // open, with its content slid aside if the swipe is horizontal, until the first Update
        // closes it. PanelVisibilityChanged is not subscribed yet, so Open's own assignment is
        // what sets _isOpen.
        Open();
        SetShownScalar(0);
    }
    AddSystemInformation();
    _triggerButtonEnabled = !UseSwipeController();
    // An overlay already on the object is kept, as a second one would draw the panel twice. It
    // must sit on this object, because it looks the panel up there.
    if (!gameObject()->GetComponent<DevPanelOverlay>()) gameObject()->AddComponent<DevPanelOverlay>();
    SetupTabs();
}

void DeveloperPanel::Update() {
    // The flag is cleared before the rebuild, and it is tested ahead of the load state so that a
    // refresh works after set-up too.
    if (std::exchange(_cloudRefreshPending, false)) RefreshCloudTab();
    if (_loadState != LoadState::FIRST_UPDATE) return;
    _loadState = LoadState::DONE_SETUP;
    Close();
    SetPanelVisible(false);
}

void DeveloperPanel::SetupTabs() {
    // A repeated call would subscribe the visibility handler again and send the panel back to its
    // first update.
    if (_loadState != LoadState::NOT_INITIALISED) return;
    onPanelVisibility.Add(this, [this](bool visible) { PanelVisibilityChanged(visible); });
    _loadState = LoadState::FIRST_UPDATE;
}

// ---- rows ---------------------------------------------------------------------------

DevPanelRow* DeveloperPanel::AddRow(DevPanelRow::Kind kind, const std::string& label, DevPanelContainer* parent) {
    // Without a parent, a row goes to the Cheats tab.
    DevPanelContainer& container = parent ? *parent : _cheats;
    // Rows are allocated singly, so a returned pointer stays valid while the container grows and
    // dangles once its rows are cleared.
    auto& row = container.rows.emplace_back(std::make_unique<DevPanelRow>());
    row->kind = kind;
    row->label = label;
    return row.get();
}

DevPanelRow* DeveloperPanel::AddButton(const std::string& name, DevPanelContainer* parent) {
    return AddRow(DevPanelRow::Kind::Button, name, parent);
}

DevPanelRow* DeveloperPanel::AddText(const std::string& name, DevPanelContainer* parent) {
    return AddRow(DevPanelRow::Kind::Text, name, parent);
}

DevPanelRow* DeveloperPanel::AddSlider(float initValue, float min, float max, const std::string& name,
                                       DevPanelContainer* parent) {
    DevPanelRow* row = AddRow(DevPanelRow::Kind::Slider, name, parent);
    // The range must be set before the value. Against a new row's default range of 0 to 1, an
    // initial 5 meant for 0 to 10 would be clamped to 1.
    row->maxValue = max;
    row->minValue = min;
    row->SetValue(initValue);  // no handler yet: only the clamp applies
    return row;
}

DevPanelRow* DeveloperPanel::AddToggle(bool initValue, const std::string& name, DevPanelContainer* parent) {
    DevPanelRow* row = AddRow(DevPanelRow::Kind::Toggle, name, parent);
    row->on = initValue;
    return row;
}

DevPanelRow* DeveloperPanel::AddDropDown(const std::string& name, const std::vector<std::string>& options,
                                         int initOption, DevPanelContainer* parent) {
    DevPanelRow* row = AddRow(DevPanelRow::Kind::DropDown, name, parent);
    row->options = options;
    // Empty lists are handled apart because the upper bound would be -1, below the lower one,
    // which std::clamp does not allow. With three options, an initial 7 selects index 2.
    row->selected = options.empty() ? 0 : std::clamp(initOption, 0, int(options.size()) - 1);
    return row;
}

DevPanelContainer* DeveloperPanel::Container(Tab tab) {
    switch (tab) {
    case Tab::Cheats: return &_cheats;
    case Tab::Scenes: return &_scenes;
    case Tab::Languages: return &_languages;
    // The remaining built-in tabs are drawn from other data and have no rows to return.
    default: return nullptr;
    }
}

void DeveloperPanel::DeleteAllChildrensInTab(Tab tab) {
    // Row pointers handed out earlier for this tab dangle after this; tabs without a container are
    // left alone.
    if (DevPanelContainer* container = Container(tab)) container->rows.clear();
}

// ---- showing ------------------------------------------------------------------------

bool DeveloperPanel::UseSwipeController() const {
    return settings && settings->triggerOption == DevPanelTriggerOption::SwipeController;
}

bool DeveloperPanel::UseHorizontalSwipe() const {
    return settings && settings->swipeDirectionTrigger == DevPanelSwipeDirectionTrigger::Left_To_Right;
}

void DeveloperPanel::SetPanelVisible(bool visible) {
    // Listeners hear of real changes only, and _panelVisible already has its new value when they
    // are called.
    if (_panelVisible == visible) return;
    _panelVisible = visible;
    onPanelVisibility.Invoke(visible);
}

void DeveloperPanel::PanelVisibilityChanged(bool isVisible) {
    _isOpen = isVisible;
    // Touches gathered before the panel was hidden must not count towards the next swipe.
    if (!isVisible && _developerPanelSwipeController) _developerPanelSwipeController->ClearTouches();
}

void DeveloperPanel::Open() {
    if (_isOpen) return;
    SetPanelVisible(true);
    SetShownScalar(1);
    _isOpen = true;
}

void DeveloperPanel::Close() {
    if (!_isOpen) return;
    if (UseSwipeController() && _developerPanelSwipeController) {
        SetShownScalar(0);
        _developerPanelSwipeController->ClearTouches();
        SetPanelVisible(false);
    } else {
        // Toggle inverts _panelVisible, so this hides the panel only as long as _panelVisible is
        // true whenever _isOpen is.
        Toggle();
    }
    _isOpen = false;
}

void DeveloperPanel::Toggle() {
    if (UseSwipeController() && _developerPanelSwipeController) {
        // With a swipe controller the request is passed on, and neither flag is changed here.
        _developerPanelSwipeController->Toggle();
        return;
    }
    SetPanelVisible(!_panelVisible);
    _isOpen = _panelVisible;
}

void DeveloperPanel::SetShownScalar(float s) {
    // Without the horizontal swipe the content stays at the left edge, whatever the scalar.
    if (!UseHorizontalSwipe()) {
        _contentOffsetX = 0;
        return;
    }
    // The scalar is limited to 0 to 1 and inverted into the hidden share. On a screen 1000 pixels
    // wide, 0 gives an offset of -500, 0.25 gives -375, and 1 or more gives 0.
    const float f = s < 0 ? 1.0f : 1.0f - std::min(s, 1.0f);
    _contentOffsetX = f * -(eng::Screen::width() * 0.5f);
}

std::vector<std::string> DeveloperPanel::TabKeys() const {
    std::vector<std::string> keys;
    // Relies on the Tab values running from 0 without gaps and ending with Languages; a tab added
    // after it would get no key.
    for (int i = 0; i <= int(Tab::Languages); ++i) keys.push_back(TabName(Tab(i)));
    for (const ExtraTab& tab : _extraTabs) keys.push_back(tab.name);
    return keys;
}

void DeveloperPanel::SetActiveTab(Tab tab) { SetActiveTab(TabName(tab)); }

void DeveloperPanel::SetActiveTab(const std::string& key) {
    const auto keys = TabKeys();
    // An unknown key leaves the active tab as it was. Since extra tabs can be removed, keys are
    // checked against the current list.
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) _activeTab = key;
}

// ---- scenes -------------------------------------------------------------------------

DeveloperPanel::SceneList DeveloperPanel::SceneLists(const std::vector<std::string>& names,
                                                     const std::vector<std::string>& paths) {
    SceneList out;
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The first of several equal names wins, along with its path. For the names Menu,
        // TestSceneA, Menu and a single path p0, levels gets Menu with p0 and tests gets
        // TestSceneA with an empty path.
        if (!seen.insert(names[i]).second) continue;
        const std::string path = i < paths.size() ? paths[i] : std::string();
        auto& list = names[i].find("TestScene") != std::string::npos ? out.tests : out.levels;
        list.emplace_back(names[i], path);
    }
    return out;
}

void DeveloperPanel::BuildScenesTab(const std::vector<std::string>& names, const std::vector<std::string>& paths) {
    // A mismatch is reported but does not stop the build: scenes without a path still get a
    // button, as loading goes by name.
    if (names.size() != paths.size())
        D::Error("Developer panel: the build record lists", names.size(), "scene names but", paths.size(), "paths");
    // Cleared first, so that building the tab again does not double its buttons.
    DeleteAllChildrensInTab(Tab::Scenes);
    const SceneList lists = SceneLists(names, paths);
    const auto addButtons = [this](const std::vector<std::pair<std::string, std::string>>& scenes) {
        for (const auto& scene : scenes) {
            DevPanelRow* button = AddButton(scene.first, &_scenes);
            // Name and path are captured by value because the scene lists end with this method,
            // while the button lives on.
            button->onClick = [this, name = scene.first, path = scene.second] {
                // The button can be pressed only on a visible panel, so Toggle hides it. Listeners
                // of OnSceneLoad are told before the load starts.
                Toggle();
                OnSceneLoad.Invoke(name, path);
                eng::SceneManager::LoadScene(name);
            };
        }
    };
    AddText("LOAD SCENE", &_scenes);
    addButtons(lists.levels);
    AddText("TEST SCENES", &_scenes);
    addButtons(lists.tests);
}

// ---- system information -------------------------------------------------------------

void DeveloperPanel::AddSystemInformation() {
    // Starting from an empty list lets the method run again without repeating entries.
    _systemInformation.clear();
    auto build = CorvaneCommon::BuildInfo::Current();
    const auto add = [this](const char* name, std::string value) {
        _systemInformation.push_back({kInfoCategory, name, std::move(value)});
    };
    add("BuildTime", build ? build->buildTime : "");
    add("Scene", eng::SceneManager::ActiveSceneName());
    // Without version information this entry is left out, whereas the values missing with the
    // build record show as empty text.
    if (auto version = CorvaneCommon::VersionInfo::Current()) add("Build Number", version->version);
    add("Symbols", build ? build->scriptingSymbols : "");
    add("Built By", build ? build->builtByUser : "");
    add("Language", eng::ToString(eng::Platform::SystemLanguage()));
}

// ---- options ------------------------------------------------------------------------

namespace {
// Wiping the settings or mailing the console are testers' tools: a player's build refuses them.
bool DevelopmentOnly(const char* option) {
    if (eng::Application::isDevelopmentBuild()) return true;
    D::Error("Developer panel:", option, "exists only in development builds");
    return false;
}
} // namespace

void DeveloperPanel::ClearPlayerPrefs() {
    if (!DevelopmentOnly("ClearPlayerPrefs")) return;
    eng::SettingsStore::DeleteAll();
    eng::SettingsStore::Save();
}

std::vector<std::vector<std::string>> DeveloperPanel::CreateConsoleDump() const {
    std::vector<std::vector<std::string>> dump;
    for (const DevConsole::Entry& e : _console.Entries()) {
        std::vector<std::string> line = {e.type, e.message, e.stackTrace};
        // The count becomes a fourth column for repeated entries only: an error x seen three times
        // without a stack trace gives Error, x, an empty string and 3.
        if (e.count > 1) line.push_back(std::to_string(e.count));
        dump.push_back(std::move(line));
    }
    return dump;
}

std::string DeveloperPanel::BuildPlayerLogJson() const { return nlohmann::json(CreateConsoleDump()).dump(); }

bool DeveloperPanel::EmailLogs() {
    if (!DevelopmentOnly("EmailLogs")) return false;
    const auto path = eng::Folders::PersistentDataPath() / CONSOLE_TEMP_FILENAME;
    // The mail attaches the file by its path, so the file has to be written first; if that fails,
    // no mail is started.
    if (!eng::Files::WriteAll(path, BuildPlayerLogJson())) return false;
    // Without loaded settings, the recipient is the default of a freshly constructed settings
    // object.
    const std::string recipient = settings ? settings->emailLogRecipient : DeveloperPanelSettings{}.emailLogRecipient;
    NativeSharing::Instance().SendEmail(recipient, "Console Logs", "check attachment", path.string());
    // True means the mail was handed to NativeSharing, not that it was sent.
    return true;
}

// ---- console log filters ------------------------------------------------------------

void DeveloperPanel::AddLogFilterOption(const std::string& option) {
    // The console tab is found on the frame set-up completes; it takes the list as it stands then.
    if (_loadState == LoadState::DONE_SETUP) {
        eng::Log::Warning("DeveloperPanel: log filter option \"" + option + "\" came after the console tab was set up; dropped");
        return;
    }
    _consoleLogFilters.push_back(option);
}

// ---- cloud --------------------------------------------------------------------------

void DeveloperPanel::SetCloudFiles(std::unique_ptr<IDevPanelCloudFiles> files) {
    _cloudFiles = std::move(files);
    // Passing null is how the tab is removed, since the refresh then finds no source.
    RefreshCloudTab();
}

void DeveloperPanel::RefreshCloudTab() {
    auto it = std::find_if(_extraTabs.begin(), _extraTabs.end(), [](const ExtraTab& t) { return t.name == kCloudTab; });
    if (!_cloudFiles) {
        if (it != _extraTabs.end()) _extraTabs.erase(it);
        return;
    }
    // Inserting may move the vector's elements, so the iterator is taken anew from the result.
    if (it == _extraTabs.end()) it = _extraTabs.insert(_extraTabs.end(), ExtraTab{kCloudTab, {}});
    DevPanelContainer& rows = it->container;
    // Rows and MetaDataUI objects are dropped together, because the rows' handlers hold references
    // to those objects.
    rows.rows.clear();
    _cloudRows.clear();
    for (const auto& file : _cloudFiles->Files()) {
        // Allocated singly, so the references captured below stay valid while _cloudRows grows.
        MetaDataUI& ui = *_cloudRows.emplace_back(std::make_unique<MetaDataUI>());
        ui.SetUI(file.id, file.inCloud, file.inLocal, file.invalid, file.conflict);
        std::string label = ui.label();
        // A set mask stands for something absent, so the conflict test is the reverse of the other
        // two: the label says CONFLICT when that mask is off.
        if (ui.cloudMask()) label += "  (no cloud copy)";
        if (ui.localMask()) label += "  (no local copy)";
        if (!ui.conflictMask()) label += "  CONFLICT";
        AddText(label, &rows);
        const auto addToggle = [&](MetaDataUI::Toggle& toggle, const char* copy) {
            // A copy whose toggle is inactive gets no row, and its stored choice stays as SetUI
            // left it.
            if (!toggle.active) return;
            // The choice is written back to the MetaDataUI because the delete button acts on that
            // object and not on the rows.
            AddToggle(toggle.on, file.id + " " + copy, &rows)->onToggled = [&toggle](bool on) { toggle.on = on; };
        };
        addToggle(ui.cloudToggle(), "cloud");
        addToggle(ui.localToggle(), "local");
        AddButton("Delete " + file.id, &rows)->onClick = [&ui] { ui.DeleteButtonPressed(); };
        ui.OnDeleteButtonPressed.Add(this, [this](const std::string& id, bool inCloud, bool locally) {
            _cloudFiles->Delete(id, inCloud, locally);
            // Rebuilding at once would destroy the MetaDataUI whose event is still being invoked,
            // so the next Update does it.
            _cloudRefreshPending = true;
        });
    }
    // The button's own row goes with the rebuild, so it rebuilds on the next frame.
    AddButton("Refresh", &rows)->onClick = [this] { _cloudRefreshPending = true; };
}

ENG_REGISTER_TYPE(DeveloperPanel);
