/*
 * Copies what a frame needs out of the scene into plain lists that the passes can read repeatedly.
 * The camera's query is refreshed by readObjects and then consumed as a stream: objects first,
 * then the point and directional lights in readLights. Since both methods share that query,
 * readObjects has to run first; before its first call there is no query to read. Objects that
 * cannot be drawn stay in the list with a state telling why, whereas lights that cannot be read
 * are dropped.
 */
#include "graphics/renderer/frame/CFrameScene.h"

#include "debug/CLogger.h"
#include "graphics/resource/CMaterial.h"
#include "graphics/resource/CMesh.h"
#include "graphics/resource/IGraphicsResourceManager.h"
#include "scene/IScene.h"
#include "scene/ISceneQuery.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Rotation keeps a mesh within its sphere about the origin; scaling may stretch it by the largest factor.
float largestScale(const glm::vec3& scale) {
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

// A missing mesh is reported ahead of a missing material, so an object lacking both counts as
// MissingMesh.
SFrameObject::EState stateOf(const CMesh* mesh, const CMaterial* material) {
    if (mesh == nullptr) {
        return SFrameObject::EState::MissingMesh;
    }
    return material == nullptr ? SFrameObject::EState::MissingMaterial : SFrameObject::EState::Drawable;
}

} // namespace

CFrameScene::CFrameScene() = default;

CFrameScene::~CFrameScene() = default;

void CFrameScene::readObjects(IScene& scene, ICamera& camera, IGraphicsResourceManager& graphicsResourceManager) {
    scene.refreshQuery(camera, query);
    // Clearing keeps the vector's capacity, which lets the next frame refill it without
    // allocating.
    objects.clear();
    while (query->hasNextSceneObject()) {
        SFrameObject object;
        SShadowCaster& caster = object.caster;
        caster.index = query->getNextSceneObject();
        ResourceId meshId = kInvalidResourceId;
        ResourceId materialId = kInvalidResourceId;
        // When the scene cannot give the object, it is still added below with its index and the
        // state it was constructed with, so later code must check the state before using the mesh
        // or material.
        if (scene.getSceneObject(caster.index, meshId, materialId, caster.position, caster.rotation, caster.scale)) {
            const CMesh* mesh = graphicsResourceManager.getMesh(meshId);
            const CMaterial* material = graphicsResourceManager.getMaterial(materialId);
            object.state = stateOf(mesh, material);
            if (object.state == SFrameObject::EState::Drawable) {
                // These are plain pointers that keep nothing alive, so the mesh and material must
                // outlive the use of this list.
                caster.mesh = mesh;
                caster.material = material;
                // The sphere must enclose the scaled mesh in any rotation: radius 2 with scale (1,
                // -3, 0.5) gives 2 * 3 = 6. The absolute value keeps a mirrored axis from
                // shrinking it.
                caster.boundingRadius = mesh->getBoundingRadius() * largestScale(caster.scale);
                object.customShader = material->hasCustomShader();
            }
        }
        objects.push_back(object);
    }
}

void CFrameScene::readLights(const IScene& scene, const SLogSite& pointLightSite,
                             const SLogSite& directionalLightSite) {
    pointLights.clear();
    while (query->hasNextPointLight()) {
        const std::int64_t index = query->getNextPointLight();
        SFramePointLight light;
        if (!scene.getPointLight(index, light.position, light.radius, light.color, light.intensity,
                                 light.castsShadow)) {
            LOG_ERROR_AT(pointLightSite, "Failed to retrieve point light data from point light id %i.",
                         static_cast<int>(index));
            continue;
        }
        pointLights.push_back(light);
    }
    directionalLights.clear();
    while (query->hasNextDirectionalLight()) {
        const std::int64_t index = query->getNextDirectionalLight();
        SFrameDirectionalLight light;
        if (!scene.getDirectionalLight(index, light.direction, light.color, light.intensity, light.castsShadow)) {
            LOG_ERROR_AT(directionalLightSite, "Failed to retrieve directional light data from point light id %i.",
                         static_cast<int>(index));
            continue;
        }
        // Worked out once here, so that users of the light share the same view matrix.
        light.view = directionalLightView(light.direction);
        directionalLights.push_back(light);
    }
    // Both start at zero, so the ambient light is black if the scene writes neither.
    glm::vec3 color(0.0f);
    float intensity = 0.0f;
    scene.getAmbientLight(color, intensity);
    ambientLight = color * intensity;
}

// A light straight up or down has no side vector with the usual up vector, so it takes the z axis as up instead.
glm::mat4 CFrameScene::directionalLightView(const glm::vec3& direction) {
    const glm::vec3 forward = glm::normalize(direction);
    // The limit 0.9999 is reached within about 0.8 degrees of vertical, where the cross product
    // with the y axis becomes too short to give a reliable side vector.
    const glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::lookAt(glm::vec3(0.0f), forward, up);
}
