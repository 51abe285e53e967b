#pragma once

#include <glm/glm.hpp>

#include <cstdint>

class CMaterial;
class CMesh;

// One scene object as a shadow sees it: what is drawn and where. Two frames whose casters compare equal draw the
// same shadow.
struct SShadowCaster {
    std::int64_t index = -1;
    const CMesh* mesh = nullptr;
    const CMaterial* material = nullptr;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    // Of a sphere about position that holds the placed mesh.
    float boundingRadius = 0.0f;

    bool operator==(const SShadowCaster& other) const {
        return index == other.index && mesh == other.mesh && material == other.material && position == other.position &&
               rotation == other.rotation && scale == other.scale;
    }
    bool operator!=(const SShadowCaster& other) const { return !(*this == other); }
};
