/*
 * Encodes a short clip of flat-coloured frames by driving libavcodec and libavformat directly. The
 * encoder is opened first, then the output file and its header; after that one reused frame is
 * filled per index, and whatever the encoder gives back goes straight to the muxer. A single ok
 * flag carries a failure past the remaining steps, so the cleanup at the end still runs once the
 * container has been allocated.
 */
#include "tests/game/services/TestClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {
// Running dry (EAGAIN) and being fully flushed (EOF) both count as success, so the same loop
// serves after each frame and after the final flush.
bool Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    for (;;) {
        const int rc = avcodec_receive_packet(codec, packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return false;
        packet->duration = 1; // one frame long: without it the container cuts the last frame
        // Writing the header may change the stream's time base, so stamps and duration are
        // converted from 1/fps ticks: at 10 fps, pts 3 on a 1/10240 base becomes 3072.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}
} // namespace

bool WriteTestClip(const std::filesystem::path& path, int width, int height, int frames, int fps) {
    std::filesystem::create_directories(path.parent_path());
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0) return false;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = AVRational{1, fps};
    codec->framerate = AVRational{fps, 1};
    codec->gop_size = 1;
    // Has to be set before the encoder is opened, because that is when it decides where its
    // configuration data goes.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    bool ok = avcodec_open2(codec, encoder, nullptr) >= 0;
    ok = ok && avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
    stream->time_base = codec->time_base;
    ok = ok && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    frame->format = codec->pix_fmt;
    frame->width = width;
    frame->height = height;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold a reference to the previous frame's buffer; this gives the
        // frame a buffer of its own before the pixels are overwritten.
        ok = av_frame_make_writable(frame) >= 0;
        // Y, U and V of an RGB (20 i, 0, 0) in BT.601 limited range.
        const int r = 20 * i;
        // For frame 5, r is 100, which gives y = 16 + 26 = 42, u = 128 - 14 = 114 and v = 128 + 44
        // = 172. Red stays within 255 up to frame 12.
        const int y = 16 + (66 * r + 128) / 256, u = 128 + (-38 * r + 128) / 256, v = 128 + (112 * r + 128) / 256;
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) frame->data[0][row * frame->linesize[0] + x] = uint8_t(y);
        for (int row = 0; row < height / 2; ++row)
            for (int x = 0; x < width / 2; ++x) {
                frame->data[1][row * frame->linesize[1] + x] = uint8_t(u);
                frame->data[2][row * frame->linesize[2] + x] = uint8_t(v);
            }
        frame->pts = i;
        ok = ok && avcodec_send_frame(codec, frame) >= 0 && Drain(codec, format, stream, packet);
    }
    // A null frame tells the encoder that the input has ended, so packets it held back come out
    // before the trailer is written.
    ok = ok && avcodec_send_frame(codec, nullptr) >= 0 && Drain(codec, format, stream, packet);
    ok = ok && av_write_trailer(format) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}
