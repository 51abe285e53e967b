/*
 * Exercises frame buffers and their attachments by drawing, clearing, copying and resizing, then
 * asks GL what came of it. The fixture supplies small textures and query helpers; drawBuffer and
 * attachedName read whatever frame buffer is bound, so a test binds before it uses them.
 * Attachments are shared pointers, which lets a test keep its own and look at the texture or
 * render buffer after the frame buffer has changed it.
 */
#include "graphics/gl/CFrameBuffer.h"

#include "graphics/gl/CVertexArray.h"
#include "graphics/resource/CShaderProgram.h"

#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::uint32_t kSize = 4;

class FrameBufferTest : public testing_support::GLTest {
protected:
    // Several tests end with a frame buffer still bound, and a failed ASSERT leaves a test early;
    // unbinding here covers both.
    void TearDown() override { CFrameBuffer::unbind(); }

    static std::shared_ptr<CTexture> makeTarget(GLenum internalFormat) {
        auto texture = std::make_shared<CTexture>();
        // ASSERT_TRUE contains a plain return and cannot be used in a function with a return
        // value. A failed init is therefore recorded as a test failure and the texture is handed
        // back all the same.
        EXPECT_TRUE(texture->init(kSize, kSize, internalFormat));
        return texture;
    }

    static GLint drawBuffer(int index) {
        GLint buffer = 0;
        // The GL_DRAW_BUFFER enums are consecutive, so index 1 asks for GL_DRAW_BUFFER1. The
        // answer belongs to the frame buffer bound for drawing.
        glGetIntegerv(GL_DRAW_BUFFER0 + index, &buffer);
        return buffer;
    }

    static GLint attachedName(GLenum attachment) {
        GLint name = 0;
        // GL gives the name of whatever is attached, a texture or a render buffer, so the result
        // can be compared with getId() of either.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return name;
    }

    // The status GL reports for the frame buffer, which stays bound.
    static GLenum status(const CFrameBuffer& frameBuffer) {
        frameBuffer.bind(GL_FRAMEBUFFER);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }

    static std::array<std::uint8_t, 4> firstTexel(const CTexture& texture) {
        // glGetTexImage writes the whole level, not one texel, so there must be room for 4 * 4 * 4
        // = 64 bytes. Rows of 16 bytes are a multiple of GL's default pack alignment of 4, so no
        // padding is added.
        std::vector<std::uint8_t> texels(kSize * kSize * 4);
        glBindTexture(GL_TEXTURE_2D, texture.getId());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return {texels[0], texels[1], texels[2], texels[3]};
    }
};

TEST_F(FrameBufferTest, ColourAttachmentsAreDrawnInAttachOrder) {
    const auto second = makeTarget(GL_RGBA8);
    const auto first = makeTarget(GL_RGBA8);
    const auto depth = makeTarget(GL_DEPTH_COMPONENT24);
    CFrameBuffer frameBuffer;
    // The colour points are attached in reverse numerical order. If draw buffers were sorted by
    // attachment number instead of following the attach calls, red and green would end up in each
    // other's texture.
    frameBuffer.attach(second, GL_COLOR_ATTACHMENT1);
    frameBuffer.attach(first, GL_COLOR_ATTACHMENT0);
    frameBuffer.attach(depth, GL_DEPTH_ATTACHMENT);
    EXPECT_EQ(status(frameBuffer), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    // Output 0 goes to the first draw buffer (attachment 1), output 1 to the second (attachment 0).
    CVertexShader vertex;
    // One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole clip square, so
    // each texel of the target is drawn. gl_VertexID picks the corner, and no vertex buffer is
    // needed.
    ASSERT_TRUE(vertex.init("#version 410 core\nconst vec2 corners[3] = vec2[](vec2(-1, -1), vec2(3, -1), "
                            "vec2(-1, 3));\nvoid main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }\n"));
    CFragmentShader fragment;
    ASSERT_TRUE(fragment.init("#version 410 core\nlayout(location = 0) out vec4 red;\n"
                              "layout(location = 1) out vec4 green;\n"
                              "void main() { red = vec4(1, 0, 0, 1); green = vec4(0, 1, 0, 1); }\n"));
    CShaderProgram program(&vertex, nullptr, nullptr, nullptr, &fragment);
    ASSERT_TRUE(program.isValid());

    frameBuffer.bind(GL_FRAMEBUFFER);
    EXPECT_EQ(drawBuffer(0), GL_COLOR_ATTACHMENT1);
    EXPECT_EQ(drawBuffer(1), GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(drawBuffer(2), GL_NONE);
    // A core profile refuses to draw without a bound vertex array, even if the shader reads no
    // attributes.
    const CVertexArray noAttributes;
    noAttributes.bind();
    glViewport(0, 0, kSize, kSize);
    program.activate();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    noAttributes.unbind();
    CFrameBuffer::unbind();

    EXPECT_EQ(firstTexel(*second), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(firstTexel(*first), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
}

TEST_F(FrameBufferTest, DepthOnlyFrameBufferKeepsItsDrawBuffers) {
    CFrameBuffer frameBuffer;
    frameBuffer.attach(makeTarget(GL_DEPTH_COMPONENT24), GL_DEPTH_ATTACHMENT);
    frameBuffer.bind(GL_FRAMEBUFFER);
    // GL stores the draw buffer choice in the frame buffer object itself. As there is no colour
    // attachment, the second bind has to leave this GL_NONE alone and raise no error.
    glDrawBuffer(GL_NONE);
    CFrameBuffer::unbind();

    frameBuffer.bind(GL_FRAMEBUFFER);
    EXPECT_EQ(drawBuffer(0), GL_NONE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBufferTest, WithoutAttachmentsItIsIncompleteAndSaysWhy) {
    const CFrameBuffer frameBuffer;
    EXPECT_FALSE(frameBuffer.isComplete());
    EXPECT_EQ(status(frameBuffer), static_cast<GLenum>(GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT));
    // The text logged by the renderers' set-up names the reason.
    EXPECT_EQ(frameBuffer.getStatus(), "No buffers are attached to the FBO.");
    GLint bound = 0;
    // status() left the frame buffer bound; getStatus() must not have put another binding in its
    // place.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), frameBuffer.getId());
}

TEST_F(FrameBufferTest, ReattachingAColourPointKeepsOneDrawBuffer) {
    CFrameBuffer frameBuffer;
    frameBuffer.attach(makeTarget(GL_RGBA8), GL_COLOR_ATTACHMENT0);
    const auto replacement = makeTarget(GL_RGBA8);
    // The new texture has to replace the old entry. Listing GL_COLOR_ATTACHMENT0 twice in
    // glDrawBuffers is an invalid operation, hence the checks for no GL error and for GL_NONE in
    // the second slot.
    frameBuffer.attach(replacement, GL_COLOR_ATTACHMENT0);
    frameBuffer.bind(GL_FRAMEBUFFER);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(drawBuffer(1), GL_NONE);
    EXPECT_EQ(static_cast<GLuint>(attachedName(GL_COLOR_ATTACHMENT0)), replacement->getId());
}

TEST_F(FrameBufferTest, ResizeRecreatesAndReattachesTheRenderBuffer) {
    const auto colour = makeTarget(GL_RGBA8);
    auto depth = std::make_shared<CRenderBuffer>();
    ASSERT_TRUE(depth->init(kSize, kSize, GL_DEPTH_COMPONENT24));
    CFrameBuffer frameBuffer;
    frameBuffer.attach(colour, GL_COLOR_ATTACHMENT0);
    frameBuffer.attach(depth, GL_DEPTH_ATTACHMENT);
    const GLuint oldDepth = depth->getId();
    const GLuint colourName = colour->getId();

    // The size stays 4 x 4, so the render buffer must not be created anew and keeps its name.
    frameBuffer.resize(kSize, kSize);
    EXPECT_EQ(depth->getId(), oldDepth);

    frameBuffer.resize(32, 16);
    // A changed name means a new render buffer, which the frame buffer has to attach again; the
    // checks below look for the new name at the depth point. The texture gets its new size under
    // its old name.
    EXPECT_NE(depth->getId(), oldDepth);
    EXPECT_EQ(colour->getId(), colourName);
    EXPECT_EQ(colour->getWidth(), 32u);
    EXPECT_EQ(status(frameBuffer), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(static_cast<GLuint>(attachedName(GL_DEPTH_ATTACHMENT)), depth->getId());
    EXPECT_EQ(static_cast<GLuint>(attachedName(GL_COLOR_ATTACHMENT0)), colourName);
    frameBuffer.bind(GL_FRAMEBUFFER);
    EXPECT_EQ(drawBuffer(0), GL_COLOR_ATTACHMENT0);
    // Attaching again after a resize must not add a second draw buffer entry for the same colour
    // texture.
    EXPECT_EQ(drawBuffer(1), GL_NONE);
    GLint renderBufferWidth = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, depth->getId());
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &renderBufferWidth);
    EXPECT_EQ(renderBufferWidth, 32);
}

TEST_F(FrameBufferTest, RenderBufferResizeReportsOnlyChanges) {
    CRenderBuffer renderBuffer;
    EXPECT_FALSE(renderBuffer.isValid());
    ASSERT_TRUE(renderBuffer.init(8, 8, GL_DEPTH_COMPONENT24));
    const GLuint name = renderBuffer.getId();
    EXPECT_FALSE(renderBuffer.resize(8, 8));
    EXPECT_EQ(renderBuffer.getId(), name);
    // One changed dimension is enough: going from 8 x 8 to 8 x 9 returns true and deletes the old
    // render buffer.
    EXPECT_TRUE(renderBuffer.resize(8, 9));
    EXPECT_EQ(glIsRenderbuffer(name), GL_FALSE);
}

namespace {

// GL fills in x, y, width and height in this order, and the expected arrays below follow it.
std::array<GLint, 4> viewport() {
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_VIEWPORT, box.data());
    return box;
}

} // namespace

TEST_F(FrameBufferTest, CopiedDepthReplacesTheTargetsAndLeavesTheTargetBound) {
    CFrameBuffer source;
    source.attach(makeTarget(GL_DEPTH_COMPONENT24), GL_DEPTH_ATTACHMENT);
    CFrameBuffer target;
    target.attach(makeTarget(GL_RGBA8), GL_COLOR_ATTACHMENT0);
    auto depth = std::make_shared<CRenderBuffer>();
    ASSERT_TRUE(depth->init(kSize, kSize, GL_DEPTH_COMPONENT24));
    target.attach(depth, GL_DEPTH_ATTACHMENT);
    // The two depth buffers start with different values, 0.25 in the source and 1.0 in the target,
    // so a 0.25 read from the target can only have come from the copy.
    source.bind();
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    target.bind();
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // With nothing bound beforehand, the target found bound after the copy must have been bound by
    // copyDepthFrom.
    CFrameBuffer::unbind();

    target.copyDepthFrom(source);
    GLint drawn = 0;
    GLint read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    EXPECT_EQ(static_cast<GLuint>(drawn), target.getId());
    EXPECT_EQ(static_cast<GLuint>(read), target.getId());
    std::array<GLfloat, kSize * kSize> depths{};
    // glReadPixels takes its data from the read frame buffer, which the check above has shown to
    // be the target. The tolerance allows for 0.25 being rounded to a 24-bit depth value.
    glReadPixels(0, 0, kSize, kSize, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    for (GLfloat copied : depths) {
        EXPECT_NEAR(copied, 0.25f, 1e-5f);
    }
}

TEST_F(FrameBufferTest, BindingSetsTheViewportToTheFrameBuffersSize) {
    CFrameBuffer frameBuffer;
    frameBuffer.attach(makeTarget(GL_RGBA8), GL_COLOR_ATTACHMENT0);
    // This viewport has an offset and a size other than 4 x 4, so the match below must be the work
    // of bind().
    glViewport(1, 2, 3, 5);
    frameBuffer.bind();
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, kSize, kSize}));

    frameBuffer.resize(12, 7);
    // The new size is looked for after another bind, since binding is what sets the viewport.
    frameBuffer.bind();
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 12, 7}));

    // The window's frame buffer is GL name 0. Nothing is attached to it here that could supply a
    // size, so resize() gives it the 200 x 100 that bind() then uses.
    CFrameBuffer window = CFrameBuffer::windowFrameBuffer();
    window.resize(200, 100);
    window.bind();
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 200, 100}));
}

TEST_F(FrameBufferTest, CompletenessIsReportedForUsableAndUnusableAttachments) {
    CFrameBuffer usable;
    usable.attach(makeTarget(GL_RGBA8), GL_COLOR_ATTACHMENT0);
    usable.attach(makeTarget(GL_DEPTH_COMPONENT24), GL_DEPTH_ATTACHMENT);
    EXPECT_TRUE(usable.isComplete());
    EXPECT_EQ(status(usable), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    // A depth format cannot be a colour attachment.
    CFrameBuffer unusable;
    unusable.attach(makeTarget(GL_DEPTH_COMPONENT24), GL_COLOR_ATTACHMENT0);
    EXPECT_FALSE(unusable.isComplete());
    EXPECT_EQ(status(unusable), static_cast<GLenum>(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT));
}

TEST_F(FrameBufferTest, EachCubeFaceReceivesWhatIsDrawnWhileItIsAttached) {
    auto cube = std::make_shared<CTexture>();
    ASSERT_TRUE(cube->initCubeMap(kSize, GL_R32F));
    EXPECT_EQ(cube->getTarget(), static_cast<GLenum>(GL_TEXTURE_CUBE_MAP));
    CFrameBuffer frameBuffer;
    // The faces take turns at the same colour point, and each is cleared to its own number, from 1
    // for face 0 to 6 for face 5. A face attached in the wrong place would show another face's
    // number, and starting at 1 keeps a face that still holds zeros from passing.
    for (unsigned face = 0; face < 6; ++face) {
        frameBuffer.attachCubeFace(cube, face, GL_COLOR_ATTACHMENT0);
        ASSERT_TRUE(frameBuffer.isComplete()) << "face " << face;
        frameBuffer.bind();
        const GLfloat value[] = {static_cast<GLfloat>(face + 1), 0.0f, 0.0f, 0.0f};
        glClearBufferfv(GL_COLOR, 0, value);
    }
    CFrameBuffer::unbind();
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube->getId());
    for (unsigned face = 0; face < 6; ++face) {
        float texel[kSize * kSize] = {};
        // The six face targets are consecutive enums beginning with positive X. GL_R32F holds
        // these small whole numbers exactly, so the comparison needs no tolerance.
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RED, GL_FLOAT, texel);
        EXPECT_EQ(texel[0], static_cast<float>(face + 1)) << "face " << face;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameBufferTest, MovedOwnersHandOverTheirGLObjects) {
    CFrameBuffer first;
    const GLuint frameBufferName = first.getId();
    CFrameBuffer second(std::move(first));
    EXPECT_EQ(second.getId(), frameBufferName);
    // The moved-from object has to give up the name; otherwise both destructors would delete the
    // same GL object.
    EXPECT_FALSE(first.isValid());

    CTexture texture;
    ASSERT_TRUE(texture.init(kSize, kSize, GL_RGBA8));
    const GLuint textureName = texture.getId();
    {
        // Here an existing object is assigned to, unlike the move construction above. The inner
        // scope ends the life of owner while texture is still there to be examined.
        CTexture owner;
        owner = std::move(texture);
        EXPECT_EQ(owner.getId(), textureName);
        EXPECT_EQ(glIsTexture(textureName), GL_TRUE);
    }
    // The new owner deleted it; the moved-from texture owns nothing to delete again.
    EXPECT_EQ(glIsTexture(textureName), GL_FALSE);
    EXPECT_FALSE(texture.isValid());

    // GL makes a frame buffer object of a name at its first binding.
    second.bind();
    CFrameBuffer::unbind();
    {
        const CFrameBuffer owner(std::move(second));
        EXPECT_EQ(glIsFramebuffer(frameBufferName), GL_TRUE);
    }
    EXPECT_EQ(glIsFramebuffer(frameBufferName), GL_FALSE);
}

} // namespace
