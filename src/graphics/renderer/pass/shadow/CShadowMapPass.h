#pragma once

#include "graphics/renderer/core/CFrameBuffer.h"
#include "graphics/renderer/pass/shadow/AShadowPass.h"
#include "resource/core/ResourceTypes.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

class IResourceManager;

// Depth of the casters as each directional light sees them, into the light's shadow map.
class CShadowMapPass : public AShadowPass {
public:
    // 16 bits resolve the map's 300 units of depth to 0.005, inside its bias of 0.015, in half the bytes of 24-bit
    // depth, so the map is made and cleared in half the time.
    static constexpr GLenum kFormat = GL_DEPTH_COMPONENT16;

    static constexpr std::uint32_t kSize = 4000;
    static constexpr std::uint64_t kTargetBytes = 2ull * kSize * kSize;

    using AShadowPass::AShadowPass;

    bool init(IResourceManager* resourceManager);
    void run(const SFrameContext& frame);

    // The map covers a 300-unit cube around the origin along the light direction.
    static glm::mat4 lightProjection();

private:
    std::shared_ptr<CTexture> makeTarget(std::uint32_t size) const override;
    std::uint32_t getTargetSize() const override { return kSize; }
    // Every directional light that asks for a shadow reaches the whole view; the brighter matters more.
    void rankLights(const SFrameContext& frame);
    // The casters that can shadow the map: the objects inside the light's volume.
    void collectCasters(const SFrameContext& frame, const glm::mat4& lightViewProjection,
                        std::vector<SShadowCaster>& casters);
    bool draw(const SFrameContext& frame, const glm::mat4& view, const glm::mat4& projection,
              const CShadowCache& shadow);

    ResourceId programId = kInvalidResourceId;
    CFrameBuffer buffer;
    // Attached again only when another directional light's map is drawn.
    const CTexture* attached = nullptr;
    std::vector<float> importance;
};
