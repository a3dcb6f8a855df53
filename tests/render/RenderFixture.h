#pragma once

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "platform/render/GraphicsContext.h"

namespace gs::test {

// Gives every test of a suite a headless GLES context (SDL's offscreen driver
// on Mesa), 160 x 120 pixels, made when first needed and kept for the
// process, so no display is needed.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 160;
    static constexpr int HEIGHT = 120;

    // The context, made if there is none (nullptr when that fails).
    static GraphicsContext* Context() {
        if (!Holder()) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            GraphicsContext::Options options;
            options.width = WIDTH;
            options.height = HEIGHT;
            Holder() = GraphicsContext::Create(options);
        }
        return Holder().get();
    }

    // Destroys the context and makes a new one.
    static GraphicsContext* RecreateContext() {
        Holder().reset();
        return Context();
    }

    void SetUp() override {
        ASSERT_NE(Context(), nullptr);
        Context()->SetSize(WIDTH, HEIGHT);
    }

private:
    static std::unique_ptr<GraphicsContext>& Holder() {
        static std::unique_ptr<GraphicsContext> context;
        return context;
    }
};

}  // namespace gs::test
