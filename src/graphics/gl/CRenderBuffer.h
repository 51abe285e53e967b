#pragma once

#include <epoxy/gl.h>

#include <cstdint>

// One GL render buffer; every change of size re-creates it under a new name.
class CRenderBuffer {
public:
    CRenderBuffer() = default;
    ~CRenderBuffer();
    CRenderBuffer(const CRenderBuffer&) = delete;
    CRenderBuffer& operator=(const CRenderBuffer&) = delete;
    CRenderBuffer(CRenderBuffer&& other) noexcept;
    CRenderBuffer& operator=(CRenderBuffer&& other) noexcept;

    // Replaces the render buffer; false when GL refused the storage (the new name is kept all the same).
    bool init(std::uint32_t width, std::uint32_t height, GLenum internalFormat);
    // True when the render buffer was re-created, that is when the size changed.
    bool resize(std::uint32_t width, std::uint32_t height);

    GLuint getId() const { return id; }
    bool isValid() const { return valid; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }

private:
    GLuint id = 0;
    GLenum internalFormat = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool valid = false;
};
