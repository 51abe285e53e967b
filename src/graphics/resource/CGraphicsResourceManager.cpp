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
        LOG_ERROR(functionName, "%s", shader->getInfoLog().c_str());
        return false;
    }
    shaders.emplace(id, std::move(shader));
    return true;
}

} // namespace

CGraphicsResourceManager::CGraphicsResourceManager()
    : defaultDiffuseTexture({238, 18, 137}, 1, 1, EColorFormat::RGB, false),
      defaultNormalTexture({128, 128, 255}, 1, 1, EColorFormat::RGB, false),
      defaultSpecularTexture({0}, 1, 1, EColorFormat::R, true), defaultGlowTexture({0}, 1, 1, EColorFormat::R, true),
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

void CGraphicsResourceManager::notify(EResourceType type, ResourceId id, EResourceEvent event,
                                      IResourceManager* resourceManager) {
    if (event != EResourceEvent::Created && event != EResourceEvent::Changed) {
        return;
    }
    switch (type) {
    case EResourceType::Mesh:
        onMesh(id, event, *resourceManager);
        break;
    case EResourceType::Image:
        onImage(id, event, *resourceManager);
        break;
    case EResourceType::String:
        break;
    case EResourceType::Shader:
        if (event == EResourceEvent::Created) {
            onShaderCreated(id, resourceManager);
        }
        break;
    case EResourceType::Material:
        onMaterial(id, event, *resourceManager);
        break;
    default:
        LOG_ERROR("CGraphicsResourceManager::notify", "Unknown resource type encountered.");
        break;
    }
}

void CGraphicsResourceManager::onMesh(ResourceId id, EResourceEvent event, const IResourceManager& resourceManager) {
    SMeshData data;
    resourceManager.getMesh(id, data.positions, data.indices, data.normals, data.texCoords, data.primitiveType);
    CMesh* stored = find(meshes, id);
    if (event == EResourceEvent::Changed && stored != nullptr) {
        stored->init(data.positions, data.indices, data.normals, data.texCoords, data.primitiveType);
        return;
    }
    meshes[id] =
        std::make_unique<CMesh>(data.positions, data.indices, data.normals, data.texCoords, data.primitiveType);
}

void CGraphicsResourceManager::onImage(ResourceId id, EResourceEvent event, const IResourceManager& resourceManager) {
    SImageData data;
    resourceManager.getImage(id, data.pixels, data.width, data.height, data.colorFormat);
    CTexture* stored = find(textures, id);
    if (event == EResourceEvent::Changed && stored != nullptr) {
        stored->setImage(data.pixels, data.width, data.height, data.colorFormat, true);
        return;
    }
    textures[id] = std::make_unique<CTexture>(data.pixels, data.width, data.height, data.colorFormat, true);
}

void CGraphicsResourceManager::onMaterial(ResourceId id, EResourceEvent event,
                                          const IResourceManager& resourceManager) {
    SMaterialData data;
    resourceManager.getMaterial(id, data.diffuseImage, data.normalImage, data.specularImage, data.glowImage,
                                data.alphaImage, data.shader);
    CShaderProgram* program = getShaderProgram(data.shader);
    CTexture* diffuse = getTexture(data.diffuseImage);
    CTexture* normal = getTexture(data.normalImage);
    CTexture* specular = getTexture(data.specularImage);
    CTexture* glow = getTexture(data.glowImage);
    CTexture* alpha = getTexture(data.alphaImage);
    CMaterial* stored = find(materials, id);
    if (event == EResourceEvent::Changed && stored != nullptr) {
        stored->init(diffuse, normal, specular, glow, alpha, program);
        return;
    }
    materials[id] = std::make_unique<CMaterial>(diffuse, normal, specular, glow, alpha, program);
}

void CGraphicsResourceManager::onShaderCreated(ResourceId id, IResourceManager* resourceManager) {
    SShaderData data;
    resourceManager->getShader(id, data.vertex, data.tessControl, data.tessEvaluation, data.geometry, data.fragment);
    const bool stagesLoaded =
        loadVertexShader(data.vertex, resourceManager) && loadTessControlShader(data.tessControl, resourceManager) &&
        loadTessEvalShader(data.tessEvaluation, resourceManager) &&
        loadGeometryShader(data.geometry, resourceManager) && loadFragmentShader(data.fragment, resourceManager);
    if (!stagesLoaded) {
        return;
    }
    auto program =
        std::make_unique<CShaderProgram>(find(vertexShaders, data.vertex), find(tessControlShaders, data.tessControl),
                                         find(tessEvalShaders, data.tessEvaluation),
                                         find(geometryShaders, data.geometry), find(fragmentShaders, data.fragment));
    // Stages that compile can still fail to link together; such a program would draw nothing, so users of the id
    // take their missing-program path instead.
    if (!program->isValid()) {
        LOG_ERROR("CGraphicsResourceManager::onShaderCreated", "Shader program %lli could not be linked: %s",
                  static_cast<long long>(id), program->getInfoLog().c_str());
        return;
    }
    shaderPrograms[id] = std::move(program);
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
