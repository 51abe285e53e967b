#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

// One GL element array buffer of unsigned 32-bit indices.
class CIndexBuffer {
public:
    CIndexBuffer(const std::vector<std::uint32_t>& indices, GLenum usage);
    ~CIndexBuffer();
    CIndexBuffer(const CIndexBuffer&) = delete;
    CIndexBuffer& operator=(const CIndexBuffer&) = delete;
    CIndexBuffer(CIndexBuffer&& other) noexcept;
    CIndexBuffer& operator=(CIndexBuffer&& other) noexcept;

    // Binds the buffer as the element array of the bound vertex array, which records it.
    void bind() const;
    void unbind() const;

    GLuint getId() const { return id; }
    GLuint getSize() const { return size; }
    bool isValid() const { return valid; }

private:
    GLuint id = 0;
    GLuint size = 0;
    bool valid = false;
};
