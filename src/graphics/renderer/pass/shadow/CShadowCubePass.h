#pragma once

#include "graphics/renderer/core/CFrameBuffer.h"
#include "graphics/renderer/pass/shadow/AShadowPass.h"
#include "resource/core/ResourceTypes.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

class IResourceManager;

// Distance of the casters from each point light into the six faces of the light's cube, each face drawing only the
// casters inside it.
class CShadowCubePass : public AShadowPass {
public:
    // Half floats keep a cube's distances to one part in 2048, well inside the lookup's bias (0.4 % of the distance
    // plus 0.01), in half the bytes of 32-bit distances, so the cube is made and cleared in half the time.
    static constexpr GLenum kFormat = GL_R16F;

    using AShadowPass::AShadowPass;

    static constexpr std::uint32_t kSize = 1024;
    // Six faces of half floats.
    static constexpr std::uint64_t kTargetBytes = 6ull * kSize * kSize * 2ull;

    bool init(IResourceManager* resourceManager);
    void run(const SFrameContext& frame);

private:
    std::shared_ptr<CTexture> makeTarget(std::uint32_t size) const override;
    std::uint32_t getTargetSize() const override { return kSize; }
    // Lights in view that ask for a shadow matter by how bright they are and how large they look.
    void rankLights(const SFrameContext& frame);
    // The casters that can shadow a point light: the objects within its radius.
    void collectCasters(const SFrameContext& frame, const glm::vec3& position, float radius,
                        std::vector<SShadowCaster>& casters);
    bool draw(const SFrameContext& frame, const glm::vec3& position, const glm::mat4& projection,
              const CShadowCache& shadow);

    ResourceId programId = kInvalidResourceId;
    CFrameBuffer buffer;
    std::shared_ptr<CTexture> depthTexture;
    std::vector<float> importance;
};
