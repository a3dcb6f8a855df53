/*
 * Opens an SDL window with a GLES 3.0 context, or a hidden window plus a framebuffer that stands
 * in for the screen, and keeps a pointer to the one living context. Create loads video, sets the
 * GL attributes, makes window and context, publishes the pointer, then builds the offscreen
 * framebuffer if needed and binds the screen. From then on BindScreen directs drawing to the
 * screen and Present ends the frame. The sizing and window methods branch on the offscreen flag,
 * answering from stored values instead of asking SDL. Destruction clears the pointer, which lets
 * Create succeed again.
 */
#include "platform/render/GraphicsContext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace gs {

namespace {

// Doesn't own the context: the unique_ptr from Create does, and the destructor resets this to
// null.
GraphicsContext* current = nullptr;
uint64_t generation = 0;

// SDL video and the GL driver are loaded once per process (see the class comment).
bool LoadVideoOnce() {
    // The static initializer runs on the first call only, so a failure is remembered too: later
    // calls return false without trying again.
    static bool loaded = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("GraphicsContext: cannot start SDL video: ") + SDL_GetError());
            return false;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            Log::Error(std::string("GraphicsContext: cannot load the GL driver: ") + SDL_GetError());
            return false;
        }
        return true;
    }();
    return loaded;
}

}  // namespace

std::unique_ptr<GraphicsContext> GraphicsContext::Create(const Options& options) {
    if (current) {
        Log::Error("GraphicsContext: a graphics context exists already");
        return nullptr;
    }
    if (options.width <= 0 || options.height <= 0) {
        Log::Error("GraphicsContext: bad screen size " + std::to_string(options.width) + "x" +
                   std::to_string(options.height));
        return nullptr;
    }
    if (!LoadVideoOnce()) return nullptr;

    std::unique_ptr<GraphicsContext> result(new GraphicsContext);
    // Asked only after video has started, because SDL has no current driver before that. The
    // answer covers both a driver named in the environment and one SDL picked itself.
    const char* driver = SDL_GetCurrentVideoDriver();
    result->offscreen = driver && std::strcmp(driver, "offscreen") == 0;

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (result->offscreen || !options.visible)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The offscreen driver's surface cannot be resized, so it stays small and
    // the screen image lives in a framebuffer of its own.
    int windowWidth = result->offscreen ? 16 : options.width;
    int windowHeight = result->offscreen ? 16 : options.height;
    result->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      windowWidth, windowHeight, flags);
    // Returning early destroys the half-built result; its destructor skips whichever of context
    // and window is still null.
    if (!result->window) {
        Log::Error(std::string("GraphicsContext: cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    // SDL also makes the new context current on this thread, which the swap interval and the GL
    // calls below depend on.
    result->context = SDL_GL_CreateContext(result->window);
    if (!result->context) {
        Log::Error(std::string("GraphicsContext: cannot create a GLES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    if (!result->offscreen) {
        result->SetVSyncCount(options.vsync ? 1 : 0);
        if (options.fullscreen) result->SetFullscreen(true);
    }

    // Counted up before the context is published, so objects made in an earlier context see a
    // different number and upload again.
    ++generation;
    // Must come before MakeScreenFramebuffer: CheckErrors reports success without looking while
    // this is null, and the destructor deletes the framebuffer only for the current context. If
    // the next step fails, destroying the result sets this back to null.
    current = result.get();
    if (result->offscreen && !result->MakeScreenFramebuffer(options.width, options.height)) {
        Log::Error("GraphicsContext: cannot create the offscreen screen framebuffer");
        return nullptr;
    }
    result->BindScreen();
    Log::Info("GraphicsContext: " + result->Description() + (result->offscreen ? " (offscreen)" : ""));
    return result;
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateOffscreen(int width, int height) {
    // The final 0 means don't overwrite, so a driver already named in the environment stays in
    // force. It has to be set before Create first starts SDL video, since the driver is chosen
    // then.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Options options;
    options.width = width;
    options.height = height;
    options.visible = false;
    options.vsync = false;
    return Create(options);
}

GraphicsContext::~GraphicsContext() {
    // False for a context that failed before being published; it has no framebuffer to delete, and
    // possibly no GL context to delete it with.
    if (current == this) {
        // The GL names can be deleted only while their context exists, so this precedes
        // SDL_GL_DeleteContext; the window goes last because the context was made for it.
        DeleteScreenFramebuffer();
        current = nullptr;
    }
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
}

GraphicsContext* GraphicsContext::Current() {
    return current;
}

uint64_t GraphicsContext::Generation() {
    return generation;
}

glm::ivec2 GraphicsContext::Size() const {
    if (offscreen) return offscreenSize;
    int width = 0;
    int height = 0;
    // Gives pixels, not window points: a 1280x720 window on a display with a factor of 2 yields
    // 2560x1440. BindScreen needs pixels for the viewport.
    SDL_GL_GetDrawableSize(window, &width, &height);
    return {width, height};
}

void GraphicsContext::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("GraphicsContext: ignoring screen size " + std::to_string(width) + "x" +
                     std::to_string(height));
        return;
    }
    if (offscreen) {
        // An unchanged size keeps the framebuffer and its contents; any other size replaces both,
        // so the old image is lost.
        if (glm::ivec2(width, height) == offscreenSize) return;
        DeleteScreenFramebuffer();
        if (!MakeScreenFramebuffer(width, height))
            Log::Error("GraphicsContext: cannot resize the offscreen screen framebuffer");
    } else
        SDL_SetWindowSize(window, width, height);
    // Sets the viewport to the new size and, offscreen, binds the newly made framebuffer in place
    // of the deleted one.
    BindScreen();
}

glm::ivec2 GraphicsContext::WindowPoints() const {
    if (offscreen) return offscreenSize;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {width, height};
}

bool GraphicsContext::SetFullscreen(bool fullscreen) {
    // Offscreen this reports success while fullscreenOn stays false, so IsFullscreen still answers
    // false.
    if (offscreen || fullscreen == fullscreenOn) return true;
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("GraphicsContext: cannot change to ") +
                     (fullscreen ? "full screen" : "a window") + ": " + SDL_GetError());
        return false;
    }
    fullscreenOn = fullscreen;
    // The drawable size may differ after the switch, so the viewport is set again.
    BindScreen();
    return true;
}

int GraphicsContext::SetVSyncCount(int count) {
    if (count < 0) count = 0;
    if (offscreen) {
        // Nothing waits for a refresh offscreen; the count is only stored, so that VSyncCount
        // returns what was asked for.
        vsyncCount = count;
        return vsyncCount;
    }
    // SDL takes any interval the driver allows; many allow only 0 and 1.
    for (int interval = count; interval >= 0; interval = interval > 1 ? 1 : interval - 1) {
        // SDL returns 0 on success. A request for 4 tries 4, 1, 0; a request for 1 tries 1, 0. The
        // first accepted interval is stored.
        if (SDL_GL_SetSwapInterval(interval) == 0) {
            vsyncCount = interval;
            return vsyncCount;
        }
    }
    // Reached when even 0 was refused; 0 is reported all the same.
    vsyncCount = 0;
    return vsyncCount;
}

std::optional<float> GraphicsContext::DisplayDpi() const {
    if (offscreen || !window) return std::nullopt;
    const int display = SDL_GetWindowDisplayIndex(window);
    float diagonal = 0.0f;
    // A negative index means SDL couldn't tell which display holds the window, so the DPI query is
    // skipped.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return std::nullopt;
    return diagonal;
}

void GraphicsContext::BindScreen() const {
    // Framebuffer 0 is the window's own surface, so the same call serves both modes.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    glm::ivec2 size = Size();
    glViewport(0, 0, size.x, size.y);
}

void GraphicsContext::Present() {
    if (!offscreen) SDL_GL_SwapWindow(window);
}

std::string GraphicsContext::Description() const {
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        // glGetString can return null, from which a std::string must not be built.
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

bool GraphicsContext::CheckErrors(const char* where) {
    // GL calls need a current context; without one there is nothing to ask, and the answer is
    // true.
    if (!current) return true;
    bool clean = true;
    // A lost context can report errors forever; a bounded loop keeps that from hanging.
    for (int i = 0; i < 16; ++i) {
        // Each call returns one recorded error and clears it, hence the loop.
        // GL_INVALID_OPERATION, for example, is logged as 0x0502.
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        char code[16];
        std::snprintf(code, sizeof(code), "0x%04X", error);
        Log::Error(std::string("GraphicsContext: GL error ") + code + " at " + where);
        clean = false;
    }
    return clean;
}

// Builds the framebuffer with a colour and a depth renderbuffer of equal size and leaves it bound.
// Both sizes must be positive, which Create and SetSize check first.
bool GraphicsContext::MakeScreenFramebuffer(int width, int height) {
    glGenFramebuffers(1, &screenFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Set only for a complete framebuffer; otherwise Size reports 0x0.
    offscreenSize = complete ? glm::ivec2(width, height) : glm::ivec2(0, 0);
    // CheckErrors drains all pending errors, so one raised by an earlier GL call also makes this
    // false.
    return complete && CheckErrors("screen framebuffer");
}

void GraphicsContext::DeleteScreenFramebuffer() {
    if (screenFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &screenFramebuffer);
        glDeleteRenderbuffers(1, &colorBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
    }
    // Zeroed names make a repeated call skip the deletions.
    screenFramebuffer = colorBuffer = depthBuffer = 0;
    offscreenSize = {0, 0};
}

}  // namespace gs
