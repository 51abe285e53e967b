#include "resource/core/CImagePrefetch.h"

#include "resource/core/ImageFile.h"

#include <algorithm>
#include <exception>

namespace {

bool sameRequest(const SImageRequest& a, const SImageRequest& b) {
    return a.file == b.file && a.colorFormat == b.colorFormat;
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
        for (const SImageRequest& request : listRequests()) {
            const auto isRequest = [&](const SDecodedImage& image) { return sameRequest(image.request, request); };
            if (std::any_of(images.begin(), images.end(), isRequest)) {
                continue;
            }
            SImageData image;
            std::string error;
            if (decodeImageFile(request.file, request.colorFormat, image, error) == EImageFileResult::Decoded) {
                images.push_back({request, std::move(image)});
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
    const auto found = std::find_if(decoded.begin(), decoded.end(),
                                    [&](const SDecodedImage& entry) { return sameRequest(entry.request, request); });
    if (found == decoded.end()) {
        return false;
    }
    image = std::move(found->image);
    decoded.erase(found);
    return true;
}
