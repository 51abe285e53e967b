/*
 * Works out on the CPU how much of a frame point lights reach. readDepth copies the depth image
 * and turns each pixel into a world position; the other methods use that copy until the next call,
 * so it has to come first, with the matrices the frame was drawn with.
 */
#include "CLightCoverage.h"

#include "camera/StaticCamera.h"
#include "graphics/gl/CTexture.h"
#include "graphics/renderer/frame/CLightTiles.h"
#include "scene/ISceneQuery.h"

#include <epoxy/gl.h>

#include <algorithm>

void CLightCoverage::readDepth(const CTexture& depth, const glm::mat4& cameraView, const glm::mat4& cameraProjection) {
    width = depth.getWidth();
    height = depth.getHeight();
    view = cameraView;
    projection = cameraProjection;
    depths.resize(static_cast<std::size_t>(width) * height);
    glBindTexture(GL_TEXTURE_2D, depth.getId());
    // GL writes width * height floats here, so the vector is sized beforehand. Rows of 4-byte
    // floats need no padding at GL's default alignment.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    const glm::mat4 inverse = glm::inverse(projection * view);
    surfaces.resize(depths.size());
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * width + x;
            // The half takes the pixel's centre: in a row of 4 pixels, the first lies at 0.5 / 4 *
            // 2 - 1 = -0.75.
            const glm::vec3 ndc((static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f,
                                (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f,
                                depths[pixel] * 2.0f - 1.0f);
            const glm::vec4 world = inverse * glm::vec4(ndc, 1.0f);
            // Dividing by w undoes the perspective projection.
            surfaces[pixel] = glm::vec3(world) / world.w;
        }
    }
}

// A depth of 1 is the far plane, where nothing was drawn.
double CLightCoverage::surfaceShare() const {
    if (depths.empty()) {
        return 0.0;
    }
    const auto surfaces = std::count_if(depths.begin(), depths.end(), [](float depth) { return depth < 1.0f; });
    return static_cast<double>(surfaces) / static_cast<double>(depths.size());
}

// Only the pixels of the light's screen rectangle can be within its reach.
double CLightCoverage::coveredScreen(const glm::vec3& centre, float radius) const {
    CLightTiles::SRect rect;
    if (!CLightTiles::screenRect(view, projection, centre, radius, width, height, rect)) {
        return 0.0;
    }
    std::size_t covered = 0;
    for (std::uint32_t y = rect.y0; y < rect.y1; ++y) {
        for (std::uint32_t x = rect.x0; x < rect.x1; ++x) {
            const std::size_t pixel = static_cast<std::size_t>(y) * width + x;
            // Squared lengths avoid a root. With radius 2, an offset of (1, 1, 1) counts (3 < 4),
            // while (2, 0, 0) lies on the edge and does not.
            const glm::vec3 offset = surfaces[pixel] - centre;
            covered += depths[pixel] < 1.0f && glm::dot(offset, offset) < radius * radius ? 1 : 0;
        }
    }
    return static_cast<double>(covered) / static_cast<double>(depths.size());
}

double CLightCoverage::coveredScreens(const IScene& scene, bool unshadowedOnly) const {
    const StaticCamera anyCamera(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec3(0.0f));
    const auto query = scene.createQuery(anyCamera);
    double screens = 0.0;
    while (query->hasNextPointLight()) {
        SFramePointLight light;
        if (scene.getPointLight(query->getNextPointLight(), light.position, light.radius, light.color, light.intensity,
                                light.castsShadow) &&
            CLightTiles::canLight(light) && !(unshadowedOnly && light.castsShadow)) {
            screens += coveredScreen(light.position, light.radius);
        }
    }
    return screens;
}
