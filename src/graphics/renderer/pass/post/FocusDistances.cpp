/*
 * Copies the four blur and focus distances of the render settings into uniforms of the given
 * program, so that programs set up here blur by the same distances.
 */
#include "graphics/renderer/pass/post/FocusDistances.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

void setFocusDistances(CShaderProgram& program, const SRenderSettings& settings) {
    program.setUniform(ShaderConstants::kBlurNear, settings.blurNear);
    program.setUniform(ShaderConstants::kFocusNear, settings.focusNear);
    program.setUniform(ShaderConstants::kFocusFar, settings.focusFar);
    program.setUniform(ShaderConstants::kBlurFar, settings.blurFar);
}
