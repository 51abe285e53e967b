#include "DeferredRendererFixture.h"

#include "graphics/renderer/CForwardRenderer.h"

#include "support/GLCallCounter.h"

namespace {

using deferred_testing::DeferredRendererTest;
using testing_support::ScopedGLCallCounter;

// Counts, while it lives, every GL entry point that the renderers call during a frame.
#define OSTREL_COUNT(name) ScopedGLCallCounter<epoxy_##name> name##Calls{#name};
struct FrameCalls {
    OSTREL_COUNT(glUseProgram)
    OSTREL_COUNT(glUniformMatrix4fv)
    OSTREL_COUNT(glUniform1i)
    OSTREL_COUNT(glUniform1f)
    OSTREL_COUNT(glUniform3f)
    OSTREL_COUNT(glUniform4f)
    OSTREL_COUNT(glActiveTexture)
    OSTREL_COUNT(glBindTexture)
    OSTREL_COUNT(glBindVertexArray)
    OSTREL_COUNT(glBindBuffer)
    OSTREL_COUNT(glDrawElements)
    OSTREL_COUNT(glDrawArrays)
    OSTREL_COUNT(glBindFramebuffer)
    OSTREL_COUNT(glFramebufferTexture2D)
    OSTREL_COUNT(glDrawBuffers)
    OSTREL_COUNT(glDrawBuffer)
    OSTREL_COUNT(glReadBuffer)
    OSTREL_COUNT(glViewport)
    OSTREL_COUNT(glClear)
    OSTREL_COUNT(glClearBufferfv)
    OSTREL_COUNT(glClearColor)
    OSTREL_COUNT(glClearDepth)
    OSTREL_COUNT(glEnable)
    OSTREL_COUNT(glDisable)
    OSTREL_COUNT(glBlendFunc)
    OSTREL_COUNT(glCullFace)
    OSTREL_COUNT(glFrontFace)
    OSTREL_COUNT(glDepthFunc)
    OSTREL_COUNT(glDepthMask)
    OSTREL_COUNT(glGetError)
    OSTREL_COUNT(glGetUniformLocation)
    OSTREL_COUNT(glGenTextures)
    OSTREL_COUNT(glDeleteTextures)
    OSTREL_COUNT(glTexImage2D)
    OSTREL_COUNT(glGenFramebuffers)
    OSTREL_COUNT(glGenBuffers)

    int draws() const { return glDrawElementsCalls.count() + glDrawArraysCalls.count(); }
    int total() const {
        return glUseProgramCalls.count() + glUniformMatrix4fvCalls.count() + glUniform1iCalls.count() +
               glUniform1fCalls.count() + glUniform3fCalls.count() + glUniform4fCalls.count() +
               glActiveTextureCalls.count() + glBindTextureCalls.count() + glBindVertexArrayCalls.count() +
               glBindBufferCalls.count() + draws() + glBindFramebufferCalls.count() +
               glFramebufferTexture2DCalls.count() + glDrawBuffersCalls.count() + glDrawBufferCalls.count() +
               glReadBufferCalls.count() + glViewportCalls.count() + glClearCalls.count() +
               glClearBufferfvCalls.count() + glClearColorCalls.count() + glClearDepthCalls.count() +
               glEnableCalls.count() + glDisableCalls.count() + glBlendFuncCalls.count() + glCullFaceCalls.count() +
               glFrontFaceCalls.count() + glDepthFuncCalls.count() + glDepthMaskCalls.count() +
               glGetErrorCalls.count() + glGetUniformLocationCalls.count() + glGenTexturesCalls.count() +
               glDeleteTexturesCalls.count() + glTexImage2DCalls.count() + glGenFramebuffersCalls.count() +
               glGenBuffersCalls.count();
    }
};
#undef OSTREL_COUNT

// Forty boxes with four materials in turn, under one point and one directional light: each object pass draws
// forty objects and changes material at every object, the worst order for texture binding.
class RendererGLCallsTest : public DeferredRendererTest {
protected:
    void SetUp() override {
        DeferredRendererTest::SetUp();
        ASSERT_TRUE(createRenderer());
        const ResourceId box = boxMesh();
        ResourceId materials[4];
        for (std::uint8_t i = 0; i < 4; ++i) {
            const ResourceId image = resourceManager.createImage(
                {static_cast<std::uint8_t>(60 * i), 200, static_cast<std::uint8_t>(255 - 60 * i)}, 1, 1,
                EColorFormat::RGB);
            materials[i] = resourceManager.createMaterial(image, -1, -1, -1, -1, -1);
        }
        for (int i = 0; i < 40; ++i) {
            scene.addSceneObject(
                box, materials[i % 4],
                glm::vec3(static_cast<float>(i % 8) * 2.0f - 7.0f, 0.5f, static_cast<float>(i / 8) * 2.0f - 4.0f),
                glm::vec3(0.0f), glm::vec3(1.0f));
        }
        scene.setAmbientLight(glm::vec3(1.0f), 0.2f);
        scene.addPointLight(glm::vec3(0.0f, 3.0f, 0.0f), 10.0f, glm::vec3(1.0f), 1.0f, true);
        scene.addDirectionalLight(glm::vec3(0.5f, -1.0f, 0.2f), glm::vec3(1.0f), 0.6f, true);
        settings().fxaa = true;
        settings().fogType = EFogType::ExponentialSquared;
        settings().depthOfField = true;
    }

    void turnEveryBox(float angle) {
        for (std::int64_t index = 0; index < 40; ++index) {
            ResourceId mesh = -1;
            ResourceId material = -1;
            glm::vec3 position(0.0f);
            glm::vec3 rotation(0.0f);
            glm::vec3 scale(0.0f);
            ASSERT_TRUE(scene.getSceneObject(index, mesh, material, position, rotation, scale));
            scene.setSceneObject(index, mesh, material, position, rotation + glm::vec3(0.0f, angle, 0.0f), scale);
        }
    }
};

TEST_F(RendererGLCallsTest, OcclusionAndBloomAddSixFullScreenStepsAndCreateNothing) {
    drawFrame();
    int drawsWithout = 0;
    long callsWithout = 0;
    long errorChecksWithout = 0;
    // Every box turns in each counted frame, so that both draw every shadow again.
    turnEveryBox(0.1f);
    {
        const FrameCalls without;
        drawFrame();
        drawsWithout = without.draws();
        callsWithout = without.total();
        errorChecksWithout = without.glGetErrorCalls.count();
    }
    settings().ambientOcclusion = true;
    settings().bloom = true;
    drawFrame();
    turnEveryBox(0.1f);
    FrameCalls calls;
    drawFrame();
    // Occlusion, its blur and the ambient light; the bright parts and two blurs of bloom.
    EXPECT_EQ(calls.draws(), drawsWithout + 6);
    // A full-screen step costs about ten calls (target, program, inputs, uniforms, mesh); the frame stays within
    // eight per draw.
    EXPECT_LE(calls.total() - callsWithout, 12 * 6) << calls.total() - callsWithout << " calls for 6 draws";
    EXPECT_LE(calls.total(), 8 * calls.draws()) << calls.total() << " calls for " << calls.draws() << " draws";
    // One check for each of the three passes.
    EXPECT_EQ(calls.glGetErrorCalls.count(), errorChecksWithout + 3);
    EXPECT_EQ(calls.glGenTexturesCalls.count() + calls.glGenFramebuffersCalls.count() + calls.glGenBuffersCalls.count(),
              0);
    EXPECT_EQ(calls.glTexImage2DCalls.count(), 0);
    EXPECT_EQ(calls.glUniform1iCalls.count(), 0);
    EXPECT_EQ(calls.glGetUniformLocationCalls.count(), 0);
    EXPECT_FALSE(log.containsMessage("GL Error: ")) << log.dump();
}

TEST_F(RendererGLCallsTest, SteadyDeferredFrameCostsAtMostEightCallsPerDrawAndCreatesNothing) {
    drawFrame();
    // Every box turns a little in every frame, so both shadows are drawn again.
    turnEveryBox(0.1f);
    FrameCalls calls;
    drawFrame();
    // 40 objects in the geometry pass; in the shadow map's cascades each box where it is seen, in at least one
    // and at most all four; in the cube faces each box only where it is seen, in at least one face and in fewer
    // than all six; the light volume, the directional light, the illumination, four full-screen steps of
    // post-processing (FXAA, fog, two blurs) and the display with depth of field.
    const int fixedDraws = 1 + 1 + 1 + 4 + 1;
    EXPECT_GE(calls.draws(), 40 * 3 + fixedDraws);
    EXPECT_LT(calls.draws(), 40 * (1 + 4 + 6) + fixedDraws);
    EXPECT_LE(calls.total(), 8 * calls.draws()) << calls.total() << " calls for " << calls.draws() << " draws";
    EXPECT_EQ(calls.glGetUniformLocationCalls.count(), 0);
    EXPECT_EQ(calls.glGenTexturesCalls.count() + calls.glGenFramebuffersCalls.count() + calls.glGenBuffersCalls.count(),
              0);
    EXPECT_EQ(calls.glDeleteTexturesCalls.count(), 0);
    EXPECT_EQ(calls.glTexImage2DCalls.count(), 0);
    // Sampler units went to each program in the first frame.
    EXPECT_EQ(calls.glUniform1iCalls.count(), 0);
    // Geometry, the shadow map's four cascades, shadow cube, point lights, directional lights, illumination, FXAA,
    // fog, two blurs, display with depth of field.
    EXPECT_LE(calls.glGetErrorCalls.count(), 14);
    EXPECT_FALSE(log.containsMessage("GL Error: ")) << log.dump();
}

TEST_F(RendererGLCallsTest, ShadowsOfAStillSceneAreDrawnOnceAndThenReused) {
    drawFrame();
    const CDeferredRenderer::SShadowStatistics first = renderer->getShadowStatistics();
    EXPECT_EQ(first.drawn, 2u);
    EXPECT_EQ(first.reused, 0u);
    FrameCalls calls;
    drawFrame();
    // Only the geometry pass draws objects; the shadow map and cube of the first frame still hold.
    EXPECT_EQ(calls.draws(), 40 + 1 + 1 + 1 + 4 + 1);
    EXPECT_EQ(renderer->getShadowStatistics().drawn, 2u);
    EXPECT_EQ(renderer->getShadowStatistics().reused, 2u);
}

TEST_F(RendererGLCallsTest, SteadyForwardFrameCostsAtMostEightCallsPerDraw) {
    std::unique_ptr<CForwardRenderer> forward(CForwardRenderer::create(&resourceManager));
    ASSERT_NE(forward, nullptr);
    forward->draw(scene, *camera, window, *graphicsResourceManager);
    FrameCalls calls;
    forward->draw(scene, *camera, window, *graphicsResourceManager);
    EXPECT_EQ(calls.draws(), 40);
    EXPECT_LE(calls.total(), 8 * calls.draws()) << calls.total() << " calls for " << calls.draws() << " draws";
    EXPECT_EQ(calls.glGetUniformLocationCalls.count(), 0);
    EXPECT_EQ(calls.glUniform1iCalls.count(), 0);
    EXPECT_LE(calls.glGetErrorCalls.count(), 1);
}

} // namespace
