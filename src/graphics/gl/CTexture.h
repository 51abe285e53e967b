#pragma once

#include "base/ResourceTypes.h"
#include "graphics/gl/TextureFormats.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

// How a render target is sampled by the passes that read it.
struct STextureSampling {
    GLenum filter = GL_LINEAR;
    GLenum wrap = GL_CLAMP_TO_EDGE;
    // Depth textures read through a shadow sampler compare with GL_LEQUAL.
    bool compareDepth = false;
};

// One GL 2D texture (made from image data, as empty storage for a render target, or adopted from its creator) or
// one cube map of six empty faces, or one array of empty layers.
class CTexture {
public:
    CTexture() = default;
    CTexture(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
             EColorFormat colorFormat, bool mipmaps, ETextureColorSpace colorSpace = ETextureColorSpace::Linear);
    // Takes over a texture created elsewhere; it is deleted with this object.
    CTexture(GLuint id, bool mipmaps, std::uint32_t width, std::uint32_t height, GLenum internalFormat, GLenum format);
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;
    CTexture(CTexture&& other) noexcept;
    CTexture& operator=(CTexture&& other) noexcept;

    // Creates a new texture (empty storage when pixels is empty) and replaces the previous one on success only.
    bool init(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height, GLenum internalFormat,
              bool mipmaps);
    bool init(std::uint32_t width, std::uint32_t height, GLenum internalFormat);
    // Creates a cube map of six empty square faces and replaces the previous texture on success only.
    bool initCubeMap(std::uint32_t size, GLenum internalFormat);
    // Creates an array of empty square layers and replaces the previous texture on success only.
    bool initArray(std::uint32_t size, std::uint32_t layers, GLenum internalFormat);
    void applySampling(const STextureSampling& sampling) const;
    // A single-channel texture then reads (r, r, r, 1) instead of (r, 0, 0, 1), so it shows grey.
    void showRedAsGrey() const;
    // A grey image read as sRGB is stored as RGB, since GL has no single-channel sRGB format.
    bool setImage(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                  EColorFormat colorFormat, bool mipmaps, ETextureColorSpace colorSpace = ETextureColorSpace::Linear);
    // Re-creates level 0 without contents; does nothing when the size is unchanged.
    void resize(std::uint32_t width, std::uint32_t height);
    // Makes the unit active and binds the texture to it as what it is, 2D texture or cube map.
    void setActive(GLuint unit) const;

    GLuint getId() const { return id; }
    GLenum getTarget() const { return target; }
    bool isValid() const { return valid; }
    GLenum getInternalFormat() const { return internalFormat; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }
    std::uint32_t getLayers() const { return layers; }
    // The bytes of its texels as uploaded, every mipmap level, cube face and layer counted; 0 for a format of unknown
    // size.
    std::uint64_t getByteSize() const;

private:
    struct SStorage {
        GLenum target;
        std::uint32_t width;
        std::uint32_t height;
        GLenum internalFormat;
        GLenum format;
        bool mipmaps;
    };
    // Takes over a texture just created when GL reported no error (logged under function); deletes it otherwise.
    bool adopt(GLuint created, const SStorage& storage, const char* function);
    static GLuint createTexture(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                                GLenum internalFormat, const SPixelLayout& layout, bool mipmaps);
    static void specifyMipmapLevels(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                                    GLenum internalFormat, const SPixelLayout& layout);
    static void setSampling(std::uint32_t width, std::uint32_t height, bool mipmaps);
    static void setAnisotropy();
    static void specifyLevel(GLenum imageTarget, GLint level, const std::uint8_t* pixels, std::uint32_t width,
                             std::uint32_t height, GLenum internalFormat, GLenum format);
    void specifyAllLevelZero(std::uint32_t newWidth, std::uint32_t newHeight) const;
    void release();

    bool valid = false;
    bool mipmaps = false;
    GLuint id = 0;
    GLenum target = GL_TEXTURE_2D;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t layers = 1;
    GLenum internalFormat = 0;
    GLenum format = 0;
};
