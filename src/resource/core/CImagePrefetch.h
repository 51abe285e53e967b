#pragma once

#include "base/ResourceTypes.h"
#include "io/FileIdentity.h"

#include <functional>
#include <future>
#include <string>
#include <vector>

struct SImageRequest {
    std::string file;
    EColorFormat colorFormat = EColorFormat::Unknown;
};

// Decodes image files on a thread of its own while the main thread goes on (making the renderers at start-up);
// the resource manager then takes each image from here instead of decoding it. Silent: a file that cannot be read
// or decoded here is left to the resource manager, which decodes it again and logs why it fails. A file named by
// several paths is decoded once, and decoding stops where the images would pass the load budget, leaving the rest
// to the resource manager, which refuses them with an Error.
class CImagePrefetch {
public:
    using Requests = std::vector<SImageRequest>;

    // listRequests runs on the thread too, so it must log nothing and touch nothing the main thread uses.
    // Destroying the object waits for the thread.
    explicit CImagePrefetch(std::function<Requests()> listRequests);
    CImagePrefetch(const CImagePrefetch&) = delete;
    CImagePrefetch& operator=(const CImagePrefetch&) = delete;

    // Moves the image decoded from file (by whatever path it was requested) in colorFormat into image, waiting for
    // the thread if it is still at work. False when that file was not requested in that format, was not decoded or
    // was taken before.
    bool take(const std::string& file, EColorFormat colorFormat, SImageData& image);

private:
    struct SDecodedImage {
        SImageRequest request;
        SFileIdentity identity;
        SImageData image;
    };
    using DecodedImages = std::vector<SDecodedImage>;

    static DecodedImages decodeAll(const std::function<Requests()>& listRequests);

    std::future<DecodedImages> decoding;
    DecodedImages decoded;
};
