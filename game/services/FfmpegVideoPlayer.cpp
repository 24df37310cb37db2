/*
 * Plays a clip by decoding one frame ahead and showing each frame once the playing time reaches
 * its time stamp. Prepare must succeed before Play has an effect; it opens the file, builds the
 * texture and sprite, and shows what is due at time zero. Update then advances the time and raises
 * loopPointReached at the end, while LateUpdate keeps the sprite fitted to the camera.
 */
#include "game/services/FfmpegVideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/D.h"

void VideoPlayer::Reflect(eng::TypeBuilder<VideoPlayer>& t) { t.Base<eng::Behaviour>().Field("url", &VideoPlayer::url); }
ENG_REGISTER_TYPE(VideoPlayer);

void FfmpegVideoPlayer::Reflect(eng::TypeBuilder<FfmpegVideoPlayer>& t) { t.Base<VideoPlayer>(); }

void FfmpegVideoPlayer::Prepare() {
    // Everything about the previous clip's playback is cleared first, so a failure below leaves
    // the player unprepared and stopped.
    _prepared = _failed = _playing = false;
    _time = _length = 0;
    _next.reset();
    _decoder = std::make_unique<VideoDecoder>();
    if (!_decoder->Open(url)) {
        D::Error("Video player:", _decoder->error());
        _decoder.reset();
        _failed = true;
        return;
    }
    _length = _decoder->duration();
    VideoDecoder::Frame first;
    if (!_decoder->Next(first)) {
        D::Error("Video player: no frame in", url);
        _decoder.reset();
        _failed = true;
        return;
    }
    _next = std::move(first);
    _texture = std::make_shared<eng::Texture2D>(_decoder->width(), _decoder->height());
    _texture->SetWrapMode(eng::TextureWrapMode::Clamp);
    // Reuses the object's renderer, so preparing again does not add a second one.
    _renderer = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (!_renderer) _renderer = gameObject()->AddComponent<eng::SpriteRenderer>();
    _renderer->sprite = eng::Sprite::Create(_texture, eng::Rect{0, 0, float(_texture->width()), float(_texture->height())});
    _prepared = true;
    ShowDueFrames();
}

void FfmpegVideoPlayer::Play() {
    if (_prepared) _playing = true;
}

void FfmpegVideoPlayer::ShowDueFrames() {
    bool shown = false;
    // A slow frame may pass several video frames: with stamps 0.04, 0.08 and 0.12 and the time
    // going from 0 to 0.1, the first two are taken, both are counted, and only the 0.08 picture is
    // uploaded, by the single Apply at the end.
    while (_next && _next->time <= _time) {
        _texture->pixels = std::move(_next->rgba);
        shown = true;
        ++_framesShown;
        const double shownAt = _next->time;
        VideoDecoder::Frame frame;
        if (_decoder->Next(frame)) _next = std::move(frame);
        else {
            _next.reset();
            // A file that does not say how long it is lasts to its last frame.
            _length = std::max(_length, shownAt);
        }
    }
    if (shown) _texture->Apply();
}

void FfmpegVideoPlayer::Update() {
    if (!_playing) return;
    _time = std::min<double>(_time + eng::Time::unscaledDeltaTime(), std::max(_length, _time));
    ShowDueFrames();
    // Both conditions are needed: running out of frames alone would cut the last picture short
    // before the clip's length is reached.
    if (!_next && _time >= _length) {
        // Cleared before the event, so a handler that calls Play is not undone.
        _playing = false;
        loopPointReached.Invoke(*this);
    }
}

void FfmpegVideoPlayer::LateUpdate() {
    if (_renderer) FitToCamera();
}

void FfmpegVideoPlayer::FitToCamera() {
    eng::Camera* camera = eng::Camera::main();
    if (!camera || !_texture) return;
    eng::Transform* view = camera->transform();
    // Just beyond the near plane, so the sprite is not clipped and little can come between it and
    // the camera.
    const float distance = camera->nearClipPlane + 0.01f;
    transform()->SetPositionAndRotation(view->position() + view->forward() * distance, view->rotation());
    // Cover the whole view: the taller of the two fits decides the scale.
    const float viewHeight = camera->orthographic ? 2.0f * camera->orthographicSize
                                                  : 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * eng::math::Deg2Rad);
    const float viewWidth = viewHeight * camera->aspect();
    const float spriteHeight = _texture->height() / _renderer->sprite->pixelsPerUnit;
    const float spriteWidth = _texture->width() / _renderer->sprite->pixelsPerUnit;
    // A 640x480 clip at 100 pixels per unit is 6.4 by 4.8; for a view 3.2 wide and 2 high the fits
    // are 0.5 and 0.42, so 0.5 is used and the picture, now 2.4 high, loses its top and bottom.
    const float scale = std::max(viewHeight / spriteHeight, viewWidth / spriteWidth);
    transform()->SetLocalScale({scale, scale, 1.0f});
}

ENG_REGISTER_TYPE(FfmpegVideoPlayer);
