/*
 * Builds named render targets in a GL context, then wires passes to them by image name. One helper
 * declares a full-size pair and a half-size single image, and both tests start from it. The first
 * test follows those declarations into textures, shared frame buffers and sizes after a resize.
 * The second connects passes by name and follows an alias through a frame: cleared by beginFrame,
 * filled by handOn, then read by a later pass.
 */
#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/gl/CTexture.h"
#include "graphics/renderer/frame/CPassTargets.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

namespace {

using CRenderTargetsTest = testing_support::GLTest;

// A geometry-buffer-like target: two colours and a readable depth, and a half-size target of one colour.
void makeTwoTargets(CRenderTargets& targets) {
    // The site is what log entries are attributed to; the first test expects this function name
    // and this file's name on the entry.
    const SLogSite site = LOG_SITE("CRenderTargetsTest::make");
    ASSERT_TRUE(
        targets.create({"Pair", {{"colour", GL_RGBA}, {"normal", GL_RGBA16F}}, {"depth", GL_DEPTH_COMPONENT24}}, site));
    ASSERT_TRUE(targets.create({"Half", {{"half", GL_R8, GL_LINEAR, 2, true}}}, site));
}

TEST_F(CRenderTargetsTest, TargetsAreMadeNamedAndResizedAsDeclared) {
    testing_support::LogCapture log;
    CRenderTargets targets;
    makeTwoTargets(targets);
    EXPECT_TRUE(log.contains("Info", "CRenderTargetsTest::make",
                             "Pair state: A user-defined FBO is bound and is complete. OK to render."))
        << log.dump();
    EXPECT_EQ(log.entries().front().file, "CRenderTargetsTest.cpp");

    // Both targets follow the window's size. The half-size one divides it by 2 and drops the
    // remainder: 101x51 becomes 50x25.
    targets.resize(101, 51);
    struct Case {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
    };
    for (const Case& image :
         {Case{"colour", 101, 51}, Case{"normal", 101, 51}, Case{"depth", 101, 51}, Case{"half", 50, 25}}) {
        const SFrameImage* found = targets.find(image.name);
        ASSERT_NE(found, nullptr) << image.name;
        EXPECT_EQ(found->texture->getWidth(), image.width) << image.name;
        EXPECT_EQ(found->texture->getHeight(), image.height) << image.name;
        EXPECT_EQ(found->current, found->texture.get()) << image.name;
    }
    // The colours and the depth share one frame buffer.
    EXPECT_EQ(targets.find("colour")->buffer, targets.find("depth")->buffer);
    EXPECT_NE(targets.find("colour")->buffer, targets.find("half")->buffer);
    // The window answers to a reserved name, so a pass can write it like a declared target.
    EXPECT_EQ(targets.find(CRenderTargets::kWindow)->buffer, &targets.window());
    EXPECT_EQ(targets.window().getWidth(), 101u);
    EXPECT_EQ(targets.find("nothing"), nullptr);
}

TEST_F(CRenderTargetsTest, PassesConnectByNameAndHandTheirImageOnUnderAnAliasForOneFrame) {
    CRenderTargets targets;
    makeTwoTargets(targets);
    targets.addAlias("image");
    const SLogSite site = LOG_SITE("CRenderTargetsTest::connect");
    CPassTargets pass;
    // Indices follow the order of the name lists: read(1) is "depth", the second input, and
    // written(0) is "half".
    ASSERT_TRUE(pass.connect(targets, {"colour", "depth"}, {"half"}, "image", site));
    EXPECT_FALSE(pass.writesWindow());
    EXPECT_EQ(&pass.read(1), targets.find("depth")->texture.get());
    EXPECT_EQ(&pass.bufferOf(1), targets.find("colour")->buffer);
    EXPECT_EQ(&pass.written(0), targets.find("half")->texture.get());

    // The reader connects before the alias has an image. Its read(0) must therefore look up the
    // alias's current texture when called, not keep what it found at connect time.
    CPassTargets reader;
    ASSERT_TRUE(reader.connect(targets, {"image"}, {CRenderTargets::kWindow}, nullptr, site));
    EXPECT_TRUE(reader.writesWindow());
    targets.beginFrame();
    EXPECT_EQ(targets.find("image")->current, nullptr);
    pass.handOn();
    EXPECT_EQ(&reader.read(0), targets.find("half")->texture.get());
    targets.beginFrame();
    EXPECT_EQ(targets.find("image")->current, nullptr);

    testing_support::LogCapture log;
    CPassTargets misspelt;
    // One wrong name fails the whole connection, with a single error that carries the caller's
    // site and the unknown name.
    EXPECT_FALSE(misspelt.connect(targets, {"colour", "normals"}, {}, nullptr, site));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.contains("Error", "CRenderTargetsTest::connect", "No pass makes the image normals."));
    EXPECT_EQ(log.entries().front().file, "CRenderTargetsTest.cpp");
}

} // namespace
