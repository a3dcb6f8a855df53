#pragma once

#include <gtest/gtest.h>

#include "platform/render/GraphicsContext.h"

namespace gs::test {

// The test process's headless GLES context: SDL's offscreen driver on Mesa, so
// no display is needed, 160 x 120 pixels when made. It is made when first asked
// for and kept for the process; nullptr when it cannot be made.
GraphicsContext* HeadlessContext();
// Destroys the headless context and makes a new one.
GraphicsContext* RecreateHeadlessContext();

// Gives every test of a suite the headless context, at WIDTH x HEIGHT pixels.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 160;
    static constexpr int HEIGHT = 120;

    // The context, made if there is none (nullptr when that fails).
    static GraphicsContext* Context() { return HeadlessContext(); }
    // Destroys the context and makes a new one.
    static GraphicsContext* RecreateContext() { return RecreateHeadlessContext(); }

    void SetUp() override {
        ASSERT_NE(Context(), nullptr);
        Context()->SetSize(WIDTH, HEIGHT);
    }
};

}  // namespace gs::test
