/*
 * Turns OBJ text into triangle parts, materials and a list of image paths. The text is checked
 * first, then tinyobj parses it and calls back into the library reader for the material files it
 * names. The corners found are charged to the budget, the materials are converted through an image
 * table that gives each path one index, and each shape is split by material into parts. Materials
 * go before parts, because a part refers to its material by the parser's index. A library or image
 * that is refused leaves a warning and the load goes on, whereas a bad index or position ends it.
 */
#include "io/model/CObjMtlReader.h"

#include "base/MeshNormals.h"
#include "io/CLoadBudget.h"
#include "io/DataFile.h"
#include "io/FileIdentity.h"
#include "io/model/CModelFolder.h"
#include "io/model/ModelText.h"
#include "io/model/ObjCorners.h"
#include "io/model/ObjFaceSize.h"
#include "io/model/ObjIndexText.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <sstream>

namespace {

// MTL files written on Windows separate folders with backslashes.
std::string withSlashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// Opens the MTL libraries an OBJ names through the data-file limits, only within the model's folders; a library
// that cannot be read leaves a warning naming it and the parts that use it on the default material.
class CMtlLibraryReader : public tinyobj::MaterialReader {
public:
    CMtlLibraryReader(const CModelFolder& folder, std::string model, std::vector<std::string>& warnings)
        : folder(folder), model(std::move(model)), warnings(warnings) {}

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* materialMap, std::string* warning, std::string* error) override {
        std::string path;
        std::string refusal;
        if (!folder.locate("the material library", withSlashes(name), path, refusal)) {
            warnings.push_back(refusal + " Its parts get the default material.");
            return false;
        }
        SFileIdentity identity;
        // Identity is taken from the file, not its name, so two spellings of one path count as the
        // same library. When no identity can be had, the library is simply read.
        if (fileIdentityOf(path, identity) && !readLibraries.insert(identity).second) {
            // Its materials are there already, under the same names.
            return true;
        }
        std::string text;
        switch (readDataFile(path, EDataFileKind::Material, text, refusal)) {
        case EDataFileCheck::Readable: {
            std::istringstream stream(text);
            tinyobj::LoadMtl(materialMap, materials, &stream, warning, error);
            return true;
        }
        case EDataFileCheck::Missing:
            warnings.push_back("The material library " + path + " of the model file " + model +
                               " is missing; its parts get the default material.");
            return false;
        case EDataFileCheck::Refused:
            break;
        }
        warnings.push_back(refusal + " The parts of the model file " + model +
                           " that use it get the default material.");
        return false;
    }

private:
    const CModelFolder& folder;
    std::string model;
    std::vector<std::string>& warnings;
    std::set<SFileIdentity> readLibraries;
};

// What the parts of the faces take once built: a vertex per corner at most (position, normal, texture coordinate)
// and a 32-bit index.
constexpr std::uint64_t kCornerBytes = 12 + 12 + 8 + 4;

// Sums over the shapes, since the parser keeps a separate index list for each. 1000 triangles give
// 3000 corners, charged at 36 bytes each as 108000 bytes.
std::uint64_t cornerCount(const std::vector<tinyobj::shape_t>& shapes) {
    std::uint64_t corners = 0;
    for (const tinyobj::shape_t& shape : shapes) {
        corners += shape.mesh.indices.size();
    }
    return corners;
}

// An image outside the model's folders is kept as one that could not be read, so that the materials that use it
// get the default material.
class CImageTable {
public:
    CImageTable(const CModelFolder& folder, SModelData& model) : folder(folder), model(model) {}

    // Returns the image's index in model.images, adding an entry on first use; -1 stands for a
    // material that names no texture.
    int indexOf(const std::string& name) {
        if (name.empty()) {
            return -1;
        }
        std::string path;
        std::string refusal;
        const bool within = folder.locate("the image", withSlashes(name), path, refusal);
        // locate() sets the path even when it refuses, so a refused image is found here again and
        // its warning is given once, however many materials name it. Paths are compared as text:
        // "a.png" and "./a.png" become two entries.
        const auto found = indexOfPath.find(path);
        if (found != indexOfPath.end()) {
            return found->second;
        }
        if (!within) {
            model.warnings.push_back(refusal + " The materials that use it are drawn with the default material.");
        }
        // The index is taken before the push, so it is the position the new entry will get, also
        // when the model already held images.
        const int index = static_cast<int>(model.images.size());
        model.images.push_back({path, within, {}});
        indexOfPath[path] = index;
        return index;
    }

private:
    const CModelFolder& folder;
    SModelData& model;
    std::map<std::string, int> indexOfPath;
};

glm::vec3 toVec3(const tinyobj::real_t* values) {
    return {values[0], values[1], values[2]};
}

SModelMaterial convertMaterial(const tinyobj::material_t& material, CImageTable& images) {
    SModelMaterial converted;
    converted.baseColor = glm::vec4(toVec3(material.diffuse), 1.0f);
    converted.baseColorImage = images.indexOf(material.diffuse_texname);
    converted.normalImage = images.indexOf(material.normal_texname);
    converted.emissive = toVec3(material.emission);
    converted.emissiveImage = images.indexOf(material.emissive_texname);
    converted.alphaImage = images.indexOf(material.alpha_texname);
    // Any named alpha texture turns masking on, a refused one included, since that too has an
    // index of 0 or more.
    converted.alphaMask = converted.alphaImage >= 0;
    // Ks gives the highlight's strength, Ns its tightness; a broad, weak highlight reads as little of either.
    const glm::vec3 specular = glm::clamp(toVec3(material.specular), glm::vec3(0.0f), glm::vec3(1.0f));
    const float tightness = glm::clamp(static_cast<float>(material.shininess) / 128.0f, 0.0f, 1.0f);
    // The mean of the three Ks channels is scaled by Ns, which counts in full from 128 up. Ks of
    // 0.6 in each channel with Ns 64 gives 0.6 * 0.5 = 0.3; if either is zero, so is the result.
    converted.specular = (specular.x + specular.y + specular.z) / 3.0f * tightness;
    return converted;
}

bool allFinite(const std::vector<tinyobj::real_t>& values) {
    return std::all_of(values.begin(), values.end(), [](tinyobj::real_t value) { return std::isfinite(value); });
}

// OBJ puts v = 0 at the bottom of the image; images here are stored top row first.
void flipTexCoords(std::vector<float>& texCoords) {
    // Coordinates lie in u, v pairs, so v sits at the odd positions: a v of 0.25 becomes 0.75 and
    // u stays as it is.
    for (std::size_t i = 1; i < texCoords.size(); i += 2) {
        texCoords[i] = 1.0f - texCoords[i];
    }
}

// The faces of one shape, split by material, in order of the material's first face.
bool addShapeParts(const tinyobj::attrib_t& attrib, const tinyobj::shape_t& shape, int materialCount,
                   SModelData& model) {
    // For each material, the corners of its triangles and one smoothing group per triangle, filled
    // in step so that group i belongs to corners 3i to 3i + 2. The map sorts by material number,
    // so the order of first use is kept apart: faces with materials 2, 0, 2 give the parts 2, 0.
    std::map<int, std::pair<std::vector<tinyobj::index_t>, std::vector<std::uint32_t>>> facesOfMaterial;
    std::vector<int> order;
    std::size_t corner = 0;
    for (std::size_t face = 0; face < shape.mesh.num_face_vertices.size(); ++face) {
        const std::size_t count = shape.mesh.num_face_vertices[face];
        // A face that is not a triangle, or whose corners run past the index list, is left out,
        // but its count still moves the corner position on; otherwise each later face would take
        // the wrong corners.
        if (count == 3 && corner + 3 <= shape.mesh.indices.size()) {
            int material = face < shape.mesh.material_ids.size() ? shape.mesh.material_ids[face] : -1;
            // Any id outside the material list, negative or too large, falls together under -1, so
            // these faces share one part.
            material = material >= 0 && material < materialCount ? material : -1;
            auto& entry = facesOfMaterial[material];
            // Empty corners mean that this is the material's first face, so this test has to come
            // before the insert below.
            if (entry.first.empty()) {
                order.push_back(material);
            }
            entry.first.insert(entry.first.end(), shape.mesh.indices.begin() + static_cast<std::ptrdiff_t>(corner),
                               shape.mesh.indices.begin() + static_cast<std::ptrdiff_t>(corner + 3));
            entry.second.push_back(face < shape.mesh.smoothing_group_ids.size() ? shape.mesh.smoothing_group_ids[face]
                                                                                : 0);
        }
        corner += count;
    }
    for (const int material : order) {
        auto& faces = facesOfMaterial[material];
        SModelPart part;
        part.material = material;
        part.mesh.primitiveType = EPrimitiveType::Triangle;
        // Failure here is passed up, and read() reports it as a face index out of range.
        if (!mergeObjCorners(attrib, faces.first, part.mesh)) {
            return false;
        }
        flipTexCoords(part.mesh.texCoords);
        // Groups are handed on when at least one triangle has a group other than 0; if all are 0,
        // an empty list is passed instead.
        const bool grouped = std::any_of(faces.second.begin(), faces.second.end(), [](auto g) { return g != 0; });
        addCreaseNormals(part.mesh, kCreaseAngleDegrees, grouped ? faces.second : std::vector<std::uint32_t>());
        model.parts.push_back(std::move(part));
    }
    return true;
}

} // namespace

bool CObjMtlReader::read(const std::string& file, SModelData& model, std::string& error, CLoadBudget& budget) const {
    std::string text;
    std::string reason;
    // A missing file gets its sentence built here from the reason; for a refused one, error is
    // returned as readDataFile left it.
    switch (readDataFile(file, EDataFileKind::Model, text, error, reason)) {
    case EDataFileCheck::Readable:
        break;
    case EDataFileCheck::Missing:
        error = "The model file " + file + " could not be read: " + reason + ".";
        return false;
    case EDataFileCheck::Refused:
        return false;
    }
    // This check and the next work on the raw text, because they must stop a file before the
    // parser turns its indices into ints and builds its faces.
    if (firstLineWithIndexBeyondInt(text) != 0) {
        error = "The model file " + file + " has a face index out of range.";
        return false;
    }
    SObjFaceSize face;
    if (findOversizedObjFace(text, face)) {
        error = "The model file " + file + " " + oversizedObjFaceClause(face) + ".";
        return false;
    }
    try {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning;
        std::string parseError;
        std::istringstream stream(text);
        const CModelFolder folder(file);
        CMtlLibraryReader libraries(folder, file, model.warnings);
        // The first flag asks the parser to split polygons into triangles, which addShapeParts
        // relies on; the second turns off default vertex colours. Error text counts as failure
        // even when the parser returns true.
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &parseError, &stream, &libraries, true, false) ||
            !parseError.empty()) {
            error = "The model file " + file +
                    " could not be read: " + asClause(parseError.empty() ? "the OBJ parser failed" : parseError) + ".";
            return false;
        }
        // The corner count is known only after parsing, but the charge still comes before the
        // parts are built, which is where these bytes are used.
        if (!budget.charge(file, ELoadData::Geometry, CLoadBudget::product(cornerCount(shapes), kCornerBytes), error)) {
            return false;
        }
        if (!allFinite(attrib.vertices)) {
            error = "The model file " + file + " has a position that is not a finite number.";
            return false;
        }
        CImageTable images(folder, model);
        // Each material, used or not, is added in the parser's order, so that a face's material id
        // serves as the index into model.materials. That holds as long as the model comes in
        // without materials.
        for (const tinyobj::material_t& material : materials) {
            model.materials.push_back(convertMaterial(material, images));
        }
        for (const tinyobj::shape_t& shape : shapes) {
            // Parts of earlier shapes are already in the model when a later one fails, so after
            // false the caller should not use what it holds.
            if (!addShapeParts(attrib, shape, static_cast<int>(materials.size()), model)) {
                error = "The model file " + file + " has a face index out of range.";
                return false;
            }
        }
    } catch (const std::exception& exception) {
        // Exceptions from the parser or from building the parts end here as an ordinary error,
        // which callers count on.
        error = "The model file " + file + " could not be read: " + thrownReason(exception, "OBJ") + ".";
        return false;
    }
    // Reached by a file that parses well but has no triangles, such as one with vertices alone.
    if (model.parts.empty()) {
        error = "The model file " + file + " has nothing to draw: no triangle faces.";
        return false;
    }
    return true;
}
