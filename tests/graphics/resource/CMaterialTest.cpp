/*
 * Exercises CMaterial's rule that its textures and shader are taken together or not at all. The
 * fixture owns two usable textures and one left uninitialised, and the tests pass their addresses
 * to the constructor or to init and read the entries back. A failure shows in what is left behind:
 * an empty new material, or the earlier entries of one already filled.
 */
#include "graphics/resource/CMaterial.h"

#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LogCapture;

class MaterialTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The textures are constructed before SetUp runs, so a failed upload is caught here
        // instead of upsetting the cases below.
        ASSERT_TRUE(valid.isValid());
        ASSERT_TRUE(other.isValid());
    }

    CTexture valid{{10, 20, 30}, 1, 1, EColorFormat::RGB, false};
    CTexture other{{40}, 1, 1, EColorFormat::R, false};
    CTexture invalid;
};

TEST_F(MaterialTest, OnlyTheGivenEntriesAreThere) {
    const CMaterial material(&valid, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(material.hasDiffuseTexture());
    EXPECT_EQ(material.getDiffuseTexture(), &valid);
    EXPECT_FALSE(material.hasNormalTexture());
    EXPECT_FALSE(material.hasSpecularTexture());
    EXPECT_FALSE(material.hasGlowTexture());
    EXPECT_FALSE(material.hasAlphaTexture());
    EXPECT_FALSE(material.hasCustomShader());
}

TEST_F(MaterialTest, FirstInvalidTextureIsNamedAndNothingIsTaken) {
    struct Case {
        CTexture* textures[5];
        const char* message;
    };
    // Textures stand in constructor order: diffuse, normal, specular, glow, alpha. Two bad ones in
    // a row must give one log entry, for the earlier. In the fourth row three good textures
    // precede the bad glow, and none of them may stay.
    const Case cases[] = {
        {{&invalid, &invalid, nullptr, nullptr, nullptr}, "Diffuse texture is not valid."},
        {{&valid, &invalid, nullptr, nullptr, nullptr}, "Normal texture is not valid."},
        {{nullptr, nullptr, &invalid, &invalid, nullptr}, "Specular texture is not valid."},
        {{&valid, &valid, &other, &invalid, &other}, "Glow texture is not valid."},
        {{nullptr, nullptr, nullptr, nullptr, &invalid}, "Alpha texture is not valid."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const CMaterial material(c.textures[0], c.textures[1], c.textures[2], c.textures[3], c.textures[4], nullptr);
        ASSERT_EQ(log.entries().size(), 1u) << log.dump();
        EXPECT_TRUE(log.contains("Error", "CMaterial::init", c.message)) << log.dump();
        EXPECT_FALSE(material.hasDiffuseTexture() || material.hasNormalTexture() || material.hasSpecularTexture() ||
                     material.hasGlowTexture() || material.hasAlphaTexture());
    }
}

TEST_F(MaterialTest, UnlinkedCustomShaderKeepsNoReferencesAndLogsNothing) {
    CShaderProgram unlinked(nullptr, nullptr, nullptr, nullptr, nullptr);
    LogCapture log;
    CMaterial material(&valid, &valid, &other, &other, &other, &unlinked);
    EXPECT_FALSE(material.hasDiffuseTexture());
    EXPECT_FALSE(material.hasCustomShader());
    EXPECT_TRUE(log.entries().empty()) << log.dump();

    ASSERT_TRUE(material.init(&valid, nullptr, nullptr, &other, nullptr, nullptr));
    // The unlinked shader must be found before old entries are replaced: this call passes no glow
    // texture, yet the one from the call above stays.
    EXPECT_FALSE(material.init(&valid, nullptr, nullptr, nullptr, nullptr, &unlinked));
    EXPECT_EQ(material.getGlowTexture(), &other);
}

TEST_F(MaterialTest, ReinitClearsEntriesAbsentFromTheNewData) {
    CMaterial material(&valid, nullptr, nullptr, &other, nullptr, nullptr);
    ASSERT_TRUE(material.hasGlowTexture());
    // A successful init replaces the whole set, so a null argument empties its entry.
    EXPECT_TRUE(material.init(&other, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(material.hasGlowTexture());
    EXPECT_EQ(material.getDiffuseTexture(), &other);
}

} // namespace
