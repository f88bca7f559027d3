#pragma once
// A bare GL multisampled colour and depth target the size of the window, resolved
// into the window's single-sample framebuffer: how the game's renderer draws its
// scene, so that the floors measured against it draw the same way.

#include <epoxy/gl.h>

namespace bench
{

class MultisampledTarget
{
public:
    /// A target of `samples` (none below 2: the window's framebuffer is drawn into directly).
    MultisampledTarget(int width, int height, int samples) : width_(width), height_(height)
    {
        if (samples < 2) return;
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~MultisampledTarget() { Release(); }
    MultisampledTarget(const MultisampledTarget&) = delete;
    MultisampledTarget& operator=(const MultisampledTarget&) = delete;

    bool Multisampled() const { return framebuffer_ != 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    /// Draws what follows into the target.
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
    /// Averages the samples into the window's framebuffer, which stays bound.
    void Resolve() const
    {
        if (!framebuffer_) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

private:
    void Release()
    {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (buffers_[0]) glDeleteRenderbuffers(2, buffers_);
        framebuffer_ = buffers_[0] = buffers_[1] = 0;
    }

    int width_ = 0, height_ = 0;
    GLuint framebuffer_ = 0;
    GLuint buffers_[2] = {0, 0};
};

} // namespace bench
