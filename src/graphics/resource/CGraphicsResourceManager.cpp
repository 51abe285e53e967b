/*
 * Turns resource notices into GPU objects, kept in maps by resource id. notify picks a handler by
 * event and type; the handler makes the object or updates it, and answers whether the new data
 * could be used. Materials hold plain pointers to textures and programs, so onImage and onShader
 * end by initialising again the materials whose stored record names the id. That lets a material
 * arrive before its images or its program: the gaps stay null until the notice that fills them.
 */
#include "graphics/resource/CGraphicsResourceManager.h"

#include "debug/CLogger.h"
#include "graphics/resource/ShaderCompileLog.h"

#include <algorithm>

namespace {

// Null for an id the map does not hold; the map keeps ownership of the object.
template <typename T>
T* find(const std::unordered_map<ResourceId, std::unique_ptr<T>>& objects, ResourceId id) {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second.get();
}

// The compiler's message with the file and its own line in place of the source number and the expanded line.
template <typename Shader>
void logCompileFailure(const char* functionName, const Shader& shader, const std::vector<std::string>* files) {
    LOG_ERROR(
        functionName, "%s",
        nameSourcesInCompileLog(shader.getInfoLog(), files != nullptr ? *files : std::vector<std::string>{}).c_str());
}

// Compiles the stage source stored as string resource `id` once; later programs naming the same source share it.
template <typename Shader>
bool loadStage(std::unordered_map<ResourceId, std::unique_ptr<Shader>>& shaders, ResourceId id,
               const std::string* source, const std::vector<std::string>* files, const char* functionName) {
    // A stage the program does not have carries the invalid id and counts as loaded; nothing is
    // stored for it, so onShader later finds null there. A stage that is already compiled is
    // shared without looking at the source again.
    if (id == kInvalidResourceId || shaders.count(id) != 0) {
        return true;
    }
    if (source == nullptr || source->empty()) {
        return false;
    }
    auto shader = std::make_unique<Shader>();
    if (!shader->init(*source)) {
        logCompileFailure(functionName, *shader, files);
        return false;
    }
    // Stored only once it compiled, so a source that failed is tried again by the next shader
    // notice that names it.
    shaders.emplace(id, std::move(shader));
    return true;
}

// Answers false when the stage exists and keeps its previous version because the source does not compile.
template <typename Shader>
bool recompileStage(std::unordered_map<ResourceId, std::unique_ptr<Shader>>& shaders, ResourceId id,
                    const std::string& source, const std::vector<std::string>* files, const char* functionName) {
    const auto found = shaders.find(id);
    // An id that this map does not hold is a success, because onStringChanged offers each changed
    // string to all five stage maps. init runs on the stored object, so its address does not
    // change.
    if (found == shaders.end() || found->second->init(source)) {
        return true;
    }
    logCompileFailure(functionName, *found->second, files);
    return false;
}

// Only the vertex array and the positions decide; a mesh without normals, texture coordinates or
// indices still counts as drawable.
bool isDrawable(const CMesh& mesh) {
    return mesh.getVertexArray() != nullptr && mesh.getPositionBuffer() != nullptr &&
           mesh.getPositionBuffer()->isValid();
}

} // namespace

// Each default is a single texel. The normal 128, 128, 255 maps through c / 255 * 2 - 1 to about
// (0, 0, 1), which leaves the surface normal unbent. Diffuse and glow are sRGB, the same colour
// space that initMaterial asks for in those two roles.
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
    // Looks only among the linear textures and makes none: an image used just as diffuse or glow
    // has an sRGB texture alone and gives null here.
    return textures.find(id, ETextureColorSpace::Linear);
}

CShaderProgram* CGraphicsResourceManager::getShaderProgram(ResourceId id) {
    // The invalid id means that no program was asked for, so it is not logged as missing.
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
    // Attaching the same manager twice keeps one entry.
    if (std::find(resourceManagers.begin(), resourceManagers.end(), resourceManager) == resourceManagers.end()) {
        resourceManagers.push_back(resourceManager);
    }
}

void CGraphicsResourceManager::onDetach(IResourceManager* resourceManager) {
    resourceManagers.erase(std::remove(resourceManagers.begin(), resourceManagers.end(), resourceManager),
                           resourceManagers.end());
}

bool CGraphicsResourceManager::notify(const SResourceNotice& notice) {
    if (notice.event == EResourceEvent::Removed) {
        onRemoved(notice.type, notice.id);
        return true;
    }
    if (notice.event != EResourceEvent::Created && notice.event != EResourceEvent::Changed) {
        return true;
    }
    // Raised before the handler runs, so the revision also moves for a notice that then fails.
    ++revision;
    switch (notice.type) {
    case EResourceType::Mesh:
        // A notice without its record is handled as an empty record, here and in the cases below,
        // so the handlers need no null check.
        return onMesh(notice.id, notice.mesh != nullptr ? *notice.mesh : SMeshData{});
    case EResourceType::Image:
        return onImage(notice.id, notice.image != nullptr ? *notice.image : SImageData{});
    case EResourceType::String:
        // A created string does nothing yet: it is compiled when a shader notice first names it as
        // a stage. Only a change to the text has to reach stages that exist already.
        return notice.event != EResourceEvent::Changed || notice.text == nullptr ||
               onStringChanged(notice.id, *notice.text, notice.textFiles);
    case EResourceType::Shader:
        return onShader(notice.id, notice.shader != nullptr ? *notice.shader : SShaderData{}, notice);
    case EResourceType::Material: {
        const SMaterialData data = notice.material != nullptr ? *notice.material : SMaterialData{};
        SImageRecords images;
        // SImageRecords::find pairs ids and records by index, so this order has to match that of
        // notice.materialImages: the specular id at index 2 goes with record 2.
        images.ids = {data.diffuseImage, data.normalImage, data.specularImage, data.glowImage, data.alphaImage};
        images.records = notice.materialImages;
        return onMaterial(notice.id, data, images);
    }
    default:
        LOG_ERROR("CGraphicsResourceManager::notify", "Unknown resource type encountered.");
        return true;
    }
}

// Only the records of a released model are removed: its materials go with its images, so no material is left
// pointing at a deleted texture.
void CGraphicsResourceManager::onRemoved(EResourceType type, ResourceId id) {
    ++revision;
    switch (type) {
    case EResourceType::Mesh:
        meshes.erase(id);
        break;
    case EResourceType::Material:
        materials.erase(id);
        materialRecords.erase(id);
        break;
    case EResourceType::Image:
        textures.remove(id);
        break;
    default:
        break;
    }
}

const SImageData* CGraphicsResourceManager::SImageRecords::find(ResourceId id) const {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Unused places hold the invalid id with a null record, so the invalid id must not match
        // them. An id listed twice gives the record at its first place.
        if (ids[i] == id && id != kInvalidResourceId) {
            return records[i];
        }
    }
    return nullptr;
}

bool CGraphicsResourceManager::onMesh(ResourceId id, const SMeshData& data) {
    // A new mesh rather than a second init of the stored one: init keeps buffers whose new array is empty,
    // which would leave data of the old file behind. An undrawable new mesh does not replace a stored one.
    auto mesh = std::make_unique<CMesh>(data.positions, data.indices, data.normals, data.texCoords, data.primitiveType);
    // The lookup adds an empty entry for a new id, so the first mesh of an id is stored even when
    // it cannot be drawn. Only a replacement has to be drawable.
    std::unique_ptr<CMesh>& stored = meshes[id];
    if (stored != nullptr && !isDrawable(*mesh)) {
        return false;
    }
    stored = std::move(mesh);
    return true;
}

// An image gets its textures when a material first uses it; a changed image is loaded into those it has.
bool CGraphicsResourceManager::onImage(ResourceId id, const SImageData& data) {
    // On failure the materials need no refresh, since the textures they point to are still the
    // same objects.
    if (!textures.update(id, data, LOG_SITE("CGraphicsResourceManager::onImage"))) {
        return false;
    }
    SImageRecords images;
    images.ids[0] = id;
    // The record is borrowed from the caller for the length of this call, so an SImageRecords must
    // not be kept after the handler returns.
    images.records[0] = &data;
    // Materials that were waiting for this image get it here: the record lets textures.get make
    // the texture in the colour space of the role that asks.
    refreshMaterialsUsing(EResourceType::Image, id, images);
    return true;
}

bool CGraphicsResourceManager::onMaterial(ResourceId id, const SMaterialData& data, const SImageRecords& images) {
    // Kept even while images or the program are missing, because refreshMaterialsUsing builds the
    // material again from this record.
    materialRecords[id] = data;
    std::unique_ptr<CMaterial>& stored = materials[id];
    if (stored == nullptr) {
        // Made empty and then filled by initMaterial, the same way a changed material is, so that
        // a change keeps the material's address.
        stored = std::make_unique<CMaterial>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    initMaterial(*stored, data, images);
    return true;
}

void CGraphicsResourceManager::initMaterial(CMaterial& material, const SMaterialData& data,
                                            const SImageRecords& images) {
    CShaderProgram* program = getShaderProgram(data.shader);
    // The record matters only while the image has no texture in that colour space. With neither a
    // texture nor a record the role gets null until a later refresh.
    const auto texture = [&](ResourceId imageId, ETextureColorSpace colorSpace) {
        return textures.get(imageId, colorSpace, images.find(imageId));
    };
    // Colours are decoded from sRGB when sampled. Normal, specular and alpha values are plain
    // numbers that decoding would bend: a stored 128 would read as about 0.22 instead of 0.50. An
    // image used in both ways gets two textures.
    constexpr ETextureColorSpace kColor = ETextureColorSpace::Srgb;
    constexpr ETextureColorSpace kData = ETextureColorSpace::Linear;
    material.init(texture(data.diffuseImage, kColor), texture(data.normalImage, kData),
                  texture(data.specularImage, kData), texture(data.glowImage, kColor), texture(data.alphaImage, kData),
                  program);
}

// Walks the records, since they hold the ids that the materials were built from. images needs to
// hold only what is new; the other roles find the textures they already have.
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

bool CGraphicsResourceManager::onShader(ResourceId id, const SShaderData& data, const SResourceNotice& notice) {
    const auto& sources = notice.stageSources;
    const auto& files = notice.stageFiles;
    // Places 0 to 4 of the sources and files are vertex, tessellation control, tessellation
    // evaluation, geometry and fragment. The chain stops at the first stage that fails, so later
    // stages are neither compiled nor logged by this notice, while those already compiled stay
    // stored for other programs.
    const bool stagesLoaded =
        loadStage(vertexShaders, data.vertex, sources[0], files[0], "CGraphicsResourceManager::loadVertexShader") &&
        loadStage(tessControlShaders, data.tessControl, sources[1], files[1],
                  "CGraphicsResourceManager::loadTessControlShader") &&
        loadStage(tessEvalShaders, data.tessEvaluation, sources[2], files[2],
                  "CGraphicsResourceManager::loadTessEvalShader") &&
        loadStage(geometryShaders, data.geometry, sources[3], files[3],
                  "CGraphicsResourceManager::loadGeometryShader") &&
        loadStage(fragmentShaders, data.fragment, sources[4], files[4], "CGraphicsResourceManager::loadFragmentShader");
    if (!stagesLoaded) {
        failedPrograms.insert(id);
        return false;
    }
    // Looked up only after all stages loaded, so a null pointer here means that the program does
    // not have that stage.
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
    // No image records are at hand here, so the materials take up the program and keep to textures
    // that already exist.
    refreshMaterialsUsing(EResourceType::Shader, id, SImageRecords{});
    return true;
}

void CGraphicsResourceManager::logLinkFailure(ResourceId id, const CShaderProgram& program) {
    LOG_ERROR("CGraphicsResourceManager::onShader", "Shader program %lli could not be linked: %s",
              static_cast<long long>(id), program.getInfoLog().c_str());
}

// Compiles stages only. A linked GL program keeps its old code until it is linked again, which
// happens when a shader notice brings it through onShader.
bool CGraphicsResourceManager::onStringChanged(ResourceId id, const std::string& source,
                                               const std::vector<std::string>* files) {
    // Every stage that uses the source is compiled, also after one failed, so that each says what is wrong.
    bool compiled = recompileStage(vertexShaders, id, source, files, "CGraphicsResourceManager::loadVertexShader");
    // The call stands to the left of && so that it runs even when compiled is already false; the
    // other way round, one failed stage would skip the rest.
    compiled =
        recompileStage(tessControlShaders, id, source, files, "CGraphicsResourceManager::loadTessControlShader") &&
        compiled;
    compiled =
        recompileStage(tessEvalShaders, id, source, files, "CGraphicsResourceManager::loadTessEvalShader") && compiled;
    compiled =
        recompileStage(geometryShaders, id, source, files, "CGraphicsResourceManager::loadGeometryShader") && compiled;
    return recompileStage(fragmentShaders, id, source, files, "CGraphicsResourceManager::loadFragmentShader") &&
           compiled;
}
