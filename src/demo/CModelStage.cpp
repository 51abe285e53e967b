#include "demo/CModelStage.h"

#include "debug/CLogger.h"
#include "resource/core/IResourceManager.h"
#include "scene/IScene.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kGroundHalfSize = 15.0f;
// The ground's colour, sRGB: a light grey on which both the model's colours and its shadow read well.
constexpr std::uint8_t kGroundShade = 150;
const glm::vec3 kSunDirection(-0.35f, -0.85f, -0.4f);
const glm::vec3 kSunColor(1.0f, 0.95f, 0.86f);
constexpr float kSunIntensity = 0.85f;
const glm::vec3 kAmbientColor(0.55f, 0.6f, 0.7f);
constexpr float kAmbientIntensity = 0.35f;
// From the front, on the sun's side and a little above: the lit faces and the shadow are both in view.
const glm::vec3 kViewDirection(0.5f, 0.35f, 1.0f);
// Room around the model in the frame.
constexpr float kFramingMargin = 1.15f;

// Beyond this span the squares of a model's coordinates, which the renderer measures its meshes by, leave float's
// range, and the fitted scale falls towards zero.
constexpr double kMaxModelSpan = 1e18;

struct SBounds {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};

    void add(const std::vector<float>& positions) {
        for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
            const glm::vec3 p(positions[i], positions[i + 1], positions[i + 2]);
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
};

} // namespace

bool CModelStage::build(const std::string& file, float fieldOfView, IResourceManager& resources, IScene& scene) {
    std::vector<SModelPartResource> parts;
    if (!resources.loadModel(file, parts)) {
        return false;
    }
    SBounds bounds;
    for (const SModelPartResource& part : parts) {
        SMeshData mesh;
        resources.getMesh(part.mesh, mesh.positions, mesh.indices, mesh.normals, mesh.texCoords, mesh.primitiveType);
        bounds.add(mesh.positions);
    }
    // Measured in double: the span of coordinates near float's limit overflows in float.
    const double span = glm::length(glm::dvec3(bounds.high) - glm::dvec3(bounds.low));
    if (!(span <= kMaxModelSpan)) {
        LOG_ERROR("CModelStage::build",
                  "The model file %s spans %g units, more than the %g units a model can span to be fitted to the "
                  "stage.",
                  file.c_str(), span, kMaxModelSpan);
        return false;
    }
    const glm::vec3 center = (bounds.low + bounds.high) * 0.5f;
    const float radius = static_cast<float>(span * 0.5);
    const float scale = radius > 0.0f ? kModelRadius / radius : 1.0f;
    // Centred above the origin, standing on the ground.
    const glm::vec3 position(-center.x * scale, -bounds.low.y * scale, -center.z * scale);
    for (const SModelPartResource& part : parts) {
        scene.addSceneObject(part.mesh, part.material, position, glm::vec3(0.0f), glm::vec3(scale));
    }
    LOG_INFO("CModelStage::build", "Showing model %s with %zu parts, scaled by %g to the stage.", file.c_str(),
             parts.size(), static_cast<double>(scale));
    addGround(resources, scene);
    addLights(scene);
    // The camera projects with the tangent of half its field of view, whatever angle that stands for.
    const float halfAngle = std::atan(std::abs(std::tan(fieldOfView * 0.5f)));
    const float distance = kFramingMargin * kModelRadius / std::sin(halfAngle);
    cameraTarget = glm::vec3(0.0f, (bounds.high.y - bounds.low.y) * scale * 0.5f, 0.0f);
    cameraPosition = cameraTarget + glm::normalize(kViewDirection) * distance;
    return true;
}

void CModelStage::addGround(IResourceManager& resources, IScene& scene) const {
    const float h = kGroundHalfSize;
    const ResourceId mesh =
        resources.createMesh({-h, 0, -h, -h, 0, h, h, 0, h, h, 0, -h}, {0, 1, 2, 0, 2, 3},
                             {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, {0, 0, 0, 1, 1, 1, 1, 0}, EPrimitiveType::Triangle);
    const ResourceId shade = resources.createImage({kGroundShade, kGroundShade, kGroundShade}, 1, 1, EColorFormat::RGB);
    const ResourceId material = resources.createMaterial(shade, kInvalidResourceId, kInvalidResourceId,
                                                         kInvalidResourceId, kInvalidResourceId, kInvalidResourceId);
    scene.addSceneObject(mesh, material, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
}

void CModelStage::addLights(IScene& scene) {
    scene.addDirectionalLight(kSunDirection, kSunColor, kSunIntensity, true);
    scene.setAmbientLight(kAmbientColor, kAmbientIntensity);
}
