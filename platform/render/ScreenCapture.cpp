/*
 * Copies drawn pixels from the GPU into an Image and saves such an image as a PNG. A screenshot
 * runs from ReadScreen through ReadPixels to WritePng, and a failed read travels as an empty
 * Image, which WritePng turns into a logged false. Images keep OpenGL's bottom-up row order until
 * WritePng flips a copy.
 */
#include "platform/render/ScreenCapture.h"

#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace gs {

Image ScreenCapture::ReadPixels(int x, int y, int width, int height) {
    Image image;
    if (!GraphicsContext::Current() || width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows must be packed tightly to fit the buffer: at width 3 a row is 12 bytes, which an
    // alignment of 8 would pad to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (!GraphicsContext::CheckErrors("ReadPixels")) return {};
    return image;
}

Image ScreenCapture::ReadScreen() {
    GraphicsContext* context = GraphicsContext::Current();
    if (!context) return {};
    // glReadPixels reads the framebuffer that is bound, so the screen is bound first; the earlier
    // binding is not restored.
    context->BindScreen();
    glm::ivec2 size = context->Size();
    return ReadPixels(0, 0, size.x, size.y);
}

bool ScreenCapture::WritePng(const std::string& path, const Image& image) {
    // The byte count must match the dimensions, because the row copies below compute their offsets
    // from them.
    if (image.Empty() ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error("ScreenCapture: nothing to write to " + path);
        return false;
    }
    // Our rows run bottom-up; PNG rows run top-down.
    size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> flipped(image.rgba.size());
    // With height 3, output row 0 comes from row 2 and row 1 stays in place.
    for (int row = 0; row < image.height; ++row)
        std::memcpy(flipped.data() + static_cast<size_t>(row) * stride,
                    image.rgba.data() + static_cast<size_t>(image.height - 1 - row) * stride, stride);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, flipped.data(),
                        static_cast<int>(stride))) {
        Log::Error("ScreenCapture: cannot write " + path);
        return false;
    }
    return true;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    return WritePng(path, ReadScreen());
}

}  // namespace gs
