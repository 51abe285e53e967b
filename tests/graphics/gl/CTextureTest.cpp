/*
 * Checks how textures are created, refused, replaced, resized, bound and released, using GL
 * queries, call counters and captured log entries as evidence. Content tests upload small images
 * and read a level back; lifetime tests compare GL names before and after. The fixture's queries
 * ask about the texture bound to the active unit, so bind() has to come before them. Pack
 * alignment is GL state and not part of a texture, so tests that change it set it back to 4.
 */
#include "graphics/gl/CTexture.h"

#include "support/GLCallCounter.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::LogCapture;
using testing_support::ScopedGLCallCounter;

class TextureTest : public testing_support::GLTest {
protected:
    // Leaves the texture bound to the active unit for the queries below.
    static void bind(const CTexture& texture) { glBindTexture(GL_TEXTURE_2D, texture.getId()); }

    static GLint parameter(GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    // A level that was never specified has width 0, which is how the tests recognise that no
    // mipmaps were made.
    static GLint levelWidth(GLint level) {
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        return width;
    }
};

TEST_F(TextureTest, SamplingDependsOnSizeAndMipmapFlag) {
    struct Case {
        const char* name;
        std::uint32_t width;
        bool mipmaps;
        GLint magFilter;
        GLint minFilter;
        GLint levelOneWidth;
    };
    // A single texel gets nearest filtering and no further level even with the flag set. A width
    // of 512 gives a level 1 of 512 / 2 = 256 texels with mipmaps, and 0 without.
    const Case cases[] = {
        {"1x1 with mipmap flag", 1, true, GL_NEAREST, GL_NEAREST, 0},
        {"512x1 with mipmaps", 512, true, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, 256},
        {"512x1 without mipmaps", 512, false, GL_LINEAR, GL_LINEAR, 0},
    };
    for (const Case& c : cases) {
        // RGB takes three bytes per texel and the height is 1, so the 512 wide image has 1536
        // bytes.
        const std::vector<std::uint8_t> pixels(c.width * 3, 200);
        const CTexture texture(pixels, c.width, 1, EColorFormat::RGB, c.mipmaps);
        ASSERT_TRUE(texture.isValid()) << c.name;
        bind(texture);
        EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), c.magFilter) << c.name;
        EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), c.minFilter) << c.name;
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_MIRRORED_REPEAT) << c.name;
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT) << c.name;
        EXPECT_EQ(levelWidth(1), c.levelOneWidth) << c.name;
        // The parameter can be queried only where the extension exists, and it is checked only for
        // textures that have mipmaps, which leaves out the 1 x 1 case.
        if (c.mipmaps && c.width > 1 && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
            GLfloat anisotropy = 0.0f;
            glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
            // Mesa's software rasteriser can hang in its anisotropic sampling: textures stay trilinear there.
            const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            if (renderer.find("llvmpipe") != std::string::npos) {
                EXPECT_EQ(anisotropy, 1.0f) << c.name;
            } else {
                EXPECT_GT(anisotropy, 1.0f) << c.name;
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTest, UnusableImagesAreRefused) {
    struct Case {
        const char* name;
        std::size_t bytes;
        std::uint32_t width;
        std::uint32_t height;
        EColorFormat format;
    };
    // A 4 x 4 RGBA image needs 64 bytes, so 63 is one short. In the last case the 0 bytes agree
    // with a width of 0, so it is the dimension and not the length that has to be refused.
    const Case cases[] = {
        {"63 bytes for 4x4 RGBA", 63, 4, 4, EColorFormat::RGBA},
        {"colour format 2", 16, 4, 4, static_cast<EColorFormat>(2)},
        {"unknown colour format", 80, 4, 4, EColorFormat::Unknown},
        {"zero width", 0, 0, 4, EColorFormat::R},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps entries of earlier cases out of the count of exactly
        // one.
        LogCapture log;
        const CTexture texture(std::vector<std::uint8_t>(c.bytes, 1), c.width, c.height, c.format, true);
        EXPECT_FALSE(texture.isValid()) << c.name;
        EXPECT_EQ(texture.getId(), 0u) << c.name;
        EXPECT_TRUE(log.contains("Error", "CTexture::CTexture", "Failed to initialize texture.")) << c.name;
        EXPECT_EQ(log.entries().size(), 1u) << log.dump();
    }
}

TEST_F(TextureTest, MipmapLevelsReachOneTexelAndAverageTheLevelAbove) {
    // 4 x 2 sRGB texels: a black and a white column in the left half, white in the right half.
    const std::vector<std::uint8_t> pixels = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                              0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const CTexture texture(pixels, 4, 2, EColorFormat::RGB, true, ETextureColorSpace::Srgb);
    ASSERT_TRUE(texture.isValid());
    bind(texture);
    // The 4 x 2 image shrinks to 2 x 1 and then to 1 x 1: the height stays at 1 while the width
    // goes on halving.
    EXPECT_EQ(levelWidth(1), 2);
    EXPECT_EQ(levelWidth(2), 1);
    std::vector<std::uint8_t> levelOne(2 * 3);
    // Two RGB texels are 6 bytes, not a multiple of 4. Alignment 1 makes GL write rows without
    // padding, as the vector expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGB, GL_UNSIGNED_BYTE, levelOne.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL hands sRGB texels back as stored: half the light of white is 188.
    EXPECT_EQ(levelOne, (std::vector<std::uint8_t>{188, 188, 188, 255, 255, 255}));
}

TEST_F(TextureTest, RowsWithoutPaddingArriveIntact) {
    // 3 RGB texels per row: 9 bytes, not a multiple of GL's default row alignment.
    const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const CTexture texture(pixels, 3, 2, EColorFormat::RGB, false);
    ASSERT_TRUE(texture.isValid());
    bind(texture);
    // With the default alignment of 4 the second row would be written to bytes 12 to 20, past the
    // end of the 18-byte vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> stored(pixels.size());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, stored.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(stored, pixels);
    GLint alignment = 0;
    // The upload must leave GL's default of 4 in place, because other code that relies on it would
    // read its rows from the wrong offsets.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
}

TEST_F(TextureTest, FailedInitKeepsThePreviousTexture) {
    CTexture texture;
    EXPECT_FALSE(texture.isValid());
    ASSERT_TRUE(texture.init(16, 8, GL_RGBA16F));
    const GLuint name = texture.getId();

    LogCapture log;
    // Each call is refused for its own reason: 5 bytes where 2 x 2 single-channel texels need 4,
    // no data for a 4 x 4 image, and a colour format value of 2. None of them may touch the 16 x 8
    // texture.
    EXPECT_FALSE(texture.init(std::vector<std::uint8_t>(5, 0), 2, 2, GL_R8, false));
    EXPECT_FALSE(texture.init({}, 4, 4, GL_RGBA32F, false));
    EXPECT_FALSE(texture.setImage(std::vector<std::uint8_t>(4, 0), 2, 2, static_cast<EColorFormat>(2), false));
    EXPECT_TRUE(texture.isValid());
    EXPECT_EQ(texture.getId(), name);
    EXPECT_EQ(texture.getWidth(), 16u);
    // These refusals are reported by the return value alone; the constructor, in contrast, logs an
    // error.
    EXPECT_TRUE(log.entries().empty()) << log.dump();

    ASSERT_TRUE(texture.setImage({9, 9, 9, 9}, 2, 2, EColorFormat::R, false));
    // Usable data gives the object a new GL texture, and the old one is deleted instead of being
    // left behind.
    EXPECT_NE(texture.getId(), name);
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

TEST_F(TextureTest, ResizeRespecifiesTheStorageInPlaceOnlyOnAChange) {
    CTexture texture;
    ASSERT_TRUE(texture.init(800, 600, GL_RGBA8));
    const GLuint name = texture.getId();
    LogCapture log;
    {
        // Name and size look the same whether or not the storage was specified again, so only
        // counting the calls shows that nothing was done.
        const ScopedGLCallCounter<epoxy_glTexImage2D> specified("glTexImage2D");
        texture.resize(800, 600);
        EXPECT_EQ(specified.count(), 0);
        EXPECT_TRUE(log.entries().empty()) << log.dump();
    }
    {
        // One glTexImage2D and no glGenTextures mean new storage under the old name, so a frame
        // buffer that has this texture attached still refers to the right one.
        const ScopedGLCallCounter<epoxy_glTexImage2D> specified("glTexImage2D");
        const ScopedGLCallCounter<epoxy_glGenTextures> created("glGenTextures");
        texture.resize(1024, 768);
        EXPECT_EQ(specified.count(), 1);
        EXPECT_EQ(created.count(), 0);
    }
    EXPECT_TRUE(log.contains("Debug", "CTexture::resize", "Texture resize from 800, 600 to 1024, 768.")) << log.dump();
    EXPECT_EQ(texture.getId(), name);
    EXPECT_EQ(texture.getWidth(), 1024u);
    EXPECT_EQ(texture.getHeight(), 768u);
    bind(texture);
    EXPECT_EQ(levelWidth(0), 1024);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTest, SetActiveBindsToTheUnit) {
    const CTexture texture({255}, 1, 1, EColorFormat::R, false);
    texture.setActive(3);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE3);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture.getId());
    // Unbinding comes before the switch back to unit 0. The other way round it would clear unit 0
    // and leave the texture bound to unit 3.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(TextureTest, AdoptedTextureIsValidAndDeletedWithTheObject) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // glGenTextures only reserves a name; the first binding makes a texture of it. Without this,
    // glIsTexture would return GL_FALSE at the end even if nothing had been deleted.
    glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);
    {
        // The object takes over a name made outside it, so the test must not delete the texture
        // itself.
        const CTexture adopted(name, false, 4, 4, GL_RGBA8, GL_RGBA);
        EXPECT_TRUE(adopted.isValid());
        EXPECT_EQ(adopted.getId(), name);
    }
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

} // namespace
