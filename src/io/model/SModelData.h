#pragma once

#include "base/ResourceTypes.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

// What a model file says, before anything becomes a resource: parts, materials and the images they use.

// An image of a model: a file beside it, or bytes embedded in the model (then name says where they came from).
// An image that is neither (a URI that could not be read) is named for the warning and drawn as absent.
struct SModelImage {
    std::string name;
    bool isFile = false;
    std::vector<unsigned char> embedded;
};

struct SModelMaterial {
    glm::vec4 baseColor{1.0f}; // linear; alpha is coverage
    int baseColorImage = -1;   // index into the model's images, -1 for none
    int normalImage = -1;
    int alphaImage = -1;      // grey coverage; without it, the base colour image's alpha is the coverage
    glm::vec3 emissive{0.0f}; // linear
    int emissiveImage = -1;
    float specular = 0.0f;  // 0..1, how much of a light's highlight the surface shows
    bool alphaMask = false; // coverage below alphaCutoff is a hole
    float alphaCutoff = 0.5f;
};

// One mesh with one material, in the model's own space (node transforms already applied).
struct SModelPart {
    SMeshData mesh;
    int material = -1; // index into the model's materials, -1 for the default material
};

struct SModelData {
    std::vector<SModelImage> images;
    std::vector<SModelMaterial> materials;
    std::vector<SModelPart> parts;
    std::vector<std::string> warnings; // one sentence each, naming the file
};
