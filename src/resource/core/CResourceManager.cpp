#include "resource/core/CResourceManager.h"

#include "debug/CLogger.h"
#include "io/CIniReader.h"
#include "resource/core/ImageFile.h"
#include "resource/core/ResourceFileReaders.h"
#include "resource/core/ResourceManagerInternals.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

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
    if (findSameFile(meshIdentities, file, id)) {
        meshCache[file] = id;
        rememberSourceFile(file);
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
    rememberSameFile(meshIdentities, file, id);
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

// An image whose header cannot be read is left to its decoding, which says why it fails.
bool CResourceManager::chargeImage(const std::string& file, EColorFormat colorFormat) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string error;
    if (!readImageFileSize(file, width, height, error)) {
        return true;
    }
    const std::uint64_t channels = static_cast<std::uint64_t>(colorFormat);
    if (!loadBudget.charge(file, ELoadData::ImagePixels, channels * width * height, error)) {
        LOG_ERROR("CResourceManager::loadImage", "%s", error.c_str());
        return false;
    }
    return true;
}

ResourceId CResourceManager::loadImage(const std::string& file, EColorFormat colorFormat) {
    ResourceId id = kInvalidResourceId;
    if (findCached(imageCache, file, id)) {
        return id;
    }
    if (findSameFile(imageIdentities, file, id)) {
        imageCache[file] = id;
        rememberSourceFile(file);
        return id;
    }
    SImageData image;
    const bool prefetched = imagePrefetch && imagePrefetch->take(file, colorFormat, image);
    if (prefetched) {
        std::string error;
        const std::uint64_t bytes = static_cast<std::uint64_t>(image.pixels.size());
        if (!loadBudget.charge(file, ELoadData::ImagePixels, bytes, error)) {
            LOG_ERROR("CResourceManager::loadImage", "%s", error.c_str());
            return kInvalidResourceId;
        }
    } else if (!chargeImage(file, colorFormat) || !readImage(file, colorFormat, image)) {
        return kInvalidResourceId;
    }
    // Moved in: a decoded image is not copied again.
    id = storeImage(std::move(image));
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadImage", "Failed to create image resource id from file %s.", file.c_str());
        return kInvalidResourceId;
    }
    imageCache[file] = id;
    rememberSameFile(imageIdentities, file, id);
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

void CResourceManager::addResourceListener(IResourceListener* listener) {
    listeners.push_back(listener);
    listener->onAttach(this);
}

void CResourceManager::removeResourceListener(IResourceListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    listener->onDetach(this);
}

bool CResourceManager::notifyChanged(EResourceType type, ResourceId id) {
    return notifyListeners(type, id, EResourceEvent::Changed);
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
