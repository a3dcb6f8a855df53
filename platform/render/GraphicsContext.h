#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace gs {

// The one GLES 3.0 context of the running game and the surface it draws the
// screen into: a real SDL2 window on a desktop, or, when SDL runs with its
// offscreen video driver (SDL_VIDEODRIVER=offscreen, or no display; headless
// Mesa), a hidden window whose screen image lives in a framebuffer object of
// the requested size.
//
// GPU objects (meshes, textures, shader programs) upload themselves lazily into
// the current context and remember its generation; when a context is destroyed
// and another made, they upload again instead of using names of the dead one.
//
// SDL's video subsystem and the GL driver, once loaded, stay loaded until the
// process ends: tearing Mesa's driver down and loading it again costs time and
// leaks inside the driver.
class GraphicsContext {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        std::string title = "Gearsprint";
        // Wait for the display's refresh when presenting (windows only).
        bool vsync = true;
        // Show the window (ignored offscreen).
        bool visible = true;
        // Start on the whole screen (windows only).
        bool fullscreen = false;
    };

    // Makes the window (or offscreen surface) and its context current; nullptr,
    // with the reason logged, when that fails. Only one context lives at a time.
    static std::unique_ptr<GraphicsContext> Create(const Options& options);
    // Makes a hidden context of that size, without vsync, for drawing with no
    // display (tools, benchmarks, tests): SDL's offscreen driver unless
    // SDL_VIDEODRIVER names another one.
    static std::unique_ptr<GraphicsContext> CreateOffscreen(int width, int height);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // The living context, or nullptr.
    static GraphicsContext* Current();
    // Changes with every context created; 0 before the first.
    static uint64_t Generation();

    // True when SDL runs its offscreen video driver: asked for with
    // SDL_VIDEODRIVER=offscreen, or SDL's own choice when there is no display.
    bool IsOffscreen() const { return offscreen; }

    // Size of the screen image in pixels.
    glm::ivec2 Size() const;
    // Resizes the screen image (the window, or the offscreen framebuffer).
    void SetSize(int width, int height);

    // The framebuffer that stands for the screen (0 for a window).
    unsigned ScreenFramebuffer() const { return screenFramebuffer; }
    // Binds the screen framebuffer and sets the viewport to the whole screen.
    void BindScreen() const;
    // Shows the frame just drawn (a no-op offscreen).
    void Present();

    // The SDL window (hidden when offscreen), for input and device services.
    SDL_Window* Window() const { return window; }
    // Size of the window in SDL's points (the pixels divided by the high-DPI
    // factor); the screen image's size offscreen.
    glm::ivec2 WindowPoints() const;

    // Whole screen (borderless, at the desktop's resolution) or a window; false
    // when the platform refused. Offscreen nothing changes.
    bool SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return fullscreenOn; }
    bool ToggleFullscreen() { return SetFullscreen(!fullscreenOn); }

    // Presents every `count`-th display refresh (0: never waits). A driver that
    // refuses the count gets 1, then 0; the count in use is returned.
    int SetVSyncCount(int count);
    int VSyncCount() const { return vsyncCount; }

    // The dots per inch the window's display reports, or none (offscreen, or
    // a display that does not say).
    std::optional<float> DisplayDpi() const;

    // The GL version and renderer strings, for logs and diagnostics.
    std::string Description() const;

    // Logs every pending GL error as "GraphicsContext: GL error 0x... at <where>";
    // true when there was none.
    static bool CheckErrors(const char* where);

private:
    GraphicsContext() = default;
    bool MakeScreenFramebuffer(int width, int height);
    void DeleteScreenFramebuffer();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool offscreen = false;
    bool fullscreenOn = false;
    int vsyncCount = 0;
    // Offscreen screen image: framebuffer, colour and depth renderbuffers.
    unsigned screenFramebuffer = 0;
    unsigned colorBuffer = 0;
    unsigned depthBuffer = 0;
    glm::ivec2 offscreenSize{0, 0};
};

}  // namespace gs
