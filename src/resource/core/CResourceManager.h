#pragma once

#include "io/CLoadBudget.h"
#include "io/FileIdentity.h"
#include "resource/core/CImagePrefetch.h"
#include "resource/core/CModelImporter.h"
#include "resource/core/IResourceManager.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Owns every record; notifies listeners synchronously, so a listener may create or load from inside notify.
class CResourceManager : public IResourceManager {
public:
    CResourceManager() = default;
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    ResourceId createMesh(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
                          const std::vector<float>& normals, const std::vector<float>& texCoords,
                          EPrimitiveType primitiveType) override;
    ResourceId loadMesh(const std::string& file) override;
    bool getMesh(ResourceId id, std::vector<float>& positions, std::vector<std::uint32_t>& indices,
                 std::vector<float>& normals, std::vector<float>& texCoords,
                 EPrimitiveType& primitiveType) const override;

    ResourceId createImage(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                           EColorFormat colorFormat) override;
    ResourceId loadImage(const std::string& file, EColorFormat colorFormat) override;
    bool getImage(ResourceId id, std::vector<std::uint8_t>& pixels, std::uint32_t& width, std::uint32_t& height,
                  EColorFormat& colorFormat) const override;

    ResourceId createMaterial(ResourceId diffuseImage, ResourceId normalImage, ResourceId specularImage,
                              ResourceId glowImage, ResourceId alphaImage, ResourceId shader) override;
    ResourceId loadMaterial(const std::string& file) override;
    bool getMaterial(ResourceId id, ResourceId& diffuseImage, ResourceId& normalImage, ResourceId& specularImage,
                     ResourceId& glowImage, ResourceId& alphaImage, ResourceId& shader) const override;

    bool loadModel(const std::string& file, std::vector<SModelPartResource>& parts) override;
    void releaseModel(const std::string& file) override;

    ResourceId createString(const std::string& text) override;
    ResourceId loadString(const std::string& file) override;
    bool getString(ResourceId id, std::string& text) const override;
    bool getStringFiles(ResourceId id, std::vector<std::string>& files) const override;
    // The files of a string read from a file, by source number; null for other strings.
    const std::vector<std::string>* numberedFilesOf(ResourceId id) const;

    ResourceId createShader(ResourceId vertex, ResourceId tessControl, ResourceId tessEvaluation, ResourceId geometry,
                            ResourceId fragment) override;
    ResourceId loadShader(const std::string& file) override;
    bool getShader(ResourceId id, ResourceId& vertex, ResourceId& tessControl, ResourceId& tessEvaluation,
                   ResourceId& geometry, ResourceId& fragment) const override;

    // Images loaded while a prefetch is set are taken from it when it decoded them; reloads always read the file.
    void setImagePrefetch(std::shared_ptr<CImagePrefetch> prefetch) { imagePrefetch = std::move(prefetch); }
    // The images a material file names, in the formats its load asks for; empty when the file cannot be read.
    // Logs nothing, so that a prefetch thread may call it.
    static CImagePrefetch::Requests imagesNamedBy(const std::string& materialFile);

    // At the size the configuration gives; until the first call, loads share one made with the manager. Images are
    // charged by their headers and models by what their files declare, before anything of them is decoded.
    CLoadBudget& beginLoad() override {
        loadBudget = CLoadBudget();
        return loadBudget;
    }

    void addResourceListener(IResourceListener* listener) override;
    void removeResourceListener(IResourceListener* listener) override;

    // Every file a cached resource was read from, the include files of shader sources among them, in the order
    // they were first read. The list only grows.
    const std::vector<std::string>& getSourceFiles() const { return sourceFiles; }
    // Reads the resources made from these files again through their load paths and replaces each under its id,
    // with one "Changed" event per resource that differs from before. A shader program is rebuilt when its
    // description file, one of its sources or one of their include files changed. A file that fails to load
    // leaves its resource as it was.
    void reloadFiles(const std::vector<std::string>& files);

    // What listeners hear of a record: the record under the id (none when there is none) and the records it names.
    SResourceNotice noticeOf(EResourceType type, ResourceId id, EResourceEvent event);

private:
    struct SModelRecord {
        std::vector<SModelPartResource> parts;
        std::vector<ResourceId> images;
        std::vector<ResourceId> materials;
        std::vector<std::string> imageFiles;
        std::set<std::string> unreadableImages; // of the version in use
    };

    struct STextSource {
        std::string file;
        bool preprocessed = false;
        std::vector<std::string> includeFiles;
        // The file and the include files of its last successful read, by source number.
        std::vector<std::string> numberedFiles;
    };

    // The text cache ignores the flag: a file loaded plain once is handed out plain to shader loads too.
    ResourceId loadString(const std::string& file, bool preprocess);
    ResourceId storeImage(SImageData image);
    bool readMaterial(const std::string& file, SMaterialData& material);
    bool readShader(const std::string& file, SShaderData& program);
    void notifyCreated(EResourceType type, ResourceId id);
    template <typename Record>
    void removeRecord(std::map<ResourceId, Record>& records, EResourceType type, ResourceId id);
    // True when every listener took the changed record into use.
    bool notifyChanged(EResourceType type, ResourceId id);
    // True when every listener took the record into use.
    bool notifyListeners(EResourceType type, ResourceId id, EResourceEvent event);
    template <typename Record>
    bool replaceIfChanged(std::map<ResourceId, Record>& records, EResourceType type, ResourceId id, Record record,
                          const std::string& file);

    void rememberSourceFile(const std::string& file);
    void rememberIncludeFiles(STextSource& source, const std::vector<std::string>& includeFiles);
    static void numberFiles(STextSource& source, const std::vector<std::string>& includeFiles);

    std::set<ResourceId> reloadTexts(const std::vector<std::string>& files);
    void reloadShaders(const std::vector<std::string>& files, const std::set<ResourceId>& changedStrings);
    void reloadImage(const std::string& file, ResourceId id);
    void reloadMesh(const std::string& file, ResourceId id);
    void reloadMaterial(const std::string& file, ResourceId id);
    void reloadModel(const std::string& file, SModelRecord& record);
    static bool keepsItsImages(const SModelResources& model, const SModelRecord& record);
    bool readModel(const std::string& file, SModelResources& model);
    bool chargeImage(const std::string& file, EColorFormat colorFormat);

    ResourceId nextMeshId = 0;
    ResourceId nextImageId = 0;
    ResourceId nextMaterialId = 0;
    ResourceId nextStringId = 0;
    ResourceId nextShaderId = 0;

    std::map<ResourceId, SMeshData> meshes;
    std::map<ResourceId, SImageData> images;
    std::map<ResourceId, SMaterialData> materials;
    std::map<ResourceId, std::string> strings;
    std::map<ResourceId, SShaderData> shaders;

    // Files already read under another name (meshes, images, models) are found by what the file system says they are.
    std::map<std::string, ResourceId> meshCache;
    std::map<SFileIdentity, ResourceId> meshIdentities;
    std::map<std::string, ResourceId> imageCache;
    std::map<SFileIdentity, ResourceId> imageIdentities;
    std::map<std::string, ResourceId> materialCache;
    std::map<std::string, ResourceId> textCache;
    std::map<std::string, ResourceId> shaderCache;
    std::map<std::string, SModelRecord> modelCache;
    std::map<SFileIdentity, std::string> modelIdentities;

    std::map<ResourceId, STextSource> textSources;
    std::vector<std::string> sourceFiles;
    std::set<std::string> knownSourceFiles;
    std::shared_ptr<CImagePrefetch> imagePrefetch;
    CLoadBudget loadBudget;

    std::vector<IResourceListener*> listeners;
};
