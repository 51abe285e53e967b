#pragma once

#include "scene/CScene.h"

#include <cstdint>

// The showcase scene and variants of it for the benchmark: more or fewer point lights, more objects, and motion
// of everything that can move, so that no shadow can be reused.
class CBenchScene {
public:
    struct SItemCounts {
        std::int64_t objects = 0;
        std::int64_t pointLights = 0;
        // Of those, the lights that ask for a shadow.
        std::int64_t shadowedPointLights = 0;
        std::int64_t directionalLights = 0;
    };

    explicit CBenchScene(const CScene& showcase);

    static SItemCounts count(const IScene& scene);

    // The showcase with the given number of point lights (its own in turn, each round a little higher) and its
    // objects copied into a square grid of tiles (objectFactor 1, 4, 16, ...: 1, 2, 4, ... tiles a side).
    void build(std::int64_t pointLights, std::int64_t objectFactor, CScene& scene) const;
    // The showcase's objects, directional lights and ambient light, with the objects repeated objectFactor times.
    void buildObjects(std::int64_t objectFactor, CScene& scene) const;

    // The showcase's objects and directional lights with the given number of small coloured point lights spread
    // over the courtyard, near the camera and far from it, without a shadow unless asked, and none of its own point
    // lights.
    void buildManyLights(std::int64_t pointLights, CScene& scene, bool castShadows = false) const;

    // Turns every object and moves every point light a little, differently in every frame.
    static void moveEverything(IScene& scene, int frame);

private:
    const CScene& showcase;
    SItemCounts counts;
    // The side of one tile: the showcase's extent on the ground plus a gap.
    float tileSize = 0.0f;
    // The courtyard's extent on the ground (x and z) and its floor height.
    glm::vec2 groundMinimum{0.0f};
    glm::vec2 groundMaximum{0.0f};
    float groundHeight = 0.0f;
};
