#pragma once
// Reads the frames of a video file in order as RGBA pixels (rows from the
// bottom up, as textures hold them), through FFmpeg's libraries. Nothing
// here throws; a file that cannot be read gives false from Open with the
// reason in error().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    bool Open(const std::string& path);
    const std::string& error() const { return _error; }

    int width() const;
    int height() const;
    // Seconds; 0 when the file does not say.
    double duration() const;

    struct Frame {
        double time = 0; // seconds from the start
        std::vector<std::uint8_t> rgba;
    };
    // The next frame, or false at the end of the clip (or on a decoding error, logged).
    bool Next(Frame& frame);

private:
    struct State;
    std::unique_ptr<State> _state;
    std::string _error;
};
