/*
 * Estimates from the JSON alone how much memory a glTF model would take, and charges it to the
 * load's budget. It follows each node to its mesh, the mesh to its primitives, and these to the
 * accessors whose counts give vertices and indices. A missing or mistyped value becomes null and
 * counts as nothing, so malformed content is not reported here. Byte totals saturate, so that a
 * huge declaration stays huge and cannot wrap to a small charge.
 */
#include "io/model/GltfDeclaredSizes.h"

#include "io/CLoadBudget.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kPositionBytes = 12;
constexpr std::uint64_t kNormalBytes = 12;
constexpr std::uint64_t kTexCoordBytes = 8;
constexpr std::uint64_t kIndexBytes = 4;

// Tests the type first, because looking up a name in a JSON value that is neither object nor null
// is an error in the library. Null results can be passed on, so lookups chain without checks
// between them.
const Json::Value& member(const Json::Value& value, const char* name) {
    return value.isObject() ? value[name] : Json::Value::nullSingleton();
}

const Json::Value& element(const Json::Value& list, const Json::Value& index) {
    if (!list.isArray() || !index.isUInt() || index.asUInt() >= list.size()) {
        return Json::Value::nullSingleton();
    }
    return list[index.asUInt()];
}

// A count the parser would take as it stands; an absurd one saturates rather than wraps.
std::uint64_t countOf(const Json::Value& accessor) {
    const Json::Value& count = member(accessor, "count");
    if (count.isUInt64()) {
        return count.asUInt64();
    }
    if (count.isDouble() && count.asDouble() > 0.0) {
        // The limit lies just below 2^64, about 1.845e19; converting a double beyond the integer's
        // range would be undefined.
        return count.asDouble() >= 1.8e19 ? std::numeric_limits<std::uint64_t>::max()
                                          : static_cast<std::uint64_t>(count.asDouble());
    }
    return 0;
}

std::uint64_t sum(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

std::uint64_t primitiveBytes(const Json::Value& primitive, const Json::Value& accessors) {
    const Json::Value& attributes = member(primitive, "attributes");
    const std::uint64_t vertices = countOf(element(accessors, member(attributes, "POSITION")));
    const Json::Value& indices = member(primitive, "indices");
    // Without indices each vertex is a corner of its own, and an index is charged for each.
    const std::uint64_t corners = indices.isNull() ? vertices : countOf(element(accessors, indices));
    const bool hasNormals = !member(attributes, "NORMAL").isNull();
    const bool hasTexCoords = !member(attributes, "TEXCOORD_0").isNull();
    // Without normals, a vertex per corner is charged when that is more. With 4 vertices, 6
    // indices and texture coordinates that is 6 * 32 + 6 * 4 = 216 bytes; with normals it is 4 *
    // 32 + 24 = 152.
    const std::uint64_t held = hasNormals ? vertices : std::max(vertices, corners);
    const std::uint64_t vertexBytes = kPositionBytes + kNormalBytes + (hasTexCoords ? kTexCoordBytes : 0);
    return sum(CLoadBudget::product(held, vertexBytes), CLoadBudget::product(corners, kIndexBytes));
}

} // namespace

bool chargeGltfDeclaredSizes(const Json::Value& root, const std::string& file, CLoadBudget& budget,
                             std::string& error) {
    const Json::Value& nodes = member(root, "nodes");
    const Json::Value& meshes = member(root, "meshes");
    const Json::Value& accessors = member(root, "accessors");
    std::uint64_t primitives = 0;
    for (const Json::Value& mesh : meshes.isArray() ? meshes : Json::Value::nullSingleton()) {
        const Json::Value& list = member(mesh, "primitives");
        primitives += list.isArray() ? list.size() : 0;
    }
    std::uint64_t geometry = 0;
    for (const Json::Value& node : nodes.isArray() ? nodes : Json::Value::nullSingleton()) {
        const Json::Value& list = member(element(meshes, member(node, "mesh")), "primitives");
        for (const Json::Value& primitive : list.isArray() ? list : Json::Value::nullSingleton()) {
            // Primitives count once where the mesh declares them and again for each node that uses
            // it: a mesh of 3 used by 2 nodes makes 3 + 6 = 9. Geometry is added per use, so a
            // small file that repeats a large mesh is charged for each repeat.
            ++primitives;
            geometry = sum(geometry, primitiveBytes(primitive, accessors));
        }
    }
    const std::uint64_t nodeCount = nodes.isArray() ? nodes.size() : 0;
    const std::uint64_t records = sum(CLoadBudget::product(nodeCount, CLoadBudget::kNodeBytes),
                                      CLoadBudget::product(primitives, CLoadBudget::kPrimitiveBytes));
    // If the records are refused, the geometry is not charged, and error keeps the first reason.
    return budget.charge(file, ELoadData::NodesAndPrimitives, records, error) &&
           budget.charge(file, ELoadData::Geometry, geometry, error);
}
