#pragma once

#include "graphics/renderer/frame/SCameraMatrices.h"

#include <cstdint>

class CFrameScene;
class IGraphicsResourceManager;
struct SRenderSettings;

// What every pass of one frame may read, computed once at the frame's start: the window size, the main camera's
// matrices and render settings, the scene's objects and lights, and where the GPU objects are found.
struct SFrameContext {
    std::uint32_t width;
    std::uint32_t height;
    const SCameraMatrices& camera;
    const SRenderSettings& settings;
    const CFrameScene& scene;
    IGraphicsResourceManager& resources;
};
