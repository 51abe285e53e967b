/*
 * Checks that the screen-quad pass has its mesh from construction on, a single indexed point,
 * while its shader program arrives only with init. Until init succeeds the program id stays
 * invalid, and a failed load is reported with the path.
 */
#include "graphics/renderer/pass/CScreenQuadPass.h"

#include "graphics/resource/CMesh.h"
#include "resource/core/CResourceManager.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using CScreenQuadPassTest = testing_support::GLTest;

TEST_F(CScreenQuadPassTest, BuildsAPointMeshAndLoadsTheCompositionProgram) {
    testing_support::ScopedTempDir directory;
    directory.copyFromSource("data/shader/compose_screenquad.ini");
    directory.copyFromSource("data/shadersource");
    CResourceManager resourceManager;
    CScreenQuadPass pass;

    ASSERT_NE(pass.getMesh()->getVertexArray(), nullptr);
    EXPECT_EQ(pass.getMesh()->getPrimitiveType(), EPrimitiveType::Point);
    EXPECT_EQ(pass.getMesh()->getIndexBuffer()->getSize(), 1u);
    EXPECT_EQ(pass.getShaderProgramId(), kInvalidResourceId);
    EXPECT_TRUE(pass.init(&resourceManager));
    // Loading the same path again yields the id the pass already holds, which shows that init
    // loaded this very program through the manager.
    EXPECT_EQ(pass.getShaderProgramId(), resourceManager.loadShader("data/shader/compose_screenquad.ini"));
}

TEST_F(CScreenQuadPassTest, MissingCompositionProgramFailsWithItsPath) {
    // Nothing is copied into this directory, so the relative shader path leads to no file.
    testing_support::ScopedTempDir directory;
    testing_support::LogCapture log;
    CResourceManager resourceManager;
    CScreenQuadPass pass;
    EXPECT_FALSE(pass.init(&resourceManager));
    EXPECT_EQ(pass.getShaderProgramId(), kInvalidResourceId);
    EXPECT_TRUE(log.contains("Error", "CScreenQuadPass::init",
                             "Failed to load screenquad shader data/shader/compose_screenquad.ini."));
}

} // namespace
