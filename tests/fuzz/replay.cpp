// Fuzz target: the replay input source parsing whatever text a replay file
// holds, its frames driving the input state. Each frame written back in the
// replay form must read back as the same events.
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ReplayInputSource.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Replays may name any frame; only the first ones are played, as a run of the
// game stops at its frame limit.
constexpr int kFramesPlayed = 4096;

void ReadInputState() {
    using eng::Input;
    for (int i = 0; i <= Input::touchCount(); ++i) (void)Input::GetTouch(i); // one past the end logs an error
    (void)Input::mousePosition();
    for (int b = 0; b < 3; ++b) (void)(Input::GetMouseButton(b) || Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b));
    for (const char* axis : {"Mouse ScrollWheel", "Mouse X", "Mouse Y", "Horizontal", "Vertical"}) (void)Input::GetAxis(axis);
    for (eng::KeyCode key : eng::AllKeyCodes()) (void)(Input::GetKey(key) || Input::GetKeyDown(key) || Input::GetKeyUp(key));
    (void)(Input::anyKey() || Input::anyKeyDown());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input;
    auto replay = eng::ReplayInputSource::FromText(fuzz::Text(data, size), "fuzzed.replay");
    eng::Input::SetMultiTouchEnabled(size % 2 == 0);
    eng::Input::SetTouchSupported(true);

    std::string written;
    int played = 0;
    while (!replay->finished() && played < kFramesPlayed) {
        eng::InputFrame events;
        replay->Poll(events);
        ++played;
        if (events.empty()) continue;
        written += eng::ReplayInputSource::Format(replay->framesPolled(), events);
        eng::Input::ApplyFrame(events, 1.0f / 60);
        ReadInputState();
        eng::Input::ApplyFrame(eng::InputFrame(), 1.0f / 60);
        ReadInputState();
    }
    if (!fuzz::CheckRoundTrips()) return 0;

    auto again = eng::ReplayInputSource::FromText(written, "written.replay");
    FUZZ_CHECK(again->malformedLineCount() == 0, "the written replay does not read back:\n" + written);
    std::string rewritten;
    while (!again->finished()) {
        eng::InputFrame events;
        again->Poll(events);
        if (!events.empty()) rewritten += eng::ReplayInputSource::Format(again->framesPolled(), events);
    }
    FUZZ_CHECK(rewritten == written, "the written replay reads back differently; written:\n" + written +
                                         "\nread back:\n" + rewritten);
    return 0;
}
