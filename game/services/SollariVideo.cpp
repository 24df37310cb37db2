/*
 * StartVideo picks a file from the screen size, hands its path to the player and starts a routine
 * that prepares and plays it. The clip's end, a skip, a missing clip and a failed player all lead
 * to VideoComplete, which acts on the first call and ignores later ones until StartVideo runs
 * again. The stored watch key is written when the clip ends and read just after playing begins,
 * where it decides whether the routine goes on to open the way for Skip.
 */
#include "game/services/SollariVideo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SettingsStore.h"
#include "game/core/D.h"

void SollariVideo::Reflect(eng::TypeBuilder<SollariVideo>& t) {
    t.Base<eng::Behaviour>()
        .Field("_videoPlayer", &SollariVideo::_videoPlayer)
        .Field("_playOnStart", &SollariVideo::_playOnStart);
}

std::filesystem::path SollariVideo::streamingAssetsPath() { return eng::Folders::StreamingAssetsPath() / SOLLARI_FOLDER; }

void SollariVideo::Start() {
    if (_playOnStart) StartVideo();
}

void SollariVideo::StartVideo() {
    // Clearing the flag lets a repeated StartVideo complete and raise the event again.
    _complete = false;
    if (!_videoPlayer) {
        D::Error("Sollari video: no video player is set; the video is left out");
        VideoComplete();
        return;
    }
    // Removing first keeps a repeated StartVideo from leaving two handlers for this component on
    // the player.
    _videoPlayer->loopPointReached.Remove(this);
    _videoPlayer->loopPointReached.Add(this, [this](VideoPlayer& player) { VideoEnd(player); });
    // The address must be set before the routine starts, because PrepareAndPlay prepares whatever
    // address the player holds.
    if (!SetVideoURL(GetRatioIndex())) {
        VideoComplete();
        return;
    }
    StartRoutine(PrepareAndPlay());
}

int SollariVideo::GetRatioIndex() const { return RatioIndexFor(eng::Screen::width(), eng::Screen::height()); }

int SollariVideo::RatioIndexFor(int width, int height) {
    // Long side over short side gives both 1920x1080 and 1080x1920 the ratio 1.78. A short side of
    // 0 gives 0 instead of a division by zero, and the nearest entry is then 1.3333, index 3.
    const float longSide = float(std::max(width, height)), shortSide = float(std::min(width, height));
    const float r = shortSide > 0 ? longSide / shortSide : 0.0f;
    int best = 0;
    float bestDifference = INFINITY;
    for (int i = 0; i < int(ratios.size()); ++i) {
        const float difference = std::fabs(r - ratios[i]);
        // For 1920x1200 the ratio is 1.6 and the differences are about 0.18, 0.57, 0, 0.27 and
        // 0.17, so index 2 wins.
        if (difference <= bestDifference) {
            bestDifference = difference;
            best = i;
        }
    }
    return best;
}

std::optional<std::filesystem::path> SollariVideo::ChooseClip(const std::filesystem::path& streamingPath, int index,
                                                              int screenWidth, int screenHeight) {
    // The index is found in ratios but used on assetNames, so both arrays must keep the same
    // order.
    const std::string name = assetNames[std::clamp(index, 0, int(assetNames.size()) - 1)];
    const std::filesystem::path folder = streamingPath / name;
    // A square screen counts as landscape. Index 0 on a 1080x1920 screen looks for
    // 16x9/16x9_Portrait.mp4.
    const std::string orientation = screenWidth < screenHeight ? "Portrait" : "Landscape";
    const std::filesystem::path standard = folder / (name + "_" + orientation + ".mp4");
    if (eng::Files::Exists(standard)) return standard;
    if (auto fallback = GetBestAssetFromPath(folder, orientation, screenHeight)) return folder / (*fallback + ".mp4");
    return std::nullopt;
}

bool SollariVideo::SetVideoURL(int index) {
    auto clip = ChooseClip(streamingAssetsPath(), index, eng::Screen::width(), eng::Screen::height());
    if (!clip) {
        D::Error("Sollari video: no clip for this screen in", (streamingAssetsPath() / assetNames[index]).string(),
                 "; the video is left out");
        return false;
    }
    _videoPlayer->url = clip->string();
    return true;
}

namespace {
std::string Lower(std::string text) {
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

std::optional<std::string> SollariVideo::GetBestAssetFromPath(const std::filesystem::path& folderPath,
                                                              const std::string& orientationString, int screenHeight) {
    std::vector<std::string> names;
    const std::string wanted = Lower(orientationString);
    for (const auto& file : eng::Files::ListFiles(folderPath, "mp4")) {
        std::string stem = file.stem().string();
        if (Lower(stem).find(wanted) != std::string::npos) names.push_back(std::move(stem));
    }
    if (names.empty()) return std::nullopt;
    // Sorting makes the choice independent of the order in which the folder is listed.
    std::sort(names.begin(), names.end());
    std::string choice = names.front();
    for (const std::string& name : names) {
        const auto cut = name.rfind('_');
        if (cut == std::string::npos) continue;
        const std::string_view last = std::string_view(name).substr(cut + 1);
        int value = 0;
        auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), value);
        // The whole last part must be a number: "1080p" stops at the p and does not count. With
        // names ending in _1080 and _2160, a height of 1440 takes _1080; at 720 neither fits and
        // the first name stays.
        if (ec == std::errc() && end == last.data() + last.size() && value <= screenHeight) choice = name;
    }
    return choice;
}

eng::Routine SollariVideo::PrepareAndPlay() {
    // The player is tested again after each wait, since it may be destroyed while the routine is
    // suspended.
    eng::Ref<VideoPlayer> player = _videoPlayer;
    player->Prepare();
    while (player && !player->isPrepared() && !player->failed()) co_yield eng::NextFrame{};
    if (!player || player->failed()) {
        D::Error("Sollari video: the clip cannot be played; the video is left out");
        VideoComplete();
        co_return;
    }
    player->Play();
    _canSkip = false;
    // Without the key the routine ends here with _canSkip still false, so a first viewing cannot
    // be skipped.
    if (!eng::SettingsStore::HasKey(WATCH_VIDEO_ONCE_KEY)) co_return;
    // The length test guards the division; a length of 0 ends the wait at once. A 60 second clip
    // can be skipped from 12 seconds on.
    while (player && player->isPlaying() && player->length() > 0 && player->time() / player->length() < kSkippableAfter)
        co_yield eng::NextFrame{};
    _canSkip = true;
}

void SollariVideo::Update() {
    if (eng::Input::anyKeyDown()) Skip();
}

void SollariVideo::Skip() {
    if (!_canSkip) return;
    if (_videoPlayer && _videoPlayer->isPlaying()) _videoPlayer->Pause();
    VideoComplete();
}

void SollariVideo::VideoEnd(VideoPlayer&) {
    _canSkip = false;
    // A skip does not write the key, as skipping opens only on a run that has already found it.
    eng::SettingsStore::SetInt(WATCH_VIDEO_ONCE_KEY, 1);
    eng::SettingsStore::Save();
    VideoComplete();
}

void SollariVideo::VideoComplete() {
    if (_complete) return;
    _canSkip = false;
    // The flag is set before the event is raised, so a listener sees Complete() as true and a
    // nested call returns at the guard.
    _complete = true;
    // When VideoEnd is the caller, this removes the handler while the player is still raising its
    // event.
    if (_videoPlayer) _videoPlayer->loopPointReached.Remove(this);
    gameObject()->SetActive(false);
    OnVideoCompleted.Invoke();
}

void SollariVideo::OnDestroy() {
    // The handler captures this, so it must come off the player before the component goes.
    if (_videoPlayer) _videoPlayer->loopPointReached.Remove(this);
}

ENG_REGISTER_TYPE(SollariVideo);
