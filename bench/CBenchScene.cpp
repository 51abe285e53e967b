/*
 * Fills benchmark scenes from a showcase scene and moves their items between frames. The
 * constructor counts the showcase's items and measures the ground they stand on; build and
 * buildManyLights use those numbers, and both go through buildObjects first. They only add to the
 * scene they are given, so a scene used twice would hold both sets. The showcase is kept by
 * reference and read again on each build, so it has to outlive this object and keep the items it
 * had when counted.
 */
#include "CBenchScene.h"

#include "camera/StaticCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Without a gap, an object at the maximum of one tile and one at the minimum of the next could
// land on the same spot.
constexpr float kTileGap = 4.0f;
constexpr float kLightRoundHeight = 0.5f;
constexpr float kTurnPerFrame = 0.01f;
constexpr float kLightSwing = 0.05f;

struct SObject {
    ResourceId mesh = kInvalidResourceId;
    ResourceId material = kInvalidResourceId;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
};

struct SPointLight {
    glm::vec3 position{0.0f};
    float radius = 0.0f;
    glm::vec3 color{0.0f};
    float intensity = 0.0f;
    bool castsShadow = false;
};

// The object's fields are meaningful only when this returns true; callers skip the index
// otherwise.
bool readObject(const IScene& scene, std::int64_t index, SObject& object) {
    return scene.getSceneObject(index, object.mesh, object.material, object.position, object.rotation, object.scale);
}

bool readPointLight(const IScene& scene, std::int64_t index, SPointLight& light) {
    return scene.getPointLight(index, light.position, light.radius, light.color, light.intensity, light.castsShadow);
}

} // namespace

// Exhausts one query, kind by kind. The loops over objects and directional lights drop the
// returned index, since only the number of steps matters.
CBenchScene::SItemCounts CBenchScene::count(const IScene& scene) {
    const StaticCamera anyCamera(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec3(0.0f));
    const auto query = scene.createQuery(anyCamera);
    SItemCounts counts;
    for (; query->hasNextSceneObject(); query->getNextSceneObject()) {
        ++counts.objects;
    }
    // Whether a light casts a shadow is known only after reading it. A light that cannot be read
    // still counts as a point light, so shadowedPointLights never exceeds pointLights.
    while (query->hasNextPointLight()) {
        SPointLight light;
        if (readPointLight(scene, query->getNextPointLight(), light)) {
            counts.shadowedPointLights += light.castsShadow ? 1 : 0;
        }
        ++counts.pointLights;
    }
    for (; query->hasNextDirectionalLight(); query->getNextDirectionalLight()) {
        ++counts.directionalLights;
    }
    return counts;
}

CBenchScene::CBenchScene(const CScene& showcase) : showcase(showcase), counts(count(showcase)) {
    // Both start at 0 and are shared by x and z, so the square tile always includes the origin.
    // With x from -3 to 5 and z from -2 to 9 the range is -3 to 9, and tileSize becomes 12 + 4 =
    // 16.
    float minimum = 0.0f;
    float maximum = 0.0f;
    // These start at the opposite limits instead, so the first object read replaces them and the
    // bounds fit the objects' positions alone.
    groundMinimum = glm::vec2(std::numeric_limits<float>::max());
    groundMaximum = glm::vec2(std::numeric_limits<float>::lowest());
    groundHeight = std::numeric_limits<float>::max();
    // Relies on the scene's object indices running from 0 to the count without holes.
    for (std::int64_t index = 0; index < counts.objects; ++index) {
        SObject object;
        if (readObject(showcase, index, object)) {
            minimum = std::min({minimum, object.position.x, object.position.z});
            maximum = std::max({maximum, object.position.x, object.position.z});
            groundMinimum = glm::min(groundMinimum, glm::vec2(object.position.x, object.position.z));
            groundMaximum = glm::max(groundMaximum, glm::vec2(object.position.x, object.position.z));
            groundHeight = std::min(groundHeight, object.position.y);
        }
    }
    tileSize = maximum - minimum + kTileGap;
}

void CBenchScene::build(std::int64_t pointLights, std::int64_t objectFactor, CScene& scene) const {
    buildObjects(objectFactor, scene);
    // The test of counts.pointLights keeps the remainder and division below from dividing by zero.
    // With 3 lights of its own, light 7 copies light 1 (7 % 3) in round 2 (7 / 3) and is raised by
    // 2 * 0.5 = 1.
    for (std::int64_t light = 0; counts.pointLights > 0 && light < pointLights; ++light) {
        SPointLight pointLight;
        if (readPointLight(showcase, light % counts.pointLights, pointLight)) {
            const float round = static_cast<float>(light / counts.pointLights);
            scene.addPointLight(pointLight.position + glm::vec3(0.0f, round * kLightRoundHeight, 0.0f),
                                pointLight.radius, pointLight.color, pointLight.intensity, pointLight.castsShadow);
        }
    }
}

// Lights on a jittered grid over the courtyard, low over the floor, each of a hue of its own.
void CBenchScene::buildManyLights(std::int64_t pointLights, CScene& scene, bool castShadows) const {
    buildObjects(1, scene);
    // The smallest square grid with a cell for each light: 10 lights give a side of 4, with 6
    // cells left empty. For 0 lights the side is 0, but the loop that divides by it does not run.
    const auto side = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(pointLights))));
    const glm::vec2 extent = groundMaximum - groundMinimum;
    for (std::int64_t light = 0; light < pointLights; ++light) {
        // Derived from the index, so each run places the lights alike. It stays below 1, which
        // keeps a light in its own cell: with a side of 4, light 1 has jitter 41 / 101 = 0.41 and
        // lands at (1.41 / 4, 0.59 / 4).
        const auto jitter = static_cast<float>((light * 7919) % 101) / 101.0f;
        const glm::vec2 cell((static_cast<float>(light % side) + jitter) / static_cast<float>(side),
                             (static_cast<float>(light / side) + 1.0f - jitter) / static_cast<float>(side));
        const glm::vec2 ground = groundMinimum + cell * extent;
        // Each light turns the hue by 0.618 of a circle, which sets neighbours far apart. The
        // three channels are a third of a circle from each other and stay between 0.1 and 1.
        const float hue = static_cast<float>(light) * 0.618034f * 6.2831853f;
        const glm::vec3 color(0.55f + 0.45f * std::cos(hue), 0.55f + 0.45f * std::cos(hue + 2.0944f),
                              0.55f + 0.45f * std::cos(hue + 4.1888f));
        scene.addPointLight(glm::vec3(ground.x, groundHeight + 0.3f + 1.2f * jitter, ground.y), 1.5f + jitter, color,
                            1.2f, castShadows);
    }
}

void CBenchScene::buildObjects(std::int64_t objectFactor, CScene& scene) const {
    glm::vec3 ambientColor(0.0f);
    float ambientIntensity = 0.0f;
    showcase.getAmbientLight(ambientColor, ambientIntensity);
    scene.setAmbientLight(ambientColor, ambientIntensity);
    // Rounded to the nearest side, so a factor that is no square gives another number of copies: 5
    // gives 2 tiles a side, hence 4 copies.
    const auto tilesPerSide = static_cast<std::int64_t>(std::lround(std::sqrt(static_cast<double>(objectFactor))));
    for (std::int64_t row = 0; row < tilesPerSide; ++row) {
        for (std::int64_t column = 0; column < tilesPerSide; ++column) {
            // The first tile has no offset, so one copy stays exactly where the showcase has it;
            // the others extend towards positive x and z.
            const glm::vec3 offset(static_cast<float>(column) * tileSize, 0.0f, static_cast<float>(row) * tileSize);
            for (std::int64_t index = 0; index < counts.objects; ++index) {
                SObject object;
                if (readObject(showcase, index, object)) {
                    scene.addSceneObject(object.mesh, object.material, object.position + offset, object.rotation,
                                         object.scale);
                }
            }
        }
    }
    // Directional and ambient light have no position, so they are added once, not per tile.
    for (std::int64_t light = 0; light < counts.directionalLights; ++light) {
        glm::vec3 direction(0.0f);
        glm::vec3 color(0.0f);
        float intensity = 0.0f;
        bool castsShadow = false;
        if (showcase.getDirectionalLight(light, direction, color, intensity, castsShadow)) {
            scene.addDirectionalLight(direction, color, intensity, castsShadow);
        }
    }
}

// Changes items in place while the query walks over them; it adds and removes none. The turn is
// added to the stored rotation and so builds up from frame to frame.
void CBenchScene::moveEverything(IScene& scene, int frame) {
    const StaticCamera anyCamera(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec3(0.0f));
    const auto query = scene.createQuery(anyCamera);
    while (query->hasNextSceneObject()) {
        const std::int64_t index = query->getNextSceneObject();
        SObject object;
        if (readObject(scene, index, object)) {
            scene.setSceneObject(index, object.mesh, object.material, object.position,
                                 object.rotation + glm::vec3(0.0f, kTurnPerFrame, 0.0f), object.scale);
        }
    }
    // Back and forth, so that a long run stays where the lights were placed.
    const float swing = (frame % 2 == 0 ? 1.0f : -1.0f) * kLightSwing;
    // An even frame adds 0.05 to x and the next odd one takes it away. This needs consecutive
    // frame numbers: two even frames in a row would leave a light 0.1 from its place.
    while (query->hasNextPointLight()) {
        const std::int64_t index = query->getNextPointLight();
        SPointLight light;
        if (readPointLight(scene, index, light)) {
            scene.setPointLight(index, light.position + glm::vec3(swing, 0.0f, 0.0f), light.radius, light.color,
                                light.intensity, light.castsShadow);
        }
    }
}
