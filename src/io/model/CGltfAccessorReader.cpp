/*
 * Copies accessor elements out of a glTF model's buffers into flat vectors. Both read methods take
 * the same path: find resolves the index, the component type is tested for the use, locate turns
 * the accessor into a pointer and a stride, and a loop converts element by element. The loops do
 * no bounds checks of their own and rely on locate having proved that the last element fits. The
 * reader changes nothing in the model and keeps no state between calls.
 */
#include "io/model/CGltfAccessorReader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Far above any real model's vertex count; an accessor without a buffer view could otherwise ask for any amount
// of zeros.
constexpr std::size_t kMaxElements = std::size_t{1} << 26;

std::string accessorName(int index) {
    return "accessor " + std::to_string(index);
}

// Gives 0 for a component type the parser does not know, whose size it reports as negative;
// isFloatType takes that 0 as a refusal.
std::size_t componentSize(int componentType) {
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType));
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

template <typename T>
T readValue(const unsigned char* data) {
    // Copied byte by byte, since a file's offsets and strides need not align the data for T, and a
    // cast pointer would then be undefined behaviour.
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

// The value of one component as a float; normalized integers map to 0..1 (unsigned) or -1..1 (signed).
float readComponent(const unsigned char* data, int componentType) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return readValue<float>(data);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return static_cast<float>(readValue<std::uint8_t>(data)) / 255.0f;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return static_cast<float>(readValue<std::uint16_t>(data)) / 65535.0f;
    case TINYGLTF_COMPONENT_TYPE_BYTE:
        // The signed range has one more negative value than positive: -128 / 127 is about -1.008,
        // which the clamp brings back to -1.
        return std::max(static_cast<float>(readValue<std::int8_t>(data)) / 127.0f, -1.0f);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
        return std::max(static_cast<float>(readValue<std::int16_t>(data)) / 32767.0f, -1.0f);
    default:
        return 0.0f;
    }
}

// Normalized 32-bit unsigned integers are turned away here because readComponent has no case for
// them and would read them as 0.
bool isFloatType(const tinygltf::Accessor& accessor) {
    return accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
           (accessor.normalized && accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT &&
            componentSize(accessor.componentType) != 0);
}

bool isIndexType(int componentType) {
    return componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

} // namespace

// Returns a pointer into the model, so it is valid only while the model's accessor list is
// unchanged. The other methods go through here before they use an index.
const tinygltf::Accessor* CGltfAccessorReader::find(int accessorIndex, std::string& error) const {
    if (accessorIndex < 0 || static_cast<std::size_t>(accessorIndex) >= model.accessors.size()) {
        error = accessorName(accessorIndex) + " does not exist";
        return nullptr;
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    // Refused before a caller sizes a vector by the count, so an oversized count costs no memory.
    if (accessor.count > kMaxElements) {
        error = accessorName(accessorIndex) + " has " + std::to_string(accessor.count) + " elements, more than the " +
                std::to_string(kMaxElements) + " read";
        return nullptr;
    }
    // A sparse accessor replaces some elements with values stored elsewhere; reading only its base
    // data would give wrong values without an error.
    if (accessor.sparse.isSparse) {
        error = accessorName(accessorIndex) + " is sparse, which is not supported";
        return nullptr;
    }
    return &accessor;
}

bool CGltfAccessorReader::elementCount(int accessorIndex, std::size_t& count, std::string& error) const {
    const tinygltf::Accessor* accessor = find(accessorIndex, error);
    if (accessor == nullptr) {
        return false;
    }
    count = accessor->count;
    return true;
}

// Indexes the accessor list unchecked, so find must have accepted accessorIndex first.
bool CGltfAccessorReader::locate(int accessorIndex, int components, const unsigned char*& data, std::size_t& stride,
                                 std::string& error) const {
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    const int typeComponents = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    if (typeComponents != components) {
        error = accessorName(accessorIndex) + " has " + std::to_string(typeComponents) + " components where " +
                std::to_string(components) + " are needed";
        return false;
    }
    const std::size_t elementSize = componentSize(accessor.componentType) * static_cast<std::size_t>(components);
    // Success with null data: the callers have zero-filled their vectors and skip the copy loop.
    if (accessor.bufferView < 0) {
        data = nullptr;
        stride = elementSize;
        return true;
    }
    if (static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size()) {
        error = accessorName(accessorIndex) + " names a buffer view that does not exist";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
        error = "the buffer view of " + accessorName(accessorIndex) + " names a buffer that does not exist";
        return false;
    }
    const std::vector<unsigned char>& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    // The offset is compared first so that the subtraction cannot wrap; adding offset and length
    // instead could overflow and pass.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
        error = "the buffer view of " + accessorName(accessorIndex) + " runs past the end of its buffer (" +
                std::to_string(buffer.size()) + " bytes)";
        return false;
    }
    // A byteStride of 0 means tightly packed elements; interleaved attributes state a larger one.
    stride = view.byteStride != 0 ? view.byteStride : elementSize;
    // Bounds the count so that the multiplication below cannot wrap to a small number that seems
    // to fit. The + 1 keeps the divisor above zero for a stride of 0.
    const std::size_t maxCount = std::numeric_limits<std::size_t>::max() / (stride + 1);
    // The last element needs only its own size, not a whole stride: 3 elements of 12 bytes at
    // stride 16 need 2 * 16 + 12 = 44 bytes, not 48. The byteOffset test comes before the
    // subtraction that depends on it, and a count of 0 is let through before count - 1 could wrap.
    const bool fits =
        accessor.count <= maxCount && accessor.byteOffset <= view.byteLength &&
        (accessor.count == 0 || (accessor.count - 1) * stride + elementSize <= view.byteLength - accessor.byteOffset);
    if (!fits) {
        error = accessorName(accessorIndex) + " lies outside its buffer view";
        return false;
    }
    data = buffer.data() + view.byteOffset + accessor.byteOffset;
    return true;
}

bool CGltfAccessorReader::readFloats(int accessorIndex, int components, std::vector<float>& values,
                                     std::string& error) const {
    const tinygltf::Accessor* accessor = find(accessorIndex, error);
    if (accessor == nullptr) {
        return false;
    }
    if (!isFloatType(*accessor)) {
        error = accessorName(accessorIndex) + " does not hold floats or normalized integers";
        return false;
    }
    const unsigned char* data = nullptr;
    std::size_t stride = 0;
    if (!locate(accessorIndex, components, data, stride, error)) {
        return false;
    }
    const std::size_t size = componentSize(accessor->componentType);
    // The zeros are the result themselves when the accessor has no buffer view. Earlier failures
    // return before this, leaving the caller's values as they were.
    values.assign(accessor->count * static_cast<std::size_t>(components), 0.0f);
    for (std::size_t i = 0; data != nullptr && i < accessor->count; ++i) {
        for (int c = 0; c < components; ++c) {
            // Components lie size bytes apart within an element and elements lie stride bytes
            // apart. With 3 components, element 2's second value goes to values[7].
            values[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
                readComponent(data + i * stride + static_cast<std::size_t>(c) * size, accessor->componentType);
        }
    }
    return true;
}

bool CGltfAccessorReader::readIndices(int accessorIndex, std::vector<std::uint32_t>& indices,
                                      std::string& error) const {
    const tinygltf::Accessor* accessor = find(accessorIndex, error);
    if (accessor == nullptr) {
        return false;
    }
    if (!isIndexType(accessor->componentType)) {
        error = accessorName(accessorIndex) + " does not hold unsigned 8-, 16- or 32-bit indices";
        return false;
    }
    const unsigned char* data = nullptr;
    std::size_t stride = 0;
    // Asking for one component refuses vector accessors as indices.
    if (!locate(accessorIndex, 1, data, stride, error)) {
        return false;
    }
    indices.assign(accessor->count, 0);
    for (std::size_t i = 0; data != nullptr && i < accessor->count; ++i) {
        const unsigned char* element = data + i * stride;
        switch (accessor->componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            indices[i] = readValue<std::uint8_t>(element);
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            indices[i] = readValue<std::uint16_t>(element);
            break;
        // isIndexType has let only three types through, so what remains is the 32-bit one.
        default:
            indices[i] = readValue<std::uint32_t>(element);
            break;
        }
    }
    return true;
}
