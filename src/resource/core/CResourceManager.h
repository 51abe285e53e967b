#pragma once

#include "io/CLoadBudget.h"
#include "resource/core/CDescriptionFileReader.h"
#include "resource/core/CImagePrefetch.h"
#include "resource/core/CModelStore.h"
#include "resource/core/CResourceFileReader.h"
#include "resource/core/CResourceNotifier.h"
#include "resource/core/IResourceManager.h"
#include "resource/core/SResourceStores.h"

#include <memory>
#include <string>
#include <vector>

// Owns every record, one store per kind; notifies listeners synchronously, so a listener may create or load from
// inside notify. Files are read by the file readers and read again by live reload.
class CResourceManager : public IResourceManager {
public:
    CResourceManager();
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
    void setImagePrefetch(std::shared_ptr<CImagePrefetch> prefetch) { files.setImagePrefetch(std::move(prefetch)); }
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
    const std::vector<std::string>& getSourceFiles() const { return stores.sourceFiles.files(); }
    // Reads the resources made from these files again through their load paths and replaces each under its id,
    // with one "Changed" event per resource that differs from before. A shader program is rebuilt when its
    // description file, one of its sources or one of their include files changed. A file that fails to load
    // leaves its resource as it was.
    void reloadFiles(const std::vector<std::string>& changedFiles);

    // What listeners hear of a record: the record under the id (none when there is none) and the records it names.
    SResourceNotice noticeOf(EResourceType type, ResourceId id, EResourceEvent event) const;

private:
    // The text cache ignores the flag: a file loaded plain once is handed out plain to shader loads too.
    ResourceId loadString(const std::string& file, bool preprocess);
    template <typename Record>
    ResourceId create(CResourceStore<Record>& store, EResourceType type, Record record);

    SResourceStores stores;
    CLoadBudget loadBudget;
    CResourceNotifier notifier;
    CResourceFileReader files;
    CDescriptionFileReader descriptions;
    CModelStore models;
};
