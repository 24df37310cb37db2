// Dear ImGui's OpenGL 3 renderer, compiled here from the source the Debian
// package ships among its examples, on the runtime's GL loader (libepoxy)
// instead of the backend's own, so it draws on whatever context the render
// back end has current (a window's or the headless EGL one).
#include <epoxy/gl.h>

#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#include IMGUI_OPENGL3_BACKEND_SOURCE
