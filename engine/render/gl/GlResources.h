#pragma once
// The GPU copies of meshes, textures and render textures, kept in the
// model's gpuData slots, made when first drawn and refreshed when the
// model's version() moves on.
//
// Every copy remembers the context generation it was made under. Stopping
// the back end ends the generation: the context takes its objects with it,
// a stale copy never calls GL again, and the next context makes new ones.
#include <cstddef>
#include <vector>

namespace eng {

class Mesh;
class Texture;
class Texture2D;
class RenderTexture;

namespace gl {

// The generation of the live context (0: none).
unsigned LiveGeneration();
// Starts a new generation for a context just made current.
void BeginGeneration();
// Ends the live generation (before its context goes).
void EndGeneration();

// What the live context can hold, read when its generation begins (all 0
// without one). A frame buffer side beyond maxTargetWidth/Height is refused
// before the driver sees it: drivers fail on such sizes in ways of their own.
struct Limits {
    int maxTextureSize = 0;
    int maxRenderbufferSize = 0;
    int maxViewportWidth = 0;
    int maxViewportHeight = 0;
    int maxTargetWidth() const;
    int maxTargetHeight() const;
    bool Fits(int width, int height) const;
};
const Limits& LiveLimits();

struct UploadCounts {
    int meshes = 0;
    int textures = 0;
};
// Uploads since the counters were last cleared.
UploadCounts& Uploads();

struct MeshBuffers {
    unsigned generation = 0;
    unsigned version = 0;
    unsigned vao = 0;
    unsigned buffers[5] = {0, 0, 0, 0, 0}; // positions, normals, uv, colours, indices
    bool hasNormals = false;
    bool hasUv = false;
    bool hasColors = false;
    struct Range {
        std::size_t offsetBytes = 0;
        int count = 0;
    };
    std::vector<Range> submeshes;
    ~MeshBuffers();
};
// The mesh's buffers, uploaded now when missing or stale.
MeshBuffers& BuffersFor(const Mesh& mesh);

// A frame buffer with a colour texture and (unless depthBits is 0) a depth buffer.
struct RenderTarget {
    unsigned generation = 0;
    unsigned version = 0;
    unsigned framebuffer = 0;
    unsigned colorTexture = 0;
    unsigned depthBuffer = 0;
    int width = 0;
    int height = 0;
    bool complete = false;    // drawable and readable
    ~RenderTarget();
    // Makes (or remakes, at a new size) the objects; false (logged) when the
    // size is beyond LiveLimits() (the frame buffer then has no attachments)
    // or the frame buffer is incomplete. Either way `complete` says so and
    // the size is kept, so the same request is not made again and again.
    bool Make(int width, int height, int depthBits);
    void Release();
};
// The frame buffer of a render texture, remade when its size or settings change.
RenderTarget& TargetFor(const RenderTexture& texture);

struct TextureObject {
    unsigned generation = 0;
    unsigned version = 0;
    unsigned id = 0;
    ~TextureObject();
};
// The texture object to sample: a Texture2D's upload, a render texture's colour buffer; 0 for neither.
unsigned TextureFor(const Texture& texture);

} // namespace gl
} // namespace eng
