/*
 * Draws the scene's cameras with OpenGL, through one shader program whose uniforms are set anew
 * for each material. Starting builds that program and installs the camera callback; from then on a
 * rendered camera goes through DrawCamera to a CameraPass, which binds its target, clears, and
 * draws the visible renderers it knows. The first camera to draw to the screen in a frame also
 * begins that frame if nothing has yet. The functions share one State, and the read-back calls
 * bind the wanted frame buffer before reading. GL calls need the context current on the calling
 * thread.
 */
#include "engine/render/gl/RenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/HeadlessGlContext.h"
#include "engine/render/gl/LineGeometry.h"
#include "engine/render/gl/ParticleGeometry.h"
#include "engine/render/gl/PngFile.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

struct Light3 {
    Vector3 direction{0.0f, -1.0f, 0.0f};
    Vector3 color{1.0f};
};

// Everything the back end keeps between calls. StartCommon fills it and Shutdown empties it;
// running is the flag the public functions test before they touch GL.
struct State {
    bool running = false;
    bool headless = false;
    std::unique_ptr<HeadlessGlContext> context;
    gl::Program program;
    gl::RenderTarget frame;        // the screen when headless
    GLuint immediateVao = 0;
    GLuint immediateVbo = 0;
    // The Time::frameCount() of the last BeginFrame. A screen camera that finds another number
    // here, or frameStarted false, begins the frame itself.
    int clearedFrame = -1;
    bool frameStarted = false;
    RenderBackend::Stats stats;
    // Made on first use by DefaultMaterial for renderers without a material, and kept until
    // Shutdown. Sprites and particles share spriteDefault.
    std::shared_ptr<Material> meshDefault, lineDefault, textDefault, spriteDefault;
    std::string description;
    int finishHook = 0; // the end-of-frame hook of a headless run
};

// A function-local static is built on first use, so static initialisers in other translation units
// can reach it in any order.
State& S() {
    static State s;
    return s;
}

// Shutdown returns early when nothing is running, so it can be called on a reset whether or not
// the back end was started.
const ResetRegistration s_reset(100, [] { RenderBackend::Shutdown(); });

// ---- material values: the material's, its shader's default, then the global one ----

bool FindColor(const Material& m, const char* name, Color& out) {
    // When neither place has the name, out keeps its value. Callers therefore put their fallback
    // in it first, as UseMaterial does with white, and may ignore the result.
    if (m.HasColor(name)) return out = m.GetColor(name), true;
    if (auto* g = Shader::globals().FindColor(name)) return out = *g, true;
    return false;
}

bool FindFloat(const Material& m, const char* name, float& out) {
    if (m.HasFloat(name)) return out = m.GetFloat(name), true;
    if (auto* g = Shader::globals().FindFloat(name)) return out = *g, true;
    return false;
}

bool FindVector(const Material& m, const char* name, Vector4& out) {
    if (m.HasVector(name)) return out = m.GetVector(name), true;
    if (auto* g = Shader::globals().FindVector(name)) return out = *g, true;
    return false;
}

// Unlike the other lookups this tests the value, not its presence: a material whose texture is
// null falls through to the global one, which may be null as well.
std::shared_ptr<Texture> FindTexture(const Material& m, const char* name) {
    if (auto t = m.GetTexture(name)) return t;
    if (auto* g = Shader::globals().FindTexture(name)) return *g;
    return nullptr;
}

std::shared_ptr<Material> DefaultMaterial(std::shared_ptr<Material>& slot, const char* shader) {
    if (!slot) slot = std::make_shared<Material>(Shader::Find(shader));
    return slot;
}

// The first enabled directional light in the model's order wins and the rest are ignored.
// Intensity scales the colour without a clamp: (1, 0.5, 0) at intensity 2 gives (2, 1, 0). With no
// such light, a white one at a fixed angle keeps lit surfaces from going dark.
Light3 SceneLight() {
    Light3 l;
    for (Light* light : RenderModel::Lights()) {
        if (light->type != LightType::Directional || !light->isActiveAndEnabled()) continue;
        l.direction = math::Normalized(light->direction());
        l.color = Vector3(light->color.r, light->color.g, light->color.b) * light->intensity;
        return l;
    }
    l.direction = math::Rotate(math::Euler(50.0f, -30.0f, 0.0f), math::Forward());
    return l;
}

// Binds the frame buffer the screen is drawn in, making the headless one fit the screen.
void BindScreen() {
    State& s = S();
    if (!s.headless) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    const int w = std::max(Screen::width(), 1), h = std::max(Screen::height(), 1);
    // A change of screen size makes the frame buffer anew, so what was drawn at the old size is
    // gone. Making it can fail; callers that draw or read check frame.complete afterwards.
    if (!s.frame.framebuffer || s.frame.width != w || s.frame.height != h) s.frame.Make(w, h, 24);
    glBindFramebuffer(GL_FRAMEBUFFER, s.frame.framebuffer);
}

// Reads whichever frame buffer is bound, from its lower left corner, so the caller binds first.
// Rows arrive bottom up, the order PngFile expects.
std::shared_ptr<Texture2D> ReadBound(int width, int height, bool opaque) {
    auto image = std::make_shared<Texture2D>(std::max(width, 1), std::max(height, 1));
    // Rows must lie tightly packed in the image, whatever alignment was set before. With an
    // alignment of 8, a row of 3 RGBA pixels, 12 bytes, would be padded to 16 and the rows would
    // shift.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image->width(), image->height(), GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
    if (opaque)
        for (std::size_t i = 3; i < image->pixels.size(); i += 4) image->pixels[i] = 255;
    image->Apply();
    return image;
}

// One camera's drawing from start to end. It is built for a single Run, which fills the view
// fields before the draw methods read them; the program's uniforms carry over from one draw to the
// next, so each draw sets those it depends on.
class CameraPass {
public:
    explicit CameraPass(Camera& camera) : _camera(camera), _s(S()) {}

    void Run() {
        // Holding a share keeps the target alive until the read-back at the end, even if the
        // camera's field changes meanwhile.
        const std::shared_ptr<RenderTexture> target = _camera.targetTexture;
        if (target) {
            if (target->width() <= 0 || target->height() <= 0) return;
            const gl::RenderTarget& t = gl::TargetFor(*target);
            if (!t.complete) return;
            glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        } else {
            // Done here and not for texture targets, so that a screen camera that clears depth
            // alone, or nothing, still starts from a black screen and not from the last frame.
            if (!_s.frameStarted || _s.clearedFrame != Time::frameCount()) RenderBackend::BeginFrame();
            BindScreen();
            if (_s.headless && !_s.frame.complete) return;
        }
        const Rect r = _camera.pixelRect();
        // The edges are rounded, not the width, so neighbouring views meet exactly. A 101 pixel
        // screen split in half gives 0 to 51 and 51 to 101; rounding each width of 50.5 to 51
        // would make them overlap.
        const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
        const int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
        if (x1 <= x0 || y1 <= y0) return;
        glViewport(x0, y0, x1 - x0, y1 - y0);
        // glClear ignores the viewport, so without the scissor this camera would wipe the other
        // views on the same target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        Clear();

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The engine's meshes wind clockwise seen from the front, the reverse of GL's default.
        glFrontFace(GL_CW);
        // glUniform calls write to the program in use, so this comes before the first of them.
        glUseProgram(_s.program.id);
        _viewProjection = _camera.projectionMatrix() * _camera.worldToCameraMatrix();
        glUniformMatrix4fv(_s.program.viewProjection, 1, GL_FALSE, &_viewProjection[0][0]);
        _forward = _camera.transform()->forward();
        _eye = _camera.transform()->position();
        glUniform3fv(_s.program.viewForward, 1, &_forward[0]);
        const Light3 light = SceneLight();
        glUniform3fv(_s.program.lightDirection, 1, &light.direction[0]);
        glUniform3fv(_s.program.lightColor, 1, &light.color[0]);
        const Color ambient = RenderSettings::ambientLight();
        glUniform3f(_s.program.ambient, ambient.r, ambient.g, ambient.b);

        // Drawn in the order the model returns. Transparent materials do not write depth, so their
        // result depends on that order. A renderer that matches none of the casts is passed over.
        for (Renderer* renderer : RenderModel::RenderersFor(_camera)) {
            if (!renderer->isVisible()) continue;
            if (auto* m = dynamic_cast<MeshRenderer*>(renderer)) DrawMesh(*m);
            else if (auto* l = dynamic_cast<LineRenderer*>(renderer)) DrawLine(*l);
            else if (auto* t = dynamic_cast<TextMesh*>(renderer)) DrawText(*t);
            else if (auto* sp = dynamic_cast<SpriteRenderer*>(renderer)) DrawSprite(*sp);
            else if (auto* ps = dynamic_cast<ParticleSystemRenderer*>(renderer)) DrawParticles(*ps);
        }

        glDisable(GL_SCISSOR_TEST);
        // The last material may have been transparent and left depth writes off, which would also
        // stop a later depth clear.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        ++_s.stats.cameras;
        // This relies on the target's frame buffer still being bound, and it comes after all draws
        // so the image holds the finished picture. Alpha is kept as drawn.
        if (target && target->readbackWanted) target->readback = ReadBound(target->width(), target->height(), false);
    }

private:
    void Clear() {
        GLbitfield bits = 0;
        switch (_camera.clearFlags) {
        // A skybox camera is cleared to its background colour, just like a solid one.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color c = _camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        // Keeps the colours already there, so this camera draws on top of earlier ones whatever
        // their depth.
        case CameraClearFlags::Depth: bits = GL_DEPTH_BUFFER_BIT; break;
        case CameraClearFlags::Nothing: break;
        }
        if (!bits) return;
        // glClear obeys the write masks: with depth writes off the old depth would survive and
        // hide new geometry.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearDepth(1.0);
        glClear(bits);
    }

    // Sets every per-material uniform and the blend state; texture overrides "_MainTex".
    void UseMaterial(const Material& m, const Texture* texture, bool useMaterialTexture) {
        const gl::Program& p = _s.program;
        const Shader* shader = m.shader().get();
        Color color = Color::White();
        // The shader may name its own main colour; without a shader the name is "_Color". White
        // stays when the material and the globals have neither.
        FindColor(m, shader ? shader->colorProperty.c_str() : "_Color", color);
        glUniform4f(p.color, color.r, color.g, color.b, color.a);
        const bool faceLights = shader && shader->faceLights;
        glUniform1i(p.faceLights, faceLights);
        if (faceLights) {
            float lights[9];
            static const char* kLights[3] = {"_LightColour0", "_LightColour1", "_LightColour2"};
            for (int i = 0; i < 3; ++i) {
                Color l = Color::White();
                FindColor(m, kLights[i], l);
                lights[3 * i] = l.r, lights[3 * i + 1] = l.g, lights[3 * i + 2] = l.b;
            }
            glUniform3fv(p.faceLightColors, 3, lights);
        }

        // Holds a share of the material's texture, so the raw pointer taken from it stays valid
        // for the upload or lookup below.
        std::shared_ptr<Texture> own;
        if (!texture && useMaterialTexture) {
            own = FindTexture(m, "_MainTex");
            texture = own.get();
        }
        const GLuint id = texture ? gl::TextureFor(*texture) : 0;
        // Tests the GL name, not the pointer, so a texture for which TextureFor gives 0 is drawn
        // as if there were none.
        glUniform1i(p.useTexture, id != 0);
        if (id) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, id);
        }
        Vector4 st = useMaterialTexture ? m.GetTextureScaleOffset("_MainTex") : Vector4(1, 1, 0, 0);
        // Water tiles scroll their strip along v by "_Scroll" and step a
        // flip-book along u by "_ScrollU", on top of the texture's own offset.
        float scroll = 0.0f;
        // Having "_Scroll" at all marks the material as water, even at value 0. An offset of 0.25
        // along v with a "_Scroll" of 0.5 becomes 0.75. The same variable serves "_ScrollU", but
        // it is read only after a lookup has set it.
        const bool water = useMaterialTexture && FindFloat(m, "_Scroll", scroll);
        if (water) st.w += scroll;
        if (useMaterialTexture && FindFloat(m, "_ScrollU", scroll)) st.z += scroll;
        glUniform4f(p.mainTexST, st.x, st.y, st.z, st.w);
        glUniform1i(p.water, water);

        glUniform1i(p.lit, shader && shader->lit);
        float blend = 0.0f;
        FindFloat(m, "_Blend", blend);
        Color glow = Color::White();
        FindColor(m, "_EmissionColor", glow);
        glUniform1f(p.blend, blend);
        glUniform3f(p.blendColor, glow.r, glow.g, glow.b);

        // "_Plane" is the game's own plane: it cuts like the numbered ones,
        // unless the material has a "_FogColor", which makes it a fog plane.
        static const char* kPlanes[7] = {"_Plane0", "_Plane1", "_Plane2", "_Plane3", "_Plane4", "_Plane5", "_Plane"};
        Vector4 planes[7];
        Color fogColor;
        const bool fog = FindColor(m, "_FogColor", fogColor);
        // Bit i says planes[i] was found: "_Plane0" and "_Plane2" alone give 1 + 4 = 5. Entries
        // without their bit carry no meaning. A fog material leaves bit 6 clear, since "_Plane" is
        // then read on its own below.
        int mask = 0;
        const bool throughPoint = m.shader() && m.shader()->planesThroughPoint;
        for (int i = 0; i < (fog ? 6 : 7); ++i) {
            if (!FindVector(m, kPlanes[i], planes[i])) continue;
            mask |= 1 << i;
            // Shaders with this flag have the fourth component negated on upload: (0, 1, 0, 2)
            // goes out as (0, 1, 0, -2).
            if (throughPoint) planes[i].w = -planes[i].w;
        }
        glUniform1i(p.planeMask, mask);
        if (mask) glUniform4fv(p.planes, 7, &planes[0][0]);
        Vector4 fogPlane(0.0f);
        // Fog needs both the colour and the plane. With the colour alone there is neither fog nor
        // a seventh cutting plane, and the fog uniforms keep the previous material's values behind
        // fogOn = 0.
        const bool fogOn = fog && FindVector(m, "_Plane", fogPlane);
        glUniform1i(p.fogOn, fogOn);
        if (fogOn) {
            float density = 1.0f;
            FindFloat(m, "_FogDensity", density);
            glUniform4f(p.fogPlane, fogPlane.x, fogPlane.y, fogPlane.z, fogPlane.w);
            glUniform4f(p.fogColor, fogColor.r, fogColor.g, fogColor.b, fogColor.a);
            glUniform1f(p.fogDensity, density);
        }
        // A material with a "_Depth" draws a mesh's colours as sea heights.
        float depth = 0.0f, bottom = 0.0f;
        // The property's presence switches this on, so a depth of 0 still counts as sea.
        const bool sea = FindFloat(m, "_Depth", depth);
        FindFloat(m, "_Bottom", bottom);
        glUniform1i(p.sea, sea);
        glUniform1f(p.seaDepth, depth);
        glUniform1f(p.seaBottom, bottom);

        if (m.isTransparent()) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1
            // gives 0.5 + 1 x 0.5 = 1. With the colour factors it would be 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // A transparent surface is still tested against depth, but must not hide what is drawn
            // behind it later.
            glDepthMask(GL_FALSE);
        } else {
            // Set outright, because the material before this one may have been transparent.
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    void SetModel(const Matrix4x4& model) {
        // Normals need the inverse transpose to stay at right angles under uneven scale:
        // stretching x by 2 halves a normal's x. The translation is left out, as a direction has
        // none.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(_s.program.model, 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(_s.program.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    }

    // Draws the mesh one submesh at a time, since each can have its own material. The model
    // matrix, winding and vertex array are set once for all of them; UseMaterial and the culling
    // are set again for every range.
    void DrawMesh(MeshRenderer& renderer) {
        const Mesh* mesh = renderer.mesh();
        if (!mesh || mesh->vertexCount() == 0 || mesh->triangleCount() == 0) return;
        gl::MeshBuffers& buffers = gl::BuffersFor(*mesh);
        const Matrix4x4& model = renderer.transform()->localToWorldMatrix();
        SetModel(model);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // A mirrored object turns its triangles over.
        glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
        glBindVertexArray(buffers.vao);
        glUniform1i(_s.program.hasNormals, buffers.hasNormals);
        // With no array enabled for an attribute, GL feeds this constant to every vertex. The
        // indices 2 and 3 are the uv and colour slots that StartCommon also uses.
        if (!buffers.hasUv) glVertexAttrib2f(2, 0.0f, 0.0f);
        if (!buffers.hasColors) glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
        const auto& materials = renderer.sharedMaterials();
        for (std::size_t i = 0; i < buffers.submeshes.size(); ++i) {
            const auto& range = buffers.submeshes[i];
            if (range.count == 0) continue;
            // The last material covers any submeshes beyond the list: three submeshes with two
            // materials use 0, 1, 1. An empty list or a null entry falls back to the default.
            std::shared_ptr<Material> m = materials.empty() ? nullptr : materials[std::min(i, materials.size() - 1)];
            if (!m) m = DefaultMaterial(_s.meshDefault, "Standard");
            UseMaterial(*m, nullptr, true);
            // Two-sided shaders, and "_Cull" 0 (meshes built in code that are
            // seen from either side), draw both faces.
            float cull = 2.0f;
            FindFloat(*m, "_Cull", cull);
            if (cull == 0.0f || (m->shader() && m->shader()->twoSided)) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            // The vertex array also holds the index buffer, so the last argument is a byte offset
            // into that buffer and not a real pointer.
            glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.offsetBytes));
            ++_s.stats.drawCalls;
        }
        // Puts back the pass's winding, which a mirrored object may have changed.
        glFrontFace(GL_CW);
    }

    // The shared path for geometry built on the processor every time it is drawn: lines,
    // particles, text and sprites. Both faces show, so the builders need not keep a winding, and a
    // flipped sprite does not vanish.
    void DrawImmediate(const DrawTriangles& triangles, const Matrix4x4& model, const Material& m, const Texture* texture,
                       bool useMaterialTexture) {
        if (triangles.empty()) return;
        SetModel(model);
        glDisable(GL_CULL_FACE);
        UseMaterial(m, texture, useMaterialTexture);
        glUniform1i(_s.program.hasNormals, 1);
        glBindVertexArray(_s.immediateVao);
        glBindBuffer(GL_ARRAY_BUFFER, _s.immediateVbo);
        // Fresh storage for each draw lets the driver keep the old data for draws still waiting,
        // where overwriting it in place could stall. The vertex array refers to the buffer by name
        // and needs no new setup.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(DrawVertex)), triangles.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
        ++_s.stats.drawCalls;
    }

    void DrawLine(LineRenderer& line) {
        const DrawTriangles tris = LineGeometry::Build(line, _eye, _forward, _camera.orthographic);
        auto m = line.sharedMaterial();
        if (!m) m = DefaultMaterial(_s.lineDefault, "Sprites/Default");
        // The points are already in world space, so the model matrix is the identity; the
        // renderer's own transform would move them twice.
        DrawImmediate(tris, Matrix4x4(1.0f), *m, nullptr, true);
    }

    void DrawParticles(ParticleSystemRenderer& particles) {
        const Transform* view = _camera.transform();
        const DrawTriangles tris = ParticleGeometry::Build(particles, view->right(), view->up());
        auto m = particles.sharedMaterial();
        if (!m) m = DefaultMaterial(_s.spriteDefault, "Sprites/Default");
        DrawImmediate(tris, Matrix4x4(1.0f), *m, nullptr, true);
    }

    // The layout is in the object's local space and goes through its transform. The atlas texture
    // takes the place of the material's, and the material's tiling and scrolling are ignored,
    // because the layout's coordinates already address the atlas.
    void DrawText(TextMesh& text) {
        if (text.text.empty()) return;
        FontAtlas* atlas = FontAtlas::Get(text.font);
        if (!atlas) return;
        const TextLayout::Result layout = TextLayout::Build(text, *atlas);
        auto m = text.sharedMaterial();
        if (!m) m = DefaultMaterial(_s.textDefault, "Text");
        DrawImmediate(layout.triangles, text.transform()->localToWorldMatrix(), *m, atlas->texture().get(), false);
    }

    void DrawSprite(SpriteRenderer& sprite) {
        if (!sprite.sprite) return;
        const Bounds b = sprite.sprite->bounds();
        const Vector4 uv = sprite.sprite->uvRect();
        const float sx = sprite.flipX ? -1.0f : 1.0f, sy = sprite.flipY ? -1.0f : 1.0f;
        auto v = [&](float x, float y, float u, float t) {
            DrawVertex d;
            // Flipping mirrors about the local origin, not the middle of the bounds: x from -1 to
            // 3 becomes -3 to 1. The texture coordinates stay with their corners, so the picture
            // turns over too.
            d.position = Vector3(x * sx, y * sy, 0.0f);
            d.uv = Vector2(u, t);
            d.color = sprite.color;
            return d;
        };
        const Vector3 mn = b.min(), mx = b.max();
        const DrawVertex bl = v(mn.x, mn.y, uv.x, uv.y), tl = v(mn.x, mx.y, uv.x, uv.w);
        const DrawVertex tr = v(mx.x, mx.y, uv.z, uv.w), br = v(mx.x, mn.y, uv.z, uv.y);
        auto m = sprite.sharedMaterial();
        if (!m) m = DefaultMaterial(_s.spriteDefault, "Sprites/Default");
        DrawImmediate({bl, tl, tr, bl, tr, br}, sprite.transform()->localToWorldMatrix(), *m, sprite.sprite->texture.get(),
                      false);
    }

    Camera& _camera;
    State& _s;
    Matrix4x4 _viewProjection{1.0f};
    Vector3 _forward{0.0f, 0.0f, 1.0f};
    Vector3 _eye{0.0f};
};

// The part of starting that both kinds of context share; the context must already be current. On
// failure it undoes its own BeginGeneration and leaves running false, so the caller has just its
// context to drop.
bool StartCommon(std::string* error) {
    State& s = S();
    gl::BeginGeneration();
    std::string why;
    if (!s.program.Build(&why)) {
        if (error) *error = "the shader program does not build: " + why;
        gl::EndGeneration();
        return false;
    }
    glGenVertexArrays(1, &s.immediateVao);
    glGenBuffers(1, &s.immediateVbo);
    glBindVertexArray(s.immediateVao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer must
    // be bound before the four attributes below. Their numbers, 0 position, 1 normal, 2 uv and 3
    // colour, must match the shader's.
    glBindBuffer(GL_ARRAY_BUFFER, s.immediateVbo);
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
    glBindVertexArray(0);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, from which a std::string must not be made.
    s.description = std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
    s.running = true;
    s.stats = RenderBackend::Stats();
    s.clearedFrame = -1;
    s.frameStarted = false;
    gl::Uploads() = gl::UploadCounts();
    // Installed at the end, once the program and buffers exist, so a camera rendering through it
    // finds everything ready.
    Camera::renderCallback = [](Camera& camera) { RenderBackend::DrawCamera(camera); };
    return true;
}

} // namespace

// Any earlier run is shut down first, so this also serves as a restart. If the common part fails,
// the new context is destroyed again and the back end is left stopped.
bool RenderBackend::StartHeadless(std::string* error) {
    Shutdown();
    std::string why;
    auto context = HeadlessGlContext::Create(&why);
    if (!context) {
        if (error) *error = "no headless OpenGL context: " + why;
        return false;
    }
    State& s = S();
    s.context = std::move(context);
    s.headless = true;
    if (!StartCommon(error)) {
        s.context.reset();
        s.headless = false;
        return false;
    }
    // The screen's frame buffer is made when first drawn or checked, at the screen's size then.
    // Nothing presents a headless frame, so nothing makes the driver wait:
    // Mesa's software renderer would queue frame after frame (hundreds, and
    // their memory) and draw them at exit. Each frame ends finished.
    s.finishHook = World::Get().AddHook(FramePhase::EndOfFrame, [] {
        State& st = S();
        // Checked at each call, as the hook depends on state that can change after it was added.
        if (!st.running || !st.headless) return;
        glFinish();
        ++st.stats.finishedFrames;
    });
    return true;
}

// The context stays the caller's: State::context remains null, so Shutdown frees the GL objects
// but never destroys the context itself.
bool RenderBackend::StartOnCurrentContext(std::string* error) {
    Shutdown();
    State& s = S();
    s.headless = false;
    return StartCommon(error);
}

// May be called at any time, also twice or before a start. Default materials, program and buffers
// go while the context still lives, and the context goes after them.
void RenderBackend::Shutdown() {
    State& s = S();
    if (s.finishHook) World::Get().RemoveHook(s.finishHook);
    s.finishHook = 0;
    if (!s.running) return;
    // GL deletes names in the current context, and another may have become current since the
    // start.
    if (s.context) s.context->MakeCurrent();
    s.program.Release();
    s.frame.Release();
    glDeleteBuffers(1, &s.immediateVbo);
    glDeleteVertexArrays(1, &s.immediateVao);
    s.immediateVbo = s.immediateVao = 0;
    s.meshDefault.reset();
    s.lineDefault.reset();
    s.textDefault.reset();
    s.spriteDefault.reset();
    gl::EndGeneration();
    s.context.reset();
    s.running = false;
    s.headless = false;
    s.description.clear();
    Camera::renderCallback = nullptr;
}

// Gives 0 x 0 when not running, as the limits come from a live driver.
std::pair<int, int> RenderBackend::MaxScreenSize() {
    if (!S().running) return {0, 0};
    const gl::Limits& l = gl::LiveLimits();
    return {l.maxTargetWidth(), l.maxTargetHeight()};
}

// Tells whether the screen at its present size can be drawn, with the reason in *error if wanted.
// It leaves the screen's frame buffer bound, and when headless it makes that buffer if needed.
bool RenderBackend::CheckScreen(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    State& s = S();
    if (!s.running) return fail("the render back end is not running");
    const int w = Screen::width(), h = Screen::height();
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    const auto [maxW, maxH] = MaxScreenSize();
    // Compared before BindScreen, so no frame buffer of an impossible size is asked for and the
    // message can name the limit.
    if (w > maxW || h > maxH)
        return fail("a screen of " + size + " pixels is larger than this OpenGL driver draws (at most " +
                    std::to_string(maxW) + " x " + std::to_string(maxH) + ")");
    BindScreen();
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if ((s.headless && !s.frame.complete) || status != GL_FRAMEBUFFER_COMPLETE) {
        char code[16];
        // The status is easiest to look up in hexadecimal: GL_FRAMEBUFFER_UNSUPPORTED prints as
        // 0x8cdd. The longest 32-bit value takes 11 characters with its end mark and fits.
        std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(status));
        return fail("the screen's frame buffer of " + size + " pixels is not complete (status " + code + ")");
    }
    return true;
}

bool RenderBackend::running() { return S().running; }
bool RenderBackend::headless() { return S().running && S().headless; }
std::string RenderBackend::description() { return S().description; }

void RenderBackend::DrawCamera(Camera& camera) {
    if (!S().running) return;
    CameraPass(camera).Run();
}

// Clears the whole screen to opaque black and marks this frame as begun, so screen cameras that
// follow in it do not clear again. A second call in the same frame would wipe what they drew.
void RenderBackend::BeginFrame() {
    State& s = S();
    if (!s.running) return;
    BindScreen();
    // Scissor and write masks limit glClear, so leftovers from earlier drawing would leave parts
    // of the old frame.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.clearedFrame = Time::frameCount();
    s.frameStarted = true;
    ++s.stats.frames;
    // These two count within a frame and start over, while frames keeps adding up.
    s.stats.cameras = 0;
    s.stats.drawCalls = 0;
}

// Runs the caller's drawing over the full screen, on top of what is there; it does not begin a
// frame. Apart from the frame buffer and viewport, GL state is left for the callback to set.
void RenderBackend::DrawOverlay(const std::function<void()>& draw) {
    if (!S().running || !draw) return;
    BindScreen();
    glViewport(0, 0, std::max(Screen::width(), 1), std::max(Screen::height(), 1));
    draw();
}

void RenderBackend::Finish() {
    if (S().running) glFinish();
}

// Read before the screen changes size: a headless frame buffer is made anew at the new size,
// without the picture.
std::shared_ptr<Texture2D> RenderBackend::ReadFrame() {
    if (!S().running) {
        Log::Error("No frame to read: the render back end is not running");
        return nullptr;
    }
    BindScreen();
    if (S().headless && !S().frame.complete) {
        Log::Error("No frame to read: the screen's frame buffer of " + std::to_string(S().frame.width) + " x " +
                   std::to_string(S().frame.height) + " could not be made");
        return nullptr;
    }
    // In a window the finished picture is in the back buffer until the swap, so read before it.
    // GL_BACK is not a valid choice for a frame buffer object, hence the test.
    if (!S().headless) glReadBuffer(GL_BACK);
    return ReadBound(Screen::width(), Screen::height(), true);
}

bool RenderBackend::CaptureScreenshot(const std::filesystem::path& path) {
    auto frame = ReadFrame();
    if (!frame) return false;
    if (!PngFile::Write(path, *frame)) {
        Log::Error("The screenshot could not be written to '" + path.string() + "'");
        return false;
    }
    return true;
}

// Lends the camera another target for one draw and puts the old one back before reading. The
// target keeps the picture, and the returned image is a copy in main memory.
std::shared_ptr<Texture2D> RenderBackend::RenderToTexture(Camera& camera, const std::shared_ptr<RenderTexture>& target) {
    if (!S().running || !target) return nullptr;
    auto previous = camera.targetTexture;
    camera.targetTexture = target;
    DrawCamera(camera);
    camera.targetTexture = previous;
    return ReadPixels(*target);
}

// Unlike ReadFrame this keeps the alpha, so a picture drawn over a clear background can be laid
// over another.
std::shared_ptr<Texture2D> RenderBackend::ReadPixels(const RenderTexture& texture) {
    if (!S().running) return nullptr;
    const gl::RenderTarget& t = gl::TargetFor(texture);
    if (!t.complete) {
        Log::Error("No pixels to read: the render texture's frame buffer of " + std::to_string(t.width) + " x " +
                   std::to_string(t.height) + " could not be made");
        return nullptr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    return ReadBound(texture.width(), texture.height(), false);
}

// The upload counts are held by the resource code and merged in at the time of the call;
// StartCommon sets them to zero, BeginFrame does not.
RenderBackend::Stats RenderBackend::stats() {
    Stats out = S().stats;
    out.meshUploads = gl::Uploads().meshes;
    out.textureUploads = gl::Uploads().textures;
    return out;
}

} // namespace eng
