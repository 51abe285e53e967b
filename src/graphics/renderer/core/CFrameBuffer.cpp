/*
 * Wraps a GL frame buffer object and remembers what is attached at which point. The attach methods
 * link an image, note colour points in the draw buffer list and keep a shared pointer; bind later
 * replays that list, and resize walks the stored attachments. GL errors are logged and not
 * returned, so a caller learns whether the object is usable by asking getStatus after attaching.
 * Attaching and re-attaching end with binding 0, not with the frame buffer that was bound before.
 */
#include "graphics/renderer/core/CFrameBuffer.h"

#include "debug/CLogger.h"
#include "graphics/resource/GLError.h"

#include <algorithm>

namespace {

// Depth and stencil points receive their values without being listed as draw buffers, and
// glDrawBuffers rejects them with an error, so they must stay out of the list.
bool isDepthOrStencil(GLenum attachment) {
    return attachment == GL_DEPTH_ATTACHMENT || attachment == GL_STENCIL_ATTACHMENT ||
           attachment == GL_DEPTH_STENCIL_ATTACHMENT;
}

const char* statusText(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_UNDEFINED:
        return "The current FBO binding is 0, but no default framebuffer exists";
    case GL_FRAMEBUFFER_COMPLETE:
        return "A user-defined FBO is bound and is complete. OK to render";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "One of the buffers enabled for rendering is incomplete";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "No buffers are attached to the FBO.";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
        return "One of the buffer attachments enabled for rendering does not have a buffer attached";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
        return "One of the buffer attachments enabled for reading does not have a buffer attached";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "The combination of internal buffer formats is not supported";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        return "The number of samples or the value for TEXTURE_FIXED_SAMPLE_LOCATIONS for all buffers does not match";
    case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS:
        return "Not all color attachments are layered textures or bound to the same target";
    // Also reached for 0, which glCheckFramebufferStatus returns when the check itself fails.
    default:
        return "Invalid state encountered";
    }
}

} // namespace

CFrameBuffer::CFrameBuffer() {
    glGenFramebuffers(1, &id);
    valid = true;
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CFrameBuffer::CFrameBuffer", "GL Error: %s", error.c_str());
    }
}

// The GL object is deleted in the body, before the maps are destroyed and give up their share of
// the attachments.
CFrameBuffer::~CFrameBuffer() {
    if (valid) {
        glDeleteFramebuffers(1, &id);
    }
}

void CFrameBuffer::attach(const std::shared_ptr<CTexture>& texture, GLenum attachment) {
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    // The last argument is the mipmap level, so drawing goes to the texture's full-size level 0.
    glFramebufferTexture(GL_FRAMEBUFFER, attachment, texture->getId(), 0);
    addDrawBuffer(attachment);
    // A second texture at the same point replaces the first here, which drops this object's share
    // of the old one.
    textures[attachment] = texture;
    unbind();
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CFrameBuffer::attach", "GL Error: %s", error.c_str());
    }
}

void CFrameBuffer::attach(const std::shared_ptr<CRenderBuffer>& renderBuffer, GLenum attachment) {
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderBuffer->getId());
    addDrawBuffer(attachment);
    renderBuffers[attachment] = renderBuffer;
    unbind();
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CFrameBuffer::attach", "GL Error: %s", error.c_str());
    }
}

void CFrameBuffer::addDrawBuffer(GLenum attachment) {
    // GL refuses a draw buffer list that names one attachment twice, so re-attaching a point keeps one entry.
    if (isDepthOrStencil(attachment) ||
        std::find(drawBuffers.begin(), drawBuffers.end(), attachment) != drawBuffers.end()) {
        return;
    }
    drawBuffers.push_back(attachment);
}

void CFrameBuffer::bind(GLenum target) const {
    glBindFramebuffer(target, id);
    if (!drawBuffers.empty()) {
        // The list order decides which fragment output lands where: if colour 1 was attached
        // before colour 0, output 0 writes to colour 1. With depth alone attached the list is
        // empty and the call is skipped, leaving the object's draw buffer state as it was.
        glDrawBuffers(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
    }
}

void CFrameBuffer::unbind(GLenum target) {
    glBindFramebuffer(target, 0);
}

void CFrameBuffer::resize(std::uint32_t width, std::uint32_t height) {
    // Textures are resized in place and not attached again, unlike the render buffers below.
    for (auto& [attachment, texture] : textures) {
        texture->resize(width, height);
    }
    for (auto& [attachment, renderBuffer] : renderBuffers) {
        // Only a render buffer whose resize returns true is attached again, under the id it has by
        // then. The draw buffer list needs no change, because the attachment point stays the same.
        if (!renderBuffer->resize(width, height)) {
            continue;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, id);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderBuffer->getId());
        unbind();
        std::string error;
        if (checkGLError(error)) {
            LOG_ERROR("CFrameBuffer::resize", "GL Error: %s", error.c_str());
        }
    }
}

std::string CFrameBuffer::getStatus() const {
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    return statusText(glCheckFramebufferStatus(GL_FRAMEBUFFER));
}
