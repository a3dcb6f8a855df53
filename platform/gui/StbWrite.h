#pragma once

#include <cstdint>

namespace gs {

// Writes 8-bit RGBA rows (top row first, `stride` bytes apart) as a PNG file;
// false on failure. stb's writer is compiled privately in StbWrite.cpp, so it
// exports no stb symbols that another library's copy could clash with.
bool StbWritePng(const char* path, int width, int height, const std::uint8_t* rgba, int stride);

}  // namespace gs
