#include "graphics/resource/CGraphicsResourceManager.h"

#include "debug/CLogger.h"

#include <algorithm>

namespace {

template <typename T>
T* find(const std::unordered_map<ResourceId, std::unique_ptr<T>>& objects, ResourceId id) {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second.get();
}

// Compiles the stage source stored as string resource `id` once; later programs naming the same source share it.
template <typename Shader>
bool loadStage(std::unordered_map<ResourceId, std::unique_ptr<Shader>>& shaders, ResourceId id,
               const std::string* source, const char* functionName) {
    if (id == kInvalidResourceId || shaders.count(id) != 0) {
        return true;
    }
    if (source == nullptr || source->empty()) {
        return false;
    }
    auto shader = std::make_unique<Shader>();
    if (!shader->init(*source)) {
        LOG_ERROR(functionName, "%s", shader->getInfoLog().c_str());
        return false;
    }
    shaders.emplace(id, std::move(shader));
    return true;
}

template <typename Shader>
void recompileStage(std::unordered_map<ResourceId, std::unique_ptr<Shader>>& shaders, ResourceId id,
                    const std::string& source, const char* functionName) {
    const auto found = shaders.find(id);
    if (found != shaders.end() && !found->second->init(source)) {
        LOG_ERROR(functionName, "%s", found->second->getInfoLog().c_str());
    }
}

bool isDrawable(const CMesh& mesh) {
    return mesh.getVertexArray() != nullptr && mesh.getPositionBuffer() != nullptr &&
           mesh.getPositionBuffer()->isValid();
}

} // namespace

CGraphicsResourceManager::CGraphicsResourceManager()
    : defaultDiffuseTexture({238, 18, 137}, 1, 1, EColorFormat::RGB, false, ETextureColorSpace::Srgb),
      defaultNormalTexture({128, 128, 255}, 1, 1, EColorFormat::RGB, false),
      defaultSpecularTexture({0}, 1, 1, EColorFormat::R, true),
      defaultGlowTexture({0}, 1, 1, EColorFormat::R, true, ETextureColorSpace::Srgb),
      defaultAlphaTexture({255}, 1, 1, EColorFormat::R, true) {}

CGraphicsResourceManager::~CGraphicsResourceManager() {
    // Each removal calls back onDetach, which shortens the list.
    while (!resourceManagers.empty()) {
        resourceManagers.front()->removeResourceListener(this);
    }
}

CMesh* CGraphicsResourceManager::getMesh(ResourceId id) {
    return find(meshes, id);
}

CMaterial* CGraphicsResourceManager::getMaterial(ResourceId id) {
    return find(materials, id);
}

CTexture* CGraphicsResourceManager::getTexture(ResourceId id) {
    return find(textures, id);
}

CShaderProgram* CGraphicsResourceManager::getShaderProgram(ResourceId id) {
    if (id == kInvalidResourceId) {
        return nullptr;
    }
    CShaderProgram* program = find(shaderPrograms, id);
    if (program == nullptr) {
        LOG_ERROR("CGraphicsResourceManager::getShaderProgram",
                  "The requested shader program id %lli has not been loaded.", static_cast<long long>(id));
    }
    return program;
}

void CGraphicsResourceManager::onAttach(IResourceManager* resourceManager) {
    if (std::find(resourceManagers.begin(), resourceManagers.end(), resourceManager) == resourceManagers.end()) {
        resourceManagers.push_back(resourceManager);
    }
}

void CGraphicsResourceManager::onDetach(IResourceManager* resourceManager) {
    resourceManagers.erase(std::remove(resourceManagers.begin(), resourceManagers.end(), resourceManager),
                           resourceManagers.end());
}

void CGraphicsResourceManager::notify(const SResourceNotice& notice) {
    if (notice.event != EResourceEvent::Created && notice.event != EResourceEvent::Changed) {
        return;
    }
    ++revision;
    switch (notice.type) {
    case EResourceType::Mesh:
        onMesh(notice.id, notice.mesh != nullptr ? *notice.mesh : SMeshData{});
        break;
    case EResourceType::Image:
        onImage(notice.id, notice.image != nullptr ? *notice.image : SImageData{});
        break;
    case EResourceType::String:
        if (notice.event == EResourceEvent::Changed && notice.text != nullptr) {
            onStringChanged(notice.id, *notice.text);
        }
        break;
    case EResourceType::Shader:
        onShader(notice.id, notice.shader != nullptr ? *notice.shader : SShaderData{}, notice.stageSources);
        break;
    case EResourceType::Material: {
        const SMaterialData data = notice.material != nullptr ? *notice.material : SMaterialData{};
        SImageRecords images;
        images.ids[0] = data.diffuseImage;
        images.records[0] = notice.diffuseImage;
        images.ids[1] = data.glowImage;
        images.records[1] = notice.glowImage;
        onMaterial(notice.id, data, images);
        break;
    }
    default:
        LOG_ERROR("CGraphicsResourceManager::notify", "Unknown resource type encountered.");
        break;
    }
}

const SImageData* CGraphicsResourceManager::SImageRecords::find(ResourceId id) const {
    for (int i = 0; i < 2; ++i) {
        if (ids[i] == id && id != kInvalidResourceId) {
            return records[i];
        }
    }
    return nullptr;
}

void CGraphicsResourceManager::onMesh(ResourceId id, const SMeshData& data) {
    // A new mesh rather than a second init of the stored one: init keeps buffers whose new array is empty,
    // which would leave data of the old file behind. An undrawable new mesh does not replace a stored one.
    auto mesh = std::make_unique<CMesh>(data.positions, data.indices, data.normals, data.texCoords, data.primitiveType);
    std::unique_ptr<CMesh>& stored = meshes[id];
    if (stored == nullptr || isDrawable(*mesh)) {
        stored = std::move(mesh);
    }
}

void CGraphicsResourceManager::onImage(ResourceId id, const SImageData& data) {
    CTexture* stored = find(textures, id);
    if (stored == nullptr) {
        textures[id] = std::make_unique<CTexture>(data.pixels, data.width, data.height, data.colorFormat, true);
    } else if (!stored->setImage(data.pixels, data.width, data.height, data.colorFormat, true)) {
        LOG_ERROR("CGraphicsResourceManager::onImage",
                  "Texture of image %lld could not be updated; it stays as it was.", static_cast<long long>(id));
    }
    if (getTexture(id)->isValid()) {
        updateColorTexture(id, data);
        SImageRecords images;
        images.ids[0] = id;
        images.records[0] = &data;
        refreshMaterialsUsing(EResourceType::Image, id, images);
    }
}

void CGraphicsResourceManager::updateColorTexture(ResourceId imageId, const SImageData& image) {
    CTexture* stored = find(colorTextures, imageId);
    if (stored != nullptr &&
        !stored->setImage(image.pixels, image.width, image.height, image.colorFormat, true, ETextureColorSpace::Srgb)) {
        LOG_ERROR("CGraphicsResourceManager::onImage",
                  "Colour texture of image %lld could not be updated; it stays as it was.",
                  static_cast<long long>(imageId));
    }
}

CTexture* CGraphicsResourceManager::getColorTexture(ResourceId imageId, const SImageRecords& images) {
    CTexture* texture = getTexture(imageId);
    if (texture == nullptr || !texture->isValid()) {
        return texture;
    }
    CTexture* stored = find(colorTextures, imageId);
    if (stored != nullptr) {
        return stored;
    }
    // A valid texture without a colour texture is met only while its image or a material naming it is notified.
    const SImageData* image = images.find(imageId);
    if (image == nullptr) {
        return texture;
    }
    auto made = std::make_unique<CTexture>(image->pixels, image->width, image->height, image->colorFormat, true,
                                           ETextureColorSpace::Srgb);
    stored = made.get();
    colorTextures[imageId] = std::move(made);
    return stored;
}

void CGraphicsResourceManager::onMaterial(ResourceId id, const SMaterialData& data, const SImageRecords& images) {
    materialRecords[id] = data;
    std::unique_ptr<CMaterial>& stored = materials[id];
    if (stored == nullptr) {
        stored = std::make_unique<CMaterial>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    initMaterial(*stored, data, images);
}

void CGraphicsResourceManager::initMaterial(CMaterial& material, const SMaterialData& data,
                                            const SImageRecords& images) {
    CShaderProgram* program = getShaderProgram(data.shader);
    material.init(getColorTexture(data.diffuseImage, images), getTexture(data.normalImage),
                  getTexture(data.specularImage), getColorTexture(data.glowImage, images), getTexture(data.alphaImage),
                  program);
}

void CGraphicsResourceManager::refreshMaterialsUsing(EResourceType type, ResourceId id, const SImageRecords& images) {
    for (const auto& record : materialRecords) {
        const SMaterialData& data = record.second;
        const bool uses = type == EResourceType::Shader
                              ? data.shader == id
                              : data.diffuseImage == id || data.normalImage == id || data.specularImage == id ||
                                    data.glowImage == id || data.alphaImage == id;
        CMaterial* material = find(materials, record.first);
        if (uses && material != nullptr) {
            initMaterial(*material, data, images);
        }
    }
}

void CGraphicsResourceManager::onShader(ResourceId id, const SShaderData& data,
                                        const std::array<const std::string*, 5>& sources) {
    const bool stagesLoaded =
        loadStage(vertexShaders, data.vertex, sources[0], "CGraphicsResourceManager::loadVertexShader") &&
        loadStage(tessControlShaders, data.tessControl, sources[1],
                  "CGraphicsResourceManager::loadTessControlShader") &&
        loadStage(tessEvalShaders, data.tessEvaluation, sources[2], "CGraphicsResourceManager::loadTessEvalShader") &&
        loadStage(geometryShaders, data.geometry, sources[3], "CGraphicsResourceManager::loadGeometryShader") &&
        loadStage(fragmentShaders, data.fragment, sources[4], "CGraphicsResourceManager::loadFragmentShader");
    if (!stagesLoaded) {
        return;
    }
    const CVertexShader* vertex = find(vertexShaders, data.vertex);
    const CTessControlShader* tessControl = find(tessControlShaders, data.tessControl);
    const CTessEvalShader* tessEval = find(tessEvalShaders, data.tessEvaluation);
    const CGeometryShader* geometry = find(geometryShaders, data.geometry);
    const CFragmentShader* fragment = find(fragmentShaders, data.fragment);
    CShaderProgram* stored = find(shaderPrograms, id);
    if (stored == nullptr) {
        auto program = std::make_unique<CShaderProgram>(vertex, tessControl, tessEval, geometry, fragment);
        // Stages that compile can still fail to link together; such a program would draw nothing, so users of the
        // id take their missing-program path instead.
        if (!program->isValid()) {
            logLinkFailure(id, *program);
            return;
        }
        shaderPrograms[id] = std::move(program);
    } else if (!stored->init(vertex, tessControl, tessEval, geometry, fragment)) {
        // The program linked before keeps working.
        logLinkFailure(id, *stored);
        return;
    }
    refreshMaterialsUsing(EResourceType::Shader, id, SImageRecords{});
}

void CGraphicsResourceManager::logLinkFailure(ResourceId id, const CShaderProgram& program) {
    LOG_ERROR("CGraphicsResourceManager::onShader", "Shader program %lli could not be linked: %s",
              static_cast<long long>(id), program.getInfoLog().c_str());
}

void CGraphicsResourceManager::onStringChanged(ResourceId id, const std::string& source) {
    recompileStage(vertexShaders, id, source, "CGraphicsResourceManager::loadVertexShader");
    recompileStage(tessControlShaders, id, source, "CGraphicsResourceManager::loadTessControlShader");
    recompileStage(tessEvalShaders, id, source, "CGraphicsResourceManager::loadTessEvalShader");
    recompileStage(geometryShaders, id, source, "CGraphicsResourceManager::loadGeometryShader");
    recompileStage(fragmentShaders, id, source, "CGraphicsResourceManager::loadFragmentShader");
}
