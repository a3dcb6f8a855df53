/*
 * Keeps an RGBA8 image in CPU memory and mirrors it into a GL texture when it is bound. Writing a
 * pixel only sets `dirty`; Bind then makes the GL texture if the current context has none, uploads
 * when dirty and sets the sampling state. Because the CPU copy stays, the GL texture can be made
 * again after the context's generation changes.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"

namespace gs {

namespace {

// Largest side we accept, well inside what every GLES 3 device supports.
constexpr int MAX_SIDE = 8192;

// Values outside 0..1 are clamped and the rest rounded to the nearest step: 0.5 gives 127.5 and so
// 128, while 1.2 gives 255.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::shared_ptr<Texture> OnePixel(const char* name, const glm::vec4& color) {
    auto texture = std::make_shared<Texture>(1, 1);
    texture->name = name;
    texture->SetPixel(0, 0, color);
    return texture;
}

}  // namespace

Texture::Texture(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        Log::Error("Texture: bad size " + std::to_string(width) + "x" + std::to_string(height));
        // The members stay 0 and the pixels empty, which is how Generate and Bind recognise a
        // texture of rejected size.
        return;
    }
    this->width = width;
    this->height = height;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Texture::~Texture() {
    ReleaseGpu();
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::vector<uint8_t>& rgba) {
    // The size is tested before the constructor sees it, so that the caller gets nullptr and not
    // an empty texture. A 2x2 texture needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Texture: " + std::to_string(rgba.size()) + " bytes do not make a " +
                   std::to_string(width) + "x" + std::to_string(height) + " RGBA texture");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(width, height);
    texture->pixels = rgba;
    return texture;
}

std::shared_ptr<Texture> Texture::Generate(int width, int height,
                                           const std::function<glm::vec4(int x, int y)>& paint) {
    auto texture = std::make_shared<Texture>(width, height);
    if (!texture->width) return nullptr;
    // `paint` runs once per pixel, left to right from the bottom row up.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texture->SetPixel(x, y, paint(x, y));
    return texture;
}

std::shared_ptr<Texture> Texture::White() {
    // Made at the first call and shared by later ones, so a change to its pixels or sampling
    // reaches all its users.
    static auto texture = OnePixel("White", glm::vec4(1.0f));
    return texture;
}

std::shared_ptr<Texture> Texture::Black() {
    static auto texture = OnePixel("Black", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    return texture;
}

std::shared_ptr<Texture> Texture::FlatNormal() {
    // Normal maps store -1..1 as 0..1, so this colour stands for the direction (0, 0, 1), up to
    // byte rounding.
    static auto texture = OnePixel("FlatNormal", glm::vec4(0.5f, 0.5f, 1.0f, 1.0f));
    return texture;
}

void Texture::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Each pixel takes four bytes: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) *
    // 4 = 36.
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    for (int channel = 0; channel < 4; ++channel)
        pixels[at + static_cast<size_t>(channel)] = ToByte(color[channel]);
    dirty = true;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    // Reading outside the texture, or from one without CPU pixels, gives transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return glm::vec4(0.0f);
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return glm::vec4(pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]) / 255.0f;
}

void Texture::Bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    // A handle from another generation counts as none. The new GL texture has no contents, so an
    // upload is forced even if the pixels have not changed.
    if (!CurrentHandle()) {
        glGenTextures(1, &handle);
        gpuGeneration = GraphicsContext::Generation();
        dirty = true;
    }
    glBindTexture(GL_TEXTURE_2D, handle);
    if (dirty) {
        dirty = false;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (width > 0)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
        else {
            // An empty texture reads as opaque magenta, which stands out.
            const uint8_t magenta[4] = {255, 0, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
        }
        // The upload fills level 0 only, so the smaller levels are computed from it for the
        // mipmapped filter.
        if (filter == Filter::BILINEAR && width > 0) glGenerateMipmap(GL_TEXTURE_2D);
    }
    ApplySampling();
}

unsigned Texture::CurrentHandle() const {
    if (!handle || !GraphicsContext::Current() || gpuGeneration != GraphicsContext::Generation()) return 0;
    return handle;
}

// Acts on the texture bound to the active unit, so Bind calls it after glBindTexture. The
// mipmapped filter needs a full chain of levels, so a texture with zero width or no CPU pixels
// gets plain GL_LINEAR.
void Texture::ApplySampling() const {
    GLint wrapMode = wrap == Wrap::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    bool mipmapped = filter == Filter::BILINEAR && width > 0 && !pixels.empty();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    filter == Filter::POINT ? GL_NEAREST : (mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == Filter::POINT ? GL_NEAREST : GL_LINEAR);
}

void Texture::ReleaseGpu() {
    // Only a handle of the current generation is deleted; a stale one is just forgotten, since its
    // number may now name another texture.
    if (CurrentHandle()) glDeleteTextures(1, &handle);
    handle = 0;
}

}  // namespace gs
