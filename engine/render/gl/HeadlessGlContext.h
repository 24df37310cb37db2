#pragma once
// An OpenGL 3.3 core context without a window: EGL on Mesa's surfaceless
// platform, current on the calling thread. It has no default frame buffer;
// the back end draws into frame buffer objects of its own.
//
// The EGL display is opened once a process and never terminated: terminating
// and opening it again costs more than it saves and leaks in the driver.
#include <memory>
#include <string>

namespace eng {

class HeadlessGlContext {
public:
    // Made current; null with the reason in *error when EGL or such a context cannot be had.
    static std::unique_ptr<HeadlessGlContext> Create(std::string* error = nullptr);
    ~HeadlessGlContext();
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    bool MakeCurrent();

private:
    HeadlessGlContext() = default;
    void* _context = nullptr;
};

} // namespace eng
