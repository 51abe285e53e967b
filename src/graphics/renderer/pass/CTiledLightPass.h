#pragma once

#include "graphics/gl/CBufferTexture.h"
#include "graphics/renderer/frame/CLightTiles.h"
#include "graphics/renderer/pass/AFramePass.h"

#include <memory>
#include <vector>

class AShadowPass;
class CShaderProgram;

// The point lights that have no shadow this frame, all in one full-screen pass: the lights are binned into screen
// tiles on the CPU, lights and lists go to buffer textures, and each pixel reads the geometry buffer once and adds
// the light of its tile's lights. Lights with a shadow are left to their volumes. On while point lights are shaded by
// tiles (the default).
class CTiledLightPass : public AFramePass {
public:
    CTiledLightPass();

    bool isOn(const SRenderSettings& settings) const override;
    void setShading(bool byTiles) { shading = byTiles; }
    bool isShading() const { return shading; }
    // Bins and uploads the lights that have no shadow this frame, for run and for the light-count view. Sends the
    // drawing queued so far on its way first, so that the rasteriser draws it while the lights are binned.
    void bin(const SFrameContext& frame, const AShadowPass& shadows);
    // Shades the lights last binned.
    bool run(const SFrameContext& frame) override;

    // Lights shaded and left out in the last frame.
    std::size_t getDrawnLights() const { return tiles.getBinnedLights(); }
    std::size_t getCulledLights() const { return tiles.getCulledLights(); }
    // The tiles of the last frame, also read by the light-count view.
    const CLightTiles& getTiles() const { return tiles; }
    const CBufferTexture& getTileRanges() const { return *tileRanges; }
    // Sets what light_cells.glsl needs to find a pixel's cell.
    static void setCellUniforms(CShaderProgram& program, const SFrameContext& frame, const CLightTiles& tiles);
    // Copies the frame's point lights with a shadow (or those without) into selected, keeping its storage.
    static void selectLights(const SFrameContext& frame, const AShadowPass& shadows, bool withShadow,
                             std::vector<SFramePointLight>& selected);

private:
    bool initResources(IResourceManager* resourceManager) override;
    void upload();

    bool shading = true;
    CLightTiles tiles;
    std::vector<SFramePointLight> unshadowed;
    std::unique_ptr<CBufferTexture> lightData;
    std::unique_ptr<CBufferTexture> tileRanges;
    std::unique_ptr<CBufferTexture> entries;
    std::size_t reportedDropped = 0;
    // The number of ranges last uploaded when they were all empty; 0 after lists with lights.
    std::size_t emptyRangesUploaded = 0;
};
