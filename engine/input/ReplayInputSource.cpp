/*
 * Parses replay text into one InputFrame per frame number, feeds those frames out one per Poll,
 * and writes frames back in the same line form. Parsing finishes before the source is handed to
 * the caller, so Poll just looks up the next frame number. Delivered frames are moved out and
 * erased, which means a replay plays once. A bad line is counted and logged without stopping the
 * lines after it.
 */
#include "engine/input/ReplayInputSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Splits at whitespace; a run of blanks counts as one separator, so no token is empty and a blank
// line gives an empty list.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

bool ToInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole token must be consumed, otherwise "12px" would pass as 12. from_chars also refuses
    // a leading plus sign.
    return ec == std::errc() && end == s.data() + s.size();
}

bool ToFloat(const std::string& s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars accepts "inf" and "nan" as floats, so the finite check is what keeps them out of
    // positions and wheel movement.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

std::string Number(float v) {
    char buf[32];
    // Nine significant digits are enough for a float to read back as exactly the same value.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string Lower(const char* s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::unique_ptr<ReplayInputSource> ReplayInputSource::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Replay file '" + path + "' could not be read");
        // The caller gets a usable source even on failure: with no frames and lastFrame() at 0, it
        // is finished from the start.
        return std::unique_ptr<ReplayInputSource>(new ReplayInputSource());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path);
}

std::unique_ptr<ReplayInputSource> ReplayInputSource::FromText(std::string_view text, std::string sourceName) {
    auto replay = std::unique_ptr<ReplayInputSource>(new ReplayInputSource());
    replay->Parse(text, sourceName);
    return replay;
}

// Each line is checked completely before anything of it is stored, so a skipped line leaves no
// partial event. Lines may name frames in any order; events of one kind within a frame keep their
// file order.
void ReplayInputSource::Parse(std::string_view text, const std::string& sourceName) {
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        // Steps over the newline; for a last line without one, this moves past the end and stops
        // the loop.
        pos = eol + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // find gives npos when there is no '#', and min turns that into the full length. The uncut
        // line is kept for the error message.
        std::string_view content = line.substr(0, std::min(line.find('#'), line.size()));
        std::vector<std::string> t = Tokens(content);
        if (t.empty()) continue;

        // Only counts and logs; the caller must follow it with continue, or the line would still
        // reach the event count at the bottom of the loop.
        auto bad = [&](const std::string& why) {
            ++_malformed;
            Log::Error(sourceName + ":" + std::to_string(lineNumber) + ": " + why + " in \"" + std::string(line) +
                       "\"; line skipped");
        };

        int frame = 0;
        if (t.size() < 3 || t[0] != "frame") {
            bad("expected 'frame <n> <event> ...'");
            continue;
        }
        // Frame 0 could never be delivered, because Poll raises its counter to 1 before its first
        // lookup.
        if (!ToInt(t[1], frame) || frame < 1) {
            bad("the frame number must be a whole number from 1");
            continue;
        }
        const std::string& kind = t[2];
        InputFrame parsed;
        if (kind == "touch") {
            InputFrame::TouchReport r;
            if (t.size() != 7) {
                bad("'touch' takes <finger> <phase> <x> <y>");
                continue;
            }
            if (!ToInt(t[3], r.fingerId)) {
                bad("the finger id must be a whole number");
                continue;
            }
            if (!ParseTouchPhase(t[4].c_str(), r.phase)) {
                bad("unknown touch phase '" + t[4] + "'");
                continue;
            }
            if (!ToFloat(t[5], r.position.x) || !ToFloat(t[6], r.position.y)) {
                bad("the position must be two numbers");
                continue;
            }
            // operator[] creates the frame on its first event; later lines for the same frame
            // append to it.
            _frames[frame].touches.push_back(r);
        } else if (kind == "mouse") {
            InputFrame::MouseReport r;
            if (t.size() != 6) {
                bad("'mouse' takes <x> <y> <buttonsMask>");
                continue;
            }
            if (!ToFloat(t[3], r.position.x) || !ToFloat(t[4], r.position.y)) {
                bad("the position must be two numbers");
                continue;
            }
            if (!ToInt(t[5], r.buttons) || r.buttons < 0) {
                bad("the button mask must be a whole number from 0");
                continue;
            }
            _frames[frame].mouse.push_back(r);
        } else if (kind == "key") {
            if (t.size() != 5 || (t[3] != "down" && t[3] != "up")) {
                bad("'key' takes <down|up> <name>");
                continue;
            }
            auto key = KeyCodeFromName(t[4]);
            if (!key) {
                bad("unknown key '" + t[4] + "'");
                continue;
            }
            _frames[frame].keys.push_back({*key, t[3] == "down"});
        } else if (kind == "wheel") {
            float dy = 0, dx = 0;
            // The vertical amount comes first and the horizontal one is optional, so "wheel 1"
            // leaves dx at 0 while "wheel 1 2" gives the vector (2, 1).
            if (t.size() < 4 || t.size() > 5 || !ToFloat(t[3], dy) || (t.size() == 5 && !ToFloat(t[4], dx))) {
                bad("'wheel' takes <dy> [<dx>]");
                continue;
            }
            // Several wheel lines of one frame add up; a sum beyond float range
            // would make the frame (and the replay written back) unreadable.
            const Vector2 sum = _frames[frame].scroll + Vector2(dx, dy);
            if (!std::isfinite(sum.x) || !std::isfinite(sum.y)) {
                bad("the wheel movement of this frame adds up beyond any number");
                continue;
            }
            _frames[frame].scroll = sum;
        } else {
            bad("unknown event '" + kind + "'");
            continue;
        }
        ++_events;
        // Accepted lines alone move the last frame, so a malformed line with a high number does
        // not delay finished().
        _last = std::max(_last, frame);
    }
}

// Counts first, then looks up that number. With events on frames 1 and 3, the second call finds
// nothing and leaves next as it was passed in, and the third delivers frame 3.
void ReplayInputSource::Poll(InputFrame& next) {
    ++_polled;
    auto it = _frames.find(_polled);
    if (it == _frames.end()) return;
    next = std::move(it->second);
    _frames.erase(it);
}

// Writes lines that Parse reads back, grouped by kind, so the order between a touch and a key of
// one frame is not kept. A scroll of (0, -1) in frame 12 becomes "frame 12 wheel -1". mousePresent
// has no line in this form and is not written.
std::string ReplayInputSource::Format(int frame, const InputFrame& events) {
    std::string out;
    const std::string prefix = "frame " + std::to_string(frame) + " ";
    for (const auto& t : events.touches)
        out += prefix + "touch " + std::to_string(t.fingerId) + " " + Lower(TouchPhaseName(t.phase)) + " " +
               Number(t.position.x) + " " + Number(t.position.y) + "\n";
    for (const auto& m : events.mouse)
        out += prefix + "mouse " + Number(m.position.x) + " " + Number(m.position.y) + " " + std::to_string(m.buttons) +
               "\n";
    for (const auto& k : events.keys) out += prefix + "key " + (k.down ? "down " : "up ") + KeyCodeName(k.key) + "\n";
    if (events.scroll != Vector2(0.0f)) {
        out += prefix + "wheel " + Number(events.scroll.y);
        if (events.scroll.x != 0.0f) out += " " + Number(events.scroll.x);
        out += "\n";
    }
    return out;
}

} // namespace eng
