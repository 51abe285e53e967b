/*
 * Reads mesh, image and text files into plain resource data, answering false on failure. readMesh
 * picks the reader by file extension. For an obj file, the raw text is checked before the library
 * parses it; then triangles with non-finite values are dropped, the corners are merged into
 * vertices and missing normals are added, each step working on the result of the one before.
 * Images go through decodeImageFile, whose result is turned into a log line here, and texts may
 * pass through the shader preprocessor.
 */
#include "resource/core/ResourceFileReaders.h"

#include "base/MeshNormals.h"
#include "debug/CLogger.h"
#include "io/CObjModelLoader.h"
#include "io/CShaderPreprocessor.h"
#include "io/CTextStreamBuffer.h"
#include "io/DataFile.h"
#include "io/LoggedDataFile.h"
#include "io/model/ObjCorners.h"
#include "io/model/ObjFaceSize.h"
#include "io/model/ObjIndexText.h"
#include "resource/core/ImageFile.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <istream>

namespace {

const char* const kShaderIncludePath = "data/shadersource/include/";

// The library ends its texts with line breaks; the log line adds its own full stop.
std::string withoutTrailingLineBreaks(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Entry i of an element lies at index * width + i, so index 2 with width 3 covers 6, 7 and 8. A
// negative index means the corner has no such value and passes. So does one past the end: range
// errors are left to mergeObjCorners.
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
    // Takes three corners at a time, so the list must already be triangulated; one or two left
    // over at the end are not kept.
    for (std::size_t first = 0; first + 3 <= corners.size(); first += 3) {
        const auto triangle = corners.begin() + static_cast<std::ptrdiff_t>(first);
        if (std::all_of(triangle, triangle + 3,
                        [&](const tinyobj::index_t& corner) { return isFiniteCorner(attrib, corner); })) {
            kept.insert(kept.end(), triangle, triangle + 3);
        }
    }
    // Counted before corners is overwritten: 9 corners with one bad triangle keep 6, and (9 - 6) /
    // 3 = 1.
    const std::size_t dropped = (corners.size() - kept.size()) / 3;
    corners = std::move(kept);
    return dropped;
}

// The file is read under the mesh limit and handed to the library as a stream without a material reader: the
// materials of a mesh entry are not used, and the library would read any file an mtllib line names, whole.
bool readObjMesh(const std::string& file, SMeshData& mesh) {
    std::string content;
    if (!readDataFileLogged(file, EDataFileKind::Mesh, "CResourceManager::loadMesh", "Cannot open file [%s].",
                            content)) {
        return false;
    }
    // Has to look at the text itself, because the parsed corners hold their indices as int and a
    // larger number could no longer be recognised there. A result of 0 means that no such line was
    // found.
    if (firstLineWithIndexBeyondInt(content) != 0) {
        LOG_ERROR("CResourceManager::loadMesh", "The mesh file %s has a face index out of range.", file.c_str());
        return false;
    }
    SObjFaceSize face;
    // Also runs ahead of the parser, so an oversized face is turned down before the library has to
    // split it into triangles. The details left in face make up the log text.
    if (findOversizedObjFace(content, face)) {
        LOG_ERROR("CResourceManager::loadMesh", "The mesh file %s %s.", file.c_str(),
                  oversizedObjFaceClause(face).c_str());
        return false;
    }
    CTextStreamBuffer buffer(content);
    std::istream stream(&buffer);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    // The null pointer is the absent material reader, and the final true asks for triangulation,
    // on which the steps of three in dropNonFiniteTriangles depend.
    const bool loaded = tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &stream, nullptr, true);
    // Error text refuses the file even when the library reports success. If it fails without any
    // text, a message with the file name is made up instead.
    if (!loaded || !error.empty()) {
        const std::string text = error.empty() ? "Failed to read the mesh file " + file : error;
        LOG_ERROR("CResourceManager::loadMesh", "%s.", withoutTrailingLineBreaks(text).c_str());
        return false;
    }
    // More than one shape is not a failure: the first is used and the others are left out.
    if (shapes.size() > 1) {
        LOG_WARNING("CResourceManager::loadMesh", "Multple meshes in obj files not supported.");
    }
    if (shapes.empty()) {
        LOG_ERROR("CResourceManager::loadMesh", "No mesh data loaded from file %s.", file.c_str());
        return false;
    }
    // Goes before the merge, so that the bad values never reach the mesh. The file still loads
    // with the triangles that remain.
    const std::size_t dropped = dropNonFiniteTriangles(attrib, shapes.front().mesh.indices);
    if (dropped != 0) {
        LOG_WARNING("CResourceManager::loadMesh", "Dropped %zu triangles with non-finite values from mesh file %s.",
                    dropped, file.c_str());
    }
    if (!mergeObjCorners(attrib, shapes.front().mesh.indices, mesh)) {
        LOG_ERROR("CResourceManager::loadMesh", "The mesh file %s has a face index out of range.", file.c_str());
        return false;
    }
    // Must be set before addCreaseNormals, which does nothing for other primitive types. Normals
    // that came with the file are kept, as that function also returns when there are any.
    mesh.primitiveType = EPrimitiveType::Triangle;
    addCreaseNormals(mesh, kCreaseAngleDegrees, smoothingGroupsOf(shapes.front().mesh));
    return true;
}

bool readOniMesh(const std::string& file, SMeshData& mesh) {
    CObjModelLoader loader;
    if (!loader.load(file)) {
        LOG_ERROR("CResourceManager::loadMesh", "Failed to load mesh file %s as non-indexed obj file.", file.c_str());
        return false;
    }
    if (loader.getDroppedTriangleCount() != 0) {
        LOG_WARNING("CResourceManager::loadMesh", "Dropped %zu triangles with non-finite values from mesh file %s.",
                    loader.getDroppedTriangleCount(), file.c_str());
    }
    // The empty second field is the index list: every three vertices in a row form a triangle.
    // Normals are taken as the loader gives them, with no crease normals added.
    mesh = SMeshData{loader.getPositions(), {}, loader.getNormals(), loader.getTexCoords(), EPrimitiveType::Triangle};
    return true;
}

} // namespace

bool readMesh(const std::string& file, SMeshData& mesh) {
    // The last dot of the whole path counts, even one in a folder name: data.v2/ship has the
    // extension v2/ship and ends in the last error below, not in this one.
    const std::size_t lastDot = file.rfind('.');
    if (lastDot == std::string::npos) {
        LOG_ERROR("CResourceManager::loadMesh",
                  "The mesh file %s does not have a file extension and could not be loaded.", file.c_str());
        return false;
    }
    const std::string extension = file.substr(lastDot + 1);
    // The comparison is case-sensitive, so a file ending in OBJ is not taken.
    if (extension == "obj") {
        return readObjMesh(file, mesh);
    }
    if (extension == "oni") {
        return readOniMesh(file, mesh);
    }
    LOG_ERROR("CResourceManager::loadMesh", "Failed to create mesh resource id from file %s.", file.c_str());
    return false;
}

bool readImage(const std::string& file, EColorFormat colorFormat, SImageData& image) {
    std::string error;
    switch (decodeImageFile(file, colorFormat, image, error)) {
    case EImageFileResult::Decoded:
        return true;
    case EImageFileResult::UnknownColorFormat:
        LOG_ERROR("CResourceManager::loadImage", "Unknown color format encountered while loading image file %s.",
                  file.c_str());
        return false;
    case EImageFileResult::Refused:
        // The text already names the file, so it is logged alone. It goes through %s because a
        // percent sign in a file name would otherwise be read as a format.
        LOG_ERROR("CResourceManager::loadImage", "%s", error.c_str());
        return false;
    case EImageFileResult::DecodeFailed:
        // Leaves the switch for the message below, which adds the file name to the decoder's
        // reason.
        break;
    }
    LOG_ERROR("CResourceManager::loadImage", "An error occured while decoding the image file %s: %s", file.c_str(),
              error.c_str());
    return false;
}

bool readText(const std::string& file, bool preprocess, std::string& text, std::vector<std::string>& includeFiles) {
    LOG_DEBUG("CResourceManager::loadString", "Loading text from file %s.", file.c_str());
    // The content is gathered in a local, so text keeps its old value when reading or
    // preprocessing fails.
    std::string read;
    if (!readDataFileLogged(file, EDataFileKind::ShaderSource, "CResourceManager::loadString",
                            "Failed to open the text file %s.", read)) {
        return false;
    }
    // The same string is input and output. includeFiles is the caller's own list, so whatever a
    // failed run has put there stays available to the caller; without preprocessing it is not
    // touched.
    if (preprocess && !CShaderPreprocessor(kShaderIncludePath).preprocess(read, read, includeFiles)) {
        LOG_ERROR("CResourceManager::loadString", "Failed to preprocess the text file %s.", file.c_str());
        return false;
    }
    text = std::move(read);
    return true;
}
