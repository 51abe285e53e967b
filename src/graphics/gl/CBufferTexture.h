#pragma once

#include <epoxy/gl.h>

#include <cstddef>

// A GL buffer read by shaders as a buffer texture (texelFetch on a samplerBuffer) of one texel format. Its storage
// grows to the largest contents uploaded and is kept, so a steady frame re-specifies nothing.
class CBufferTexture {
public:
    // Needs a current context; the object is valid when GL made both names.
    explicit CBufferTexture(GLenum internalFormat);
    ~CBufferTexture();
    CBufferTexture(const CBufferTexture&) = delete;
    CBufferTexture& operator=(const CBufferTexture&) = delete;

    // Replaces the contents with bytes from data (GL errors are left to the pass's check).
    void upload(const void* data, std::size_t bytes);
    // Makes the unit active and binds the texture to it.
    void setActive(GLuint unit) const;

    bool isValid() const { return valid; }
    std::size_t getCapacity() const { return capacity; }
    // The most texels a buffer texture may hold on this context.
    static std::size_t maxTexels();

private:
    GLuint buffer = 0;
    GLuint texture = 0;
    GLenum internalFormat;
    std::size_t capacity = 0;
    bool valid = false;
};
