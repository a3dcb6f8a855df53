/*
 * Ties a colour texture, a depth renderbuffer and a framebuffer into one drawing target. The
 * constructor only records size and sampling; Prepare makes the GL objects at the first binding or
 * read-back, and again once the handle no longer counts as current. Reading back goes through the
 * same binding as drawing and ends with the screen as the target.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/ScreenCapture.h"

namespace gs {

RenderTexture::RenderTexture(int width, int height) {
    // The base keeps no CPU pixels for a render texture: only its size.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("RenderTexture: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    this->width = width;
    this->height = height;
    filter = Filter::BILINEAR;
    wrap = Wrap::CLAMP;
}

RenderTexture::~RenderTexture() {
    // GL names belong to the context that made them, so they are deleted only while the handle is
    // current. A framebuffer name of 0 is ignored by GL.
    if (CurrentHandle()) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
    }
}

bool RenderTexture::Prepare() {
    if (!GraphicsContext::Current() || width <= 0) return false;
    // A current handle with no framebuffer marks an earlier attempt as incomplete, so it fails
    // again here without another try or log line.
    if (CurrentHandle()) return framebuffer != 0;
    glGenTextures(1, &handle);
    gpuGeneration = GraphicsContext::Generation();
    glBindTexture(GL_TEXTURE_2D, handle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling();
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GraphicsContext::Current()->BindScreen();
    if (!complete) {
        Log::Error("RenderTexture: framebuffer incomplete for " + name);
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
    return complete;
}

void RenderTexture::Bind(int unit) {
    // The unit is chosen before Prepare, which binds a newly made texture to whichever unit is
    // active.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!Prepare()) {
        Texture::Black()->Bind(unit);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, handle);
}

bool RenderTexture::BindAsTarget() {
    if (!Prepare()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    return true;
}

Image RenderTexture::ReadPixels() {
    if (!BindAsTarget()) return {};
    Image image = ScreenCapture::ReadPixels(0, 0, width, height);
    GraphicsContext::Current()->BindScreen();
    return image;
}

}  // namespace gs
