#pragma once

#include <cstdint>
#include <vector>

// Id of a CPU-side resource; ids are counted per resource type, so an id means something only with its type.
using ResourceId = std::int64_t;

// Returned by failed loads and stored in records for an absent resource.
constexpr ResourceId kInvalidResourceId = -1;

enum class EResourceType { Mesh = 0, Image = 1, String = 2, Shader = 3, Material = 4 };

// Created when a record is stored under a new id; Changed when a reload gave an existing record new contents.
// Removed: the record is about to go (its model was released); what a listener built of it can go too.
enum class EResourceEvent { Created = 0, Changed = 1, Removed = 2 };

// Channels per pixel, 8 bits each. Unknown marks a default-constructed record and is accepted nowhere.
enum class EColorFormat : std::int32_t { R = 1, RGB = 3, RGBA = 4, Unknown = 5 };

// Unknown marks a default-constructed record; the mesh side rejects it.
enum class EPrimitiveType : std::int32_t { Point = 1, Line = 2, Triangle = 3, Unknown = 4 };

struct SMeshData {
    std::vector<float> positions;       // x, y, z per vertex
    std::vector<std::uint32_t> indices; // three per triangle; empty for a non-indexed mesh
    std::vector<float> normals;         // x, y, z per vertex; may be empty
    std::vector<float> texCoords;       // u, v per vertex; may be empty
    EPrimitiveType primitiveType = EPrimitiveType::Unknown;
};

struct SImageData {
    std::vector<std::uint8_t> pixels; // rows top to bottom without gaps, channels in format order
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    EColorFormat colorFormat = EColorFormat::Unknown;
};

struct SMaterialData {
    ResourceId diffuseImage = kInvalidResourceId;
    ResourceId normalImage = kInvalidResourceId;
    ResourceId specularImage = kInvalidResourceId;
    ResourceId glowImage = kInvalidResourceId;
    ResourceId alphaImage = kInvalidResourceId;
    ResourceId shader = kInvalidResourceId;
};

// One part of a model: the mesh and the material it is drawn with.
struct SModelPartResource {
    ResourceId mesh = kInvalidResourceId;
    ResourceId material = kInvalidResourceId;
};

// Each stage is the id of a string resource holding GLSL source.
struct SShaderData {
    ResourceId vertex = kInvalidResourceId;
    ResourceId tessControl = kInvalidResourceId;
    ResourceId tessEvaluation = kInvalidResourceId;
    ResourceId geometry = kInvalidResourceId;
    ResourceId fragment = kInvalidResourceId;
};

inline bool operator==(const SMeshData& a, const SMeshData& b) {
    return a.positions == b.positions && a.indices == b.indices && a.normals == b.normals &&
           a.texCoords == b.texCoords && a.primitiveType == b.primitiveType;
}

inline bool operator==(const SImageData& a, const SImageData& b) {
    return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.colorFormat == b.colorFormat;
}

inline bool operator==(const SMaterialData& a, const SMaterialData& b) {
    return a.diffuseImage == b.diffuseImage && a.normalImage == b.normalImage && a.specularImage == b.specularImage &&
           a.glowImage == b.glowImage && a.alphaImage == b.alphaImage && a.shader == b.shader;
}

inline bool operator==(const SShaderData& a, const SShaderData& b) {
    return a.vertex == b.vertex && a.tessControl == b.tessControl && a.tessEvaluation == b.tessEvaluation &&
           a.geometry == b.geometry && a.fragment == b.fragment;
}
