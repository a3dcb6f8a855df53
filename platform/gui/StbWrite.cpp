// The one translation unit of the interface toolkit that compiles stb's image
// writer. It is compiled with static linkage and reached only through
// StbWritePng, so it cannot collide with another copy of stb in the program.
#include "platform/gui/StbWrite.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace gs {

bool StbWritePng(const char* path, int width, int height, const std::uint8_t* rgba, int stride) {
    return stbi_write_png(path, width, height, 4, rgba, stride) != 0;
}

}  // namespace gs
