#pragma once
// A texture cameras draw into (Camera::targetTexture). The back end makes
// the frame buffer; after a camera renders into it the back end may copy the
// image into `readback` for code that reads pixels (photos, tests).
#include <memory>

#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace eng {

class RenderTexture : public Texture {
public:
    // depthBits: 0, 16 or 24; antiAliasing: samples per pixel (1 for none).
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);

    int depthBits() const { return _depthBits; }
    int antiAliasing() const { return _antiAliasing; }
    void SetAntiAliasing(int samples) { _antiAliasing = samples < 1 ? 1 : samples; Touch(); }
    // New size; the back end remakes the frame buffer.
    void Resize(int width, int height);

    // Filled by the back end after a render when asked for (see readbackWanted).
    std::shared_ptr<Texture2D> readback;
    bool readbackWanted = false;

private:
    int _depthBits;
    int _antiAliasing;
};

} // namespace eng
