/*
 * Appends a copy of each routed touch to one process-wide list, or walks that list and hands its
 * entries back to the hub. Start chooses the mode, so it must run before LogEvent and Update have
 * anything to work with. Playback wins over recording, and Load clears the record flag, so events
 * replayed through the hub are not appended to the list that Update is iterating. The list
 * outlives a scene change: StartRecording replaces it and the registered reset drops it.
 */
#include "game/touch/TouchLogger.h"

#include "engine/core/Reset.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneEventHandler.h"
#include "game/touch/GameTouch.h"
#include "game/touch/TouchHandler.h"

namespace {
// The recording, shared by every scene of the run; none until a logger records.
std::unique_ptr<std::vector<LoggedTouch>> s_recordedStates;
std::string s_currentSceneName;
const eng::ResetRegistration s_reset(100, [] {
    s_recordedStates.reset();
    s_currentSceneName.clear();
});
} // namespace

void TouchLogger::Reflect(eng::TypeBuilder<TouchLogger>& t) {
    t.Base<eng::Behaviour>().Field("record", &TouchLogger::record).Field("playback", &TouchLogger::playback);
}

bool TouchLogger::HasUnsavedEvents() { return s_recordedStates && !s_recordedStates->empty(); }
int TouchLogger::UnsavedEventCount() { return s_recordedStates ? static_cast<int>(s_recordedStates->size()) : 0; }
const std::vector<LoggedTouch>* TouchLogger::recordedStates() { return s_recordedStates.get(); }

void TouchLogger::Start() {
    if (GameScene* root = GameScene::instance())
        if (SceneEventHandler* handler = root->GetEventHandler(SceneEvent::EndLevel)) {
            // The handler may outlive this logger, so the callback holds a Ref and checks it
            // before each use.
            eng::Ref<TouchLogger> self(this);
            handler->EventReceived += SceneEventHandler::EventHandler(this, [self] {
                if (TouchLogger* logger = self.get()) logger->EndLevel();
            });
        }
    _hasLoadedSceneTouchXML = false;
    s_currentSceneName = eng::SceneManager::ActiveSceneName();
    _hub = GetComponent<TouchHandler>();
    if (playback) Load();
    else if (record) StartRecording();
    _screenWidth = eng::Screen::width();
    _screenHeight = eng::Screen::height();
}

void TouchLogger::Load() {
    record = false;
    _playbackIdx = 0;
    const std::string path = _logFolder + s_currentSceneName;
    // An absent recording is not reported.
    auto find = [](const std::string& name) {
        return eng::Resources::Locate(name) ? eng::Resources::Load<eng::TextAsset>(name) : nullptr;
    };
    auto text = find(path);
    // "Keep Export" falls back to the recording named after the level alone.
    if (!text) {
        // With the scene name "Keep Export", "TouchLogs/Keep Export" is tried first, then
        // "TouchLogs/Keep".
        const std::size_t space = path.find(' ');
        if (space != std::string::npos) text = find(path.substr(0, space));
    }
    // The document loader yields nothing: the shared list keeps what it holds.
    if (text) (void)TouchesXML::LoadFromString(text->text);
}

void TouchLogger::StartRecording() {
    // A fresh list discards whatever an earlier scene recorded.
    s_recordedStates = std::make_unique<std::vector<LoggedTouch>>();
    record = true;
    playback = false;
}

void TouchLogger::LogEvent(const GameTouch& touch) {
    if (!record || !s_recordedStates) return;
    // The hub goes on changing the same record as the finger moves and ends, so a clone is stored
    // to keep the state at this event.
    s_recordedStates->push_back(LoggedTouch{touch.Clone(), eng::Time::time()});
}

// Entries are due once game time is strictly past their stamp. With stamps 1.0, 1.0 and 1.2 and a
// clock at 1.5, this frame replays the first two and the next frame replays the third, so a long
// frame does not merge separate steps.
void TouchLogger::Update() {
    if (!playback || !s_recordedStates) return;
    TouchHandler* hub = _hub.get();
    if (!hub) return;
    const std::vector<LoggedTouch>& list = *s_recordedStates;
    const float now = eng::Time::time();
    if (_playbackIdx >= static_cast<int>(list.size())) return;
    // One group of equal time stamps a frame.
    const float group = list[static_cast<std::size_t>(_playbackIdx)].timeStamp;
    while (_playbackIdx < static_cast<int>(list.size())) {
        const LoggedTouch& entry = list[static_cast<std::size_t>(_playbackIdx)];
        if (!(now > entry.timeStamp) || entry.timeStamp != group) break;
        // The index moves on before the hub is called, so an entry counts as played whatever its
        // callbacks do.
        ++_playbackIdx;
        if (entry.touch) hub->SimulateEvent(*entry.touch);
    }
}

std::optional<TouchesXML> TouchLogger::SaveEvents() {
    if (!record || !HasUnsavedEvents()) return std::nullopt;
    // The document copies the entries, but their touch pointers still refer to the records held by
    // the shared list.
    TouchesXML doc{*s_recordedStates, _screenWidth, _screenHeight};
    doc.Save(GetLogScenePath());
    return doc;
}

std::string TouchLogger::GetLogScenePath() const { return _fileLocation + _logFolder + s_currentSceneName + ".xml"; }

ENG_REGISTER_TYPE(TouchLogger);
