#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace gs {

// A 2D RGBA8 texture. The pixels stay on the CPU, rows from the bottom up
// (pixel (0, 0) is the bottom-left one, as on screen), and are uploaded to
// the GPU before the next draw after a change. RenderTexture derives from it,
// so a render texture can stand wherever a texture is read.
class Texture {
public:
    enum class Filter { POINT, BILINEAR };
    enum class Wrap { REPEAT, CLAMP };

    Texture() = default;
    // A texture of the given size, every pixel transparent black.
    Texture(int width, int height);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture from RGBA8 bytes, width x height x 4 of them, bottom row first;
    // nullptr, logged, when the sizes do not fit.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::vector<uint8_t>& rgba);
    // A texture drawn by a function of the pixel position (colour channels 0..1).
    static std::shared_ptr<Texture> Generate(int width, int height,
                                             const std::function<glm::vec4(int x, int y)>& paint);
    // The shared 1x1 textures that unassigned texture properties read.
    static std::shared_ptr<Texture> White();
    static std::shared_ptr<Texture> Black();
    // A flat normal map (every texel the unbent normal).
    static std::shared_ptr<Texture> FlatNormal();

    int Width() const { return width; }
    int Height() const { return height; }

    // Sets one pixel (ignored outside the texture); channels 0..1.
    void SetPixel(int x, int y, const glm::vec4& color);
    glm::vec4 GetPixel(int x, int y) const;
    // The raw RGBA8 bytes, bottom row first.
    const std::vector<uint8_t>& Pixels() const { return pixels; }

    // Binds the texture to a texture unit, uploading it first when needed.
    virtual void Bind(int unit);

    std::string name;
    Filter filter = Filter::BILINEAR;
    Wrap wrap = Wrap::REPEAT;

protected:
    // The GL name in the current context (0 when not made yet or stale).
    unsigned CurrentHandle() const;
    void ApplySampling() const;
    void ReleaseGpu();

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    unsigned handle = 0;
    uint64_t gpuGeneration = 0;
    bool dirty = true;
};

}  // namespace gs
