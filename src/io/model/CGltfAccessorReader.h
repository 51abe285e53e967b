#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
struct Accessor;
} // namespace tinygltf

// Reads glTF accessors into flat arrays, checking everything the parser leaves unchecked: that the accessor,
// its buffer view and its buffer exist, that every element lies inside the view and the view inside the buffer,
// and that the component type fits the use. Errors are one phrase naming the accessor, for the caller's sentence.
class CGltfAccessorReader {
public:
    explicit CGltfAccessorReader(const tinygltf::Model& model) : model(model) {}

    // components floats per element; float data, or normalized integers (texture coordinates, colours).
    bool readFloats(int accessorIndex, int components, std::vector<float>& values, std::string& error) const;
    // Scalar unsigned 8-, 16- or 32-bit integers.
    bool readIndices(int accessorIndex, std::vector<std::uint32_t>& indices, std::string& error) const;
    // The element count, or false when the index names no accessor.
    bool elementCount(int accessorIndex, std::size_t& count, std::string& error) const;

private:
    // The first byte of the accessor's data and the distance between elements, after the bounds checks; data is
    // null for an accessor without a buffer view (all zeros).
    bool locate(int accessorIndex, int components, const unsigned char*& data, std::size_t& stride,
                std::string& error) const;
    const tinygltf::Accessor* find(int accessorIndex, std::string& error) const;

    const tinygltf::Model& model;
};
