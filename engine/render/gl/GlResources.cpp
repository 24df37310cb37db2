/*
 * Keeps OpenGL objects in step with meshes, textures and render textures. BuffersFor, TextureFor
 * and TargetFor fetch the copy in a model's slot, compare its generation and version with the
 * current ones and upload on a mismatch; TextureFor passes render textures on to TargetFor.
 * BeginGeneration must run on a current context before these lookups, and EndGeneration before
 * that context goes. A lookup that uploads changes GL bindings, so bind what a draw needs after
 * it.
 */
#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace eng::gl {

namespace {

// g_live drops to 0 between contexts while g_last only counts up. After generation 1 ends the next
// is 2, so a copy stamped 1 does not pass for a live one.
unsigned g_live = 0;
unsigned g_last = 0;
UploadCounts g_uploads;
Limits g_limits;

// make_shared<T> stores T's deleter in the slot, so T's destructor runs although the pointer is
// void. The cast is unchecked: one slot must be used with the same T throughout.
template <class T>
T& Slot(std::shared_ptr<void>& slot) {
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

// Leaves the buffer bound, which the glVertexAttribPointer calls after it rely on. glBufferData
// replaces the storage, so a name can be reused for data of another size.
void Upload(GLuint buffer, GLenum target, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
}

GLint Wrap(TextureWrapMode mode) {
    switch (mode) {
    case TextureWrapMode::Repeat: return GL_REPEAT;
    case TextureWrapMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror: return GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

// Acts on the texture bound at the moment. Pass mipmapped only when the mip levels exist, or the
// texture is incomplete and cannot be sampled properly. It runs only on an upload, so a new filter
// or wrap mode shows once version() moves.
void SetSampling(const Texture& t, bool mipmapped) {
    const bool point = t.filterMode() == FilterMode::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : (point ? GL_NEAREST : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(t.wrapMode()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(t.wrapMode()));
}

} // namespace

unsigned LiveGeneration() { return g_live; }
void BeginGeneration() {
    g_live = ++g_last;
    g_limits = Limits();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &g_limits.maxTextureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &g_limits.maxRenderbufferSize);
    // GL_MAX_VIEWPORT_DIMS writes two values, width then height.
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    g_limits.maxViewportWidth = viewport[0];
    g_limits.maxViewportHeight = viewport[1];
}
// From here on the destructors skip their GL calls, and with the limits at 0 Fits refuses every
// size.
void EndGeneration() {
    g_live = 0;
    g_limits = Limits();
}
const Limits& LiveLimits() { return g_limits; }

// A target needs a texture, a renderbuffer and a viewport of its size, so the smallest limit
// rules: 16384, 16384 and 8192 give 8192.
int Limits::maxTargetWidth() const { return std::min({maxTextureSize, maxRenderbufferSize, maxViewportWidth}); }
int Limits::maxTargetHeight() const { return std::min({maxTextureSize, maxRenderbufferSize, maxViewportHeight}); }
bool Limits::Fits(int width, int height) const {
    return width > 0 && height > 0 && width <= maxTargetWidth() && height <= maxTargetHeight();
}
UploadCounts& Uploads() { return g_uploads; }

// ---- meshes -------------------------------------------------------------------

MeshBuffers::~MeshBuffers() {
    // Names are reused from context to context, so deleting an old one could destroy an unrelated
    // object. The test for 0 is needed because g_live is also 0 when no context is live.
    if (generation == 0 || generation != g_live) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(5, buffers);
}

// The reference points into the mesh's own slot and lasts as long as that slot does. A version
// change under the same context keeps the names and refills them.
MeshBuffers& BuffersFor(const Mesh& mesh) {
    MeshBuffers& b = Slot<MeshBuffers>(mesh.gpuData);
    if (b.generation == g_live && b.version == mesh.version() && b.vao) return b;
    if (b.generation != g_live) {
        // Made under a context that is gone: its names mean nothing now.
        b.vao = 0;
        for (auto& id : b.buffers) id = 0;
    }
    b.generation = g_live;
    b.version = mesh.version();
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(5, b.buffers);
    }
    glBindVertexArray(b.vao);

    const auto& v = mesh.vertices();
    Upload(b.buffers[0], GL_ARRAY_BUFFER, v.data(), v.size() * sizeof(Vector3));
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this call, so each upload has to come just
    // before its pointer.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);

    b.hasNormals = !mesh.normals().empty();
    if (b.hasNormals) {
        Upload(b.buffers[1], GL_ARRAY_BUFFER, mesh.normals().data(), mesh.normals().size() * sizeof(Vector3));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    } else {
        // The vertex array remembers what an earlier upload enabled. A mesh that has since lost
        // its normals would otherwise still read the old buffer.
        glDisableVertexAttribArray(1);
    }
    b.hasUv = !mesh.uv().empty();
    if (b.hasUv) {
        Upload(b.buffers[2], GL_ARRAY_BUFFER, mesh.uv().data(), mesh.uv().size() * sizeof(Vector2));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vector2), nullptr);
    } else {
        glDisableVertexAttribArray(2);
    }
    b.hasColors = !mesh.colors().empty();
    if (b.hasColors) {
        // The attribute is read as four floats in a row, so Color must have no padding or extra
        // fields.
        static_assert(sizeof(Color) == 4 * sizeof(float));
        Upload(b.buffers[3], GL_ARRAY_BUFFER, mesh.colors().data(), mesh.colors().size() * sizeof(Color));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
    } else {
        // With the array off, the shader reads the context's current value for attribute 3, which
        // starts as opaque black. The drawing code must set it to white for an untinted mesh.
        glDisableVertexAttribArray(3);
    }

    // Submeshes share one index buffer, laid end to end. With 6 and then 3 indices the ranges are
    // offset 0, count 6 and offset 24 bytes, count 3.
    std::vector<GLuint> indices;
    b.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        b.submeshes.push_back({indices.size() * sizeof(GLuint), static_cast<int>(tris.size())});
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    // The element buffer binding belongs to the vertex array.
    Upload(b.buffers[4], GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(GLuint));
    // Unbinding keeps later element buffer bindings from altering this mesh's vertex array.
    glBindVertexArray(0);
    ++g_uploads.meshes;
    return b;
}

// ---- render targets -------------------------------------------------------------

RenderTarget::~RenderTarget() { Release(); }

// Resets the fields even when the context is gone and no GL call is made, so calling it twice is
// harmless.
void RenderTarget::Release() {
    if (generation != 0 && generation == g_live) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &colorTexture);
        glDeleteRenderbuffers(1, &depthBuffer);
    }
    framebuffer = colorTexture = depthBuffer = 0;
    width = height = 0;
    complete = false;
    generation = 0;
}

bool RenderTarget::Make(int w, int h, int depthBits) {
    Release();
    generation = g_live;
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The frame buffer name is made before this test on purpose: being non-zero, it stops
    // TargetFor from trying again on each call. colorTexture stays 0, so TextureFor then returns
    // 0.
    if (!g_limits.Fits(width, height)) {
        Log::Error("A frame buffer of " + std::to_string(width) + " x " + std::to_string(height) +
                   " is larger than this driver draws (at most " + std::to_string(g_limits.maxTargetWidth()) + " x " +
                   std::to_string(g_limits.maxTargetHeight()) + ")");
        return false;
    }
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mip levels, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        // Up to 16 bits gives depth alone; more, such as 24, gives 24-bit depth with 8 bits of
        // stencil, which needs the combined attachment point.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthBits <= 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT,
                                  GL_RENDERBUFFER, depthBuffer);
    }
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) Log::Error("A frame buffer of " + std::to_string(width) + " x " + std::to_string(height) + " is incomplete");
    // New storage has undefined contents. glClear obeys the scissor and write masks, so they are
    // opened first, and they stay that way on return.
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return complete;
}

RenderTarget& TargetFor(const RenderTexture& texture) {
    RenderTarget& t = Slot<RenderTarget>(texture.gpuData);
    // Zeroed names from an old context force the remake below, and generation 0 keeps Release from
    // deleting them.
    if (t.generation != g_live) {
        t.framebuffer = t.colorTexture = t.depthBuffer = 0;
        t.generation = 0;
    }
    if (!t.framebuffer || t.version != texture.version() || t.width != texture.width() || t.height != texture.height()) {
        t.Make(texture.width(), texture.height(), texture.depthBits());
        // Stored even when Make failed, so the failed request counts as answered until the version
        // changes.
        t.version = texture.version();
        ++g_uploads.textures;
    }
    return t;
}

// ---- textures ---------------------------------------------------------------------

TextureObject::~TextureObject() {
    if (generation != 0 && generation == g_live) glDeleteTextures(1, &id);
}

// Returns 0 for an image without area, before a slot is made for it.
unsigned TextureFor(const Texture& texture) {
    if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) return TargetFor(*rt).colorTexture;
    auto* image = dynamic_cast<const Texture2D*>(&texture);
    if (!image || image->width() <= 0 || image->height() <= 0) return 0;
    TextureObject& t = Slot<TextureObject>(image->gpuData);
    if (t.generation == g_live && t.version == image->version() && t.id) return t.id;
    if (t.generation != g_live) t.id = 0;
    t.generation = g_live;
    t.version = image->version();
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Four bytes a pixel: 256 x 256 needs 262144. Too short an array is not read at all; the
    // texture gets its storage with undefined contents. The cast makes the whole product
    // std::size_t, so large sizes do not overflow int.
    const bool complete = image->pixels.size() >= static_cast<std::size_t>(image->width()) * image->height() * 4;
    // Rows are stored from the bottom up, which is the order GL takes them in.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width(), image->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 complete ? image->pixels.data() : nullptr);
    const bool mipmapped = image->filterMode() == FilterMode::Trilinear;
    // Has to follow the upload, since the smaller levels are computed from level 0.
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    SetSampling(*image, mipmapped);
    ++g_uploads.textures;
    return t.id;
}

} // namespace eng::gl
