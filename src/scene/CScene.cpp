/*
 * Keeps the items of a scene in one list per kind and hands out list positions as handles. An add
 * appends and returns the new index; get and set check an index before touching a list, so an
 * invalid one changes nothing. Items are never erased or reordered here, which keeps earlier
 * indices meaning the same item. For a walk over the scene only the three list sizes go to
 * CSceneQuery, so a query holds no pointers into the lists, and its user fetches each item through
 * the get methods.
 */
#include "scene/CScene.h"

#include "scene/CSceneQuery.h"

namespace {

// The valid range is 0 to size - 1, so an empty list has no valid index. The sign is tested before
// the cast, so the comparison with size() is between unsigned values. With three items, 2 passes
// while 3 and -1 fail.
template <typename T>
bool isValidIndex(const std::vector<T>& items, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < items.size();
}

// The new item is last, so its index is the size after the push minus one: the first add returns
// 0, the third returns 2. Equal items are not merged; each add gets its own index.
template <typename T>
std::int64_t append(std::vector<T>& items, const T& item) {
    items.push_back(item);
    return static_cast<std::int64_t>(items.size()) - 1;
}

template <typename T>
std::int64_t countOf(const std::vector<T>& items) {
    return static_cast<std::int64_t>(items.size());
}

} // namespace

std::int64_t CScene::addSceneObject(ResourceId mesh, ResourceId material, const glm::vec3& position,
                                    const glm::vec3& rotation, const glm::vec3& scale) {
    // The braces fill the struct in its declaration order. Position, rotation and scale share a
    // type, so swapping two of them would still compile.
    return append(sceneObjects, SSceneObject{mesh, material, position, rotation, scale});
}

bool CScene::getSceneObject(std::int64_t index, ResourceId& mesh, ResourceId& material, glm::vec3& position,
                            glm::vec3& rotation, glm::vec3& scale) const {
    if (!isValidIndex(sceneObjects, index)) {
        return false;
    }
    // This reference serves only the copies below. It must not be kept, because a later add can
    // reallocate the vector.
    const SSceneObject& object = sceneObjects[static_cast<std::size_t>(index)];
    mesh = object.mesh;
    material = object.material;
    position = object.position;
    rotation = object.rotation;
    scale = object.scale;
    return true;
}

// Replaces the whole record. To change one field, read the others with getSceneObject and pass
// them back, as the animation controllers do.
void CScene::setSceneObject(std::int64_t index, ResourceId mesh, ResourceId material, const glm::vec3& position,
                            const glm::vec3& rotation, const glm::vec3& scale) {
    if (isValidIndex(sceneObjects, index)) {
        sceneObjects[static_cast<std::size_t>(index)] = SSceneObject{mesh, material, position, rotation, scale};
    }
}

std::int64_t CScene::addPointLight(const glm::vec3& position, float radius, const glm::vec3& color, float intensity,
                                   bool castsShadow) {
    return append(pointLights, SPointLight{position, radius, color, intensity, castsShadow});
}

bool CScene::getPointLight(std::int64_t index, glm::vec3& position, float& radius, glm::vec3& color, float& intensity,
                           bool& castsShadow) const {
    if (!isValidIndex(pointLights, index)) {
        return false;
    }
    const SPointLight& light = pointLights[static_cast<std::size_t>(index)];
    position = light.position;
    radius = light.radius;
    color = light.color;
    intensity = light.intensity;
    castsShadow = light.castsShadow;
    return true;
}

void CScene::setPointLight(std::int64_t index, const glm::vec3& position, float radius, const glm::vec3& color,
                           float intensity, bool castsShadow) {
    if (isValidIndex(pointLights, index)) {
        pointLights[static_cast<std::size_t>(index)] = SPointLight{position, radius, color, intensity, castsShadow};
    }
}

std::int64_t CScene::addDirectionalLight(const glm::vec3& direction, const glm::vec3& color, float intensity,
                                         bool castsShadow) {
    return append(directionalLights, SDirectionalLight{direction, color, intensity, castsShadow});
}

bool CScene::getDirectionalLight(std::int64_t index, glm::vec3& direction, glm::vec3& color, float& intensity,
                                 bool& castsShadow) const {
    if (!isValidIndex(directionalLights, index)) {
        return false;
    }
    const SDirectionalLight& light = directionalLights[static_cast<std::size_t>(index)];
    direction = light.direction;
    color = light.color;
    intensity = light.intensity;
    castsShadow = light.castsShadow;
    return true;
}

void CScene::setDirectionalLight(std::int64_t index, const glm::vec3& direction, const glm::vec3& color,
                                 float intensity, bool castsShadow) {
    if (isValidIndex(directionalLights, index)) {
        directionalLights[static_cast<std::size_t>(index)] =
            SDirectionalLight{direction, color, intensity, castsShadow};
    }
}

void CScene::setAmbientLight(const glm::vec3& color, float intensity) {
    ambientColor = color;
    ambientIntensity = intensity;
}

// There is one ambient light and no index that could be out of range, so this cannot fail.
bool CScene::getAmbientLight(glm::vec3& color, float& intensity) const {
    color = ambientColor;
    intensity = ambientIntensity;
    return true;
}

// The counts are taken at this moment; items added later appear only after refreshQuery or in a
// new query.
std::unique_ptr<ISceneQuery> CScene::createQuery(const ICamera&) const {
    return std::make_unique<CSceneQuery>(countOf(sceneObjects), countOf(pointLights), countOf(directionalLights));
}

void CScene::refreshQuery(const ICamera& camera, std::unique_ptr<ISceneQuery>& query) const {
    // The cast gives null both for an empty pointer and for a query of another type. Either way a
    // new query is made, and the assignment destroys the old one.
    auto* own = dynamic_cast<CSceneQuery*>(query.get());
    if (own == nullptr) {
        query = createQuery(camera);
        return;
    }
    own->reset(countOf(sceneObjects), countOf(pointLights), countOf(directionalLights));
}
