/*
 * Hands out ids for meshes, images, materials, strings and shaders, keeps the records behind them
 * in one store per kind and tells listeners of new ones. A load looks its file up first; on a miss
 * a reader fills a record, create stores it, and the file is entered last, so a failed read caches
 * nothing and the next call tries again. Models take a separate path through the model store,
 * which works on the same stores and notifier.
 */
#include "resource/core/CResourceManager.h"

#include "debug/CLogger.h"
#include "resource/core/CLiveReload.h"

#include <utility>

namespace {

// The helpers log for these functions, so each line names this file.
constexpr SResourceLogSites kLogSites{
    LOG_SITE("CResourceManager::loadMesh"),     // mesh
    LOG_SITE("CResourceManager::loadImage"),    // image
    LOG_SITE("CResourceManager::loadMaterial"), // material
    LOG_SITE("CResourceManager::loadString"),   // text
    LOG_SITE("CResourceManager::loadShader"),   // shader
    LOG_SITE("CResourceManager::loadModel"),    // model
    LOG_SITE("CResourceManager::reloadFiles"),  // reload
};

} // namespace

// Members are built in the order the class declares them, so the stores and the budget exist
// before the helpers that keep references to them. The callback given to descriptions loads text
// with preprocessing on, unlike the public loadString.
CResourceManager::CResourceManager()
    : notifier(this, stores), files(loadBudget, kLogSites),
      descriptions(
          *this, [this](const std::string& file) { return loadString(file, true); }, kLogSites),
      models(stores, notifier, kLogSites) {}

// The record is in its store before listeners hear Created, so a listener can get it by its id
// inside notify. A listener may also create records there, so only the id, and no pointer into the
// store, is held across the call.
template <typename Record>
ResourceId CResourceManager::create(CResourceStore<Record>& store, EResourceType type, Record record) {
    const ResourceId id = store.add(std::move(record));
    notifier.notify(type, id, EResourceEvent::Created);
    return id;
}

ResourceId CResourceManager::createMesh(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
                                        const std::vector<float>& normals, const std::vector<float>& texCoords,
                                        EPrimitiveType primitiveType) {
    return create(stores.meshes, EResourceType::Mesh, SMeshData{positions, indices, normals, texCoords, primitiveType});
}

// Loading a file a second time gives the first id again, without reading the file or notifying
// anyone. The other load methods that answer an id follow the same steps.
ResourceId CResourceManager::loadMesh(const std::string& file) {
    ResourceId id = kInvalidResourceId;
    if (stores.meshes.findFile(file, id)) {
        return id;
    }
    SMeshData mesh;
    if (!files.readMesh(file, mesh)) {
        return kInvalidResourceId;
    }
    id = create(stores.meshes, EResourceType::Mesh, std::move(mesh));
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadMesh", "Failed to create mesh resource id from file %s.", file.c_str());
        return kInvalidResourceId;
    }
    stores.meshes.enterFile(file, id);
    return id;
}

// Copies the record out. For an unknown id it answers false and leaves every output as the caller
// passed it, as the other getters here do.
bool CResourceManager::getMesh(ResourceId id, std::vector<float>& positions, std::vector<std::uint32_t>& indices,
                               std::vector<float>& normals, std::vector<float>& texCoords,
                               EPrimitiveType& primitiveType) const {
    const SMeshData* mesh = stores.meshes.find(id);
    if (mesh == nullptr) {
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
    return create(stores.images, EResourceType::Image, SImageData{pixels, width, height, colorFormat});
}

ResourceId CResourceManager::loadImage(const std::string& file, EColorFormat colorFormat) {
    ResourceId id = kInvalidResourceId;
    // The lookup goes by file alone, so colorFormat counts only when the file is first loaded:
    // asking later for the same file in another format gives the first id, with its pixels in the
    // first format.
    if (stores.images.findFile(file, id)) {
        return id;
    }
    SImageData image;
    if (!files.takeOrReadImage(file, colorFormat, image)) {
        return kInvalidResourceId;
    }
    // Moved in: a decoded image is not copied again.
    id = create(stores.images, EResourceType::Image, std::move(image));
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadImage", "Failed to create image resource id from file %s.", file.c_str());
        return kInvalidResourceId;
    }
    stores.images.enterFile(file, id);
    return id;
}

bool CResourceManager::getImage(ResourceId id, std::vector<std::uint8_t>& pixels, std::uint32_t& width,
                                std::uint32_t& height, EColorFormat& colorFormat) const {
    const SImageData* image = stores.images.find(id);
    if (image == nullptr) {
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
    // The members are filled by position, so this order has to match SMaterialData; swapping two
    // ids would still compile, as they share one type. Whether records exist under the ids is not
    // checked here.
    return create(stores.materials, EResourceType::Material,
                  SMaterialData{diffuseImage, normalImage, specularImage, glowImage, alphaImage, shader});
}

ResourceId CResourceManager::loadMaterial(const std::string& file) {
    ResourceId id = kInvalidResourceId;
    if (stores.materials.findFile(file, id)) {
        return id;
    }
    SMaterialData material;
    // The reader was given this manager, so it can load what the material names through it; such
    // records get their ids, and their Created events, before the material does.
    if (!descriptions.readMaterial(file, material)) {
        return kInvalidResourceId;
    }
    id = create(stores.materials, EResourceType::Material, material);
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadMaterial", "Failed to create material resource id for material file %s.",
                  file.c_str());
        return kInvalidResourceId;
    }
    stores.materials.enterFile(file, id);
    return id;
}

bool CResourceManager::getMaterial(ResourceId id, ResourceId& diffuseImage, ResourceId& normalImage,
                                   ResourceId& specularImage, ResourceId& glowImage, ResourceId& alphaImage,
                                   ResourceId& shader) const {
    const SMaterialData* material = stores.materials.find(id);
    if (material == nullptr) {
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

CImagePrefetch::Requests CResourceManager::imagesNamedBy(const std::string& materialFile) {
    return CDescriptionFileReader::imagesNamedBy(materialFile);
}

// The file is read whole into model before anything is stored, so a failed read adds no record and
// sends no event. On a hit, find fills parts and the file is not read.
bool CResourceManager::loadModel(const std::string& file, std::vector<SModelPartResource>& parts) {
    if (models.find(file, parts)) {
        return true;
    }
    SModelResources model;
    if (!files.readModel(file, model)) {
        return false;
    }
    models.add(file, std::move(model), parts);
    return true;
}

void CResourceManager::releaseModel(const std::string& file) {
    models.release(file);
}

ResourceId CResourceManager::createString(const std::string& text) {
    return create(stores.strings, EResourceType::String, text);
}

ResourceId CResourceManager::loadString(const std::string& file) {
    return loadString(file, false);
}

ResourceId CResourceManager::loadString(const std::string& file, bool preprocess) {
    ResourceId id = kInvalidResourceId;
    // The flag plays no part in this lookup, so a file first loaded with preprocessing is handed
    // out preprocessed to the plain loadString as well.
    if (stores.strings.findFile(file, id)) {
        return id;
    }
    std::string text;
    std::vector<std::string> includeFiles;
    if (!files.readText(file, preprocess, text, includeFiles)) {
        return kInvalidResourceId;
    }
    id = create(stores.strings, EResourceType::String, std::move(text));
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadString", "Failed to create string id for text file %s.", file.c_str());
        return kInvalidResourceId;
    }
    stores.strings.enterFile(file, id);
    // Entered under the string's id, so that numberedFilesOf can tell which files the text came
    // from. Without preprocessing includeFiles is still empty here.
    stores.texts.add(id, file, preprocess, includeFiles);
    return id;
}

bool CResourceManager::getString(ResourceId id, std::string& text) const {
    const std::string* record = stores.strings.find(id);
    if (record == nullptr) {
        return false;
    }
    text = *record;
    return true;
}

// The parameter hides the file reader member, which is also called files.
bool CResourceManager::getStringFiles(ResourceId id, std::vector<std::string>& files) const {
    const std::vector<std::string>* numbered = numberedFilesOf(id);
    if (numbered == nullptr) {
        return false;
    }
    files = *numbered;
    return true;
}

// The list stays owned by stores.texts; getStringFiles gives a copy to callers that want to keep
// it.
const std::vector<std::string>* CResourceManager::numberedFilesOf(ResourceId id) const {
    return stores.texts.numberedFilesOf(id);
}

ResourceId CResourceManager::createShader(ResourceId vertex, ResourceId tessControl, ResourceId tessEvaluation,
                                          ResourceId geometry, ResourceId fragment) {
    return create(stores.shaders, EResourceType::Shader,
                  SShaderData{vertex, tessControl, tessEvaluation, geometry, fragment});
}

ResourceId CResourceManager::loadShader(const std::string& file) {
    ResourceId id = kInvalidResourceId;
    if (stores.shaders.findFile(file, id)) {
        return id;
    }
    SShaderData program;
    // Sources loaded through the constructor's callback become string records of their own, ahead
    // of the program. Nothing here removes them when the program then fails to load.
    if (!descriptions.readShader(file, program)) {
        return kInvalidResourceId;
    }
    id = create(stores.shaders, EResourceType::Shader, program);
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadShader", "Failed to create reasource id for shader file %s.", file.c_str());
        return kInvalidResourceId;
    }
    stores.shaders.enterFile(file, id);
    return id;
}

bool CResourceManager::getShader(ResourceId id, ResourceId& vertex, ResourceId& tessControl, ResourceId& tessEvaluation,
                                 ResourceId& geometry, ResourceId& fragment) const {
    const SShaderData* program = stores.shaders.find(id);
    if (program == nullptr) {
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
    notifier.add(listener);
}

void CResourceManager::removeResourceListener(IResourceListener* listener) {
    notifier.remove(listener);
}

// A new budget comes first, so what earlier loads charged does not count against the reload. It is
// assigned into the object the file reader already refers to, so the reader charges it from then
// on, and both steps below share it. Each step gets the full list of files: the first handles the
// records with files of their own, the second the models.
void CResourceManager::reloadFiles(const std::vector<std::string>& changedFiles) {
    beginLoad();
    CLiveReload(stores, notifier, files, descriptions, kLogSites.reload).reload(changedFiles);
    models.reload(changedFiles, files);
}

SResourceNotice CResourceManager::noticeOf(EResourceType type, ResourceId id, EResourceEvent event) const {
    return notifier.noticeOf(type, id, event);
}
