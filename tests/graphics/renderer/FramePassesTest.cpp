/*
 * Draws frames with the deferred renderer and checks what it reports about itself: the sequence of
 * profiled stretches, and the source file given in its log lines. For the stretches, a recorder
 * attached to the renderer collects the begin and end calls made during a frame, and its list is
 * compared with the expected names. For the log, broken shader sources and unusable scene objects
 * provoke messages, which are looked up once the frames are drawn. The broken sources must be
 * written before the renderer is created, and the recorder must be detached before it goes out of
 * scope.
 */
#include "DeferredRendererFixture.h"

#include "graphics/renderer/profiling/IPassProfiler.h"

#include <string>
#include <vector>

namespace {

using deferred_testing::DeferredRendererTest;

// Records the stretches of a frame that a profiler is told about, as "name" per stretch.
class RecordingProfiler : public IPassProfiler {
public:
    void beginPass(const char* name) override {
        // A nested begin fails the test but is still recorded, so the comparison of the whole list
        // also shows where it happened.
        EXPECT_FALSE(open) << "stretches do not nest: " << name;
        open = true;
        stretches.emplace_back(name);
    }
    void endPass() override {
        EXPECT_TRUE(open);
        open = false;
    }

    std::vector<std::string> stretches;
    // True between a begin and its end. Clearing the stretches leaves it as it is, so a stretch
    // left open also fails the next frame's first begin.
    bool open = false;
};

// The benchmark prints a column per stretch: its names and their order are part of its rows.
TEST_F(DeferredRendererTest, FrameIsMeasuredInTheStretchesTheBenchmarkPrints) {
    ASSERT_TRUE(createRenderer());
    addGround(whiteMaterial());
    scene.addPointLight(glm::vec3(0.0f, 2.0f, 0.0f), 8.0f, glm::vec3(1.0f), 1.0f, false);
    scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(1.0f), 1.0f, true);
    struct Case {
        const char* name;
        bool everyEffect;
        std::vector<std::string> expected;
    };
    // The lists differ only in "ambient occlusion" and "bloom". FXAA and depth of field are
    // switched too but add no name: "post-processing" and "display" are there either way.
    const Case cases[] = {
        {"every effect on",
         true,
         {"geometry", "shadows", "ambient occlusion", "point lights", "tiled lights", "directional lights", "bloom",
          "illumination", "post-processing", "display"}},
        {"every effect off",
         false,
         {"geometry", "shadows", "point lights", "tiled lights", "directional lights", "illumination",
          "post-processing", "display"}},
    };
    RecordingProfiler profiler;
    renderer->setPassProfiler(&profiler);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().ambientOcclusion = c.everyEffect;
        settings().bloom = c.everyEffect;
        settings().fxaa = c.everyEffect;
        settings().depthOfField = c.everyEffect;
        // Both cases share one recorder, so without this the second list would begin with the ten
        // names of the first.
        profiler.stretches.clear();
        drawFrame();
        EXPECT_EQ(profiler.stretches, c.expected);
        EXPECT_FALSE(profiler.open);
    }
    // The renderer belongs to the fixture and outlives this local recorder, so it must not keep
    // the pointer.
    renderer->setPassProfiler(nullptr);
}

// The class a log line names in its function is the class of the file it names, also when a helper logs for a pass.
TEST_F(DeferredRendererTest, EveryRendererLineNamesTheFileOfItsFunctionsClass) {
    directory.writeFile("data/shadersource/post/fog_pass.frag", "not GLSL");
    directory.writeFile("data/shadersource/deferred/ambient_occlusion_pass.frag", "not GLSL");
    directory.writeFile("data/shadersource/display/display_light.frag", "not GLSL");
    ASSERT_TRUE(createRenderer());
    addGround(whiteMaterial());
    // An object without a mesh, one with a program of its own, a light the scene cannot give.
    scene.addSceneObject(999, whiteMaterial(), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    const ResourceId custom = resourceManager.createMaterial(
        -1, -1, -1, -1, -1, resourceManager.loadShader("data/shader/post/fxaa_pass.ini"));
    // The third object after the ground and the one with mesh 999. That order gives the object
    // without a mesh the id 1 which the expected geometryPass message contains.
    scene.addSceneObject(boxMesh(), custom, glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(1.0f), 1.0f, true);
    settings().ambientOcclusion = true;
    // The log is read only after both frames, so an expected line may come from either display
    // mode.
    for (EDisplayMode mode : {EDisplayMode::Final, EDisplayMode::Light}) {
        settings().displayMode = mode;
        drawFrame();
    }

    struct Expected {
        const char* file;
        const char* function;
        const char* message;
    };
    const Expected expected[] = {
        {"CDeferredRenderer.cpp", "CDeferredRenderer::initGeometryPass",
         "GBuffer state: A user-defined FBO is bound and is complete. OK to render."},
        {"CDeferredRenderer.cpp", "CDeferredRenderer::initPostProcessPass",
         "Post process buffer 1 state: A user-defined FBO is bound and is complete. OK to render."},
        {"CAmbientOcclusionPass.cpp", "CAmbientOcclusionPass::init",
         "Occlusion buffer state: A user-defined FBO is bound and is complete. OK to render."},
        {"CDeferredRenderer.cpp", "CDeferredRenderer::fogPass", "Shader program for fog pass could not be retrieved."},
        {"CAmbientOcclusionPass.cpp", "CAmbientOcclusionPass::run",
         "Shader program for ambient occlusion pass could not be retrieved."},
        {"CLightDisplayPass.cpp", "CLightDisplayPass::run",
         "Shader program for light display pass could not be retrieved."},
        {"CDeferredRenderer.cpp", "CDeferredRenderer::geometryPass",
         "Mesh or material of scene object id 1 could not be retrieved."},
        {"CDeferredRenderer.cpp", "CDeferredRenderer::shadowMapPass",
         "Deferred renderer does not support custom material shaders."},
    };
    for (const Expected& line : expected) {
        bool found = false;
        for (const testing_support::LogEntry& entry : log.entries()) {
            // Function and message alone identify a line. A wrong file is then reported as a
            // mismatch below, not as a missing line, and the search goes on so that every
            // repetition is checked.
            found = found || (entry.function == line.function && entry.message == line.message);
            if (entry.function == line.function && entry.message == line.message) {
                EXPECT_EQ(entry.file, line.file) << line.message;
            }
        }
        EXPECT_TRUE(found) << line.function << ": " << line.message << "\n" << log.dump();
    }
    // No line of the renderer's helpers names a file other than its function's class's.
    for (const testing_support::LogEntry& entry : log.entries()) {
        // "CLightDisplayPass::run" gives "CLightDisplayPass". Without "::" the whole function name
        // is kept.
        const std::string owner = entry.function.substr(0, entry.function.find("::"));
        // The length check comes first because size() - 4 is unsigned and would wrap for shorter
        // names. Owners that are neither of the two renderers nor end in "Pass" are not checked.
        const bool renderer = owner == "CDeferredRenderer" || owner == "CForwardRenderer" ||
                              (owner.size() > 4 && owner.compare(owner.size() - 4, 4, "Pass") == 0);
        if (renderer) {
            EXPECT_EQ(entry.file, owner + ".cpp") << entry.function << ": " << entry.message;
        }
    }
}

} // namespace
