#pragma once

#include "base/ResourceTypes.h"
#include "io/CLoadBudget.h"
#include "io/model/SModelData.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The images of one material of a model, as indices into SModelResources::images (-1: the renderer's default).
struct SModelMaterialImages {
    int diffuse = -1;
    int normal = -1;
    int specular = -1;
    int glow = -1;
    int alpha = -1;
};

// A used image of a model that could not be read or decoded, and why.
struct SUnreadableModelImage {
    std::string name;
    std::string reason;
};

// A model turned into the records the renderers draw: one mesh per part, material images in the five maps.
struct SModelResources {
    std::vector<SImageData> images;
    std::vector<SModelMaterialImages> materials;
    std::vector<SMeshData> meshes;
    std::vector<std::size_t> partMaterials;              // the material of each mesh
    std::vector<std::string> imageFiles;                 // the files the images were decoded from, for live reload
    std::vector<SUnreadableModelImage> unreadableImages; // their materials became the default material
};

// Makes a model's parts drawable by the renderers as they are: decodes its images (in parallel), and expresses
// each material in the five maps, with constant factors baked into the images or given as 1x1 images. Every
// derived image is made once however many materials use it, and an image named by several paths (or embedded
// twice) is decoded once. A material whose image cannot be read becomes the default material, and the image is listed
// with the reason. What the images take decoded, and every derived image, is charged to the load's budget first.
class CModelImporter {
public:
    // budget is the load's, file the model's (for the refusal).
    CModelImporter(CLoadBudget& budget, std::string file) : budget(budget), file(std::move(file)) {}

    // One model per importer: the result is moved out. False, with error one sentence, when the model's images do
    // not fit the budget.
    bool import(SModelData model, SModelResources& result, std::string& error);

private:
    using DerivedKey = std::tuple<int, int, float, float, float, float>;

    static void mergeSameImages(SModelData& model);
    std::vector<std::size_t> usedImages(const SModelData& model) const;
    bool chargeDecodedSizes(const SModelData& model, const std::vector<std::size_t>& used, std::string& error);
    void decodeImages(const SModelData& model, const std::vector<std::size_t>& used);
    bool materialImagesReadable(const SModelMaterial& material) const;
    SModelMaterialImages convertMaterial(const SModelMaterial& material);
    int derive(int kind, int source, const glm::vec4& factor);
    SImageData makeImage(int kind, int source, const glm::vec4& factor) const;

    CLoadBudget& budget;
    std::string file;
    std::string budgetError;         // the first derived image past the budget
    std::vector<SImageData> decoded; // RGBA, one per model image; empty pixels when it was not read
    std::map<DerivedKey, int> derivedIndex;
    SModelResources resources;
};
