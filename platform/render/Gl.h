#pragma once

// The GL ES 3.0 API, as the render sources see it.
#include <GLES3/gl3.h>
