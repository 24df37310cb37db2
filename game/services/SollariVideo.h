#pragma once
// The intro video of the Sollari edition: picks the clip that best fits the
// screen's aspect ratio and orientation from streaming assets "Sollari",
// plays it, lets a key press skip it only on a later run once 20% has
// played, and raises OnVideoCompleted once when it ends or is skipped.
// When there is no clip to play (or it cannot be played) the video
// completes at once, so the start-up goes on.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/core/CallbackList.h"
#include "game/services/VideoPlayer.h"

namespace eng { template <class T> class TypeBuilder; }

class SollariVideo : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SollariVideo>& t);

    static constexpr const char* WATCH_VIDEO_ONCE_KEY = "WATCH_VIDEO_ONCE";
    static constexpr const char* SOLLARI_FOLDER = "Sollari";
    // Share of the clip that must have played before a later run may skip.
    static constexpr double kSkippableAfter = 0.2;
    static constexpr std::array<float, 5> ratios = {1.7777778f, 2.1666667f, 1.6f, 1.3333334f, 1.4333334f};
    static constexpr std::array<const char*, 5> assetNames = {"16x9", "19.5x9", "16x10", "4x3", "4.3x3"};

    eng::Ref<VideoPlayer> _videoPlayer;
    bool _playOnStart = false;

    bool Complete() const { return _complete; }
    bool canSkip() const { return _canSkip; }
    CorvaneCommon::CallbackList<> OnVideoCompleted;

    static std::filesystem::path streamingAssetsPath();

    void StartVideo();
    int GetRatioIndex() const;
    // The nearest entry of ratios to long side / short side; a later entry wins a tie.
    static int RatioIndexFor(int width, int height);
    // Sets the player's address; false when the folder has no clip for the orientation.
    bool SetVideoURL(int index);
    // The clip for the screen: the standard file, else the fallback; none when the folder has no clip.
    static std::optional<std::filesystem::path> ChooseClip(const std::filesystem::path& streamingPath, int index,
                                                           int screenWidth, int screenHeight);
    // The fallback clip's name (no extension): among the folder's .mp4 names
    // holding the orientation (any case), in text order, the last whose last
    // "_" part is a number not above the screen height, else the first; none
    // when no name holds the orientation.
    static std::optional<std::string> GetBestAssetFromPath(const std::filesystem::path& folderPath,
                                                           const std::string& orientationString, int screenHeight);

    void Skip();
    void VideoEnd(VideoPlayer& player);
    void VideoComplete();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine PrepareAndPlay();

    bool _canSkip = false;
    bool _complete = false;
};
