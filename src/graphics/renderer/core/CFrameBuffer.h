#pragma once

#include "graphics/renderer/core/CRenderBuffer.h"
#include "graphics/resource/CTexture.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One GL frame buffer object sharing ownership of what is attached to it.
class CFrameBuffer {
public:
    CFrameBuffer();
    ~CFrameBuffer();
    CFrameBuffer(const CFrameBuffer&) = delete;
    CFrameBuffer& operator=(const CFrameBuffer&) = delete;

    void attach(const std::shared_ptr<CTexture>& texture, GLenum attachment);
    void attach(const std::shared_ptr<CRenderBuffer>& renderBuffer, GLenum attachment);
    // Binds the frame buffer and selects its colour attachments as draw buffers, in attach order.
    void bind(GLenum target) const;
    static void unbind(GLenum target = GL_FRAMEBUFFER);
    // Resizes every attachment; storage is re-created only when the size changes.
    void resize(std::uint32_t width, std::uint32_t height);
    // Leaves the frame buffer bound to GL_FRAMEBUFFER.
    std::string getStatus() const;

    GLuint getId() const { return id; }
    bool isValid() const { return valid; }

private:
    void addDrawBuffer(GLenum attachment);

    std::vector<GLenum> drawBuffers;
    std::unordered_map<GLenum, std::shared_ptr<CTexture>> textures;
    std::unordered_map<GLenum, std::shared_ptr<CRenderBuffer>> renderBuffers;
    GLuint id = 0;
    bool valid = false;
};
