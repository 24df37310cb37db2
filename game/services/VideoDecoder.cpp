/*
 * Open builds the FFmpeg chain in a local State and installs it only once every checked step has
 * succeeded. Next then asks the codec for a picture, feeds it packets for as long as it wants
 * more, and converts the result to RGBA. Reading only goes forward: once ended is set, Next
 * returns false until another Open succeeds.
 */
#include "game/services/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

#include "game/core/D.h"

// Owns the FFmpeg objects of one open file. Each pointer starts null and FFmpeg's free functions
// accept that, so a State dropped halfway through Open is released by the same destructor.
struct VideoDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    // Set once the file has no more packets to give; the codec may still hold frames then. Ended
    // means that no more frames will come.
    bool draining = false;
    bool ended = false;

    ~State() {
        sws_freeContext(scale);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

namespace {
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
} // namespace

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path) {
    // An early return destroys this local State, so a failed Open leaves a previously opened clip
    // in place and only changes the error text.
    auto state = std::make_unique<State>();
    int rc = avformat_open_input(&state->format, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        _error = "cannot open " + path + ": " + AvError(rc);
        return false;
    }
    if ((rc = avformat_find_stream_info(state->format, nullptr)) < 0) {
        _error = "no stream information in " + path + ": " + AvError(rc);
        return false;
    }
    const AVCodec* codec = nullptr;
    state->stream = av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (state->stream < 0 || !codec) {
        _error = "no video stream in " + path;
        return false;
    }
    state->codec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(state->codec, state->format->streams[state->stream]->codecpar);
    if ((rc = avcodec_open2(state->codec, codec, nullptr)) < 0) {
        _error = "cannot decode " + path + ": " + AvError(rc);
        return false;
    }
    // The scaler needs a real size, and Next relies on a height of at least 1 to find the last
    // row.
    if (state->codec->width <= 0 || state->codec->height <= 0) {
        _error = "the video of " + path + " has no size";
        return false;
    }
    // Source and target sizes are equal, so only the pixel format changes.
    state->scale = sws_getContext(state->codec->width, state->codec->height, state->codec->pix_fmt, state->codec->width,
                                  state->codec->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    state->frame = av_frame_alloc();
    state->packet = av_packet_alloc();
    if (!state->scale || !state->frame || !state->packet) {
        _error = "cannot convert the frames of " + path;
        return false;
    }
    _state = std::move(state);
    _error.clear();
    return true;
}

int VideoDecoder::width() const { return _state ? _state->codec->width : 0; }
int VideoDecoder::height() const { return _state ? _state->codec->height : 0; }

double VideoDecoder::duration() const {
    if (!_state) return 0;
    const AVStream* s = _state->format->streams[_state->stream];
    // Stream durations count in the stream's own time base: 900000 ticks of 1/90000 are 10
    // seconds. The container's duration, in AV_TIME_BASE units, is the second choice.
    if (s->duration != AV_NOPTS_VALUE) return s->duration * av_q2d(s->time_base);
    if (_state->format->duration != AV_NOPTS_VALUE) return double(_state->format->duration) / AV_TIME_BASE;
    return 0;
}

bool VideoDecoder::Next(Frame& out) {
    if (!_state || _state->ended) return false;
    State& s = *_state;
    for (;;) {
        // Receiving comes before feeding because one packet may yield no frame or several.
        const int rc = avcodec_receive_frame(s.codec, s.frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) {
            s.ended = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            D::Error("Video: decoding failed:", AvError(rc));
            s.ended = true;
            return false;
        }
        // A codec that still asks for input after the flush has nothing left, and stopping here
        // keeps the loop from running forever.
        if (s.draining) {
            s.ended = true;
            return false;
        }
        // Feed the next packet of the video stream, or start draining at the end of the file.
        int read = 0;
        // Packets of other streams, such as audio, are released at once, as each successful read
        // hands over a new reference.
        while ((read = av_read_frame(s.format, s.packet)) >= 0 && s.packet->stream_index != s.stream)
            av_packet_unref(s.packet);
        if (read < 0) {
            s.draining = true;
            // A null packet tells the codec that the input is over, so it gives out the frames it
            // has held back.
            avcodec_send_packet(s.codec, nullptr);
        } else {
            avcodec_send_packet(s.codec, s.packet);
            av_packet_unref(s.packet);
        }
    }
    const int w = s.codec->width, h = s.codec->height;
    out.rgba.resize(std::size_t(w) * h * 4);
    // Textures hold rows from the bottom up: write the picture upside down.
    uint8_t* dst[4] = {out.rgba.data() + std::size_t(h - 1) * w * 4, nullptr, nullptr, nullptr};
    // The negative stride walks upwards. At 640x360 the first row goes to byte 919040 and each
    // following one 2560 bytes earlier.
    int dstStride[4] = {-w * 4, 0, 0, 0};
    sws_scale(s.scale, s.frame->data, s.frame->linesize, 0, h, dst, dstStride);
    const AVStream* stream = s.format->streams[s.stream];
    const int64_t pts = s.frame->best_effort_timestamp;
    // Subtracting the stream's start makes times count from 0: a timestamp of 4500 with a start of
    // 900 at 1/90000 gives 0.04 seconds.
    out.time = pts == AV_NOPTS_VALUE ? 0 : (pts - (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time)) *
                                                av_q2d(stream->time_base);
    av_frame_unref(s.frame);
    return true;
}
