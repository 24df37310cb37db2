/*
 * Works out which screenshot files a frame owes and has the render back end write each one.
 */
#include "engine/app/FrameCapture.h"

#include <cstdio>

#include "engine/render/gl/RenderBackend.h"

namespace eng {

std::string FrameCapture::FrameFileName(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frame);
    return name;
}

std::vector<std::filesystem::path> FrameCapture::PathsFor(int frame, bool final) const {
    std::vector<std::filesystem::path> out;
    // Testing every first avoids a modulo by zero; with every at 10, frames 10 and 20 match but
    // frame 0 does not.
    if (every > 0 && frame > 0 && frame % every == 0) out.push_back(folder / FrameFileName(frame));
    if (final && last) out.push_back(*last);
    return out;
}

bool FrameCapture::CaptureAfter(int frame, bool final) const {
    bool ok = true;
    // The capture stands left of && so one failure does not skip the files after it.
    for (const auto& path : PathsFor(frame, final)) ok = RenderBackend::CaptureScreenshot(path) && ok;
    return ok;
}

} // namespace eng
