#include "resource/core/CImagePrefetch.h"

#include "io/CLoadBudget.h"
#include "resource/core/ImageFile.h"

#include <algorithm>
#include <exception>

namespace {

// The same file in the same format, by its path or, where both are there, by what the file system says it is.
bool sameImage(const SImageRequest& request, const SFileIdentity& identity, const SImageRequest& other, bool otherKnown,
               const SFileIdentity& otherIdentity) {
    return request.colorFormat == other.colorFormat &&
           (request.file == other.file || (otherKnown && identity == otherIdentity));
}

bool fitsBudget(const SImageRequest& request, CLoadBudget& budget) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string error;
    return !readImageFileSize(request.file, width, height, error) ||
           budget.charge(request.file, ELoadData::ImagePixels,
                         static_cast<std::uint64_t>(request.colorFormat) * width * height, error);
}

} // namespace

CImagePrefetch::CImagePrefetch(std::function<Requests()> listRequests) {
    try {
        decoding = std::async(std::launch::async, decodeAll, std::move(listRequests));
    } catch (const std::exception&) {
        // Without a thread every image is decoded where it is loaded, as it would be without this object.
    }
}

CImagePrefetch::DecodedImages CImagePrefetch::decodeAll(const std::function<Requests()>& listRequests) {
    DecodedImages images;
    try {
        CLoadBudget budget;
        for (const SImageRequest& request : listRequests()) {
            SFileIdentity identity;
            const bool known = fileIdentityOf(request.file, identity);
            const auto isRequest = [&](const SDecodedImage& image) {
                return sameImage(image.request, image.identity, request, known, identity);
            };
            if (std::any_of(images.begin(), images.end(), isRequest)) {
                continue;
            }
            if (!fitsBudget(request, budget)) {
                break;
            }
            SImageData image;
            std::string error;
            if (decodeImageFile(request.file, request.colorFormat, image, error) == EImageFileResult::Decoded) {
                images.push_back({request, identity, std::move(image)});
            }
        }
    } catch (const std::exception&) {
        // What was decoded before the failure is still handed out; the rest is decoded where it is loaded.
    }
    return images;
}

bool CImagePrefetch::take(const std::string& file, EColorFormat colorFormat, SImageData& image) {
    if (decoding.valid()) {
        try {
            decoded = decoding.get();
        } catch (const std::exception&) {
            decoded.clear();
        }
    }
    const SImageRequest request{file, colorFormat};
    SFileIdentity identity;
    const bool known = fileIdentityOf(file, identity);
    const auto found = std::find_if(decoded.begin(), decoded.end(), [&](const SDecodedImage& entry) {
        return sameImage(entry.request, entry.identity, request, known, identity);
    });
    if (found == decoded.end()) {
        return false;
    }
    image = std::move(found->image);
    decoded.erase(found);
    return true;
}
