#pragma once

#include "graphics/renderer/core/CFrameBuffer.h"
#include "graphics/renderer/pass/shadow/AShadowPass.h"
#include "graphics/renderer/pass/shadow/CubeFaceSize.h"
#include "resource/core/ResourceTypes.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

class IResourceManager;

// Distance of the casters from each point light into the six faces of the light's cube, each face drawing only the
// casters inside it.
class CShadowCubePass : public AShadowPass {
public:
    // Half floats keep a cube's distances to one part in 2048, well inside the lookup's bias (two texels, 0.4 % of
    // the distance with 1024² faces, plus 0.01), in half the bytes of 32-bit distances, so the cube is made and
    // cleared in half the time.
    static constexpr GLenum kFormat = GL_R16F;

    // The largest faces; lights that look small get smaller ones (CubeFaceSize).
    static constexpr std::uint32_t kSize = CubeFaceSize::kLargest;
    // Six faces of half floats per texel of a face.
    static constexpr std::uint64_t kBytesPerTexel = 6ull * 2ull;
    static constexpr std::uint64_t kTargetBytes = kBytesPerTexel * kSize * kSize;

    CShadowCubePass(CObjectAdmission& admission, SShadowStatistics& statistics);

    bool init(IResourceManager* resourceManager);
    void run(const SFrameContext& frame);

    // Faces sized by how large each light looks (the default), or all of the largest side as before sizes were
    // chosen, to measure what the sizes save.
    void setSizedByImportance(bool sized);

private:
    std::shared_ptr<CTexture> makeTarget(std::uint32_t size) const override;
    void detachTargets() override;
    // Lights in view that ask for a shadow matter by how bright they are and how large they look; how large they
    // look also sets the side of their faces.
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
    std::vector<std::uint32_t> sides;
    bool sizedByImportance = true;
};
