#include "resource/core/CModelImporter.h"

#include "io/FileIdentity.h"
#include "io/model/ModelText.h"
#include "resource/core/ImageFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <future>
#include <map>
#include <thread>
#include <utility>

namespace {

enum EDerivedKind { kDiffuse, kNormal, kSpecular, kGlow, kAlpha };

float srgbToLinear(float value) {
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t linearToSrgbByte(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    const float encoded = clamped <= 0.0031308f ? clamped * 12.92f : 1.055f * std::pow(clamped, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(encoded * 255.0f));
}

// For each of red, green and blue, the sRGB byte of every sRGB byte scaled by that channel's linear factor: a
// factor costs one table look-up per channel and pixel.
using ScaledChannels = std::array<std::array<std::uint8_t, 256>, 3>;

ScaledChannels scaledChannels(const glm::vec4& factor) {
    ScaledChannels tables{};
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t v = 0; v < 256; ++v) {
            tables[c][v] = linearToSrgbByte(srgbToLinear(static_cast<float>(v) / 255.0f) * factor[static_cast<int>(c)]);
        }
    }
    return tables;
}

// Runs on the decoding threads: whatever fails, including an allocation, becomes the image's error.
SImageData decodeOne(const SModelImage& image, std::string& error) {
    SImageData decoded;
    try {
        const EImageFileResult result =
            image.isFile ? decodeImageFile(image.name, EColorFormat::RGBA, decoded, error)
                         : decodeImageBytes(image.name, image.embedded, EColorFormat::RGBA, decoded, error);
        if (result == EImageFileResult::Decoded) {
            return decoded;
        }
    } catch (const std::exception& exception) {
        error = thrownReason(exception, "image");
    }
    return SImageData{};
}

// Coverage at or above the cutoff is kept: the shaders cut at one half, so the map is stored as all or nothing.
std::uint8_t coverage(float alpha, float cutoff) {
    return alpha >= cutoff ? 255 : 0;
}

float maxComponent(const glm::vec3& value) {
    return std::max(value.x, std::max(value.y, value.z));
}

} // namespace

bool CModelImporter::import(SModelData model, SModelResources& result, std::string& error) {
    mergeSameImages(model);
    const std::vector<std::size_t> used = usedImages(model);
    if (!chargeDecodedSizes(model, used, error)) {
        return false;
    }
    decodeImages(model, used);
    for (const SModelImage& image : model.images) {
        if (image.isFile) {
            resources.imageFiles.push_back(image.name);
        }
    }
    for (const SModelMaterial& material : model.materials) {
        resources.materials.push_back(convertMaterial(material));
    }
    // Parts without a material of their own share one neutral material, made only when needed.
    std::size_t neutralMaterial = resources.materials.size();
    for (SModelPart& part : model.parts) {
        if (part.material < 0) {
            if (neutralMaterial == resources.materials.size()) {
                resources.materials.push_back(convertMaterial(SModelMaterial{}));
            }
            resources.partMaterials.push_back(neutralMaterial);
        } else {
            resources.partMaterials.push_back(static_cast<std::size_t>(part.material));
        }
        resources.meshes.push_back(std::move(part.mesh));
    }
    if (!budgetError.empty()) {
        error = budgetError;
        return false;
    }
    result = std::move(resources);
    return true;
}

// Materials that name one file by several paths, or embed the same bytes twice, use the first image of them.
void CModelImporter::mergeSameImages(SModelData& model) {
    std::vector<int> first(model.images.size());
    std::map<SFileIdentity, int> fileIndex;
    std::map<std::vector<unsigned char>, int> bytesIndex;
    for (std::size_t i = 0; i < model.images.size(); ++i) {
        const SModelImage& image = model.images[i];
        first[i] = static_cast<int>(i);
        SFileIdentity identity;
        if (image.isFile && fileIdentityOf(image.name, identity)) {
            first[i] = fileIndex.emplace(identity, first[i]).first->second;
        } else if (!image.isFile && !image.embedded.empty()) {
            first[i] = bytesIndex.emplace(image.embedded, first[i]).first->second;
        }
    }
    const auto toFirst = [&first](int& image) {
        if (image >= 0 && static_cast<std::size_t>(image) < first.size()) {
            image = first[static_cast<std::size_t>(image)];
        }
    };
    for (SModelMaterial& material : model.materials) {
        for (int* image :
             {&material.baseColorImage, &material.normalImage, &material.emissiveImage, &material.alphaImage}) {
            toFirst(*image);
        }
    }
}

std::vector<std::size_t> CModelImporter::usedImages(const SModelData& model) const {
    std::vector<bool> isUsed(model.images.size(), false);
    for (const SModelMaterial& material : model.materials) {
        for (const int image :
             {material.baseColorImage, material.normalImage, material.emissiveImage, material.alphaImage}) {
            if (image >= 0 && static_cast<std::size_t>(image) < isUsed.size()) {
                isUsed[static_cast<std::size_t>(image)] = true;
            }
        }
    }
    std::vector<std::size_t> used;
    for (std::size_t i = 0; i < isUsed.size(); ++i) {
        if (isUsed[i]) {
            used.push_back(i);
        }
    }
    return used;
}

// The headers say what the images take as RGBA; an image without a readable header is left to its decoding, which
// fails and says why.
bool CModelImporter::chargeDecodedSizes(const SModelData& model, const std::vector<std::size_t>& used,
                                        std::string& error) {
    std::uint64_t bytes = 0;
    for (const std::size_t i : used) {
        const SModelImage& image = model.images[i];
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::string unread;
        const bool known = image.isFile ? readImageFileSize(image.name, width, height, unread)
                                        : readImageSize(image.name, image.embedded, width, height, unread);
        if (known) {
            bytes += 4 * static_cast<std::uint64_t>(width) * height;
        }
    }
    return budget.charge(file, ELoadData::ImagePixels, bytes, error);
}

// Each image the materials use is decoded once, by as many threads as the machine runs at a time.
void CModelImporter::decodeImages(const SModelData& model, const std::vector<std::size_t>& used) {
    decoded.assign(model.images.size(), SImageData{});
    std::vector<std::string> errors(model.images.size());
    std::atomic<std::size_t> next{0};
    const auto decodeRemaining = [&] {
        for (std::size_t k = next++; k < used.size(); k = next++) {
            decoded[used[k]] = decodeOne(model.images[used[k]], errors[used[k]]);
        }
    };
    const std::size_t threadCount =
        std::min<std::size_t>(used.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<void>> workers;
    for (std::size_t t = 1; t < threadCount; ++t) {
        try {
            workers.push_back(std::async(std::launch::async, decodeRemaining));
        } catch (const std::exception&) {
            // Fewer threads only make it slower: this one decodes what the others do not.
        }
    }
    decodeRemaining();
    for (std::future<void>& worker : workers) {
        worker.get();
    }
    for (const std::size_t i : used) {
        if (decoded[i].pixels.empty()) {
            resources.unreadableImages.push_back({model.images[i].name, errors[i].empty() ? "no data" : errors[i]});
        }
    }
}

bool CModelImporter::materialImagesReadable(const SModelMaterial& material) const {
    for (const int image :
         {material.baseColorImage, material.normalImage, material.emissiveImage, material.alphaImage}) {
        if (image >= 0 && (static_cast<std::size_t>(image) >= decoded.size() ||
                           decoded[static_cast<std::size_t>(image)].pixels.empty())) {
            return false;
        }
    }
    return true;
}

SModelMaterialImages CModelImporter::convertMaterial(const SModelMaterial& material) {
    if (!materialImagesReadable(material)) {
        return convertMaterial(SModelMaterial{});
    }
    SModelMaterialImages images;
    images.diffuse = derive(kDiffuse, material.baseColorImage, material.baseColor);
    if (material.normalImage >= 0) {
        images.normal = derive(kNormal, material.normalImage, glm::vec4(1.0f));
    }
    if (material.specular > 0.0f) {
        images.specular = derive(kSpecular, -1, glm::vec4(material.specular));
    }
    if (maxComponent(material.emissive) > 0.0f) {
        images.glow = derive(kGlow, material.emissiveImage, glm::vec4(material.emissive, 1.0f));
    }
    if (material.alphaMask) {
        const bool ownMap = material.alphaImage >= 0;
        const int source = ownMap ? material.alphaImage : material.baseColorImage;
        images.alpha =
            derive(kAlpha, source,
                   glm::vec4(ownMap ? 1.0f : material.baseColor.a, material.alphaCutoff, ownMap ? 1.0f : 0.0f, 0.0f));
    }
    return images;
}

// A derived image past the budget is not made; the import then fails with the first such refusal.
int CModelImporter::derive(int kind, int source, const glm::vec4& factor) {
    const DerivedKey key{kind, source, factor.x, factor.y, factor.z, factor.w};
    const auto found = derivedIndex.find(key);
    if (found != derivedIndex.end()) {
        return found->second;
    }
    const SImageData* input = source >= 0 ? &decoded[static_cast<std::size_t>(source)] : nullptr;
    const std::uint64_t pixels = input != nullptr ? static_cast<std::uint64_t>(input->width) * input->height : 1;
    const std::uint64_t channels = kind == kDiffuse || kind == kNormal ? 3 : 1;
    if (!budgetError.empty() || !budget.charge(file, ELoadData::ImagePixels, pixels * channels, budgetError)) {
        return -1;
    }
    const int index = static_cast<int>(resources.images.size());
    resources.images.push_back(makeImage(kind, source, factor));
    derivedIndex.emplace(key, index);
    return index;
}

// One pixel of the derived image per source pixel, or a single pixel for a constant.
SImageData CModelImporter::makeImage(int kind, int source, const glm::vec4& factor) const {
    static const SImageData kWhitePixel{{255, 255, 255, 255}, 1, 1, EColorFormat::RGBA};
    const SImageData& input = source >= 0 ? decoded[static_cast<std::size_t>(source)] : kWhitePixel;
    const ScaledChannels scaled = scaledChannels(factor);
    const std::size_t pixelCount = static_cast<std::size_t>(input.width) * input.height;
    const bool colour = kind == kDiffuse || kind == kNormal;
    SImageData image{{}, input.width, input.height, colour ? EColorFormat::RGB : EColorFormat::R};
    image.pixels.reserve(pixelCount * (colour ? 3 : 1));
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const std::uint8_t* rgba = &input.pixels[4 * i];
        switch (kind) {
        case kDiffuse:
            image.pixels.insert(image.pixels.end(), {scaled[0][rgba[0]], scaled[1][rgba[1]], scaled[2][rgba[2]]});
            break;
        case kNormal:
            image.pixels.insert(image.pixels.end(), rgba, rgba + 3);
            break;
        case kSpecular:
            image.pixels.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(factor.x, 0.0f, 1.0f) * 255)));
            break;
        case kGlow:
            // The encoding keeps order, so the brightest encoded channel is the encoded brightest channel.
            image.pixels.push_back(std::max({scaled[0][rgba[0]], scaled[1][rgba[1]], scaled[2][rgba[2]]}));
            break;
        default: {
            // factor: alpha factor, cutoff, and whether the map is a grey image (its red) or the colour's alpha.
            const float alpha = static_cast<float>(factor.z > 0.0f ? rgba[0] : rgba[3]) / 255.0f * factor.x;
            image.pixels.push_back(coverage(alpha, factor.y));
            break;
        }
        }
    }
    return image;
}
