#pragma once
// Which frames of a run are saved as screenshots: every n-th frame into a
// folder as frame_000123.png (the frame's number, Time::frameCount()), and
// the last frame to a file of its own.
#include <filesystem>
#include <optional>
#include <vector>

namespace eng {

class FrameCapture {
public:
    int every = 0;                                  // 0: none
    std::filesystem::path folder;
    std::optional<std::filesystem::path> last;      // after the final frame

    bool wanted() const { return every > 0 || last.has_value(); }
    // The files to write after frame number `frame`; final: it is the run's last frame.
    std::vector<std::filesystem::path> PathsFor(int frame, bool final) const;
    // "frame_000123.png".
    static std::string FrameFileName(int frame);
    // Writes them from the back end's frame; false when one failed (logged).
    bool CaptureAfter(int frame, bool final) const;
};

} // namespace eng
