/*
 * Creates GL textures (2D, cube map and array), sets their sampling and re-creates their storage
 * on resize. The init functions check their arguments, build a new texture under a new name and
 * pass it to adopt, which swaps it in only if GL raised no error, so a failed init leaves the
 * earlier texture in place. Image data comes in through setImage, which picks the internal format,
 * and mipmap levels are computed on the CPU. The helpers that set parameters or levels work on
 * whichever texture is bound, so their callers bind first.
 */
#include "graphics/gl/CTexture.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"
#include "graphics/gl/MipmapLevels.h"
#include "graphics/gl/TextureFormats.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Such a texture ends a mipmap chain and has no neighbouring texels to filter between.
bool isSingleTexel(std::uint32_t width, std::uint32_t height) {
    return width == 1 && height == 1;
}

constexpr GLenum kCubeFaceCount = 6;
// Upper bound only; setAnisotropy uses the context's own limit when that is lower.
constexpr GLfloat kMaxAnisotropy = 16.0f;

} // namespace

// A failure is only logged, so callers find out through the texture being invalid.
CTexture::CTexture(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                   EColorFormat colorFormat, bool mipmaps, ETextureColorSpace colorSpace) {
    if (!setImage(pixels, width, height, colorFormat, mipmaps, colorSpace)) {
        LOG_ERROR("CTexture::CTexture", "Failed to initialize texture.");
    }
}

// Takes ownership of a GL name made elsewhere: valid is true at once, so the destructor deletes
// it.
CTexture::CTexture(GLuint id, bool mipmaps, std::uint32_t width, std::uint32_t height, GLenum internalFormat,
                   GLenum format)
    : valid(true), mipmaps(mipmaps), id(id), width(width), height(height), internalFormat(internalFormat),
      format(format) {}

CTexture::~CTexture() {
    release();
}

CTexture::CTexture(CTexture&& other) noexcept
    : valid(std::exchange(other.valid, false)), mipmaps(other.mipmaps), id(std::exchange(other.id, 0)),
      target(other.target), width(other.width), height(other.height), internalFormat(other.internalFormat),
      format(other.format) {}

CTexture& CTexture::operator=(CTexture&& other) noexcept {
    if (this != &other) {
        release();
        valid = std::exchange(other.valid, false);
        mipmaps = other.mipmaps;
        id = std::exchange(other.id, 0);
        target = other.target;
        width = other.width;
        height = other.height;
        internalFormat = other.internalFormat;
        format = other.format;
    }
    return *this;
}

// Only valid is cleared and id keeps its old value, so a second call does nothing.
void CTexture::release() {
    if (valid) {
        glDeleteTextures(1, &id);
        valid = false;
    }
}

bool CTexture::init(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                    GLenum internalFormat, bool mipmaps) {
    SPixelLayout layout{};
    // Mipmap levels are computed from 8-bit channels, so formats with other channels are refused
    // when mipmaps are asked for.
    if (width == 0 || height == 0 || !pixelLayout(internalFormat, layout) || (mipmaps && !layout.byteChannels)) {
        return false;
    }
    // Widened to 64 bits before multiplying; in 32 bits, 65536 by 65536 would wrap to 0. Pixels
    // must fill the image exactly, so 4 by 2 at 3 bytes per texel needs 24 bytes, while an empty
    // vector asks for storage without contents.
    const std::uint64_t expectedBytes = std::uint64_t{width} * height * layout.bytesPerTexel;
    if (!pixels.empty() && pixels.size() != expectedBytes) {
        return false;
    }
    const GLuint created = createTexture(pixels, width, height, internalFormat, layout, mipmaps);
    const SStorage storage{GL_TEXTURE_2D, width, height, internalFormat, layout.format, mipmaps};
    return adopt(created, storage, "CTexture::init");
}

// The error check covers the GL calls that built the new texture, so it must come right after
// them. On an error the new name is deleted and the members still describe the old texture.
bool CTexture::adopt(GLuint created, const SStorage& storage, const char* function) {
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR(function, "GL Error: %s", error.c_str());
        glDeleteTextures(1, &created);
        return false;
    }
    // Must come before id is overwritten, or the old name would leak.
    release();
    id = created;
    target = storage.target;
    width = storage.width;
    height = storage.height;
    internalFormat = storage.internalFormat;
    format = storage.format;
    mipmaps = storage.mipmaps;
    valid = true;
    return true;
}

bool CTexture::init(std::uint32_t width, std::uint32_t height, GLenum internalFormat) {
    return init({}, width, height, internalFormat, false);
}

bool CTexture::initCubeMap(std::uint32_t size, GLenum internalFormat) {
    SPixelLayout layout{};
    if (size == 0 || !pixelLayout(internalFormat, layout)) {
        return false;
    }
    GLuint created = 0;
    glGenTextures(1, &created);
    glBindTexture(GL_TEXTURE_CUBE_MAP, created);
    // A cube map is usable only when all six faces have the same square size and format. No filter
    // is set here, and GL's default expects mipmaps, so applySampling has to be called before the
    // texture is sampled.
    for (GLenum face = 0; face < kCubeFaceCount; ++face) {
        specifyLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, nullptr, size, size, internalFormat, layout.format);
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    const SStorage storage{GL_TEXTURE_CUBE_MAP, size, size, internalFormat, layout.format, false};
    return adopt(created, storage, "CTexture::initCubeMap");
}

bool CTexture::initArray(std::uint32_t size, std::uint32_t layerCount, GLenum internalFormat) {
    SPixelLayout layout{};
    if (size == 0 || layerCount == 0 || !pixelLayout(internalFormat, layout)) {
        return false;
    }
    GLuint created = 0;
    glGenTextures(1, &created);
    glBindTexture(GL_TEXTURE_2D_ARRAY, created);
    // The layer count is passed as the depth of the image. As with the cube map, sampling
    // parameters are left to applySampling.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, static_cast<GLint>(internalFormat), static_cast<GLsizei>(size),
                 static_cast<GLsizei>(size), static_cast<GLsizei>(layerCount), 0, layout.format,
                 isFloatFormat(internalFormat) ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    const SStorage storage{GL_TEXTURE_2D_ARRAY, size, size, internalFormat, layout.format, false};
    if (!adopt(created, storage, "CTexture::initArray")) {
        return false;
    }
    // Recorded only once the texture is adopted; getByteSize multiplies by it.
    layers = layerCount;
    return true;
}

void CTexture::applySampling(const STextureSampling& sampling) const {
    glBindTexture(target, id);
    // The same value serves both minifying and magnifying, so it must be one GL accepts for
    // magnifying: GL_NEAREST or GL_LINEAR.
    const auto filter = static_cast<GLint>(sampling.filter);
    const auto wrap = static_cast<GLint>(sampling.wrap);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    // The third direction matters for cube maps and has no effect on 2D textures.
    glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
    // With comparison on, a shadow sampler returns whether the reference depth is less than or
    // equal to the stored one, instead of the depth itself.
    if (sampling.compareDepth) {
        glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    }
    glBindTexture(target, 0);
}

// Only sampling changes, not the stored data: a red value of 0.4 reads as 0.4 in green and blue
// too.
void CTexture::showRedAsGrey() const {
    glBindTexture(target, id);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, GL_RED);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, GL_RED);
    glBindTexture(target, 0);
}

bool CTexture::setImage(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                        EColorFormat colorFormat, bool mipmaps, ETextureColorSpace colorSpace) {
    GLenum mappedFormat = 0;
    if (!internalFormatOf(colorFormat, colorSpace, mappedFormat)) {
        return false;
    }
    // Core GL has no one-channel sRGB format, so grey pixels are widened to RGB first. The size
    // check in init then applies to the widened data.
    if (colorSpace == ETextureColorSpace::Srgb && colorFormat == EColorFormat::R) {
        return init(greyToRgb(pixels), width, height, mappedFormat, mipmaps);
    }
    return init(pixels, width, height, mappedFormat, mipmaps);
}

// The contents are lost, since storage is specified again without pixels. The name stays the same,
// so frame buffers holding the texture need not attach it again.
void CTexture::resize(std::uint32_t width, std::uint32_t height) {
    if (width == this->width && height == this->height) {
        return;
    }
    LOG_DEBUG("CTexture::resize", "Texture resize from %u, %u to %u, %u.", this->width, this->height, width, height);
    specifyAllLevelZero(width, height);
    this->width = width;
    this->height = height;
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CTexture::resize", "GL Error: %s", error.c_str());
    }
}

// Computed from size and format, not asked of GL. For a mipmapped 4 by 2 texture of 4 bytes per
// texel, the levels hold 8, 2 and 1 texels, which gives 44 bytes; a cube map counts that six
// times.
std::uint64_t CTexture::getByteSize() const {
    SPixelLayout layout{};
    if (!valid || !pixelLayout(internalFormat, layout)) {
        return 0;
    }
    std::uint64_t bytes = std::uint64_t{width} * height * layout.bytesPerTexel;
    for (std::uint32_t w = width, h = height; mipmaps && !isSingleTexel(w, h);) {
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
        bytes += std::uint64_t{w} * h * layout.bytesPerTexel;
    }
    return bytes * (target == GL_TEXTURE_CUBE_MAP ? kCubeFaceCount : layers);
}

// The unit stays active afterwards, so a later glBindTexture without its own glActiveTexture lands
// on this unit.
void CTexture::setActive(GLuint unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, id);
}

void CTexture::specifyAllLevelZero(std::uint32_t newWidth, std::uint32_t newHeight) const {
    glBindTexture(target, id);
    if (target == GL_TEXTURE_CUBE_MAP) {
        // The texture is bound as a cube map, but each face has to be specified through its own
        // image target.
        for (GLenum face = 0; face < kCubeFaceCount; ++face) {
            specifyLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, nullptr, newWidth, newHeight, internalFormat,
                         format);
        }
    } else {
        specifyLevel(GL_TEXTURE_2D, 0, nullptr, newWidth, newHeight, internalFormat, format);
    }
}

// The new texture stays bound to GL_TEXTURE_2D until the end because setSampling, specifyLevel and
// specifyMipmapLevels act on that binding. The caller owns the returned name.
GLuint CTexture::createTexture(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                               GLenum internalFormat, const SPixelLayout& layout, bool mipmaps) {
    GLuint created = 0;
    glGenTextures(1, &created);
    glBindTexture(GL_TEXTURE_2D, created);
    setSampling(width, height, mipmaps);
    specifyLevel(GL_TEXTURE_2D, 0, pixels.empty() ? nullptr : pixels.data(), width, height, internalFormat,
                 layout.format);
    // For a single texel, level 0 is already the whole chain.
    if (mipmaps && !isSingleTexel(width, height)) {
        specifyMipmapLevels(pixels, width, height, internalFormat, layout);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return created;
}

// The levels are made here rather than by glGenerateMipmap: a software rasteriser draws each level with a program
// that it first compiles for every texture format, which cost the showcase a fifth of a second of its start-up.
void CTexture::specifyMipmapLevels(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                                   GLenum internalFormat, const SPixelLayout& layout) {
    // Each level is made from the one above it; empty storage gets empty levels.
    const std::uint8_t* above = pixels.empty() ? nullptr : pixels.data();
    // Holds the size of the level above; its texels start empty because level 1 is made from the
    // caller's pixels.
    SMipmapLevel level{width, height, {}};
    // Runs down to 1 by 1, since a mipmapped filter needs the full chain. Empty 8 by 2 storage
    // gets levels 1 to 3 of 4 by 1, 2 by 1 and 1 by 1.
    for (GLint number = 1; !isSingleTexel(level.width, level.height); ++number) {
        if (above == nullptr) {
            level = {std::max(level.width / 2, 1u), std::max(level.height / 2, 1u), {}};
        } else {
            // The new level is finished before the assignment replaces the texels that above
            // points into; above is then moved to the new ones.
            level = nextMipmapLevel(above, level.width, level.height, layout.bytesPerTexel,
                                    srgbChannelCount(internalFormat));
            above = level.texels.data();
        }
        specifyLevel(GL_TEXTURE_2D, number, above, level.width, level.height, internalFormat, layout.format);
    }
}

void CTexture::setSampling(std::uint32_t width, std::uint32_t height, bool mipmaps) {
    if (isSingleTexel(width, height)) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Trilinear, so that a receding tiled floor shows no steps between mip levels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        if (mipmaps) {
            setAnisotropy();
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
}

namespace {

// Mesa's software rasteriser offers anisotropic filtering, but its sampling loop can spin forever (seen as a frame
// that never ends while a surface's texture is sampled at some views), and it costs that rasteriser several times
// the plain trilinear lookup.
bool anisotropicFilteringUsable() {
    // epoxy_gl_version gives ten times the major version plus the minor, so 46 is GL 4.6, where
    // anisotropic filtering became core. Older contexts need one of the two extensions.
    if (epoxy_gl_version() < 46 && !epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
        !epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
        return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The null test comes first because strstr must not be given a null pointer; an unknown
    // renderer counts as usable.
    return renderer == nullptr || std::strstr(renderer, "llvmpipe") == nullptr;
}

} // namespace

void CTexture::setAnisotropy() {
    // Surfaces seen at a grazing angle stay sharp along their length where the context offers it.
    if (!anisotropicFilteringUsable()) {
        return;
    }
    // 1 means no anisotropy and remains if the query writes nothing. A context limit of 8 gives 8
    // below, and a limit of 32 gives 16.
    GLfloat largest = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(largest, kMaxAnisotropy));
}

void CTexture::specifyLevel(GLenum imageTarget, GLint level, const std::uint8_t* pixels, std::uint32_t width,
                            std::uint32_t height, GLenum internalFormat, GLenum format) {
    // Image rows are packed without gaps; GL's default 4-byte row alignment would read past the data and skew
    // every row whose byte length is not a multiple of four.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    // A row of three RGB texels is 9 bytes; with an alignment of 4, GL would look for the next row
    // at byte 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Empty float storage is described as float data, which every driver accepts for float formats.
    const GLenum type = pixels == nullptr && isFloatFormat(internalFormat) ? GL_FLOAT : GL_UNSIGNED_BYTE;
    glTexImage2D(imageTarget, level, static_cast<GLint>(internalFormat), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, format, type, pixels);
    // The alignment is global GL state, so it is put back for uploads made elsewhere.
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
}
