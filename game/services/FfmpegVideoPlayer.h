#pragma once
// The video player: decodes its clip with FFmpeg's libraries into a texture
// and shows it full screen in front of the main camera, as a sprite on its
// own object. Playing time follows the frames' unscaled time, so headless
// runs play a clip the same way every time.
#include <memory>
#include <optional>

#include "engine/render/Texture2D.h"
#include "game/services/VideoDecoder.h"
#include "game/services/VideoPlayer.h"

namespace eng { template <class T> class TypeBuilder; class SpriteRenderer; }

class FfmpegVideoPlayer : public VideoPlayer {
public:
    static void Reflect(eng::TypeBuilder<FfmpegVideoPlayer>& t);

    void Prepare() override;
    bool isPrepared() const override { return _prepared; }
    bool failed() const override { return _failed; }
    void Play() override;
    void Pause() override { _playing = false; }
    bool isPlaying() const override { return _playing; }
    double time() const override { return _time; }
    double length() const override { return _length; }

    const std::shared_ptr<eng::Texture2D>& texture() const { return _texture; }
    // Frames shown so far.
    int framesShown() const { return _framesShown; }

    void Update() override;
    void LateUpdate() override;

private:
    void ShowDueFrames();
    void FitToCamera();

    std::unique_ptr<VideoDecoder> _decoder;
    std::optional<VideoDecoder::Frame> _next;
    std::shared_ptr<eng::Texture2D> _texture;
    eng::SpriteRenderer* _renderer = nullptr;
    bool _prepared = false;
    bool _failed = false;
    bool _playing = false;
    double _time = 0;
    double _length = 0;
    int _framesShown = 0;
};
