/*
 * Checks a filter that turns a pass state into GL calls and leaves out those that would change
 * nothing. The filter works through static functions and remembers what it applied last, so its
 * memory outlives a single test. One test changes a single field at a time and asks GL whether the
 * change arrived. The other applies the same state twice while counting calls, then changes GL
 * directly and uses forget() to bring both into line again.
 */
#include "graphics/gl/CRenderState.h"

#include "support/GLCallCounter.h"
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using testing_support::ScopedGLCallCounter;

class RenderStateTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        // The base set-up runs first. forget() then drops what an earlier test left remembered,
        // which need not match GL as this test finds it.
        GLTest::SetUp();
        CRenderState::forget();
    }
};

GLint integer(GLenum name) {
    // None of the values compared below is -1, so a failed query cannot pass for a match.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

std::array<GLfloat, 4> clearColor() {
    std::array<GLfloat, 4> colour{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour.data());
    return colour;
}

TEST_F(RenderStateTest, EveryChangeOfOneFieldReachesGL) {
    // change edits one field of a default state, and applied asks GL whether the effect is there.
    // The lambdas capture nothing, which is what lets them convert to these plain function
    // pointers.
    struct Case {
        const char* name;
        void (*change)(SPassState&);
        bool (*applied)();
    };
    const Case cases[] = {
        {"depth test on", [](SPassState& state) { state.depthTest = true; },
         [] { return glIsEnabled(GL_DEPTH_TEST) == GL_TRUE; }},
        {"depth writes off", [](SPassState& state) { state.depthWrite = false; },
         [] { return integer(GL_DEPTH_WRITEMASK) == GL_FALSE; }},
        {"depth function", [](SPassState& state) { state.depthFunction = GL_LEQUAL; },
         [] { return integer(GL_DEPTH_FUNC) == GL_LEQUAL; }},
        {"depth clamp on", [](SPassState& state) { state.depthClamp = true; },
         [] { return glIsEnabled(GL_DEPTH_CLAMP) == GL_TRUE; }},
        {"front faces culled", [](SPassState& state) { state.cullMode = ECullMode::Front; },
         [] { return glIsEnabled(GL_CULL_FACE) == GL_TRUE && integer(GL_CULL_FACE_MODE) == GL_FRONT; }},
        {"no culling", [](SPassState& state) { state.cullMode = ECullMode::None; },
         [] { return glIsEnabled(GL_CULL_FACE) == GL_FALSE; }},
        {"additive blending", [](SPassState& state) { state.blendMode = EBlendMode::Additive; },
         [] {
             // Additive and alpha blending both enable GL_BLEND, so the factors have to be read as
             // well to tell them apart.
             return glIsEnabled(GL_BLEND) == GL_TRUE && integer(GL_BLEND_SRC_RGB) == GL_ONE &&
                    integer(GL_BLEND_DST_RGB) == GL_ONE;
         }},
        {"alpha blending", [](SPassState& state) { state.blendMode = EBlendMode::Alpha; },
         [] {
             return glIsEnabled(GL_BLEND) == GL_TRUE && integer(GL_BLEND_SRC_RGB) == GL_SRC_ALPHA &&
                    integer(GL_BLEND_DST_RGB) == GL_ONE_MINUS_SRC_ALPHA;
         }},
        {"clear colour", [](SPassState& state) { state.clearColor = glm::vec4(0.25f, 0.5f, 0.75f, 1.0f); },
         [] {
             // These components are exact in binary floating point, so they can be compared
             // without a tolerance.
             return clearColor() == std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 1.0f};
         }},
        {"clear depth", [](SPassState& state) { state.clearDepth = 0.5f; },
         [] {
             GLfloat depth = 0.0f;
             glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
             return depth == 0.5f;
         }},
    };
    for (const Case& changed : cases) {
        SCOPED_TRACE(changed.name);
        const SPassState before;
        CRenderState::apply(before);
        // The effect must be absent under the default state. Otherwise a case whose new value
        // equals the default would pass without any GL call. Applying the default also undoes the
        // case before.
        EXPECT_FALSE(changed.applied());
        SPassState after = before;
        changed.change(after);
        CRenderState::apply(after);
        EXPECT_TRUE(changed.applied());
    }
}

TEST_F(RenderStateTest, UnchangedStateIssuesNoCallsUntilForgotten) {
    SPassState state;
    state.depthTest = true;
    state.cullMode = ECullMode::Front;
    state.blendMode = EBlendMode::Additive;
    CRenderState::apply(state);
    {
        // The counters live in an inner scope so that they see only the repeated apply and not the
        // GL calls further down.
        const ScopedGLCallCounter<epoxy_glEnable> enables("glEnable");
        const ScopedGLCallCounter<epoxy_glCullFace> cullFaces("glCullFace");
        CRenderState::apply(state);
        EXPECT_EQ(enables.count() + cullFaces.count(), 0);
    }
    // Code outside the filter changed GL directly; after forget the next apply sets it back.
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    CRenderState::forget();
    CRenderState::apply(state);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);
}

} // namespace
