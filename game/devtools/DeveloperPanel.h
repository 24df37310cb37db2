#pragma once
// The testers' in-game panel, in development builds only (in other builds
// it removes its object when it wakes): tabs of system information, options,
// the console, the profiler, cheats, scenes, languages and extra tabs (the
// cloud saves' files), drawn over the game by DevPanelOverlay. Game code
// adds cheat controls through the row factories. It opens with its corner
// trigger button or, with the swipe trigger, a two-finger swipe from the
// left edge (DeveloperPanelSwipeController).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/core/CallbackList.h"
#include "game/devtools/DevConsole.h"
#include "game/devtools/DevPanelRow.h"
#include "game/devtools/DeveloperPanelSettings.h"
#include "game/devtools/IDevPanelCloudFiles.h"
#include "game/devtools/MetaDataUI.h"

namespace eng { template <class T> class TypeBuilder; }
class DeveloperPanelSwipeController;

class DeveloperPanel : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DeveloperPanel>& t);

    enum class Tab { SystemInformation = 0, Options = 1, Console = 2, Profiler = 3, Cheats = 4, Scenes = 5, Languages = 6 };
    enum class LoadState { NOT_INITIALISED = 0, FIRST_UPDATE = 1, DONE_SETUP = 2 };
    static constexpr const char* CONSOLE_TEMP_FILENAME = "consoledump.json";
    static constexpr const char* kInfoCategory = "CorvaneCommon";
    static constexpr const char* kCloudTab = "Cloud";

    // The settings in use (loaded by name when the panel wakes without any) and the live panel.
    static std::shared_ptr<const DeveloperPanelSettings> settings;
    static DeveloperPanel* Instance();

    bool isOpen() const { return _isOpen; }
    LoadState loadState() const { return _loadState; }
    // Whether the overlay is shown, and where its content sits (pixels, 0 fully shown).
    bool panelVisible() const { return _panelVisible; }
    float contentOffsetX() const { return _contentOffsetX; }
    bool triggerButtonEnabled() const { return _triggerButtonEnabled; }

    // ---- row factories: under the parent, or the cheats tab ----
    DevPanelRow* AddButton(const std::string& name, DevPanelContainer* parent = nullptr);
    DevPanelRow* AddText(const std::string& name, DevPanelContainer* parent = nullptr);
    DevPanelRow* AddSlider(float initValue, float min, float max, const std::string& name,
                           DevPanelContainer* parent = nullptr);
    DevPanelRow* AddToggle(bool initValue, const std::string& name, DevPanelContainer* parent = nullptr);
    DevPanelRow* AddDropDown(const std::string& name, const std::vector<std::string>& options, int initOption,
                             DevPanelContainer* parent = nullptr);

    // The rows of a tab of the panel's own (cheats, scenes, languages); null for the package's tabs.
    DevPanelContainer* Container(Tab tab);
    struct ExtraTab {
        std::string name;
        DevPanelContainer container;
    };
    std::vector<ExtraTab>& extraTabs() { return _extraTabs; }

    void Open();
    void Close();
    void Toggle();
    // 1 fully shown, 0 pushed left by half a screen.
    void SetShownScalar(float s);
    bool UseSwipeController() const;
    bool UseHorizontalSwipe() const;
    DeveloperPanelSwipeController* swipeController() const { return _developerPanelSwipeController.get(); }

    // Tabs by key: the value names of Tab, then the extra tabs' names.
    std::vector<std::string> TabKeys() const;
    const std::string& activeTab() const { return _activeTab; }
    void SetActiveTab(Tab tab);
    void SetActiveTab(const std::string& key);
    void DeleteAllChildrensInTab(Tab tab);

    // Raised with the scene's name and path before a scene button loads it.
    CorvaneCommon::CallbackList<const std::string&, const std::string&> OnSceneLoad;
    // Shows or hides the overlay; raises onPanelVisibility when that changes.
    void SetPanelVisible(bool visible);
    CorvaneCommon::CallbackList<bool> onPanelVisibility;

    // ---- scenes ----
    struct SceneList {
        std::vector<std::pair<std::string, std::string>> levels; // name, path
        std::vector<std::pair<std::string, std::string>> tests;
    };
    // The build's scenes paired name with path (same position) first, then
    // split into test scenes (names holding "TestScene") and levels, each in
    // build order without repeated names.
    static SceneList SceneLists(const std::vector<std::string>& names, const std::vector<std::string>& paths);
    void BuildScenesTab(const std::vector<std::string>& names, const std::vector<std::string>& paths);

    // ---- system information ----
    struct InfoEntry {
        std::string category, name, value;
    };
    const std::vector<InfoEntry>& systemInformation() const { return _systemInformation; }
    void AddSystemInformation();

    // ---- options: in development builds only ----
    struct Option {
        std::string name;
        std::function<void()> action;
    };
    const std::vector<Option>& options() const { return _options; }
    static void ClearPlayerPrefs();
    // Writes the console dump and mails it through native sharing; false when the file cannot be
    // written. Both refuse (logged) outside development builds.
    bool EmailLogs();
    std::string BuildPlayerLogJson() const;
    std::vector<std::vector<std::string>> CreateConsoleDump() const;
    DevConsole& console() { return _console; }

    // ---- cloud tab ----
    void SetCloudFiles(std::unique_ptr<IDevPanelCloudFiles> files);
    // Rebuilds the cloud tab's rows: per file id its label, a toggle for each copy it has and a
    // delete button (deleting the copies switched on, then rebuilding on the next frame); last a
    // refresh button.
    void RefreshCloudTab();
    const std::vector<std::unique_ptr<MetaDataUI>>& cloudRows() const { return _cloudRows; }

    // ---- console log filters: collected until the console tab is found ----
    void AddLogFilterOption(const std::string& option);
    const std::vector<std::string>& consoleLogFilters() const { return _consoleLogFilters; }

    // Called once the overlay exists: adds the tabs and listens to its visibility.
    void SetupTabs();
    void PanelVisibilityChanged(bool isVisible);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    DevPanelRow* AddRow(DevPanelRow::Kind kind, const std::string& label, DevPanelContainer* parent);

    static inline eng::Ref<DeveloperPanel> s_instance;
    bool _isOpen = false;
    bool _panelVisible = false;
    bool _triggerButtonEnabled = true;
    bool _cloudRefreshPending = false;
    float _contentOffsetX = 0;
    LoadState _loadState = LoadState::NOT_INITIALISED;
    std::string _activeTab = "SystemInformation";
    DevPanelContainer _cheats, _scenes, _languages;
    std::vector<ExtraTab> _extraTabs;
    std::vector<InfoEntry> _systemInformation;
    std::vector<Option> _options;
    DevConsole _console;
    std::unique_ptr<IDevPanelCloudFiles> _cloudFiles;
    std::vector<std::unique_ptr<MetaDataUI>> _cloudRows;
    std::vector<std::string> _consoleLogFilters;
    eng::Ref<DeveloperPanelSwipeController> _developerPanelSwipeController;
};
