/*
 * Checks that CImagePrefetch decodes a list of images on its own thread and hands them over
 * through take, and that CResourceManager uses it before it goes to disk. A request is a file
 * together with a color format, and taking it removes it. What the prefetch does not have makes
 * take return false, which leaves decoding and error reports to the ordinary loader. The last test
 * covers how a material file yields such requests.
 */
#include "resource/core/CImagePrefetch.h"

#include "resource/core/CResourceManager.h"
#include "resource/core/ImageFile.h"
#include "resource/core/PngFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

using resource_testing::writeRgbPng;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// Two RGB pixels, red then green, for an image 2 wide and 1 high.
const std::vector<std::uint8_t> kRedGreen = {255, 0, 0, 0, 255, 0};

class CImagePrefetchTest : public ::testing::Test {
protected:
    CImagePrefetchTest() {
        EXPECT_TRUE(writeRgbPng(file("a.png"), kRedGreen, 2, 1));
        EXPECT_TRUE(writeRgbPng(file("b.png"), {}, 1, 1));
        directory.writeFile("broken.png", "not a png");
    }

    std::string file(const std::string& name) const { return directory.path() + "/" + name; }

    ScopedTempDir directory;
};

TEST_F(CImagePrefetchTest, HandsOutEachRequestedImageOnce) {
    const std::string a = file("a.png");
    // The list comes from a function that the prefetch runs itself, so the path is captured by
    // copy and does not depend on this scope.
    CImagePrefetch prefetch([a] {
        return CImagePrefetch::Requests{{a, EColorFormat::RGB}, {a, EColorFormat::RGB}, {a, EColorFormat::R}};
    });
    SImageData direct;
    std::string error;
    // Decoded without the prefetch as the reference: both ways have to give the same pixels.
    ASSERT_EQ(decodeImageFile(a, EColorFormat::RGB, direct, error), EImageFileResult::Decoded);

    SImageData image;
    ASSERT_TRUE(prefetch.take(a, EColorFormat::RGB, image));
    EXPECT_EQ(image.pixels, direct.pixels);
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 1u);
    EXPECT_EQ(image.colorFormat, EColorFormat::RGB);
    EXPECT_FALSE(prefetch.take(a, EColorFormat::RGB, image)) << "a duplicate request is decoded once";
    EXPECT_TRUE(prefetch.take(a, EColorFormat::R, image)) << "another format is another request";
    // One byte per pixel in this format, so 2 * 1 = 2 bytes where RGB has 6.
    EXPECT_EQ(image.pixels.size(), 2u);
}

TEST_F(CImagePrefetchTest, LeavesWhatItCannotDecodeToTheLoaderSilently) {
    // Set up before the prefetch starts, so that anything its thread logs is caught too.
    LogCapture log;
    const std::string broken = file("broken.png");
    const std::string missing = file("missing.png");
    CImagePrefetch prefetch([=] {
        return CImagePrefetch::Requests{{broken, EColorFormat::RGB}, {missing, EColorFormat::RGB},
                                        {file("a.png"), EColorFormat::Unknown}};
    });
    SImageData image;
    EXPECT_FALSE(prefetch.take(broken, EColorFormat::RGB, image));
    EXPECT_FALSE(prefetch.take(missing, EColorFormat::RGB, image));
    EXPECT_FALSE(prefetch.take(file("a.png"), EColorFormat::Unknown, image));
    EXPECT_FALSE(prefetch.take(file("b.png"), EColorFormat::RGB, image)) << "b was not requested";
    EXPECT_TRUE(log.entries().empty()) << log.dump();
}

TEST_F(CImagePrefetchTest, AFailingRequestListLeavesEveryImageToTheLoader) {
    // The return type has to be spelled out: a lambda that only throws would return void and not
    // fit the request function. The exception must stay inside the prefetch, and take then answers
    // false.
    CImagePrefetch prefetch([]() -> CImagePrefetch::Requests { throw std::runtime_error("unreadable"); });
    SImageData image;
    EXPECT_FALSE(prefetch.take(file("a.png"), EColorFormat::RGB, image));
}

TEST_F(CImagePrefetchTest, TheResourceManagerLoadsFromThePrefetchAndDecodesTheRestItself) {
    const std::string a = file("a.png");
    const std::string b = file("b.png");
    const auto prefetch = std::make_shared<CImagePrefetch>([=] {
        return CImagePrefetch::Requests{{a, EColorFormat::RGB}, {b, EColorFormat::RGB}};
    });
    SImageData waited;
    // Taking b uses up its request, so the manager finds a in the prefetch but must read b from
    // disk.
    ASSERT_TRUE(prefetch->take(b, EColorFormat::RGB, waited)) << "waits until the thread has decoded both";
    // Gone from disk: only the prefetch still has it.
    ASSERT_EQ(std::remove(a.c_str()), 0);
    LogCapture log;
    CResourceManager manager;
    manager.setImagePrefetch(prefetch);

    const ResourceId fromPrefetch = manager.loadImage(a, EColorFormat::RGB);
    ASSERT_NE(fromPrefetch, kInvalidResourceId) << log.dump();
    SImageData image;
    ASSERT_TRUE(manager.getImage(fromPrefetch, image.pixels, image.width, image.height, image.colorFormat));
    // The file is deleted by now, so these pixels can have come from nowhere but the prefetch.
    EXPECT_EQ(image.pixels, kRedGreen);

    // Taken before, so read from disk; a broken file is reported as without a prefetch.
    EXPECT_NE(manager.loadImage(b, EColorFormat::RGB), kInvalidResourceId);
    EXPECT_EQ(manager.loadImage(file("broken.png"), EColorFormat::RGB), kInvalidResourceId);
    std::string reason;
    // Decodes the broken file once more just to get the decoder's reason, which the expected log
    // line repeats.
    decodeImageFile(file("broken.png"), EColorFormat::RGB, image, reason);
    EXPECT_TRUE(log.contains("Error", "CResourceManager::loadImage",
                             "An error occured while decoding the image file " + file("broken.png") + ": " + reason))
        << log.dump();
}

TEST_F(CImagePrefetchTest, AMaterialNamesItsImagesInTheFormatsItsLoadAsksFor) {
    directory.writeFile("stone.ini", "[diffuse]\nfile=d.png\n[normal]\nfile=n.png\n[alpha]\nfile=a.png\n"
                                     "[shader]\nfile=s.ini\n");
    // The shader section also names a file but is no image, so three requests remain. The names
    // come back as written, without the directory of the material file.
    const CImagePrefetch::Requests requests = CResourceManager::imagesNamedBy(file("stone.ini"));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].file, "d.png");
    EXPECT_EQ(requests[0].colorFormat, EColorFormat::RGB);
    EXPECT_EQ(requests[1].file, "n.png");
    EXPECT_EQ(requests[1].colorFormat, EColorFormat::RGB);
    EXPECT_EQ(requests[2].file, "a.png");
    EXPECT_EQ(requests[2].colorFormat, EColorFormat::R);
    // An unreadable material file gives an empty list, so nothing is prefetched for it.
    EXPECT_TRUE(CResourceManager::imagesNamedBy(file("missing.ini")).empty());
}

} // namespace
