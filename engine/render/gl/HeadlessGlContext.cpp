/*
 * Creates OpenGL 3.3 core contexts through EGL with no window or surface. OpenDisplay sets up one
 * display for the process and remembers it, or why it failed; Create, MakeCurrent and the
 * destructor all go through it. Without a surface there is no default frame buffer to draw to, so
 * rendering needs a frame buffer object.
 */
#include "engine/render/gl/HeadlessGlContext.h"

#include <dlfcn.h>

#include <epoxy/egl.h>

namespace eng {

namespace {

struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    std::string error; // why there is no display, once tried
    bool tried = false;
};

// libepoxy aborts the process when it cannot load libEGL, so look first.
bool EglLibraryPresent() {
    // Only a probe: the handle is closed at once, and libepoxy loads the library for itself later.
    void* lib = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return false;
    dlclose(lib);
    return true;
}

// Failure is remembered too: tried is set before the first step, so later calls return the same
// error without another attempt.
Display& OpenDisplay() {
    static Display d;
    if (d.tried) return d;
    d.tried = true;
    if (!EglLibraryPresent()) {
        d.error = "libEGL.so.1 is not installed";
        return d;
    }
    // EGL_NO_DISPLAY asks for client extensions, the ones that can be queried before a display
    // exists.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        d.error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return d;
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        d.error = "the surfaceless EGL display could not be initialised";
        return d;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        d.error = "EGL does not offer desktop OpenGL";
        return d;
    }
    // EGL looks for window configurations unless a surface type is given, so pbuffer is named
    // although no pbuffer is made.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, hence the count test.
    if (!eglChooseConfig(display, attributes, &d.config, 1, &count) || count < 1) {
        d.error = "EGL has no RGBA8 OpenGL configuration";
        return d;
    }
    // Stored only after every step has worked, so EGL_NO_DISPLAY in the struct means it cannot be
    // used.
    d.display = display;
    return d;
}

} // namespace

// On success the new context is current on the calling thread; on failure the result is null and
// *error, if given, says why.
std::unique_ptr<HeadlessGlContext> HeadlessGlContext::Create(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    Display& d = OpenDisplay();
    if (d.display == EGL_NO_DISPLAY) return fail(d.error);
    // The bound API is per thread, and OpenDisplay bound it only on the thread that first ran it.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(d.display, d.config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return fail("EGL could not create an OpenGL 3.3 core context");
    if (!eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(d.display, context);
        return fail("the EGL context cannot be made current without a surface");
    }
    std::unique_ptr<HeadlessGlContext> out(new HeadlessGlContext());
    out->_context = context;
    return out;
}

HeadlessGlContext::~HeadlessGlContext() {
    Display& d = OpenDisplay();
    if (!_context || d.display == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context that is still current, so it is let go first.
    if (eglGetCurrentContext() == _context) eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(d.display, static_cast<EGLContext>(_context));
}

bool HeadlessGlContext::MakeCurrent() {
    Display& d = OpenDisplay();
    return _context && eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(_context));
}

} // namespace eng
