#pragma once

#include "platform/render/Image.h"
#include "platform/render/Texture.h"

namespace gs {

// A colour texture with its own depth buffer that a camera can render into
// (robot portraits, mirrors); afterwards it is read like any other texture.
// The GPU side is made when first used.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    // Binds the colour texture for reading.
    void Bind(int unit) override;
    // Makes it the drawing target with a viewport over all of it; false when
    // the framebuffer cannot be made.
    bool BindAsTarget();
    // Reads the colour pixels back (the image is empty on failure).
    Image ReadPixels();

private:
    bool Prepare();

    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
};

}  // namespace gs
