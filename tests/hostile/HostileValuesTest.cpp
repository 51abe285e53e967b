// Values and files that would make the frame wrong without a word: each must be refused, or kept at its last good
// version, with a message naming the entry or the file.
#include "resource/core/CResourceManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

const char* const kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n";

std::string redPng() {
    std::vector<unsigned char> png;
    EXPECT_EQ(lodepng::encode(png, std::vector<unsigned char>{255, 0, 0}, 1, 1, LCT_RGB, 8), 0u);
    return std::string(png.begin(), png.end());
}

// A model with one textured part, loaded, with the diffuse image it was drawn with.
class HostileModelImageReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory.writeFile("model/paint.png", redPng());
        directory.writeFile("model/paint.mtl", "newmtl paint\nKd 1 1 1\nmap_Kd paint.png\n");
        directory.writeFile("model/paint.obj", std::string("mtllib paint.mtl\nusemtl paint\n") + kTriangleObj);
        std::vector<SModelPartResource> parts;
        ASSERT_TRUE(manager.loadModel("model/paint.obj", parts)) << log.dump();
        ASSERT_EQ(parts.size(), 1u);
        ResourceId normal, specular, glow, alpha, shader;
        ASSERT_TRUE(manager.getMaterial(parts[0].material, diffuse, normal, specular, glow, alpha, shader));
        ASSERT_EQ(diffuseImage().pixels, (std::vector<std::uint8_t>{255, 0, 0}));
        log.clear();
    }

    SImageData diffuseImage() const {
        SImageData image;
        manager.getImage(diffuse, image.pixels, image.width, image.height, image.colorFormat);
        return image;
    }

    ScopedTempDir directory;
    LogCapture log;
    CResourceManager manager;
    ResourceId diffuse = kInvalidResourceId;
};

TEST_F(HostileModelImageReloadTest, AnImageThatNoLongerReadsKeepsTheModelAsItWas) {
    const std::vector<std::pair<const char*, std::function<void(const ScopedTempDir&)>>> breakages = {
        {"random bytes", [](const ScopedTempDir& dir) { dir.writeFile("model/paint.png", "\x13\x37 not an image"); }},
        {"a PNG cut short", [](const ScopedTempDir& dir) { dir.writeFile("model/paint.png", redPng().substr(0, 40)); }},
        {"deleted", [](const ScopedTempDir&) { std::remove("model/paint.png"); }},
    };
    for (const auto& breakage : breakages) {
        SCOPED_TRACE(breakage.first);
        breakage.second(directory);
        manager.reloadFiles({"model/paint.png"});

        EXPECT_EQ(diffuseImage().pixels, (std::vector<std::uint8_t>{255, 0, 0}));
        EXPECT_TRUE(log.contains("Warning", "CResourceManager::reloadFiles",
                                 "Failed to reload model/paint.obj, keeping the previous version."))
            << log.dump();
        EXPECT_FALSE(log.containsMessage("Reloaded model/paint.obj.")) << log.dump();
        log.clear();
    }

    // The next good save takes effect.
    std::vector<unsigned char> green;
    ASSERT_EQ(lodepng::encode(green, std::vector<unsigned char>{0, 255, 0}, 1, 1, LCT_RGB, 8), 0u);
    directory.writeFile("model/paint.png", std::string(green.begin(), green.end()));
    manager.reloadFiles({"model/paint.png"});
    EXPECT_EQ(diffuseImage().pixels, (std::vector<std::uint8_t>{0, 255, 0}));
    EXPECT_TRUE(log.contains("Info", "CResourceManager::reloadFiles", "Reloaded model/paint.obj.")) << log.dump();
}

} // namespace
