#include "graphics/resource/CGraphicsResourceManager.h"

#include "debug/CLogger.h"
#include "graphics/resource/ShaderCompileLog.h"

#include <algorithm>

namespace {

template <typename T>
T* find(const std::unordered_map<ResourceId, std::unique_ptr<T>>& objects, ResourceId id) {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second.get();
}

// The compiler's message with the file and its own line in place of the source number and the expanded line.
template <typename Shader>
void logCompileFailure(const char* functionName, const Shader& shader, ResourceId id,
                       const IResourceManager& resourceManager) {
    std::vector<std::string> files;
    resourceManager.getStringFiles(id, files);
    LOG_ERROR(functionName, "%s", nameSourcesInCompileLog(shader.getInfoLog(), files).c_str());
}

// Compiles the stage source stored as string resource `id` once; later programs naming the same source share it.
template <typename Shader>
bool loadStage(std::unordered_map<ResourceId, std::unique_ptr<Shader>>& shaders, ResourceId id,
               const IResourceManager& resourceManager, const char* functionName) {
    if (id == kInvalidResourceId || shaders.count(id) != 0) {
        return true;
    }
    std::string source;
    resourceManager.getString(id, source);
    if (source.empty()) {
        return false;
    }
    auto shader = std::make_unique<Shader>();
    if (!shader->init(source)) {
        logCompileFailure(functionName, *shader, id, resourceManager);
        return false;
    }
    shaders.emplace(id, std::move(shader));
    return true;
}

// Answers false when the stage exists and keeps its previous version because the source does not compile.
template <typename Shader>
bool recompileStage(std::unordered_map<ResourceId, std::unique_ptr<Shader>>& shaders, ResourceId id,
                    const std::string& source, const IResourceManager& resourceManager, const char* functionName) {
    const auto found = shaders.find(id);
    if (found == shaders.end() || found->second->init(source)) {
        return true;
    }
    logCompileFailure(functionName, *found->second, id, resourceManager);
    return false;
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
    // Passes ask every frame; once per program is enough, until it is built.
    if (program == nullptr && reportedMissingPrograms.insert(id).second) {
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

bool CGraphicsResourceManager::notify(EResourceType type, ResourceId id, EResourceEvent event,
                                      IResourceManager* resourceManager) {
    if (event != EResourceEvent::Created && event != EResourceEvent::Changed) {
        return true;
    }
    ++revision;
    switch (type) {
    case EResourceType::Mesh:
        return onMesh(id, *resourceManager);
    case EResourceType::Image:
        return onImage(id, *resourceManager);
    case EResourceType::String:
        return event != EResourceEvent::Changed || onStringChanged(id, *resourceManager);
    case EResourceType::Shader:
        return onShader(id, resourceManager);
    case EResourceType::Material:
        return onMaterial(id, *resourceManager);
    default:
        LOG_ERROR("CGraphicsResourceManager::notify", "Unknown resource type encountered.");
        return true;
    }
}

bool CGraphicsResourceManager::onMesh(ResourceId id, const IResourceManager& resourceManager) {
    SMeshData data;
    resourceManager.getMesh(id, data.positions, data.indices, data.normals, data.texCoords, data.primitiveType);
    // A new mesh rather than a second init of the stored one: init keeps buffers whose new array is empty,
    // which would leave data of the old file behind. An undrawable new mesh does not replace a stored one.
    auto mesh = std::make_unique<CMesh>(data.positions, data.indices, data.normals, data.texCoords, data.primitiveType);
    std::unique_ptr<CMesh>& stored = meshes[id];
    if (stored != nullptr && !isDrawable(*mesh)) {
        return false;
    }
    stored = std::move(mesh);
    return true;
}

bool CGraphicsResourceManager::onImage(ResourceId id, const IResourceManager& resourceManager) {
    SImageData data;
    resourceManager.getImage(id, data.pixels, data.width, data.height, data.colorFormat);
    CTexture* stored = find(textures, id);
    if (stored == nullptr) {
        textures[id] = std::make_unique<CTexture>(data.pixels, data.width, data.height, data.colorFormat, true);
    } else if (!stored->setImage(data.pixels, data.width, data.height, data.colorFormat, true)) {
        LOG_ERROR("CGraphicsResourceManager::onImage",
                  "Texture of image %lld could not be updated; it stays as it was.", static_cast<long long>(id));
        return false;
    }
    if (!getTexture(id)->isValid()) {
        return false;
    }
    const bool colorUpdated = updateColorTexture(id, data);
    refreshMaterialsUsing(EResourceType::Image, id, resourceManager);
    return colorUpdated;
}

bool CGraphicsResourceManager::updateColorTexture(ResourceId imageId, const SImageData& image) {
    CTexture* stored = find(colorTextures, imageId);
    if (stored != nullptr &&
        !stored->setImage(image.pixels, image.width, image.height, image.colorFormat, true, ETextureColorSpace::Srgb)) {
        LOG_ERROR("CGraphicsResourceManager::onImage",
                  "Colour texture of image %lld could not be updated; it stays as it was.",
                  static_cast<long long>(imageId));
        return false;
    }
    return true;
}

CTexture* CGraphicsResourceManager::getColorTexture(ResourceId imageId, const IResourceManager& resourceManager) {
    CTexture* texture = getTexture(imageId);
    if (texture == nullptr || !texture->isValid()) {
        return texture;
    }
    std::unique_ptr<CTexture>& stored = colorTextures[imageId];
    if (stored == nullptr) {
        SImageData image;
        resourceManager.getImage(imageId, image.pixels, image.width, image.height, image.colorFormat);
        stored = std::make_unique<CTexture>(image.pixels, image.width, image.height, image.colorFormat, true,
                                            ETextureColorSpace::Srgb);
    }
    return stored.get();
}

bool CGraphicsResourceManager::onMaterial(ResourceId id, const IResourceManager& resourceManager) {
    SMaterialData data;
    resourceManager.getMaterial(id, data.diffuseImage, data.normalImage, data.specularImage, data.glowImage,
                                data.alphaImage, data.shader);
    materialRecords[id] = data;
    std::unique_ptr<CMaterial>& stored = materials[id];
    if (stored == nullptr) {
        stored = std::make_unique<CMaterial>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    initMaterial(*stored, data, resourceManager);
    return true;
}

void CGraphicsResourceManager::initMaterial(CMaterial& material, const SMaterialData& data,
                                            const IResourceManager& resourceManager) {
    CShaderProgram* program = getShaderProgram(data.shader);
    material.init(getColorTexture(data.diffuseImage, resourceManager), getTexture(data.normalImage),
                  getTexture(data.specularImage), getColorTexture(data.glowImage, resourceManager),
                  getTexture(data.alphaImage), program);
}

void CGraphicsResourceManager::refreshMaterialsUsing(EResourceType type, ResourceId id,
                                                     const IResourceManager& resourceManager) {
    for (const auto& record : materialRecords) {
        const SMaterialData& data = record.second;
        const bool uses = type == EResourceType::Shader
                              ? data.shader == id
                              : data.diffuseImage == id || data.normalImage == id || data.specularImage == id ||
                                    data.glowImage == id || data.alphaImage == id;
        CMaterial* material = find(materials, record.first);
        if (uses && material != nullptr) {
            initMaterial(*material, data, resourceManager);
        }
    }
}

bool CGraphicsResourceManager::onShader(ResourceId id, IResourceManager* resourceManager) {
    SShaderData data;
    resourceManager->getShader(id, data.vertex, data.tessControl, data.tessEvaluation, data.geometry, data.fragment);
    const bool stagesLoaded =
        loadVertexShader(data.vertex, resourceManager) && loadTessControlShader(data.tessControl, resourceManager) &&
        loadTessEvalShader(data.tessEvaluation, resourceManager) &&
        loadGeometryShader(data.geometry, resourceManager) && loadFragmentShader(data.fragment, resourceManager);
    if (!stagesLoaded) {
        failedPrograms.insert(id);
        return false;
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
            failedPrograms.insert(id);
            logLinkFailure(id, *program);
            return false;
        }
        shaderPrograms[id] = std::move(program);
    } else if (!stored->init(vertex, tessControl, tessEval, geometry, fragment)) {
        // The program linked before keeps working.
        logLinkFailure(id, *stored);
        return false;
    }
    failedPrograms.erase(id);
    reportedMissingPrograms.erase(id);
    refreshMaterialsUsing(EResourceType::Shader, id, *resourceManager);
    return true;
}

void CGraphicsResourceManager::logLinkFailure(ResourceId id, const CShaderProgram& program) {
    LOG_ERROR("CGraphicsResourceManager::onShader", "Shader program %lli could not be linked: %s",
              static_cast<long long>(id), program.getInfoLog().c_str());
}

bool CGraphicsResourceManager::onStringChanged(ResourceId id, const IResourceManager& resourceManager) {
    std::string source;
    resourceManager.getString(id, source);
    // Every stage that uses the source is compiled, also after one failed, so that each says what is wrong.
    bool compiled =
        recompileStage(vertexShaders, id, source, resourceManager, "CGraphicsResourceManager::loadVertexShader");
    compiled = recompileStage(tessControlShaders, id, source, resourceManager,
                              "CGraphicsResourceManager::loadTessControlShader") &&
               compiled;
    compiled =
        recompileStage(tessEvalShaders, id, source, resourceManager, "CGraphicsResourceManager::loadTessEvalShader") &&
        compiled;
    compiled =
        recompileStage(geometryShaders, id, source, resourceManager, "CGraphicsResourceManager::loadGeometryShader") &&
        compiled;
    return recompileStage(fragmentShaders, id, source, resourceManager,
                          "CGraphicsResourceManager::loadFragmentShader") &&
           compiled;
}

bool CGraphicsResourceManager::loadVertexShader(ResourceId id, IResourceManager* resourceManager) {
    return loadStage(vertexShaders, id, *resourceManager, "CGraphicsResourceManager::loadVertexShader");
}

bool CGraphicsResourceManager::loadTessControlShader(ResourceId id, IResourceManager* resourceManager) {
    return loadStage(tessControlShaders, id, *resourceManager, "CGraphicsResourceManager::loadTessControlShader");
}

bool CGraphicsResourceManager::loadTessEvalShader(ResourceId id, IResourceManager* resourceManager) {
    return loadStage(tessEvalShaders, id, *resourceManager, "CGraphicsResourceManager::loadTessEvalShader");
}

bool CGraphicsResourceManager::loadGeometryShader(ResourceId id, IResourceManager* resourceManager) {
    return loadStage(geometryShaders, id, *resourceManager, "CGraphicsResourceManager::loadGeometryShader");
}

bool CGraphicsResourceManager::loadFragmentShader(ResourceId id, IResourceManager* resourceManager) {
    return loadStage(fragmentShaders, id, *resourceManager, "CGraphicsResourceManager::loadFragmentShader");
}
