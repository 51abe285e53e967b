/*
 * Builds GL frame buffer objects out of shared textures and render buffers and keeps their draw
 * buffer list and size in step with what is attached. An attach call binds the object, hooks up
 * the image, updates the draw buffers, stores the shared pointer and takes over the image's size,
 * then leaves frame buffer 0 bound. That size later feeds the viewport in bind and the rectangle
 * in copyDepthFrom, while resize pushes a new one out to the attachments.
 */
#include "graphics/gl/CFrameBuffer.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"

#include <algorithm>
#include <utility>

namespace {

// glDrawBuffers takes only colour attachments for a frame buffer object, so addDrawBuffer uses
// this to keep the other points off its list.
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
    // Also reached for 0, which glCheckFramebufferStatus returns when the check itself raises an
    // error.
    default:
        return "Invalid state encountered";
    }
}

} // namespace

// Here valid means that there is a name to delete, not that the object can be drawn to; isComplete
// answers that once images are attached. The size is 0 by 0 until the first attach.
CFrameBuffer::CFrameBuffer() {
    glGenFramebuffers(1, &id);
    valid = true;
    reportError("CFrameBuffer::CFrameBuffer");
}

// The name stays 0 and ownsName keeps the destructor from deleting it. Call resize before bind, or
// the viewport is set to 0 by 0.
CFrameBuffer::CFrameBuffer(SWindowFrameBuffer) : valid(true), ownsName(false) {}

CFrameBuffer CFrameBuffer::windowFrameBuffer() {
    return CFrameBuffer(SWindowFrameBuffer{});
}

CFrameBuffer::~CFrameBuffer() {
    if (valid && ownsName) {
        glDeleteFramebuffers(1, &id);
    }
}

// The source keeps its ownsName and size, but with valid false its destructor makes no GL call.
CFrameBuffer::CFrameBuffer(CFrameBuffer&& other) noexcept
    : drawBuffers(std::move(other.drawBuffers)), textures(std::move(other.textures)),
      renderBuffers(std::move(other.renderBuffers)), id(std::exchange(other.id, 0)),
      valid(std::exchange(other.valid, false)), ownsName(other.ownsName), width(other.width), height(other.height) {}

// The old name is deleted before id is overwritten, or it would leak; the self check keeps an
// object from deleting the name it is about to keep.
CFrameBuffer& CFrameBuffer::operator=(CFrameBuffer&& other) noexcept {
    if (this != &other) {
        if (valid && ownsName) {
            glDeleteFramebuffers(1, &id);
        }
        drawBuffers = std::move(other.drawBuffers);
        textures = std::move(other.textures);
        renderBuffers = std::move(other.renderBuffers);
        id = std::exchange(other.id, 0);
        valid = std::exchange(other.valid, false);
        ownsName = other.ownsName;
        width = other.width;
        height = other.height;
    }
    return *this;
}

// Attaches mip level 0 of the whole texture, so a cube map or array becomes a layered attachment;
// attachCubeFace and attachLayer pick one image instead. The image attached last decides the size
// of the frame buffer.
void CFrameBuffer::attach(const std::shared_ptr<CTexture>& texture, GLenum attachment) {
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture(GL_FRAMEBUFFER, attachment, texture->getId(), 0);
    addDrawBuffer(attachment);
    textures[attachment] = texture;
    adoptSize(texture->getWidth(), texture->getHeight());
    unbind();
    reportError("CFrameBuffer::attach");
}

void CFrameBuffer::attach(const std::shared_ptr<CRenderBuffer>& renderBuffer, GLenum attachment) {
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderBuffer->getId());
    addDrawBuffer(attachment);
    // Kept apart from the textures because resize has to attach a render buffer again when its
    // name changes.
    renderBuffers[attachment] = renderBuffer;
    adoptSize(renderBuffer->getWidth(), renderBuffer->getHeight());
    unbind();
    reportError("CFrameBuffer::attach");
}

void CFrameBuffer::attachCubeFace(const std::shared_ptr<CTexture>& cubeMap, unsigned face, GLenum attachment) {
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    // The six face targets are consecutive GL values, so face 3 selects
    // GL_TEXTURE_CUBE_MAP_NEGATIVE_Y.
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, cubeMap->getId(), 0);
    // Moving on to another face of the same cube map needs no bookkeeping. On first use the lookup
    // inserts a null pointer, which differs from the cube map and is then filled in.
    if (textures[attachment] != cubeMap) {
        addDrawBuffer(attachment);
        textures[attachment] = cubeMap;
        adoptSize(cubeMap->getWidth(), cubeMap->getHeight());
    }
    unbind();
}

void CFrameBuffer::attachLayer(const std::shared_ptr<CTexture>& array, unsigned layer, GLenum attachment) {
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, attachment, array->getId(), 0, static_cast<GLint>(layer));
    if (textures[attachment] != array) {
        addDrawBuffer(attachment);
        textures[attachment] = array;
        adoptSize(array->getWidth(), array->getHeight());
    }
    unbind();
}

// Needs this frame buffer bound, since the draw buffer calls act on the bound one. List order is
// fragment output order: attaching colour 1 and then colour 0 sends output 0 to colour attachment
// 1.
void CFrameBuffer::addDrawBuffer(GLenum attachment) {
    // GL refuses a draw buffer list that names one attachment twice, so re-attaching a point keeps one entry.
    if (isDepthOrStencil(attachment) ||
        std::find(drawBuffers.begin(), drawBuffers.end(), attachment) != drawBuffers.end()) {
        // Also run for a depth attachment, so that an object without colour attachments gets its
        // GL_NONE setting.
        selectDrawBuffers();
        return;
    }
    drawBuffers.push_back(attachment);
    selectDrawBuffers();
}

void CFrameBuffer::selectDrawBuffers() const {
    if (drawBuffers.empty()) {
        // A depth-only target: without this, GL would look for a colour attachment 0 to draw to and read from.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        return;
    }
    glDrawBuffers(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
    glReadBuffer(drawBuffers.front());
}

void CFrameBuffer::adoptSize(std::uint32_t attachedWidth, std::uint32_t attachedHeight) {
    width = attachedWidth;
    height = attachedHeight;
}

void CFrameBuffer::bind(GLenum target) const {
    glBindFramebuffer(target, id);
    // Binding for reading leaves the viewport alone, because another frame buffer may be the draw
    // target, as in copyDepthFrom.
    if (target != GL_READ_FRAMEBUFFER) {
        glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    }
}

void CFrameBuffer::unbind(GLenum target) {
    glBindFramebuffer(target, 0);
}

// The order matters: bind takes both the draw and read targets, then the source replaces only the
// read one. Both rectangles use this frame buffer's size, and GL accepts only GL_NEAREST when
// depth is copied.
void CFrameBuffer::copyDepthFrom(const CFrameBuffer& source) const {
    bind();
    source.bind(GL_READ_FRAMEBUFFER);
    const auto right = static_cast<GLint>(width);
    const auto top = static_cast<GLint>(height);
    glBlitFramebuffer(0, 0, right, top, 0, 0, right, top, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // Puts this frame buffer back as the read target, so that drawing and reading refer to the
    // same object again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, id);
}

void CFrameBuffer::resize(std::uint32_t newWidth, std::uint32_t newHeight) {
    adoptSize(newWidth, newHeight);
    // A texture keeps its name when resized, so its attachment needs no renewal.
    for (auto& [attachment, texture] : textures) {
        texture->resize(newWidth, newHeight);
    }
    for (auto& [attachment, renderBuffer] : renderBuffers) {
        // True means a new name, while the frame buffer still refers to the old one, so the render
        // buffer is attached again.
        if (!renderBuffer->resize(newWidth, newHeight)) {
            continue;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, id);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderBuffer->getId());
        unbind();
        reportError("CFrameBuffer::resize");
    }
}

std::string CFrameBuffer::getStatus() const {
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    return statusText(glCheckFramebufferStatus(GL_FRAMEBUFFER));
}

bool CFrameBuffer::isComplete() const {
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void CFrameBuffer::reportError(const char* function) {
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR(function, "GL Error: %s", error.c_str());
    }
}
