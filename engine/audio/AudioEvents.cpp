#include "engine/audio/AudioEvents.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

constexpr const char* kBankResource = "AudioBank";
constexpr double kNever = std::numeric_limits<double>::infinity();
// Unscaled time is a sum of float frame deltas; allow for its rounding.
constexpr double kTimeSlack = 1e-6;

// Who an instance or a parameter belongs to: an object (watched through its
// anchor, so destruction is seen without a callback) or the global emitter.
struct Owner {
    int id = 0;
    std::shared_ptr<ObjectAnchor> anchor;

    static Owner Of(const GameObject* obj) {
        if (!obj) return {};
        return {obj->GetInstanceID(), obj->anchor()};
    }
    bool gone() const { return anchor && !anchor->alive; }
};

struct Instance {
    std::string name;
    Owner owner;
    double endsAt = kNever;
};

// An object that has instances playing or parameters set, watched so that
// its going is seen without scanning every instance.
struct Watch {
    std::shared_ptr<ObjectAnchor> anchor;
    int instances = 0;
    bool parameters = false;
};

struct AudioState {
    std::shared_ptr<AudioBackend> backend = std::make_shared<RecordingAudioBackend>();
    std::vector<Instance> playing; // in posting order
    double nextEnd = kNever;       // the earliest endsAt of playing
    // (name, object id) -> value; object id 0 is the global value.
    std::map<std::pair<std::string, int>, float> parameters;
    std::unordered_map<int, Watch> watched;
    std::unordered_map<std::string, float> durations;
    bool bankLoaded = false;
    bool audioManager = true;
    int hookId = 0;
};

AudioState& State() {
    static AudioState s;
    return s;
}

const ResetRegistration s_reset(100, [] { AudioEvents::Reset(); });

void EnsureStarted() {
    auto& s = State();
    if (!s.bankLoaded) {
        s.bankLoaded = true;
        // The bank is optional: ask for it only when there is one, so a game
        // without durations logs nothing.
        if (Resources::Locate(kBankResource)) {
            if (auto bank = Resources::Load<JsonAsset>(kBankResource)) AudioEvents::LoadBank(bank->json);
        }
    }
    if (s.hookId == 0) s.hookId = World::Get().AddHook(FramePhase::Input, [] { AudioEvents::Tick(); });
}

// Removes the instances the predicate picks, then brings the earliest end and
// the watched objects' counts up to date (an object with nothing left is no
// longer watched).
template <class Pred>
void RemoveInstances(Pred pred) {
    auto& s = State();
    if (std::erase_if(s.playing, pred) == 0) return;
    s.nextEnd = kNever;
    for (auto& [id, w] : s.watched) w.instances = 0;
    for (const Instance& i : s.playing) {
        s.nextEnd = std::min(s.nextEnd, i.endsAt);
        if (i.owner.id != 0)
            if (auto it = s.watched.find(i.owner.id); it != s.watched.end()) ++it->second.instances;
    }
    std::erase_if(s.watched, [](const auto& w) { return w.second.instances == 0 && !w.second.parameters; });
}

void WatchOwner(const Owner& owner, bool forInstance) {
    if (!owner.anchor) return;
    Watch& w = State().watched[owner.id];
    w.anchor = owner.anchor;
    if (forInstance) ++w.instances;
    else w.parameters = true;
}

// Objects the runtime has seen go since the last check, each told once.
void ForgetGoneOwners() {
    auto& s = State();
    std::vector<int> gone;
    for (auto& [id, w] : s.watched)
        if (!w.anchor->alive) gone.push_back(id);
    if (gone.empty()) return;
    std::sort(gone.begin(), gone.end());
    for (int id : gone) {
        if (s.watched[id].parameters) std::erase_if(s.parameters, [id](const auto& p) { return p.first.second == id; });
        s.watched.erase(id);
    }
    RemoveInstances([](const Instance& i) { return i.owner.gone(); });
    // The back end may call back into us; hand it a copy of the list.
    auto backend = s.backend;
    for (int id : gone) backend->ObjectGone(id);
}

bool Live(const Instance& i, double now) { return !i.owner.gone() && i.endsAt > now + kTimeSlack; }

} // namespace

void AudioEvents::Post(const std::string& name, AudioAction action, const GameObject* obj) {
    EnsureStarted();
    auto& s = State();
    const Owner owner = Owner::Of(obj);
    switch (action) {
    case AudioAction::Play:
        if (!owner.gone()) {
            const float d = EventDuration(name);
            const double endsAt = Time::unscaledTimeAsDouble() + (d > 0 ? d : AudioEvents::kUntimedLimitSeconds);
            s.playing.push_back({name, owner, endsAt});
            s.nextEnd = std::min(s.nextEnd, endsAt);
            WatchOwner(owner, true);
        }
        break;
    case AudioAction::Stop:
        RemoveInstances([&](const Instance& i) { return i.name == name && i.owner.id == owner.id; });
        break;
    case AudioAction::StopAll:
        RemoveInstances([&](const Instance& i) {
            return (name.empty() || i.name == name) && (owner.id == 0 || i.owner.id == owner.id);
        });
        break;
    case AudioAction::SetVolume:
    case AudioAction::SetSwitch:
        break;
    }
    auto backend = s.backend;
    backend->Post(name, action, obj);
}

void AudioEvents::PostVolume(const std::string& name, float volume, const GameObject* obj) {
    EnsureStarted();
    auto backend = State().backend;
    backend->PostWithValue(name, AudioAction::SetVolume, volume, {}, obj);
}

void AudioEvents::PostSwitch(const std::string& name, const std::string& switchValue, const GameObject* obj) {
    EnsureStarted();
    auto backend = State().backend;
    backend->PostWithValue(name, AudioAction::SetSwitch, 0.0f, switchValue, obj);
}

void AudioEvents::SetParameter(const std::string& name, float value, const GameObject* obj) {
    EnsureStarted();
    auto& s = State();
    const Owner owner = Owner::Of(obj);
    if (!owner.gone()) {
        s.parameters[{name, owner.id}] = value;
        WatchOwner(owner, false);
    }
    auto backend = s.backend;
    backend->SetParameter(name, value, obj);
}

bool AudioEvents::IsActive(const std::string& name, const GameObject* obj) {
    if (obj && obj->IsDestroyed()) return false;
    const int id = obj ? obj->GetInstanceID() : 0;
    const double now = Time::unscaledTimeAsDouble();
    const auto& p = State().playing;
    return std::any_of(p.begin(), p.end(), [&](const Instance& i) { return i.name == name && i.owner.id == id && Live(i, now); });
}

bool AudioEvents::IsActiveAnywhere(const std::string& name) {
    const double now = Time::unscaledTimeAsDouble();
    const auto& p = State().playing;
    return std::any_of(p.begin(), p.end(), [&](const Instance& i) { return i.name == name && Live(i, now); });
}

std::optional<float> AudioEvents::GetParameter(const std::string& name, const GameObject* obj) {
    auto& params = State().parameters;
    if (obj) {
        if (obj->IsDestroyed()) return std::nullopt;
        if (auto it = params.find({name, obj->GetInstanceID()}); it != params.end()) return it->second;
    }
    if (auto it = params.find({name, 0}); it != params.end()) return it->second;
    return std::nullopt;
}

bool AudioEvents::HasAudioManager() { return State().audioManager; }
void AudioEvents::SetAudioManagerPresent(bool present) { State().audioManager = present; }

bool AudioEvents::LoadBank(const Json& bank) {
    auto& s = State();
    s.bankLoaded = true;
    if (!bank.is_object() || !bank.contains("events") || !bank["events"].is_object()) {
        Log::Error("Audio bank has no \"events\" record of durations");
        return false;
    }
    std::unordered_map<std::string, float> durations;
    for (auto& [event, seconds] : bank["events"].items()) {
        if (!seconds.is_number() || !(seconds.get<double>() >= 0) ||
            seconds.get<double>() > std::numeric_limits<float>::max()) {
            Log::Error("Audio bank: the duration of \"" + event + "\" is not a number of seconds of at least 0");
            return false;
        }
        durations[event] = static_cast<float>(seconds.get<double>());
    }
    s.durations = std::move(durations);
    return true;
}

float AudioEvents::EventDuration(const std::string& name) {
    auto& d = State().durations;
    auto it = d.find(name);
    return it == d.end() ? 0.0f : it->second;
}

void AudioEvents::SetBackend(std::shared_ptr<AudioBackend> backend) {
    State().backend = backend ? std::move(backend) : std::make_shared<RecordingAudioBackend>();
}

AudioBackend& AudioEvents::backend() { return *State().backend; }

const std::deque<AudioCall>& AudioEvents::Recorded() {
    static const std::deque<AudioCall> none;
    auto* rec = dynamic_cast<RecordingAudioBackend*>(State().backend.get());
    return rec ? rec->calls() : none;
}

void AudioEvents::ClearRecord() {
    if (auto* rec = dynamic_cast<RecordingAudioBackend*>(State().backend.get())) rec->Clear();
}

void AudioEvents::Tick() {
    ForgetGoneOwners();
    // Nothing is due before the earliest end: most frames look at no instance.
    const double now = Time::unscaledTimeAsDouble();
    if (State().nextEnd > now + kTimeSlack) return;
    RemoveInstances([&](const Instance& i) { return !Live(i, now); });
}

std::size_t AudioEvents::instanceCount() { return State().playing.size(); }

void AudioEvents::Reset() {
    auto& s = State();
    // World keeps its hooks across its own reset, so take ours out.
    if (s.hookId != 0) World::Get().RemoveHook(s.hookId);
    s = AudioState{};
}

} // namespace eng
