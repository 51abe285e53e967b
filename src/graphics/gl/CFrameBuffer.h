#pragma once

#include "graphics/gl/CRenderBuffer.h"
#include "graphics/gl/CTexture.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One GL frame buffer object sharing ownership of what is attached to it. It knows its size (that of its
// attachments, or the window's for the default frame buffer), and binding it sets the viewport to that size.
class CFrameBuffer {
public:
    CFrameBuffer();
    ~CFrameBuffer();
    CFrameBuffer(const CFrameBuffer&) = delete;
    CFrameBuffer& operator=(const CFrameBuffer&) = delete;
    CFrameBuffer(CFrameBuffer&& other) noexcept;
    CFrameBuffer& operator=(CFrameBuffer&& other) noexcept;

    // The window's frame buffer (GL name 0), owned by the window; its size is what resize last gave.
    static CFrameBuffer windowFrameBuffer();

    void attach(const std::shared_ptr<CTexture>& texture, GLenum attachment);
    void attach(const std::shared_ptr<CRenderBuffer>& renderBuffer, GLenum attachment);
    // Attaches one face (0 to 5: +x, -x, +y, -y, +z, -z) of a cube-map texture.
    void attachCubeFace(const std::shared_ptr<CTexture>& cubeMap, unsigned face, GLenum attachment);
    // Attaches one layer of an array texture.
    void attachLayer(const std::shared_ptr<CTexture>& array, unsigned layer, GLenum attachment);
    // Binds the frame buffer, whose draw buffers are its colour attachments in attach order, and sets the
    // viewport to its size when it is bound for drawing.
    void bind(GLenum target = GL_FRAMEBUFFER) const;
    static void unbind(GLenum target = GL_FRAMEBUFFER);
    // Copies the depth attachment of a frame buffer of the same size and depth format into this one's, and leaves
    // this one bound for drawing.
    void copyDepthFrom(const CFrameBuffer& source) const;
    // Resizes every attachment; storage is re-created only when the size changes.
    void resize(std::uint32_t width, std::uint32_t height);
    // Leaves the frame buffer bound to GL_FRAMEBUFFER.
    std::string getStatus() const;
    // Leaves the frame buffer bound to GL_FRAMEBUFFER.
    bool isComplete() const;

    GLuint getId() const { return id; }
    bool isValid() const { return valid; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }

private:
    struct SWindowFrameBuffer {};
    explicit CFrameBuffer(SWindowFrameBuffer);

    void addDrawBuffer(GLenum attachment);
    // Draw buffers belong to the frame buffer object, so they are set when the attachments change, not per bind.
    void selectDrawBuffers() const;
    void adoptSize(std::uint32_t attachedWidth, std::uint32_t attachedHeight);
    static void reportError(const char* function);

    std::vector<GLenum> drawBuffers;
    std::unordered_map<GLenum, std::shared_ptr<CTexture>> textures;
    std::unordered_map<GLenum, std::shared_ptr<CRenderBuffer>> renderBuffers;
    GLuint id = 0;
    bool valid = false;
    bool ownsName = true;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
