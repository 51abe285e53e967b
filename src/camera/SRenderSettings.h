#pragma once

#include "camera/EDisplayMode.h"
#include "camera/EFogType.h"

// Per-view switches and parameters that steer the deferred renderer's passes.
struct SRenderSettings {
    EFogType fogType = EFogType::None;
    EDisplayMode displayMode = EDisplayMode::Final;
    bool depthOfField = true;
    float focusNear = 0.5f;
    float blurNear = 0.1f;
    float focusFar = 50.0f;
    float blurFar = 80.0f;
    bool fxaa = true;
    // Screen-space ambient occlusion darkens the ambient light in creases and corners.
    bool ambientOcclusion = true;
    // The bright parts of the image bleed into their surroundings.
    bool bloom = false;
    // The directional lights colour each cascade of their shadow, to show where one ends and the next begins.
    bool showCascades = false;
    // Linear light is multiplied by this before the filmic curve; 2 is one stop brighter.
    float exposure = 1.0f;
};
