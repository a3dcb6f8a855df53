#include "tests/support/RenderFixture.h"

#include <cstdlib>
#include <memory>

namespace gs::test {

namespace {

std::unique_ptr<GraphicsContext>& Holder() {
    static std::unique_ptr<GraphicsContext> context;
    return context;
}

}  // namespace

GraphicsContext* HeadlessContext() {
    if (!Holder()) {
        // Offscreen even where a display is at hand, so that tests draw alike everywhere.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Holder() = GraphicsContext::CreateOffscreen(160, 120);
    }
    return Holder().get();
}

GraphicsContext* RecreateHeadlessContext() {
    Holder().reset();
    return HeadlessContext();
}

}  // namespace gs::test
