// Heap allocations in steady frames of both renderers, counted by replacing the global operator new of this test
// program (and of nothing else): a steady frame must reuse the storage of the frames before it.
#include "camera/StaticCamera.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/IWindow.h"
#include "resource/core/CResourceManager.h"
#include "resource/scene/CSceneLoader.h"
#include "scene/CScene.h"
#include "scene/animation/IAnimationController.h"
#include "support/GLTestContext.h"
#include "support/TempDir.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <ostream>
#include <vector>

namespace {

// Counts only on the thread that asked for it, so that the GL driver's own threads do not count.
thread_local bool countingAllocations = false;
// Also per thread, so the increment needs no synchronisation.
thread_local long allocationCount = 0;

// Serves the throwing forms of operator new. It takes memory from malloc, so it does not call
// itself through operator new, and the delete operators below can release everything with free.
void* allocate(std::size_t size) {
    if (countingAllocations) {
        ++allocationCount;
    }
    // operator new must not return null for size 0, but malloc(0) may. Asking for one byte keeps
    // that case apart from running out of memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

// This form is noexcept and reports failure as null, so it cannot go through allocate, which
// throws. It therefore does its own counting.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countingAllocations) {
        ++allocationCount;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    // The scalar form does the counting, so an array request counts once.
    return operator new(size, tag);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// Counts the allocations of the current thread while it lives. Use one at a time per thread: a
// second would reset the shared count, and its destructor would stop the counting for the first.
class CAllocationCounter {
public:
    CAllocationCounter() {
        allocationCount = 0;
        countingAllocations = true;
    }
    ~CAllocationCounter() { countingAllocations = false; }
    // A copy's destructor would switch counting off while the original is still in use.
    CAllocationCounter(const CAllocationCounter&) = delete;
    CAllocationCounter& operator=(const CAllocationCounter&) = delete;

    long count() const { return allocationCount; }
};

// A window of constant size, so no resize happens between frames. It is square to match the aspect
// ratio of 1 in the camera's projection.
class TestWindow : public IWindow {
public:
    unsigned int getWidth() const override { return 256; }
    unsigned int getHeight() const override { return 256; }
    void makeContextCurrent() override { testing_support::ensureGLContext(); }
};

enum class ERenderer { Deferred, Forward };

// One row of the test table. Rows are filled by position, and scene comes last so that a row can
// leave it out and take the default.
struct SSteadyCase {
    const char* name;
    ERenderer renderer;
    // Animated frames move objects and lights, so shadows are drawn again instead of reused.
    bool animated;
    bool depthOfField;
    const char* scene = "data/scene/test_1.json";
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name instead
// of as raw bytes.
void PrintTo(const SSteadyCase& steadyCase, std::ostream* stream) {
    *stream << steadyCase.name;
}

// The showcase scene with its animations, as the demo shows it, over a copy of the data tree.
class SteadyFrameAllocationTest : public testing_support::GLTest, public ::testing::WithParamInterface<SSteadyCase> {
protected:
    void SetUp() override {
        GLTest::SetUp();
        directory.copyFromSource("data");
        graphics = std::make_unique<CGraphicsResourceManager>();
        // Registered before the renderer and the loader receive the resource manager, so the
        // listener is already in place when they use it.
        resources.addResourceListener(graphics.get());
        if (GetParam().renderer == ERenderer::Deferred) {
            renderer.reset(CDeferredRenderer::create(&resources));
        } else {
            renderer.reset(CForwardRenderer::create(&resources));
        }
        // A fatal failure in SetUp makes GoogleTest skip the test body, so drawFrame never runs
        // with a null renderer.
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(CSceneLoader(&resources).load(GetParam().scene, scene, animations));
        // Without animations the animated cases would draw still frames and pass without testing
        // what they are for.
        ASSERT_FALSE(animations.empty());
        SRenderSettings& settings = camera.getRenderSettings();
        // These effects are switched on in every case, so their work falls inside the counted
        // frames too.
        settings.fxaa = true;
        settings.fogType = EFogType::ExponentialSquared;
        settings.depthOfField = GetParam().depthOfField;
        settings.ambientOcclusion = true;
        settings.bloom = true;
    }

    // The animations step after the draw, so each frame shows the positions left by the frame
    // before. Their updates run inside the counted region as well, so they must not allocate
    // either.
    void drawFrame() {
        renderer->draw(scene, camera, window, *graphics);
        if (GetParam().animated) {
            for (const std::shared_ptr<IAnimationController>& animation : animations) {
                animation->update(1.0f / 30.0f);
            }
        }
    }

    testing_support::ScopedTempDir directory;
    CResourceManager resources;
    std::unique_ptr<CGraphicsResourceManager> graphics;
    std::unique_ptr<IRenderer> renderer;
    CScene scene;
    // Declared after scene and so destroyed before it, because controllers such as
    // CMovementController keep a raw pointer to the scene.
    std::vector<std::shared_ptr<IAnimationController>> animations;
    StaticCamera camera{glm::lookAt(glm::vec3(-3.0f, 1.5f, -4.0f), glm::vec3(-2.0f, 0.0f, 6.0f), glm::vec3(0, 1, 0)),
                        glm::perspective(0.9f, 1.0f, 0.01f, 1000.0f), glm::vec3(-3.0f, 1.5f, -4.0f)};
    TestWindow window;
};

// The warm-up frames give reusable storage time to reach its final size; only the frames after
// them are held to zero allocations.
TEST_P(SteadyFrameAllocationTest, SteadyFramesAllocateNothing) {
    constexpr int kWarmUpFrames = 3;
    constexpr int kCountedFrames = 3;
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        drawFrame();
    }
    // Waits for the GL commands of the warm-up to complete, so that none are still pending when
    // counting starts.
    glFinish();
    long allocations = 0;
    {
        // This inner block ends the counting before EXPECT_EQ, which may allocate for its message.
        // The total is copied out because the counter dies with the block.
        const CAllocationCounter counter;
        for (int frame = 0; frame < kCountedFrames; ++frame) {
            drawFrame();
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0) << "heap allocations in " << kCountedFrames << " steady frames";
}

// The lambda makes each case name part of the test name, so names must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Renderers, SteadyFrameAllocationTest,
                         ::testing::Values(SSteadyCase{"DeferredStill", ERenderer::Deferred, false, false},
                                           SSteadyCase{"DeferredAnimated", ERenderer::Deferred, true, false},
                                           SSteadyCase{"DeferredDepthOfField", ERenderer::Deferred, true, true},
                                           // Hundreds of moving lights shaded by cells: lists and buffers are kept.
                                           SSteadyCase{"DeferredManyLights", ERenderer::Deferred, true, false,
                                                       "data/scene/many_lights.json"},
                                           SSteadyCase{"ForwardAnimated", ERenderer::Forward, true, false}),
                         [](const ::testing::TestParamInfo<SSteadyCase>& info) { return info.param.name; });

} // namespace
