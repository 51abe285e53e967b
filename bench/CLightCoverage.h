#pragma once

#include "scene/IScene.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class CTexture;

// How much of a frame the point lights reach: for each light, the share of the frame's pixels whose surface (from
// the frame's depth) lies within its radius, summed over the lights. Times the cost of one light over a full screen
// it is the least the lighting of those lights can cost.
class CLightCoverage {
public:
    // Reads the depth image (needs its context current) and places every pixel's surface in the world.
    void readDepth(const CTexture& depth, const glm::mat4& view, const glm::mat4& projection);
    // The sum over the scene's point lights of the share of pixels within reach; lights with a shadow are left out
    // when unshadowedOnly is set.
    double coveredScreens(const IScene& scene, bool unshadowedOnly) const;

    // The share of the frame's pixels that show a surface.
    double surfaceShare() const;

private:
    double coveredScreen(const glm::vec3& centre, float radius) const;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    std::vector<float> depths;
    // Per pixel; only pixels with a surface (depth below 1) are within anyone's reach.
    std::vector<glm::vec3> surfaces;
};
