#pragma once

#include "resource/core/ResourceTypes.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

// One GL 2D texture, made from image data, as empty storage for a render target, or adopted from its creator.
class CTexture {
public:
    CTexture() = default;
    CTexture(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
             EColorFormat colorFormat, bool mipmaps);
    // Takes over a texture created elsewhere; it is deleted with this object.
    CTexture(GLuint id, bool mipmaps, std::uint32_t width, std::uint32_t height, GLenum internalFormat, GLenum format);
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Creates a new texture (empty storage when pixels is empty) and replaces the previous one on success only.
    bool init(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height, GLenum internalFormat,
              bool mipmaps);
    bool init(std::uint32_t width, std::uint32_t height, GLenum internalFormat);
    bool setImage(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                  EColorFormat colorFormat, bool mipmaps);
    // Re-creates level 0 without contents; does nothing when the size is unchanged.
    void resize(std::uint32_t width, std::uint32_t height);
    void setActive(GLuint unit) const;

    GLuint getId() const { return id; }
    bool isValid() const { return valid; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }

private:
    static GLuint createTexture(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                                GLenum internalFormat, GLenum format, bool mipmaps);
    static void setSampling(std::uint32_t width, std::uint32_t height, bool mipmaps);
    static void specifyLevelZero(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                                 GLenum internalFormat, GLenum format);

    bool valid = false;
    bool mipmaps = false;
    GLuint id = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    GLenum internalFormat = 0;
    GLenum format = 0;
};
