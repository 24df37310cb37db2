#pragma once
// Input read from a replay text: one event a line, delivered in file order
// with the frame it names. The first frame the source feeds is frame 1 (as
// Time::frameCount() in the first frame of a run), the next frame 2, ...
//
//   # comment (also after an event)
//   frame <n> touch <finger> <began|moved|stationary|ended|canceled> <x> <y>
//   frame <n> mouse <x> <y> <buttonsMask>
//   frame <n> key <down|up> <KeyName>
//   frame <n> wheel <dy> [<dx>]
//
// Positions are pixels from the bottom left. A line that does not parse is
// logged with its line number and skipped.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/InputSource.h"

namespace eng {

class ReplayInputSource : public InputSource {
public:
    // A file that cannot be read logs an error and gives an empty replay.
    static std::unique_ptr<ReplayInputSource> FromFile(const std::string& path);
    // sourceName names the text in messages.
    static std::unique_ptr<ReplayInputSource> FromText(std::string_view text, std::string sourceName = "replay");

    void Poll(InputFrame& next) override;

    // Frames fed so far.
    int framesPolled() const { return _polled; }
    // The highest frame with an event (0 for an empty replay).
    int lastFrame() const { return _last; }
    // True once every event has been delivered.
    bool finished() const { return _polled >= lastFrame(); }
    int eventCount() const { return _events; }
    int malformedLineCount() const { return _malformed; }

    // One frame's events in the replay form, a line each (touches, mouse, keys, wheel).
    static std::string Format(int frame, const InputFrame& events);

private:
    void Parse(std::string_view text, const std::string& sourceName);

    std::map<int, InputFrame> _frames;
    int _polled = 0;
    int _last = 0;
    int _events = 0;
    int _malformed = 0;
};

} // namespace eng
