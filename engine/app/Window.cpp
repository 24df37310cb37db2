#include "engine/app/Window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/input/Cursor.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

namespace eng {

bool Window::DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL cannot start its video");
    // When no display answers SDL falls back to drivers that show nothing;
    // a window nobody can see is not a window (unless asked for by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error) *error = std::string("no display answered (SDL found only its \"") + driver + "\" video driver)";
        return nullptr;
    }
    // One more hold on the GL library than the window's own, so closing the
    // window does not unload the driver (Mesa's leaks when it is unloaded).
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLoaded;
    std::unique_ptr<Window> w(new Window());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int samples = QualitySettings::antiAliasing();
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->_window && samples > 0) {
        // No multisampled visual: a plain one will do.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
    }
    if (!w->_window) return fail("SDL cannot open a window");
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) return fail("SDL cannot make an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(w->_window, static_cast<SDL_GLContext>(w->_context));
    w->_vsync = QualitySettings::vSyncCount() > 0 && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->_vsync) SDL_GL_SetSwapInterval(0);
    w->UpdateSizes();

    Window* raw = w.get();
    Screen::resolutionRequest = [raw](int width, int height, bool fullScreen) {
        SDL_SetWindowFullscreen(raw->_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullScreen) {
            // The request is in pixels; SDL sizes windows in its own units.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(raw->_window, &ww, &wh);
            const float scale = raw->_pixelWidth > 0 && ww > 0 ? static_cast<float>(raw->_pixelWidth) / ww : 1.0f;
            SDL_SetWindowSize(raw->_window, static_cast<int>(width / scale), static_cast<int>(height / scale));
        }
        Screen::SetFullScreen(fullScreen);
        raw->UpdateSizes();
    };
    return w;
}

Window::~Window() {
    Screen::resolutionRequest = nullptr;
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    // SDL's video stays up until the process ends, for the same reason.
}

void Window::UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GL_GetDrawableSize(_window, &_pixelWidth, &_pixelHeight);
    _translator.SetSizes(ww, wh, _pixelWidth, _pixelHeight);
    if (_pixelWidth > 0 && _pixelHeight > 0 && (_pixelWidth != Screen::width() || _pixelHeight != Screen::height()))
        Screen::SetSize(_pixelWidth, _pixelHeight);
}

void Window::PumpEvents(InputFrame* input) {
    SDL_Event e;
    InputFrame discarded;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            World::Get().RequestQuit();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            UpdateSizes();
            continue;
        }
        _translator.Translate(e, input ? *input : discarded);
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(_window);
    // The game's choice of system pointer: drawn or not, kept inside the window or not.
    SDL_ShowCursor(Cursor::visible() ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetWindowGrab(_window, Cursor::lockState() == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    if (_vsync) return;
    // Without vertical sync, hold to the frame rate asked for (60 by default).
    const int rate = Screen::targetFrameRate() > 0 ? Screen::targetFrameRate() : 60;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frame = frequency / static_cast<Uint64>(rate);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (_lastPresent != 0 && now - _lastPresent < frame) {
        const Uint64 waitMs = (frame - (now - _lastPresent)) * 1000 / frequency;
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    }
    _lastPresent = SDL_GetPerformanceCounter();
}

} // namespace eng
