#pragma once

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/renderer/frame/CFrustum.h"
#include "graphics/renderer/pass/shadow/AShadowPass.h"
#include "graphics/renderer/pass/shadow/CubeFaceSize.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <array>

class IResourceManager;

// Distance of the casters from each point light into the six faces of the light's cube, each face drawing only the
// casters inside it. Each face is drawn again only when what it holds changed, and not at all while no pixel in view
// can read it.
class CShadowCubePass : public AShadowPass {
public:
    // Half floats keep a cube's distances to one part in 2048, well inside the lookup's bias (two texels, 0.4 % of
    // the distance with 1024² faces, plus 0.01), in half the bytes of 32-bit distances, so the cube is made and
    // cleared in half the time.
    static constexpr GLenum kFormat = GL_R16F;

    static constexpr unsigned kFaceCount = 6;
    // The largest faces; lights that look small get smaller ones (CubeFaceSize).
    static constexpr std::uint32_t kSize = CubeFaceSize::kLargest;
    // Six faces of half floats per texel of a face.
    static constexpr std::uint64_t kBytesPerTexel = 6ull * 2ull;
    static constexpr std::uint64_t kTargetBytes = kBytesPerTexel * kSize * kSize;

    CShadowCubePass(const SPassSites& sites, CObjectAdmission& admission, SShadowStatistics& statistics);

    bool run(const SFrameContext& frame) override;

    // Faces sized by how large each light looks (the default), or all of the largest side as before sizes were
    // chosen, to measure what the sizes save.
    void setSizedByImportance(bool sized);

private:
    bool initResources(IResourceManager* resourceManager) override;
    std::shared_ptr<CTexture> makeTarget(std::uint32_t size) const override;
    // Each face is drawn, and reused, on its own.
    std::size_t getPartCount() const override { return kFaceCount; }
    void detachTargets() override;
    // Lights in view that ask for a shadow matter by how bright they are and how large they look; how large they
    // look also sets the side of their faces.
    void rankLights(const SFrameContext& frame);
    using FaceSet = std::array<bool, kFaceCount>;
    struct SViewBounds {
        CFrustum frustum;
        std::array<glm::vec3, 8> corners;
    };
    static glm::mat4 faceViewOf(const glm::vec3& position, unsigned face);
    // False when no pixel in view can read the face: it is neither drawn nor counted, and keeps what it holds.
    static bool faceMeetsView(const SViewBounds& view, const SFramePointLight& light, unsigned face);
    // The casters that can shadow a point light: the objects within its radius, into inReach.
    void collectCasters(const SFrameContext& frame, const SFramePointLight& light);
    // Of those, the ones inside one face.
    void takeFaceCasters(const CFrustum& faceVolume, std::vector<SShadowCaster>& casters) const;
    // Draws the given faces again; false when it could not draw.
    bool drawFaces(const SFrameContext& frame, const glm::vec3& position, const glm::mat4& projection,
                   const CShadowCache& shadow, const FaceSet& faces);

    CFrameBuffer buffer;
    std::shared_ptr<CTexture> depthTexture;
    // The light's casters within reach, kept from light to light and frame to frame.
    std::vector<SShadowCaster> inReach;
    std::vector<float> importance;
    std::vector<std::uint32_t> sides;
    bool sizedByImportance = true;
};
