#pragma once

#include <string>

#include "platform/render/Image.h"

namespace gs {

// Reading back what was drawn and saving it as a PNG file (screenshots,
// test snapshots).
class ScreenCapture {
public:
    // Reads a rectangle of the bound framebuffer (origin at the bottom left).
    // Empty when there is no context or the rectangle is empty.
    static Image ReadPixels(int x, int y, int width, int height);
    // Reads the whole screen image of the current context.
    static Image ReadScreen();
    // Writes the image as a PNG file, top row first as image viewers expect;
    // false, logged, when the image is empty or the file cannot be written.
    static bool WritePng(const std::string& path, const Image& image);
    // Reads the screen and writes it to `path`.
    static bool CaptureScreenshot(const std::string& path);
};

}  // namespace gs
