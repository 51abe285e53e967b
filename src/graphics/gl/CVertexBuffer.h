#pragma once

#include <epoxy/gl.h>

#include <vector>

// One GL array buffer of floats.
class CVertexBuffer {
public:
    CVertexBuffer(const std::vector<float>& data, GLenum usage);
    // An empty buffer that becomes valid with the first setData.
    explicit CVertexBuffer(GLenum usage);
    ~CVertexBuffer();
    CVertexBuffer(const CVertexBuffer&) = delete;
    CVertexBuffer& operator=(const CVertexBuffer&) = delete;
    CVertexBuffer(CVertexBuffer&& other) noexcept;
    CVertexBuffer& operator=(CVertexBuffer&& other) noexcept;

    // Replaces the contents and the size.
    void setData(const std::vector<float>& data);
    void bind() const;
    void unbind() const;

    GLuint getId() const { return id; }
    // Number of floats last uploaded.
    GLuint getSize() const { return size; }
    bool isValid() const { return valid; }

private:
    void upload(const std::vector<float>& data) const;

    GLuint id = 0;
    bool valid = false;
    GLuint size = 0;
    GLenum usage;
};
