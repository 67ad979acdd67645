/*
 * Builds a framebuffer from a colour and a depth renderbuffer, which suits pictures that are read
 * back rather than sampled. Bind redirects drawing and pixel reads alike, so the pixels must be
 * fetched before Unbind returns both to framebuffer 0.
 */
#include "platform/render/RenderTarget.h"

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"

namespace bumpfall {

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height) {
    if (width <= 0 || height <= 0 || gl::ContextId() == 0) {
        return nullptr;
    }
    const gl::Api& g = gl::Get();
    std::unique_ptr<RenderTarget> target(new RenderTarget(width, height));
    // Recorded before any object is made, so that the destructor also frees everything when the
    // completeness check fails and target is dropped.
    target->context = gl::ContextId();
    g.GenRenderbuffers(1, &target->colour);
    g.BindRenderbuffer(GL_RENDERBUFFER, target->colour);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    g.GenRenderbuffers(1, &target->depth);
    g.BindRenderbuffer(GL_RENDERBUFFER, target->depth);
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    g.BindRenderbuffer(GL_RENDERBUFFER, 0);
    g.GenFramebuffers(1, &target->framebuffer);
    g.BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->colour);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth);
    const bool complete = g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    Unbind();
    if (!complete) {
        Log::Error("render: offscreen framebuffer incomplete");
        return nullptr;
    }
    return target;
}

RenderTarget::~RenderTarget() {
    // GL names mean something only in their own context; deleting them under another could destroy
    // that context's unrelated objects.
    if (context == 0 || context != gl::ContextId()) {
        return;
    }
    const gl::Api& g = gl::Get();
    g.DeleteFramebuffers(1, &framebuffer);
    unsigned buffers[] = {colour, depth};
    g.DeleteRenderbuffers(2, buffers);
}

void RenderTarget::Bind() const {
    gl::Get().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void RenderTarget::Unbind() {
    gl::Get().BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bumpfall
