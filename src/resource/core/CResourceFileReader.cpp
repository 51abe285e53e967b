/*
 * Turns mesh, image, text and model files into plain records that the resource manager then
 * stores. A read answers true with the record filled, or logs the reason and answers false, so
 * callers need not log it again. Images and models are charged to one budget, held by reference
 * and shared with the manager. OBJ text is checked, parsed, rid of bad triangles and merged into
 * vertices in that order, because each step relies on the one before.
 */
#include "resource/core/CResourceFileReader.h"

#include "base/MeshNormals.h"
#include "io/CLoadBudget.h"
#include "io/CObjModelLoader.h"
#include "io/CShaderPreprocessor.h"
#include "io/CTextStreamBuffer.h"
#include "io/DataFile.h"
#include "io/LoggedDataFile.h"
#include "io/model/ModelFile.h"
#include "io/model/ModelText.h"
#include "io/model/ObjCorners.h"
#include "io/model/ObjFaceSize.h"
#include "io/model/ObjIndexText.h"
#include "resource/core/ImageFile.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <istream>
#include <utility>

namespace {

const char* const kShaderIncludePath = "data/shadersource/include/";

// The library ends its texts with line breaks; the log line adds its own full stop.
std::string withoutTrailingLineBreaks(std::string text) {
    // Both characters go, in any order and number: "bad line\r\n" becomes "bad line". The empty()
    // test comes first because back() needs a character.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Tests the values of one entry: index 2 with width 3 looks at 6, 7 and 8. A negative index, which
// the library gives for an attribute the corner lacks, counts as finite, and so does one past the
// end; such corners are left to mergeObjCorners.
bool isFiniteEntry(const std::vector<tinyobj::real_t>& source, int index, std::size_t width) {
    for (std::size_t i = 0; index >= 0 && i < width; ++i) {
        const std::size_t entry = static_cast<std::size_t>(index) * width + i;
        if (entry < source.size() && !std::isfinite(source[entry])) {
            return false;
        }
    }
    return true;
}

bool isFiniteCorner(const tinyobj::attrib_t& attrib, const tinyobj::index_t& corner) {
    return isFiniteEntry(attrib.vertices, corner.vertex_index, 3) &&
           isFiniteEntry(attrib.normals, corner.normal_index, 3) &&
           isFiniteEntry(attrib.texcoords, corner.texcoord_index, 2);
}

// One vertex with a value such as nan would spoil every triangle drawn with it, and the bounds of the whole mesh;
// its triangles are dropped, the rest is drawn. Answers how many were dropped.
std::size_t dropNonFiniteTriangles(const tinyobj::attrib_t& attrib, std::vector<tinyobj::index_t>& corners) {
    std::vector<tinyobj::index_t> kept;
    kept.reserve(corners.size());
    // Three corners make a triangle, since the file is loaded with triangulation on. A remainder
    // would be left out uncounted: 7 corners give triangles at 0 and 3, and dropped is (7 - 6) / 3
    // = 0.
    for (std::size_t first = 0; first + 3 <= corners.size(); first += 3) {
        const auto triangle = corners.begin() + static_cast<std::ptrdiff_t>(first);
        if (std::all_of(triangle, triangle + 3,
                        [&](const tinyobj::index_t& corner) { return isFiniteCorner(attrib, corner); })) {
            kept.insert(kept.end(), triangle, triangle + 3);
        }
    }
    const std::size_t dropped = (corners.size() - kept.size()) / 3;
    corners = std::move(kept);
    return dropped;
}

} // namespace

// The extension is whatever follows the last dot of the whole path, compared with case, so OBJ
// matches neither kind. For v1.2/cube it is "2/cube", which ends at the last error.
bool CResourceFileReader::readMesh(const std::string& file, SMeshData& mesh) const {
    const std::size_t lastDot = file.rfind('.');
    if (lastDot == std::string::npos) {
        LOG_ERROR_AT(sites.mesh, "The mesh file %s does not have a file extension and could not be loaded.",
                     file.c_str());
        return false;
    }
    const std::string extension = file.substr(lastDot + 1);
    if (extension == "obj") {
        return readObjMesh(file, mesh);
    }
    if (extension == "oni") {
        return readOniMesh(file, mesh);
    }
    LOG_ERROR_AT(sites.mesh, "Failed to create mesh resource id from file %s.", file.c_str());
    return false;
}

// The file is read under the mesh limit and handed to the library as a stream without a material reader: the
// materials of a mesh entry are not used, and the library would read any file an mtllib line names, whole.
bool CResourceFileReader::readObjMesh(const std::string& file, SMeshData& mesh) const {
    std::string content;
    if (!readDataFileLogged(file, EDataFileKind::Mesh, sites.mesh, "Cannot open file [%s].", content)) {
        return false;
    }
    // Both text checks run before the library parses, so a file they refuse never reaches it. A
    // result of 0 means no such line was found.
    if (firstLineWithIndexBeyondInt(content) != 0) {
        LOG_ERROR_AT(sites.mesh, "The mesh file %s has a face index out of range.", file.c_str());
        return false;
    }
    SObjFaceSize face;
    if (findOversizedObjFace(content, face)) {
        LOG_ERROR_AT(sites.mesh, "The mesh file %s %s.", file.c_str(), oversizedObjFaceClause(face).c_str());
        return false;
    }
    CTextStreamBuffer buffer(content);
    std::istream stream(&buffer);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    // The nullptr stands for the material reader, and true asks for faces to be split into
    // triangles, which dropNonFiniteTriangles and the primitive type set below rely on.
    const bool loaded = tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &stream, nullptr, true);
    // Error text counts as a failure even when the library answers true.
    if (!loaded || !error.empty()) {
        const std::string text = error.empty() ? "Failed to read the mesh file " + file : error;
        LOG_ERROR_AT(sites.mesh, "%s.", withoutTrailingLineBreaks(text).c_str());
        return false;
    }
    if (shapes.size() > 1) {
        LOG_WARNING_AT(sites.mesh, "Multple meshes in obj files not supported.");
    }
    if (shapes.empty()) {
        LOG_ERROR_AT(sites.mesh, "No mesh data loaded from file %s.", file.c_str());
        return false;
    }
    // Filtering comes before merging, so no corner of a dropped triangle gets into the mesh.
    const std::size_t dropped = dropNonFiniteTriangles(attrib, shapes.front().mesh.indices);
    if (dropped != 0) {
        LOG_WARNING_AT(sites.mesh, "Dropped %zu triangles with non-finite values from mesh file %s.", dropped,
                       file.c_str());
    }
    if (!mergeObjCorners(attrib, shapes.front().mesh.indices, mesh)) {
        LOG_ERROR_AT(sites.mesh, "The mesh file %s has a face index out of range.", file.c_str());
        return false;
    }
    mesh.primitiveType = EPrimitiveType::Triangle;
    addCreaseNormals(mesh, kCreaseAngleDegrees, smoothingGroupsOf(shapes.front().mesh));
    return true;
}

bool CResourceFileReader::readOniMesh(const std::string& file, SMeshData& mesh) const {
    CObjModelLoader loader;
    if (!loader.load(file)) {
        LOG_ERROR_AT(sites.mesh, "Failed to load mesh file %s as non-indexed obj file.", file.c_str());
        return false;
    }
    if (loader.getDroppedTriangleCount() != 0) {
        LOG_WARNING_AT(sites.mesh, "Dropped %zu triangles with non-finite values from mesh file %s.",
                       loader.getDroppedTriangleCount(), file.c_str());
    }
    // The empty second member is the index list: the vertices are used in order, three to a
    // triangle.
    mesh = SMeshData{loader.getPositions(), {}, loader.getNormals(), loader.getTexCoords(), EPrimitiveType::Triangle};
    return true;
}

// The charge comes first, so an image over the budget is refused before its pixels are decoded.
// Refused brings a complete message, logged as it is; DecodeFailed leaves the switch and has the
// file name added below.
bool CResourceFileReader::readImage(const std::string& file, EColorFormat colorFormat, SImageData& image) const {
    if (!chargeImage(file, colorFormat)) {
        return false;
    }
    std::string error;
    switch (decodeImageFile(file, colorFormat, image, error)) {
    case EImageFileResult::Decoded:
        return true;
    case EImageFileResult::UnknownColorFormat:
        LOG_ERROR_AT(sites.image, "Unknown color format encountered while loading image file %s.", file.c_str());
        return false;
    case EImageFileResult::Refused:
        LOG_ERROR_AT(sites.image, "%s", error.c_str());
        return false;
    case EImageFileResult::DecodeFailed:
        break;
    }
    LOG_ERROR_AT(sites.image, "An error occured while decoding the image file %s: %s", file.c_str(), error.c_str());
    return false;
}

// A prefetched image is already decoded, so its pixels are charged instead of its header. If that
// charge is refused the call fails and does not go on to readImage.
bool CResourceFileReader::takeOrReadImage(const std::string& file, EColorFormat colorFormat, SImageData& image) const {
    if (imagePrefetch && imagePrefetch->take(file, colorFormat, image)) {
        return chargeImageBytes(file, image);
    }
    return readImage(file, colorFormat, image);
}

// An image whose header cannot be read is left to its decoding, which says why it fails.
bool CResourceFileReader::chargeImage(const std::string& file, EColorFormat colorFormat) const {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string error;
    if (!readImageFileSize(file, width, height, error)) {
        return true;
    }
    // The enum's value serves as the number of channels. Widening it first makes the whole product
    // 64-bit: 4 channels at 40000 by 40000 are 6,400,000,000, more than 32 bits hold.
    const std::uint64_t channels = static_cast<std::uint64_t>(colorFormat);
    if (!budget.charge(file, ELoadData::ImagePixels, channels * width * height, error)) {
        LOG_ERROR_AT(sites.image, "%s", error.c_str());
        return false;
    }
    return true;
}

bool CResourceFileReader::chargeImageBytes(const std::string& file, const SImageData& image) const {
    std::string error;
    if (!budget.charge(file, ELoadData::ImagePixels, static_cast<std::uint64_t>(image.pixels.size()), error)) {
        LOG_ERROR_AT(sites.image, "%s", error.c_str());
        return false;
    }
    return true;
}

bool CResourceFileReader::readText(const std::string& file, bool preprocess, std::string& text,
                                   std::vector<std::string>& includeFiles) const {
    LOG_DEBUG_AT(sites.text, "Loading text from file %s.", file.c_str());
    // A local string keeps the caller's text untouched when reading or preprocessing fails;
    // includeFiles may have grown by then.
    std::string read;
    if (!readDataFileLogged(file, EDataFileKind::ShaderSource, sites.text, "Failed to open the text file %s.", read)) {
        return false;
    }
    if (preprocess && !CShaderPreprocessor(kShaderIncludePath).preprocess(read, read, includeFiles)) {
        LOG_ERROR_AT(sites.text, "Failed to preprocess the text file %s.", file.c_str());
        return false;
    }
    text = std::move(read);
    return true;
}

bool CResourceFileReader::readModel(const std::string& file, SModelResources& model) const {
    LOG_DEBUG_AT(sites.model, "Loading model from file %s.", file.c_str());
    SModelData data;
    std::string error;
    if (!readModelFile(file, data, error, &budget)) {
        LOG_ERROR_AT(sites.model, "%s", error.c_str());
        return false;
    }
    // Taken out before data is moved into the importer, and logged only once the import has
    // succeeded, so a failed model gives just its error.
    std::vector<std::string> warnings = std::move(data.warnings);
    // An exception from the import, such as std::bad_alloc, becomes a logged failure like the
    // others. Callers should use model only after a true answer.
    try {
        if (!CModelImporter(budget, file).import(std::move(data), model, error)) {
            LOG_ERROR_AT(sites.model, "%s", error.c_str());
            return false;
        }
    } catch (const std::exception& exception) {
        LOG_ERROR_AT(sites.model, "The model file %s could not be made into resources: %s.", file.c_str(),
                     thrownReason(exception, "model").c_str());
        return false;
    }
    for (const std::string& warning : warnings) {
        LOG_WARNING_AT(sites.model, "%s", warning.c_str());
    }
    return true;
}
