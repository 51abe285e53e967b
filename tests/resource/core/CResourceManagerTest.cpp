/*
 * Exercises a resource manager from the outside: creating records and reading them back, telling
 * listeners, loading files and writing log lines. Created records are numbered per type from 0,
 * and getters report a miss through their return value. Listeners are called inside the create
 * call, so a callback may itself create resources or attach listeners, and two tests pin down what
 * happens then. Tests that touch files make a temporary folder first and use relative names in it.
 */
#include "resource/core/CResourceManager.h"

#include "resource/core/RecordingListener.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

using resource_testing::created;
using resource_testing::Notification;
using resource_testing::RecordingListener;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

TEST(CResourceManagerTest, CountsIdsPerType) {
    CResourceManager manager;

    // Each type has its own counter, so the first five calls all return 0 and the second mesh gets
    // 1. Empty data and references of -1 are accepted.
    EXPECT_EQ(manager.createMesh({}, {}, {}, {}, EPrimitiveType::Triangle), 0);
    EXPECT_EQ(manager.createImage({}, 0, 0, EColorFormat::R), 0);
    EXPECT_EQ(manager.createString("a"), 0);
    EXPECT_EQ(manager.createMaterial(-1, -1, -1, -1, -1, -1), 0);
    EXPECT_EQ(manager.createShader(-1, -1, -1, -1, -1), 0);
    EXPECT_EQ(manager.createMesh({}, {}, {}, {}, EPrimitiveType::Point), 1);
    EXPECT_EQ(manager.createString("b"), 1);
    EXPECT_EQ(manager.createString("c"), 2);
}

TEST(CResourceManagerTest, StoresCopiesUnvalidated) {
    CResourceManager manager;
    // These values do not fit together: four indices point past two floats, 3 bytes are given for
    // a 5 by 6 image, and the ids name no existing records. The manager must hand all of it back
    // unchanged.
    const ResourceId mesh = manager.createMesh({1, 2}, {7, 8, 9, 10}, {3}, {}, static_cast<EPrimitiveType>(42));
    const ResourceId image = manager.createImage({1, 2, 3}, 5, 6, static_cast<EColorFormat>(2));
    const ResourceId material = manager.createMaterial(1, 2, 3, 4, 5, 99);
    const ResourceId shader = manager.createShader(10, 11, 12, 13, 14);
    // The explicit length 3 keeps the zero byte and the b after it; built from the bare literal,
    // the string would end after a.
    const ResourceId text = manager.createString(std::string("a\0b", 3));

    SMeshData meshData;
    ASSERT_TRUE(manager.getMesh(mesh, meshData.positions, meshData.indices, meshData.normals, meshData.texCoords,
                                meshData.primitiveType));
    EXPECT_EQ(meshData.positions, (std::vector<float>{1, 2}));
    EXPECT_EQ(meshData.indices, (std::vector<std::uint32_t>{7, 8, 9, 10}));
    EXPECT_EQ(meshData.normals, (std::vector<float>{3}));
    EXPECT_TRUE(meshData.texCoords.empty());
    EXPECT_EQ(static_cast<int>(meshData.primitiveType), 42);

    SImageData imageData;
    ASSERT_TRUE(manager.getImage(image, imageData.pixels, imageData.width, imageData.height, imageData.colorFormat));
    EXPECT_EQ(imageData.pixels, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(imageData.width, 5u);
    EXPECT_EQ(imageData.height, 6u);
    EXPECT_EQ(static_cast<int>(imageData.colorFormat), 2);

    SMaterialData m;
    ASSERT_TRUE(manager.getMaterial(material, m.diffuseImage, m.normalImage, m.specularImage, m.glowImage, m.alphaImage,
                                    m.shader));
    EXPECT_EQ(
        (std::vector<ResourceId>{m.diffuseImage, m.normalImage, m.specularImage, m.glowImage, m.alphaImage, m.shader}),
        (std::vector<ResourceId>{1, 2, 3, 4, 5, 99}));

    SShaderData s;
    ASSERT_TRUE(manager.getShader(shader, s.vertex, s.tessControl, s.tessEvaluation, s.geometry, s.fragment));
    EXPECT_EQ((std::vector<ResourceId>{s.vertex, s.tessControl, s.tessEvaluation, s.geometry, s.fragment}),
              (std::vector<ResourceId>{10, 11, 12, 13, 14}));

    std::string textData;
    ASSERT_TRUE(manager.getString(text, textData));
    EXPECT_EQ(textData, std::string("a\0b", 3));
}

TEST(CResourceManagerTest, GetMissesLeaveOutputsUntouched) {
    CResourceManager manager;
    manager.createMesh({1}, {}, {}, {}, EPrimitiveType::Triangle);
    manager.createString("text");

    // With the one mesh at id 0, these are an id below the range, the first one past the end and
    // one far beyond.
    for (const ResourceId id : {ResourceId{-1}, ResourceId{1}, ResourceId{1000}}) {
        // The outputs start with recognisable values, so a getter that clears or fills one of them
        // before it checks the id is caught.
        std::vector<float> positions = {5};
        std::vector<std::uint32_t> indices = {6};
        std::vector<float> normals = {7};
        std::vector<float> texCoords = {8};
        EPrimitiveType primitiveType = EPrimitiveType::Line;
        EXPECT_FALSE(manager.getMesh(id, positions, indices, normals, texCoords, primitiveType));
        EXPECT_EQ(positions, std::vector<float>{5});
        EXPECT_EQ(indices, std::vector<std::uint32_t>{6});
        EXPECT_EQ(normals, std::vector<float>{7});
        EXPECT_EQ(texCoords, std::vector<float>{8});
        EXPECT_EQ(primitiveType, EPrimitiveType::Line);
    }
    // Id 0 exists as a string, not as an image, material or shader.
    std::vector<std::uint8_t> pixels = {1};
    std::uint32_t width = 2;
    std::uint32_t height = 3;
    EColorFormat format = EColorFormat::RGB;
    EXPECT_FALSE(manager.getImage(0, pixels, width, height, format));
    EXPECT_EQ(pixels, std::vector<std::uint8_t>{1});
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 3u);
    EXPECT_EQ(format, EColorFormat::RGB);
    ResourceId ids[6] = {11, 12, 13, 14, 15, 16};
    EXPECT_FALSE(manager.getMaterial(0, ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]));
    EXPECT_FALSE(manager.getShader(0, ids[0], ids[1], ids[2], ids[3], ids[4]));
    EXPECT_EQ((std::vector<ResourceId>(ids, ids + 6)), (std::vector<ResourceId>{11, 12, 13, 14, 15, 16}));
    std::string text = "kept";
    EXPECT_FALSE(manager.getString(1, text));
    EXPECT_EQ(text, "kept");
}

TEST(CResourceManagerTest, ListenerProtocol) {
    CResourceManager manager;
    RecordingListener twice;
    RecordingListener once;
    manager.addResourceListener(&twice);
    manager.addResourceListener(&once);
    // Registering a listener again adds a second entry instead of being ignored: it is attached
    // twice and gets two notifications for one image.
    manager.addResourceListener(&twice);
    EXPECT_EQ(twice.attached, (std::vector<IResourceManager*>{&manager, &manager}));

    manager.createImage({}, 1, 1, EColorFormat::R);
    EXPECT_EQ(twice.notifications.size(), 2u);
    EXPECT_EQ(once.notifications, (std::vector<Notification>{created(EResourceType::Image, 0, &manager)}));

    // One removal takes out both entries but calls onDetach once. The following string therefore
    // leaves this listener at 2 notifications and raises the other from 1 to 2.
    manager.removeResourceListener(&twice);
    EXPECT_EQ(twice.detached, (std::vector<IResourceManager*>{&manager}));
    manager.createString("x");
    EXPECT_EQ(twice.notifications.size(), 2u);
    EXPECT_EQ(once.notifications.size(), 2u);

    manager.removeResourceListener(&twice);
    EXPECT_EQ(twice.detached.size(), 2u) << "onDetach is called also when the listener is not registered";
}

TEST(CResourceManagerTest, NestedCreateIsNotifiedBeforeTheOuterCreateReturns) {
    CResourceManager manager;
    RecordingListener first;
    RecordingListener second;
    // The text check ends the recursion: the callback also runs for the inner string, whose text
    // does not match. Reading the outer text here works because the record is stored before
    // listeners are told.
    first.onNotify = [](EResourceType type, ResourceId id, IResourceManager* resourceManager) {
        std::string text;
        if (type == EResourceType::String && resourceManager->getString(id, text) && text == "outer") {
            resourceManager->createString("inner");
        }
    };
    manager.addResourceListener(&first);
    manager.addResourceListener(&second);

    // The outer string keeps id 0 although the inner one is created, as id 1, before this call
    // returns.
    EXPECT_EQ(manager.createString("outer"), 0);

    const std::vector<Notification> expected = {created(EResourceType::String, 0, &manager),
                                                created(EResourceType::String, 1, &manager)};
    EXPECT_EQ(first.notifications, expected);
    // The second listener hears of the inner string inside the first listener's notify.
    EXPECT_EQ(second.notifications, (std::vector<Notification>{expected[1], expected[0]}));
}

TEST(CResourceManagerTest, ListenerAddedDuringNotifyIsSafe) {
    CResourceManager manager;
    RecordingListener late;
    RecordingListener adding;
    adding.onNotify = [&late](EResourceType, ResourceId, IResourceManager* resourceManager) {
        // The guard keeps the late listener to one registration, since this callback runs for both
        // strings.
        if (late.attached.empty()) {
            resourceManager->addResourceListener(&late);
        }
    };
    manager.addResourceListener(&adding);

    manager.createString("a");
    manager.createString("b");

    // Two means that the late listener heard of the first string as well: the round of calls under
    // way when it was attached still reached it. The walk over the listeners must therefore cope
    // with the list growing.
    EXPECT_EQ(late.notifications.size(), 2u);
}

TEST(CResourceManagerTest, LoadStringReadsOnceAndRetriesFailures) {
    ScopedTempDir dir;
    LogCapture log;
    CResourceManager manager;
    RecordingListener listener;
    manager.addResourceListener(&listener);

    EXPECT_EQ(manager.loadString("text.txt"), -1);
    EXPECT_TRUE(log.contains("Debug", "CResourceManager::loadString", "Loading text from file text.txt."));
    EXPECT_TRUE(log.contains("Error", "CResourceManager::loadString", "Failed to open the text file text.txt."));
    EXPECT_EQ(manager.loadString("."), -1) << "a directory is no text file";

    dir.writeFile("text.txt", "line 1\r\n#include \"none\"\n");
    log.clear();
    // A failure is neither cached nor given an id: the same name loads once the file exists, and
    // it gets 0.
    const ResourceId id = manager.loadString("text.txt");
    EXPECT_EQ(id, 0);
    EXPECT_EQ(manager.loadString("text.txt"), id);
    EXPECT_EQ(manager.loadString("./text.txt"), id + 1) << "names are cached as written";

    std::string text;
    ASSERT_TRUE(manager.getString(id, text));
    EXPECT_EQ(text, "line 1\r\n#include \"none\"\n") << "plain text loads are not preprocessed";
    // Two names made two records. The failed attempts and the repeated load sent nothing, and the
    // repeat left no log line either.
    EXPECT_EQ(listener.notifications.size(), 2u);
    EXPECT_EQ(log.dump(), "Debug|CResourceManager::loadString|Loading text from file text.txt.\n"
                          "Debug|CResourceManager::loadString|Loading text from file ./text.txt.\n");
}

TEST(CResourceManagerTest, EmptyTextFileLoads) {
    ScopedTempDir dir;
    dir.writeFile("empty.txt", "");
    CResourceManager manager;

    const ResourceId id = manager.loadString("empty.txt");

    // Starting from x shows that the getter really wrote the empty text; an empty file is a valid
    // string and not a failure.
    std::string text = "x";
    ASSERT_TRUE(manager.getString(id, text));
    EXPECT_EQ(text, "");
}

// The log file prints the source file beside the function name, so every line the manager's helpers write for it must
// name CResourceManager.cpp, and lines of the io readers their own files.
TEST(CResourceManagerTest, EveryLineNamesTheFileOfTheClassInItsFunctionName) {
    ScopedTempDir dir;
    dir.writeFile("broken.png", "not a png");
    dir.writeFile("bad.oni", "v 1 2\n");
    dir.writeFile("one-stage.ini", "[vertex]\nfile=a.vert\n");
    // This include is never written, so preprocessing fails and with it the load of program.ini
    // below, which uses a.vert for both stages.
    dir.writeFile("a.vert", "#include \"missing.glsl\"\n");
    dir.writeFile("plain.ini", "[other]\nfile=x\n");
    dir.writeFile("text.txt", "text");
    LogCapture log;
    CResourceManager manager;

    EXPECT_EQ(manager.loadMesh("no-extension"), -1);
    EXPECT_EQ(manager.loadMesh("missing.obj"), -1);
    EXPECT_EQ(manager.loadMesh("bad.oni"), -1);
    EXPECT_EQ(manager.loadImage("broken.png", EColorFormat::RGB), -1);
    EXPECT_EQ(manager.loadMaterial("missing.ini"), -1);
    EXPECT_EQ(manager.loadShader("one-stage.ini"), -1);
    EXPECT_EQ(manager.loadShader("missing-source.ini"), -1);
    const char* const program = "[vertex]\nfile=a.vert\n[fragment]\nfile=a.vert\n";
    dir.writeFile("program.ini", program);
    EXPECT_EQ(manager.loadShader("program.ini"), -1);
    std::vector<SModelPartResource> parts;
    EXPECT_FALSE(manager.loadModel("missing.glb", parts));
    // A material file without a diffuse, normal or shader section still loads, so this call is
    // expected to succeed.
    EXPECT_NE(manager.loadMaterial("plain.ini"), -1);
    ASSERT_NE(manager.loadString("text.txt"), -1);
    // The text has to be loaded before its file is removed; reloadFiles then has a known resource
    // to fail on and logs under its own name.
    std::remove("text.txt");
    manager.reloadFiles({"text.txt"});

    std::set<std::string> functions;
    for (const testing_support::LogEntry& entry : log.entries()) {
        // Takes the class name before the first double colon, so a line from CObjModelLoader::load
        // must name CObjModelLoader.cpp. Function names without a scope are skipped.
        const std::size_t scope = entry.function.find("::");
        if (scope != std::string::npos) {
            EXPECT_EQ(entry.file, entry.function.substr(0, scope) + ".cpp") << entry.function << ": " << entry.message;
            functions.insert(entry.function);
        }
    }
    // Without this list the loop above would pass on an empty log; it makes sure that each of
    // these functions wrote something.
    for (const char* function :
         {"CResourceManager::loadMesh", "CResourceManager::loadImage", "CResourceManager::loadMaterial",
          "CResourceManager::loadShader", "CResourceManager::loadString", "CResourceManager::loadModel",
          "CResourceManager::reloadFiles", "CObjModelLoader::load", "CShaderPreprocessor::preprocess"}) {
        EXPECT_EQ(functions.count(function), 1u) << function << " logged nothing\n" << log.dump();
    }
}

} // namespace
