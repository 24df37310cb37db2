#pragma once
// The OpenGL 3.3 core back end of the render model. Started once, it becomes
// Camera::renderCallback, so the frame's render phase draws every enabled
// camera through it. The same drawing serves a window (its context's default
// frame buffer) and headless runs (an EGL surfaceless context drawing into an
// off-screen frame buffer of the screen's size, remade when Screen changes size).
//
// A camera draws into its pixel rectangle of the screen (or of its target
// texture): clear flags SolidColor and Skybox clear to the background colour
// (there is no sky) and the depth, Depth clears only the depth, Nothing
// clears nothing. The first camera of a frame (Time::frameCount()) that
// draws to the screen clears the whole screen to opaque black first, so
// rectangles no camera covers are black. Then the renderers of
// RenderModel::RenderersFor(camera) draw in that order:
//   - mesh renderers: sub-mesh i with material i (the last one for the rest;
//     no material draws white "Standard"); back faces culled (clockwise
//     fronts, mirrored for a negatively scaled object);
//   - line renderers: camera-facing strips in the line's colours (material
//     "Sprites/Default" unless given);
//   - text meshes: glyph quads from a FreeType atlas (material "Text" unless
//     given; the atlas is its texture);
//   - sprite renderers: one quad of the sprite's texture rectangle tinted by
//     the renderer's colour (material "Sprites/Default" unless given).
//   - particle system renderers: one camera-facing square a living particle,
//     in its colour (material "Sprites/Default" unless given).
// Materials whose queue is above 2500 (RenderQueue::LastOpaque, so every
// queue from Transparent 3000 up) blend by alpha and do not write depth.
// Lines, text, sprites and particles are two-sided.
//
// Material values (the material's, else its shader's default, else the
// global shader value of the name):
//   "_Color" (white when nobody sets it), "_MainTex" with its scale and
//   offset, "_Blend" (0..1: mixes the colour towards "_EmissionColor", or
//   white without one), "_Plane0" .. "_Plane5" (world planes as (n.x, n.y,
//   n.z, d): a plane takes part as soon as the vector is set, no keyword is
//   needed, and fragments with dot(n, p) + d < 0 are dropped; with a
//   shader whose planesThroughPoint is set they are (n, dot(n, p0)) and
//   fragments with dot(n, p) < dot(n, p0) are dropped), "_Plane" (cuts
//   the same way; with a "_FogColor" it is a fog plane instead: below it the
//   colour mixes towards the fog colour by depth x "_FogDensity" (1 unless
//   set), at most the fog colour's alpha), "_Scroll" / "_ScrollU" (added to
//   the "_MainTex" offset in v / u: the water strips, drawn with ripples
//   along that offset so that they show moving), "_Depth" and "_Bottom"
//   (a sea: each vertex rises by bottom + depth x its corner's height, the
//   colour channel r, g or b that its alpha x 10 names, and is shaded by that
//   height). Mesh vertex colours multiply the colour whenever a mesh has them
//   (not on a sea). A normal of zero length counts as none. Lit shaders
//   (Shader::lit, "Standard") add RenderSettings' ambient light to the first
//   enabled directional Light, or a white light from above-front
//   (Euler 50, -30, 0) when the scene has none; faces are lit by the mesh's
//   normals (flat on blocks), or by their own face normal when a mesh has none.
//
// Not drawn: skyboxes, point lights, shadows. Headless frames and render
// textures are not multisampled (RenderTexture::antiAliasing is ignored; a
// window asks for QualitySettings::antiAliasing() samples when it opens).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace eng {

class Camera;
class RenderTexture;
class Texture2D;

class RenderBackend {
public:
    // An EGL surfaceless context of its own. False (reason in *error) when no
    // such context can be made; nothing changes then. Every frame of the
    // world ends with a wait for the GPU (Finish), as nothing presents these
    // frames and the driver would otherwise queue them up.
    static bool StartHeadless(std::string* error = nullptr);
    // On the GL context current now (a window's): draws into its default
    // frame buffer, the size of the screen.
    static bool StartOnCurrentContext(std::string* error = nullptr);
    // Releases everything (also done by the runtime's reset).
    static void Shutdown();
    static bool running();
    static bool headless();
    // "GL_VERSION / GL_RENDERER" of the running context, "" when stopped.
    static std::string description();

    // The largest screen the running context draws, in pixels: the smallest
    // of its maximum texture, render-buffer and viewport sizes ({0, 0} when stopped).
    static std::pair<int, int> MaxScreenSize();
    // Makes the screen's frame buffer for the screen's size now and checks
    // it. False, with the reason in *error, when stopped, when the size is
    // beyond MaxScreenSize() or the frame buffer is not complete; frames draw
    // nothing and read nothing (logged) while that lasts. A screen or render
    // texture too large for the driver is refused before the driver sees it.
    static bool CheckScreen(std::string* error = nullptr);

    // What the render callback does for a camera.
    static void DrawCamera(Camera& camera);
    // Clears the whole screen to opaque black (done by the first camera of a
    // frame; call it to start a frame that no camera may draw to).
    static void BeginFrame();
    // Runs the caller's own GL drawing over the screen as drawn so far (an
    // overlay): the screen's frame buffer bound, the viewport the whole
    // screen. Nothing runs while stopped. The caller restores what GL state it changes.
    static void DrawOverlay(const std::function<void()>& draw);
    // Waits until the GPU has finished every command given so far.
    static void Finish();

    // The screen's pixels as they are now, rows from the bottom up, alpha opaque.
    static std::shared_ptr<Texture2D> ReadFrame();
    // The screen as a PNG file (rows top down), written to a temporary file
    // and renamed over the path. False (logged) when stopped or unwritable.
    static bool CaptureScreenshot(const std::filesystem::path& path);
    // Draws the camera into the texture now (its target texture for the
    // call, without its post-render callbacks) and gives the pixels.
    static std::shared_ptr<Texture2D> RenderToTexture(Camera& camera, const std::shared_ptr<RenderTexture>& target);
    // A render texture's pixels as they are now, rows from the bottom up.
    static std::shared_ptr<Texture2D> ReadPixels(const RenderTexture& texture);

    struct Stats {
        int frames = 0;          // frames begun since the start
        int cameras = 0;         // cameras drawn in the current frame
        int drawCalls = 0;       // in the current frame
        int meshUploads = 0;     // since the start
        int textureUploads = 0;  // since the start
        int finishedFrames = 0;  // headless frames waited for at their end, since the start
    };
    static Stats stats();
};

} // namespace eng
