#include "resource/core/CResourceManager.h"

#include "debug/CLogger.h"
#include "io/CIniReader.h"
#include "io/CObjModelLoader.h"
#include "io/CShaderPreprocessor.h"
#include "io/CTextStreamBuffer.h"
#include "io/DataFile.h"
#include "io/LoggedDataFile.h"
#include "io/model/ModelFile.h"
#include "io/model/ObjCorners.h"
#include "resource/core/ImageFile.h"
#include "resource/core/MeshNormals.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <istream>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace {

const char* const kShaderIncludePath = "data/shadersource/include/";
const std::string kFileKey = "file";
const std::string kUnusedDefault = "error";

template <typename Record>
bool findRecord(const std::map<ResourceId, Record>& records, ResourceId id, const Record*& record) {
    const auto found = records.find(id);
    if (found == records.end()) {
        return false;
    }
    record = &found->second;
    return true;
}

bool findCached(const std::map<std::string, ResourceId>& cache, const std::string& file, ResourceId& id) {
    const auto found = cache.find(file);
    if (found == cache.end()) {
        return false;
    }
    id = found->second;
    return true;
}

// The library ends its texts with line breaks; the log line adds its own full stop.
std::string withoutTrailingLineBreaks(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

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

// The file is read under the mesh limit and handed to the library as a stream without a material reader: the
// materials of a mesh entry are not used, and the library would read any file an mtllib line names, whole.
bool readObjMesh(const std::string& file, SMeshData& mesh) {
    std::string content;
    if (!readDataFileLogged(file, EDataFileKind::Mesh, "CResourceManager::loadMesh", "Cannot open file [%s].",
                            content)) {
        return false;
    }
    CTextStreamBuffer buffer(content);
    std::istream stream(&buffer);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    const bool loaded = tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &stream, nullptr, true);
    if (!loaded || !error.empty()) {
        const std::string text = error.empty() ? "Failed to read the mesh file " + file : error;
        LOG_ERROR("CResourceManager::loadMesh", "%s.", withoutTrailingLineBreaks(text).c_str());
        return false;
    }
    if (shapes.size() > 1) {
        LOG_WARNING("CResourceManager::loadMesh", "Multple meshes in obj files not supported.");
    }
    if (shapes.empty()) {
        LOG_ERROR("CResourceManager::loadMesh", "No mesh data loaded from file %s.", file.c_str());
        return false;
    }
    const std::size_t dropped = dropNonFiniteTriangles(attrib, shapes.front().mesh.indices);
    if (dropped != 0) {
        LOG_WARNING("CResourceManager::loadMesh", "Dropped %zu triangles with non-finite values from mesh file %s.",
                    dropped, file.c_str());
    }
    if (!mergeObjCorners(attrib, shapes.front().mesh.indices, mesh)) {
        LOG_ERROR("CResourceManager::loadMesh", "The mesh file %s has a face index out of range.", file.c_str());
        return false;
    }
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
    mesh = SMeshData{loader.getPositions(), {}, loader.getNormals(), loader.getTexCoords(), EPrimitiveType::Triangle};
    return true;
}

// The body of loadMesh between the cache lookup and the create operation; reloads read through it as well.
bool readMesh(const std::string& file, SMeshData& mesh) {
    const std::size_t lastDot = file.rfind('.');
    if (lastDot == std::string::npos) {
        LOG_ERROR("CResourceManager::loadMesh",
                  "The mesh file %s does not have a file extension and could not be loaded.", file.c_str());
        return false;
    }
    const std::string extension = file.substr(lastDot + 1);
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
        LOG_ERROR("CResourceManager::loadImage", "%s", error.c_str());
        return false;
    case EImageFileResult::DecodeFailed:
        break;
    }
    LOG_ERROR("CResourceManager::loadImage", "An error occured while decoding the image file %s: %s", file.c_str(),
              error.c_str());
    return false;
}

// Shader sources are preprocessed; includeFiles receives every include file tried, also when one fails.
bool readText(const std::string& file, bool preprocess, std::string& text, std::vector<std::string>& includeFiles) {
    LOG_DEBUG("CResourceManager::loadString", "Loading text from file %s.", file.c_str());
    std::string read;
    if (!readDataFileLogged(file, EDataFileKind::ShaderSource, "CResourceManager::loadString",
                            "Failed to open the text file %s.", read)) {
        return false;
    }
    if (preprocess && !CShaderPreprocessor(kShaderIncludePath).preprocess(read, read, includeFiles)) {
        LOG_ERROR("CResourceManager::loadString", "Failed to preprocess the text file %s.", file.c_str());
        return false;
    }
    text = std::move(read);
    return true;
}

// A file that is there but refused says why before the caller's own message.
void logRefusal(const char* function, const CIniReader& reader) {
    if (!reader.getRefusal().empty()) {
        LOG_ERROR(function, "%s", reader.getRefusal().c_str());
    }
}

struct SMaterialTexture {
    const char* section;
    EColorFormat colorFormat;
};

const SMaterialTexture kMaterialTextures[] = {{"diffuse", EColorFormat::RGB},
                                              {"normal", EColorFormat::RGB},
                                              {"specular", EColorFormat::R},
                                              {"glow", EColorFormat::R},
                                              {"alpha", EColorFormat::R}};

bool namedImageFile(const CIniReader& material, const SMaterialTexture& texture, std::string& file) {
    if (!material.hasValue(texture.section, kFileKey)) {
        return false;
    }
    file = material.getValue(texture.section, kFileKey, kUnusedDefault);
    return true;
}

struct SShaderStage {
    const char* section;
    const char* name;
    ResourceId SShaderData::*field;
};

// In load order; the record order differs (vertex, tessellation control, tessellation evaluation, geometry,
// fragment).
const SShaderStage kShaderStages[] = {
    {"vertex", "vertex", &SShaderData::vertex},
    {"fragment", "fragment", &SShaderData::fragment},
    {"tessellation_control", "tessellation control", &SShaderData::tessControl},
    {"tessellation_evaluation", "tessellation evaluation", &SShaderData::tessEvaluation},
    {"geometry", "geometry", &SShaderData::geometry},
};

bool usesAnyOf(const SShaderData& program, const std::set<ResourceId>& strings) {
    for (const ResourceId stage :
         {program.vertex, program.tessControl, program.tessEvaluation, program.geometry, program.fragment}) {
        if (strings.count(stage) != 0) {
            return true;
        }
    }
    return false;
}

template <typename Record>
// A part of a model read again replaces the stored one unless they are equal.
bool replaceRecordIfChanged(std::map<ResourceId, Record>& records, ResourceId id, Record record) {
    Record& stored = records[id];
    if (stored == record) {
        return false;
    }
    stored = std::move(record);
    return true;
}

ResourceId idOf(const std::vector<ResourceId>& ids, int index) {
    return index < 0 ? kInvalidResourceId : ids[static_cast<std::size_t>(index)];
}

SMaterialData materialOf(const SModelMaterialImages& images, const std::vector<ResourceId>& imageIds) {
    return SMaterialData{idOf(imageIds, images.diffuse), idOf(imageIds, images.normal), idOf(imageIds, images.specular),
                         idOf(imageIds, images.glow),    idOf(imageIds, images.alpha),  kInvalidResourceId};
}

void keepPreviousVersion(const std::string& file) {
    LOG_WARNING("CResourceManager::reloadFiles", "Failed to reload %s, keeping the previous version.", file.c_str());
}

template <typename Record>
const Record* findRecord(const std::map<ResourceId, Record>& records, ResourceId id) {
    const auto found = records.find(id);
    return found == records.end() ? nullptr : &found->second;
}

} // namespace

ResourceId CResourceManager::createMesh(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
                                        const std::vector<float>& normals, const std::vector<float>& texCoords,
                                        EPrimitiveType primitiveType) {
    const ResourceId id = nextMeshId++;
    meshes[id] = SMeshData{positions, indices, normals, texCoords, primitiveType};
    notifyCreated(EResourceType::Mesh, id);
    return id;
}

ResourceId CResourceManager::loadMesh(const std::string& file) {
    ResourceId id = kInvalidResourceId;
    if (findCached(meshCache, file, id)) {
        return id;
    }
    SMeshData mesh;
    if (!readMesh(file, mesh)) {
        return kInvalidResourceId;
    }
    id = createMesh(mesh.positions, mesh.indices, mesh.normals, mesh.texCoords, mesh.primitiveType);
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadMesh", "Failed to create mesh resource id from file %s.", file.c_str());
        return kInvalidResourceId;
    }
    meshCache[file] = id;
    rememberSourceFile(file);
    return id;
}

bool CResourceManager::getMesh(ResourceId id, std::vector<float>& positions, std::vector<std::uint32_t>& indices,
                               std::vector<float>& normals, std::vector<float>& texCoords,
                               EPrimitiveType& primitiveType) const {
    const SMeshData* mesh = nullptr;
    if (!findRecord(meshes, id, mesh)) {
        return false;
    }
    positions = mesh->positions;
    indices = mesh->indices;
    normals = mesh->normals;
    texCoords = mesh->texCoords;
    primitiveType = mesh->primitiveType;
    return true;
}

ResourceId CResourceManager::createImage(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                         std::uint32_t height, EColorFormat colorFormat) {
    return storeImage(SImageData{pixels, width, height, colorFormat});
}

ResourceId CResourceManager::storeImage(SImageData image) {
    const ResourceId id = nextImageId++;
    images[id] = std::move(image);
    notifyCreated(EResourceType::Image, id);
    return id;
}

ResourceId CResourceManager::loadImage(const std::string& file, EColorFormat colorFormat) {
    ResourceId id = kInvalidResourceId;
    if (findCached(imageCache, file, id)) {
        return id;
    }
    SImageData image;
    const bool prefetched = imagePrefetch && imagePrefetch->take(file, colorFormat, image);
    if (!prefetched && !readImage(file, colorFormat, image)) {
        return kInvalidResourceId;
    }
    // Moved in: a decoded image is not copied again.
    id = storeImage(std::move(image));
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadImage", "Failed to create image resource id from file %s.", file.c_str());
        return kInvalidResourceId;
    }
    imageCache[file] = id;
    rememberSourceFile(file);
    return id;
}

bool CResourceManager::getImage(ResourceId id, std::vector<std::uint8_t>& pixels, std::uint32_t& width,
                                std::uint32_t& height, EColorFormat& colorFormat) const {
    const SImageData* image = nullptr;
    if (!findRecord(images, id, image)) {
        return false;
    }
    pixels = image->pixels;
    width = image->width;
    height = image->height;
    colorFormat = image->colorFormat;
    return true;
}

ResourceId CResourceManager::createMaterial(ResourceId diffuseImage, ResourceId normalImage, ResourceId specularImage,
                                            ResourceId glowImage, ResourceId alphaImage, ResourceId shader) {
    const ResourceId id = nextMaterialId++;
    materials[id] = SMaterialData{diffuseImage, normalImage, specularImage, glowImage, alphaImage, shader};
    notifyCreated(EResourceType::Material, id);
    return id;
}

ResourceId CResourceManager::loadMaterial(const std::string& file) {
    ResourceId id = kInvalidResourceId;
    if (findCached(materialCache, file, id)) {
        return id;
    }
    SMaterialData material;
    if (!readMaterial(file, material)) {
        return kInvalidResourceId;
    }
    id = createMaterial(material.diffuseImage, material.normalImage, material.specularImage, material.glowImage,
                        material.alphaImage, material.shader);
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadMaterial", "Failed to create material resource id for material file %s.",
                  file.c_str());
        return kInvalidResourceId;
    }
    materialCache[file] = id;
    rememberSourceFile(file);
    return id;
}

// Loads the textures and the program the file names through their own caches, so that they exist before the
// material refers to them.
bool CResourceManager::readMaterial(const std::string& file, SMaterialData& material) {
    LOG_DEBUG("CResourceManager::loadMaterial", "Loading material from file %s.", file.c_str());
    CIniReader reader;
    if (!reader.load(file, EDataFileKind::Material)) {
        logRefusal("CResourceManager::loadMaterial", reader);
        LOG_ERROR("CResourceManager::loadMaterial", "Failed to load material file %s as ini file.", file.c_str());
        return false;
    }
    ResourceId textures[std::size(kMaterialTextures)];
    for (std::size_t i = 0; i < std::size(kMaterialTextures); ++i) {
        const SMaterialTexture& texture = kMaterialTextures[i];
        textures[i] = kInvalidResourceId;
        std::string imageFile;
        if (!namedImageFile(reader, texture, imageFile)) {
            continue;
        }
        textures[i] = loadImage(imageFile, texture.colorFormat);
        if (textures[i] == kInvalidResourceId) {
            LOG_ERROR("CResourceManager::loadMaterial", "Failed to load %s texture specified in material file %s.",
                      texture.section, file.c_str());
            return false;
        }
    }
    ResourceId shader = kInvalidResourceId;
    if (reader.hasValue("shader", kFileKey)) {
        shader = loadShader(reader.getValue("shader", kFileKey, kUnusedDefault));
        if (shader == kInvalidResourceId) {
            LOG_ERROR("CResourceManager::loadMaterial",
                      "Failed to load custom shader file specified in material file %s.", file.c_str());
            return false;
        }
    }
    material = SMaterialData{textures[0], textures[1], textures[2], textures[3], textures[4], shader};
    return true;
}

CImagePrefetch::Requests CResourceManager::imagesNamedBy(const std::string& materialFile) {
    CImagePrefetch::Requests requests;
    CIniReader reader;
    if (!reader.load(materialFile, EDataFileKind::Material)) {
        return requests;
    }
    for (const SMaterialTexture& texture : kMaterialTextures) {
        std::string imageFile;
        if (namedImageFile(reader, texture, imageFile)) {
            requests.push_back({imageFile, texture.colorFormat});
        }
    }
    return requests;
}

bool CResourceManager::getMaterial(ResourceId id, ResourceId& diffuseImage, ResourceId& normalImage,
                                   ResourceId& specularImage, ResourceId& glowImage, ResourceId& alphaImage,
                                   ResourceId& shader) const {
    const SMaterialData* material = nullptr;
    if (!findRecord(materials, id, material)) {
        return false;
    }
    diffuseImage = material->diffuseImage;
    normalImage = material->normalImage;
    specularImage = material->specularImage;
    glowImage = material->glowImage;
    alphaImage = material->alphaImage;
    shader = material->shader;
    return true;
}

ResourceId CResourceManager::createString(const std::string& text) {
    const ResourceId id = nextStringId++;
    strings[id] = text;
    notifyCreated(EResourceType::String, id);
    return id;
}

ResourceId CResourceManager::loadString(const std::string& file) {
    return loadString(file, false);
}

ResourceId CResourceManager::loadString(const std::string& file, bool preprocess) {
    ResourceId id = kInvalidResourceId;
    if (findCached(textCache, file, id)) {
        return id;
    }
    std::string text;
    std::vector<std::string> includeFiles;
    if (!readText(file, preprocess, text, includeFiles)) {
        return kInvalidResourceId;
    }
    id = createString(text);
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadString", "Failed to create string id for text file %s.", file.c_str());
        return kInvalidResourceId;
    }
    textCache[file] = id;
    rememberSourceFile(file);
    STextSource& source = textSources[id];
    source.file = file;
    source.preprocessed = preprocess;
    rememberIncludeFiles(source, includeFiles);
    numberFiles(source, includeFiles);
    return id;
}

bool CResourceManager::getStringFiles(ResourceId id, std::vector<std::string>& files) const {
    const std::vector<std::string>* numbered = numberedFilesOf(id);
    if (numbered == nullptr) {
        return false;
    }
    files = *numbered;
    return true;
}

const std::vector<std::string>* CResourceManager::numberedFilesOf(ResourceId id) const {
    const auto found = textSources.find(id);
    return found == textSources.end() ? nullptr : &found->second.numberedFiles;
}

void CResourceManager::numberFiles(STextSource& source, const std::vector<std::string>& includeFiles) {
    source.numberedFiles = {source.file};
    for (const std::string& file : includeFiles) {
        if (std::find(source.numberedFiles.begin() + 1, source.numberedFiles.end(), file) ==
            source.numberedFiles.end()) {
            source.numberedFiles.push_back(file);
        }
    }
}

bool CResourceManager::getString(ResourceId id, std::string& text) const {
    const std::string* record = nullptr;
    if (!findRecord(strings, id, record)) {
        return false;
    }
    text = *record;
    return true;
}

ResourceId CResourceManager::createShader(ResourceId vertex, ResourceId tessControl, ResourceId tessEvaluation,
                                          ResourceId geometry, ResourceId fragment) {
    const ResourceId id = nextShaderId++;
    shaders[id] = SShaderData{vertex, tessControl, tessEvaluation, geometry, fragment};
    notifyCreated(EResourceType::Shader, id);
    return id;
}

ResourceId CResourceManager::loadShader(const std::string& file) {
    ResourceId id = kInvalidResourceId;
    if (findCached(shaderCache, file, id)) {
        return id;
    }
    SShaderData program;
    if (!readShader(file, program)) {
        return kInvalidResourceId;
    }
    id = createShader(program.vertex, program.tessControl, program.tessEvaluation, program.geometry, program.fragment);
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadShader", "Failed to create reasource id for shader file %s.", file.c_str());
        return kInvalidResourceId;
    }
    shaderCache[file] = id;
    rememberSourceFile(file);
    return id;
}

// Loads every stage source as a preprocessed text through the text cache.
bool CResourceManager::readShader(const std::string& file, SShaderData& program) {
    LOG_DEBUG("CResourceManager::loadShader", "Loading shader from file %s.", file.c_str());
    CIniReader reader;
    if (!reader.load(file, EDataFileKind::ShaderProgram)) {
        logRefusal("CResourceManager::loadShader", reader);
        LOG_ERROR("CResourceManager::loadShader", "Failed to load shader program file %s", file.c_str());
        return false;
    }
    if (!reader.hasValue("vertex", kFileKey) || !reader.hasValue("fragment", kFileKey)) {
        LOG_ERROR("CResourceManager::loadShader",
                  "The shader program file %s is missing a vertex and/or fragment shader source file specifier.",
                  file.c_str());
        return false;
    }
    SShaderData read;
    for (const SShaderStage& stage : kShaderStages) {
        if (!reader.hasValue(stage.section, kFileKey)) {
            continue;
        }
        const std::string& source = reader.getValue(stage.section, kFileKey, kUnusedDefault);
        read.*stage.field = loadString(source, true);
        if (read.*stage.field == kInvalidResourceId) {
            LOG_ERROR("CResourceManager::loadShader",
                      "The %s shader source file %s, specified in the shader program file %s could not be loaded.",
                      stage.name, source.c_str(), file.c_str());
            return false;
        }
    }
    program = read;
    return true;
}

bool CResourceManager::getShader(ResourceId id, ResourceId& vertex, ResourceId& tessControl, ResourceId& tessEvaluation,
                                 ResourceId& geometry, ResourceId& fragment) const {
    const SShaderData* program = nullptr;
    if (!findRecord(shaders, id, program)) {
        return false;
    }
    vertex = program->vertex;
    tessControl = program->tessControl;
    tessEvaluation = program->tessEvaluation;
    geometry = program->geometry;
    fragment = program->fragment;
    return true;
}

void CResourceManager::addResourceListener(IResourceListener* listener) {
    listeners.push_back(listener);
    listener->onAttach(this);
}

void CResourceManager::removeResourceListener(IResourceListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    listener->onDetach(this);
}

void CResourceManager::reloadFiles(const std::vector<std::string>& files) {
    // Sources first, so that the programs built from them are rebuilt once, after all their sources changed.
    const std::set<ResourceId> changedStrings = reloadTexts(files);
    reloadShaders(files, changedStrings);
    for (const std::string& file : files) {
        ResourceId id = kInvalidResourceId;
        if (findCached(imageCache, file, id)) {
            reloadImage(file, id);
        }
        if (findCached(meshCache, file, id)) {
            reloadMesh(file, id);
        }
        if (findCached(materialCache, file, id)) {
            reloadMaterial(file, id);
        }
    }
    for (auto& model : modelCache) {
        const std::vector<std::string>& imageFiles = model.second.imageFiles;
        const bool affected = std::any_of(files.begin(), files.end(), [&](const std::string& file) {
            return file == model.first || std::find(imageFiles.begin(), imageFiles.end(), file) != imageFiles.end();
        });
        if (affected) {
            reloadModel(model.first, model.second);
        }
    }
}

std::set<ResourceId> CResourceManager::reloadTexts(const std::vector<std::string>& files) {
    std::set<ResourceId> affected;
    for (const std::string& file : files) {
        for (const auto& text : textSources) {
            const std::vector<std::string>& includes = text.second.includeFiles;
            if (text.second.file == file || std::find(includes.begin(), includes.end(), file) != includes.end()) {
                affected.insert(text.first);
            }
        }
    }
    std::set<ResourceId> changed;
    for (const ResourceId id : affected) {
        STextSource& source = textSources[id];
        std::string text;
        std::vector<std::string> includeFiles;
        const bool read = readText(source.file, source.preprocessed, text, includeFiles);
        // Also after a failure: creating a missing include file must bring the source back.
        rememberIncludeFiles(source, includeFiles);
        if (!read) {
            keepPreviousVersion(source.file);
            continue;
        }
        // Compilers number lines by the new text, so its files are numbered before listeners compile it.
        const std::vector<std::string> previousNumbers = source.numberedFiles;
        numberFiles(source, includeFiles);
        if (replaceIfChanged(strings, EResourceType::String, id, std::move(text), source.file)) {
            changed.insert(id);
        } else {
            source.numberedFiles = previousNumbers;
        }
    }
    return changed;
}

void CResourceManager::reloadShaders(const std::vector<std::string>& files,
                                     const std::set<ResourceId>& changedStrings) {
    std::set<ResourceId> rebuilt;
    for (const std::string& file : files) {
        ResourceId id = kInvalidResourceId;
        if (!findCached(shaderCache, file, id)) {
            continue;
        }
        SShaderData program;
        if (!readShader(file, program)) {
            keepPreviousVersion(file);
        } else if (replaceIfChanged(shaders, EResourceType::Shader, id, program, file)) {
            rebuilt.insert(id);
        }
    }
    // Programs whose sources changed are linked again once, after all their sources were compiled.
    for (const auto& program : shaders) {
        if (rebuilt.count(program.first) == 0 && usesAnyOf(program.second, changedStrings)) {
            notifyChanged(EResourceType::Shader, program.first);
        }
    }
}

void CResourceManager::reloadImage(const std::string& file, ResourceId id) {
    SImageData image;
    // The format asked for by the first load stays, as for a repeated load of the same name.
    if (!readImage(file, images[id].colorFormat, image)) {
        keepPreviousVersion(file);
    } else {
        replaceIfChanged(images, EResourceType::Image, id, std::move(image), file);
    }
}

void CResourceManager::reloadMesh(const std::string& file, ResourceId id) {
    SMeshData mesh;
    if (!readMesh(file, mesh)) {
        keepPreviousVersion(file);
    } else {
        replaceIfChanged(meshes, EResourceType::Mesh, id, std::move(mesh), file);
    }
}

void CResourceManager::reloadMaterial(const std::string& file, ResourceId id) {
    SMaterialData material;
    if (!readMaterial(file, material)) {
        keepPreviousVersion(file);
    } else {
        replaceIfChanged(materials, EResourceType::Material, id, material, file);
    }
}

bool CResourceManager::loadModel(const std::string& file, std::vector<SModelPartResource>& parts) {
    const auto cached = modelCache.find(file);
    if (cached != modelCache.end()) {
        parts = cached->second.parts;
        return true;
    }
    SModelResources model;
    if (!readModel(file, model)) {
        return false;
    }
    SModelRecord record;
    record.imageFiles = model.imageFiles;
    for (SImageData& image : model.images) {
        record.images.push_back(storeImage(std::move(image)));
    }
    for (const SModelMaterialImages& images : model.materials) {
        const SMaterialData material = materialOf(images, record.images);
        record.materials.push_back(createMaterial(material.diffuseImage, material.normalImage, material.specularImage,
                                                  material.glowImage, material.alphaImage, material.shader));
    }
    for (std::size_t i = 0; i < model.meshes.size(); ++i) {
        const ResourceId mesh = nextMeshId++;
        meshes[mesh] = std::move(model.meshes[i]);
        notifyCreated(EResourceType::Mesh, mesh);
        record.parts.push_back({mesh, record.materials[model.partMaterials[i]]});
    }
    rememberSourceFile(file);
    for (const std::string& imageFile : record.imageFiles) {
        rememberSourceFile(imageFile);
    }
    parts = record.parts;
    modelCache[file] = std::move(record);
    return true;
}

bool CResourceManager::readModel(const std::string& file, SModelResources& model) const {
    LOG_DEBUG("CResourceManager::loadModel", "Loading model from file %s.", file.c_str());
    SModelData data;
    std::string error;
    if (!readModelFile(file, data, error)) {
        LOG_ERROR("CResourceManager::loadModel", "%s", error.c_str());
        return false;
    }
    std::vector<std::string> warnings = std::move(data.warnings);
    try {
        model = CModelImporter().import(std::move(data), warnings);
    } catch (const std::exception& exception) {
        LOG_ERROR("CResourceManager::loadModel", "The model file %s could not be made into resources: %s.",
                  file.c_str(), exception.what());
        return false;
    }
    for (const std::string& warning : warnings) {
        LOG_WARNING("CResourceManager::loadModel", "%s", warning.c_str());
    }
    return true;
}

// A model keeps its ids when it is read again with as many images, materials and parts as before; records that
// differ are replaced and announced. A model whose structure changed keeps its previous version.
void CResourceManager::reloadModel(const std::string& file, SModelRecord& record) {
    SModelResources model;
    if (!readModel(file, model)) {
        keepPreviousVersion(file);
        return;
    }
    if (model.images.size() != record.images.size() || model.materials.size() != record.materials.size() ||
        model.meshes.size() != record.parts.size()) {
        LOG_WARNING("CResourceManager::reloadFiles",
                    "The model file %s now has other parts, materials or images; load the scene again to see them.",
                    file.c_str());
        return;
    }
    bool changed = false;
    for (std::size_t i = 0; i < record.images.size(); ++i) {
        if (replaceRecordIfChanged(images, record.images[i], std::move(model.images[i]))) {
            notifyChanged(EResourceType::Image, record.images[i]);
            changed = true;
        }
    }
    for (std::size_t i = 0; i < record.materials.size(); ++i) {
        if (replaceRecordIfChanged(materials, record.materials[i], materialOf(model.materials[i], record.images))) {
            notifyChanged(EResourceType::Material, record.materials[i]);
            changed = true;
        }
    }
    for (std::size_t i = 0; i < record.parts.size(); ++i) {
        if (replaceRecordIfChanged(meshes, record.parts[i].mesh, std::move(model.meshes[i]))) {
            notifyChanged(EResourceType::Mesh, record.parts[i].mesh);
            changed = true;
        }
    }
    if (changed) {
        LOG_INFO("CResourceManager::reloadFiles", "Reloaded %s.", file.c_str());
    }
}

void CResourceManager::rememberSourceFile(const std::string& file) {
    if (knownSourceFiles.insert(file).second) {
        sourceFiles.push_back(file);
    }
}

void CResourceManager::rememberIncludeFiles(STextSource& source, const std::vector<std::string>& includeFiles) {
    for (const std::string& file : includeFiles) {
        if (std::find(source.includeFiles.begin(), source.includeFiles.end(), file) == source.includeFiles.end()) {
            source.includeFiles.push_back(file);
        }
        rememberSourceFile(file);
    }
}

bool CResourceManager::notifyChanged(EResourceType type, ResourceId id) {
    return notifyListeners(type, id, EResourceEvent::Changed);
}

// A save that changed nothing costs no rebuild. "Reloaded" is said only once every listener uses the new version;
// when one cannot, the previous record comes back (and the new one, with its pixels or vertices, is freed).
template <typename Record>
bool CResourceManager::replaceIfChanged(std::map<ResourceId, Record>& records, EResourceType type, ResourceId id,
                                        Record record, const std::string& file) {
    Record& stored = records[id];
    if (stored == record) {
        return false;
    }
    std::swap(stored, record);
    if (!notifyChanged(type, id)) {
        std::swap(stored, record);
        keepPreviousVersion(file);
        return false;
    }
    LOG_INFO("CResourceManager::reloadFiles", "Reloaded %s.", file.c_str());
    return true;
}

void CResourceManager::notifyCreated(EResourceType type, ResourceId id) {
    notifyListeners(type, id, EResourceEvent::Created);
}

bool CResourceManager::notifyListeners(EResourceType type, ResourceId id, EResourceEvent event) {
    // Indexed, because a listener may add listeners from inside notify and so grow the list. The notice is made
    // again for each listener: one may have stored further records meanwhile (map nodes stay where they are).
    bool taken = true;
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        taken = listeners[i]->notify(noticeOf(type, id, event)) && taken;
    }
    return taken;
}

SResourceNotice CResourceManager::noticeOf(EResourceType type, ResourceId id, EResourceEvent event) {
    SResourceNotice notice{type, id, event};
    notice.source = this;
    switch (type) {
    case EResourceType::Mesh:
        notice.mesh = findRecord(meshes, id);
        break;
    case EResourceType::Image:
        notice.image = findRecord(images, id);
        break;
    case EResourceType::String:
        notice.text = findRecord(strings, id);
        notice.textFiles = numberedFilesOf(id);
        break;
    case EResourceType::Shader:
        notice.shader = findRecord(shaders, id);
        if (notice.shader != nullptr) {
            const SShaderData& stages = *notice.shader;
            notice.stageSources = {findRecord(strings, stages.vertex), findRecord(strings, stages.tessControl),
                                   findRecord(strings, stages.tessEvaluation), findRecord(strings, stages.geometry),
                                   findRecord(strings, stages.fragment)};
            notice.stageFiles = {numberedFilesOf(stages.vertex), numberedFilesOf(stages.tessControl),
                                 numberedFilesOf(stages.tessEvaluation), numberedFilesOf(stages.geometry),
                                 numberedFilesOf(stages.fragment)};
        }
        break;
    case EResourceType::Material:
        notice.material = findRecord(materials, id);
        if (notice.material != nullptr) {
            const SMaterialData& maps = *notice.material;
            notice.materialImages = {findRecord(images, maps.diffuseImage), findRecord(images, maps.normalImage),
                                     findRecord(images, maps.specularImage), findRecord(images, maps.glowImage),
                                     findRecord(images, maps.alphaImage)};
        }
        break;
    }
    return notice;
}
