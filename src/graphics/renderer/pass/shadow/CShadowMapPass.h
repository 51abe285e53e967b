#pragma once

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/renderer/pass/shadow/AShadowPass.h"
#include "graphics/renderer/pass/shadow/CascadeFit.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <array>

class IResourceManager;

// Depth of the casters as each directional light sees them, into the cascades of the light's shadow map: one layer
// of an array texture per cascade, each fitted to a slice of the camera's view and drawn again only when its
// fitted projection or its casters changed.
class CShadowMapPass : public AShadowPass {
public:
    // 16 bits resolve a cascade's depth range (about four times its radius) far inside the light pass's bias.
    static constexpr GLenum kFormat = GL_DEPTH_COMPONENT16;

    // Four layers of 2000² hold as many texels as the single 4000² map they replace.
    static constexpr std::uint32_t kSize = 2000;
    static constexpr std::uint32_t kLayers = CascadeFit::kCascadeCount;
    static constexpr std::uint64_t kTargetBytes = 2ull * kSize * kSize * kLayers;

    // The cascades of one light in this frame; count is 0 when the light has no shadow.
    struct SCascades {
        std::array<CascadeFit::SCascade, CascadeFit::kCascadeCount> cascades;
        std::size_t count = 0;
    };

    CShadowMapPass(const SPassSites& sites, CObjectAdmission& admission, SShadowStatistics& statistics);

    bool run(const SFrameContext& frame) override;

    // After run: the cascades the n-th directional light reads.
    const SCascades& getCascades(std::size_t light) const;

private:
    bool initResources(IResourceManager* resourceManager) override;
    std::shared_ptr<CTexture> makeTarget(std::uint32_t size) const override;
    std::size_t getPartCount() const override { return kLayers; }
    void detachTargets() override;
    // Every directional light that asks for a shadow reaches the whole view; the brighter matters more.
    void rankLights(const SFrameContext& frame);
    // A sphere around every object that can cast or receive a shadow.
    void measureBound(const SFrameContext& frame);
    // Fits the cascades of a light to this frame's view; none when the view or the bound gives nothing to fit.
    void fitCascades(const SFrameContext& frame, const glm::mat4& lightView, SCascades& fitted) const;
    // The casters that can shadow a cascade: the objects inside its volume.
    void collectCasters(const SFrameContext& frame, const glm::mat4& lightViewProjection,
                        std::vector<SShadowCaster>& casters);
    // Draws the light's cascades that changed; false when one could not be drawn.
    bool updateCascades(const SFrameContext& frame, CShadowCache& shadow, const SCascades& fitted);
    bool draw(const SFrameContext& frame, const glm::mat4& viewProjection, const CShadowCache& shadow,
              std::size_t layer);

    CFrameBuffer buffer;
    std::vector<float> importance;
    std::vector<SCascades> lightCascades;
    CascadeFit::SSphere bound;
    SCascades none;
};
