#pragma once
// A developer aid on the touch hub's object: records every touch event the
// hub routes, with its game time, and feeds a recording back through the
// hub's SimulateEvent, which routes replayed events like real ones. The
// recording lives in memory only, in one list shared by every scene of the
// run: storing its document writes nothing and loading yields none.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class GameTouch;
class TouchHandler;

struct LoggedTouch {
    std::shared_ptr<GameTouch> touch;
    float timeStamp = 0.0f;
};

// The document of a recording.
struct TouchesXML {
    std::vector<LoggedTouch> touches;
    int screenWidth = 0;
    int screenHeight = 0;

    // Recordings have no storage: saving writes nothing, loading yields none.
    void Save(const std::string&) const {}
    static std::optional<TouchesXML> Load(const std::string&) { return std::nullopt; }
    static std::optional<TouchesXML> LoadFromString(const std::string&) { return std::nullopt; }
};

class TouchLogger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TouchLogger>& t);

    bool record = false;
    // Takes precedence over record.
    bool playback = false;

    static bool HasUnsavedEvents();
    static int UnsavedEventCount();
    static const std::vector<LoggedTouch>* recordedStates();
    bool hasLoadedTouchXml() const { return _hasLoadedSceneTouchXML; }
    int screenWidth() const { return _screenWidth; }
    int screenHeight() const { return _screenHeight; }
    int playbackIdx() const { return _playbackIdx; }

    // Called by the hub for every began, moved, ended and cancelled event, before the owner sees it.
    void LogEvent(const GameTouch& touch);
    // The document of the recording (none unless recording with entries); storing it writes nothing.
    std::optional<TouchesXML> SaveEvents();
    std::string GetLogScenePath() const;
    // Receiver of the scene event EndLevel; does nothing.
    void EndLevel() {}

    void Start() override;
    void Update() override;

private:
    void Load();
    void StartRecording();

    int _playbackIdx = 0;
    std::string _fileLocation = "Assets/Resources/";
    std::string _logFolder = "TouchLogs/";
    bool _hasLoadedSceneTouchXML = false;
    int _screenWidth = 0, _screenHeight = 0;
    eng::Ref<TouchHandler> _hub;
};
