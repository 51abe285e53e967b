// Hostile input for every reader of outside data: each case must end in the described messages and a normal
// return, never in a crash, an exception or an out-of-bounds read.
#include "camera/CFirstPersonCamera.h"
#include "demo/CCameraController.h"
#include "io/CIniReader.h"
#include "resource/core/CResourceManager.h"
#include "resource/scene/CSceneLoader.h"
#include "scene/CScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <lodepng.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// "function|message" of the last count Error lines, oldest first.
std::vector<std::string> lastErrors(const LogCapture& log, std::size_t count) {
    // Collects every Error line first and trims afterwards, because how many there are is known
    // only at the end. The function name is part of each string, so an expectation also fixes
    // which function logged the message.
    std::vector<std::string> errors;
    for (const auto& entry : log.entries()) {
        if (entry.level == "Error") {
            errors.push_back(entry.function + "|" + entry.message);
        }
    }
    // With fewer errors than count, all of them come back and the result is shorter. A test that
    // asks for one more than it expects therefore also proves there was no further error:
    // lastErrors(log, 2) equals a list of one only if exactly one was logged. Asking for the exact
    // number checks just the latest ones.
    if (errors.size() > count) {
        errors.erase(errors.begin(), errors.end() - static_cast<std::ptrdiff_t>(count));
    }
    return errors;
}

// The brackets are balanced, so nested(3) is "[[[]]]" and nested(100000) is 200000 bytes of
// well-formed JSON. A parser can object to nothing in it but the depth.
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

const char* const kTriangleOni = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvn 0 0 1\n";

// Fixture for all the tests below. Files are written through directory and then opened by relative
// path, so the tests depend on the temporary directory being the working directory. Members are
// destroyed in reverse order, so resources, scene and controllers are gone before the log and the
// directory.
class HostileInputTest : public ::testing::Test {
protected:
    // These are the two files that kValidScene and the large generated scene name. With them in
    // place, a scene that fails to load does so because of its own text and not for want of a mesh
    // or material. The material file is empty on purpose of the tests: it must load as it is.
    HostileInputTest() {
        directory.writeFile("mesh/triangle.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        directory.writeFile("material/plain.mat", "");
    }

    // Overwrites the same scene.json at each call and loads into the fixture's scene and
    // controllers. Nothing here clears those two or the log, so a test that calls it repeatedly
    // must clear whatever it goes on to check.
    bool loadScene(const std::string& json) {
        directory.writeFile("scene.json", json);
        return CSceneLoader(&resources).load("scene.json", scene, controllers);
    }

    ScopedTempDir directory;
    LogCapture log;
    CResourceManager resources;
    CScene scene;
    CSceneLoader::AnimationControllers controllers;
};

// --- Images -------------------------------------------------------------------------------------------------

std::vector<unsigned char> validPng() {
    // 768 bytes, 3 per pixel. The cast keeps the low 8 bits, so the values run 0, 37, 74 ... 222,
    // 3 and, 37 being odd, pass through all 256 values before they repeat.
    std::vector<unsigned char> pixels(16 * 16 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>(i * 37);
    }
    std::vector<unsigned char> png;
    lodepng::encode(png, pixels, 16, 16, LCT_RGB, 8);
    return png;
}

TEST_F(HostileInputTest, TruncatedAndCorruptedPngsFailWithTheDecodersText) {
    const std::vector<unsigned char> png = validPng();
    // The offsets below count from both ends of the file. The signature and header chunk take
    // bytes 0 to 32, so with more than 60 bytes, size - 20 and size - 12 both lie behind the
    // header.
    ASSERT_GT(png.size(), 60u);
    const auto cut = [&](std::size_t size) { return std::vector<unsigned char>(png.begin(), png.begin() + size); };
    const auto flipped = [&](std::size_t offset) {
        std::vector<unsigned char> bytes = png;
        bytes[offset] ^= 0x5a;
        return bytes;
    };
    // The header chunk spans bytes 8 to 32, so a cut at 20 leaves the width but not the height.
    // The end chunk is 12 bytes: length, type and checksum, with no data. Byte 18 belongs to the
    // width, and the byte 20 from the end to the image chunk's data, just before that chunk's
    // 4-byte checksum; flipping either makes a chunk's checksum wrong.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"signature only", cut(8)},
        {"cut inside the header chunk", cut(20)},
        {"cut inside the image data", cut(png.size() / 2)},
        {"without the end chunk", cut(png.size() - 12)},
        {"bad signature", flipped(1)},
        {"corrupted header", flipped(18)},
        {"corrupted image data", flipped(png.size() - 20)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string file = std::string("images/") + testCase.name + ".png";
        directory.writeFile(file, std::string(testCase.bytes.begin(), testCase.bytes.end()));
        std::vector<unsigned char> decoded;
        unsigned width = 0;
        unsigned height = 0;
        // The same bytes are decoded directly, in the same colour format, to learn which error the
        // library gives. The expected message is built from that code, so the test holds no error
        // numbers or texts of its own.
        const unsigned error = lodepng::decode(decoded, width, height, testCase.bytes, LCT_RGB, 8);
        ASSERT_NE(error, 0u) << "the fixture must be broken";
        log.clear();

        EXPECT_EQ(resources.loadImage(file, EColorFormat::RGB), kInvalidResourceId);
        // Asks for two errors and expects one, so a second message about the same image would fail
        // the test. For the corrupted header this also means that the decoder's error is reported,
        // although the flipped byte turns the width from 16 into 23056, which is over the side
        // limit.
        EXPECT_EQ(
            lastErrors(log, 2),
            (std::vector<std::string>{"CResourceManager::loadImage|An error occured while decoding the image file " +
                                      file + ": " + lodepng_error_text(error)}))
            << log.dump();
    }
}

// A PNG whose header claims the given size, followed by a little image data: refused before any decoding.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> png = validPng();
    // The header's data starts at byte 16, after the 8-byte signature and the chunk's length and
    // type. Width and height follow as 4 bytes each, highest byte first: 20000 is 0x4E20 and is
    // stored as 00 00 4E 20. The cast drops the bits above the low 8.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    // The checksum covers the bytes just changed. Left stale, it would get the file refused as
    // corrupted, and the size limits would never be put to the test. The header chunk begins at
    // byte 8, right after the signature.
    lodepng_chunk_generate_crc(&png[8]);
    return std::string(png.begin(), png.end());
}

TEST_F(HostileInputTest, ImagesLargerThanATextureOrThePixelBudgetAreRefusedBeforeDecoding) {
    // Each row picks out one limit. 20000x20 is only 400000 pixels, so just its side is too long.
    // 16384x16384 has sides exactly at the limit but 268435456 pixels, four times the budget.
    // 60000x60000 breaks both rules, and its message shows that the side is checked first.
    const struct {
        std::uint32_t width;
        std::uint32_t height;
        const char* refusal;
    } cases[] = {
        {60000, 60000, " is 60000x60000 pixels; textures here take at most 16384 pixels a side."},
        {20000, 20, " is 20000x20 pixels; textures here take at most 16384 pixels a side."},
        {16384, 16384, " is 16384x16384 pixels, more than the budget of 67108864 pixels for one image."},
    };
    for (const auto& testCase : cases) {
        const std::string file = "images/" + std::to_string(testCase.width) + "x" + std::to_string(testCase.height);
        SCOPED_TRACE(file);
        directory.writeFile(file + ".png", pngClaiming(testCase.width, testCase.height));
        log.clear();
        EXPECT_EQ(resources.loadImage(file + ".png", EColorFormat::RGB), kInvalidResourceId);
        EXPECT_EQ(lastErrors(log, 2), (std::vector<std::string>{"CResourceManager::loadImage|The image file " + file +
                                                                ".png" + testCase.refusal}))
            << log.dump();
    }
}

// --- Files that are not regular files -------------------------------------------------------------------------

// Every reader of a data file, given a file name; each must refuse a device or FIFO with an Error naming it.
struct SReader {
    // Must be the very word the reader puts into its messages, since the check below looks for
    // "The <kind> file " and "are read as <kind> files.".
    const char* kind;
    // Returns true if the reader accepted the file, which is a failure for every entry in this
    // test.
    std::function<bool(const std::string&)> read;
};

TEST_F(HostileInputTest, DevicesAndFifosAreRefusedByEveryReaderWithTheFileKindAndLimitNamed) {
    CCameraController controller;
    directory.writeFile("data/shadersource/plain.frag", "void main() {}\n");
    // The fragment source is valid, so the program can only fail because of the vertex source
    // given here. program.ini is itself a regular file and is written anew for each call.
    const auto shaderNaming = [&](const std::string& source) {
        directory.writeFile("program.ini",
                            "[vertex]\nfile=" + source + "\n[fragment]\nfile=data/shadersource/plain.frag\n");
        return resources.loadShader("program.ini") != kInvalidResourceId;
    };
    // The argument goes unused: an include is looked up in data/shadersource/include, so the name
    // inside the source reaches the link made in that directory. The including file is regular,
    // which leaves the include as the only thing to refuse.
    const auto includeOf = [&](const std::string&) {
        directory.writeFile("including.vert", "#include \"link\"\n");
        return shaderNaming("including.vert");
    };
    // The lambdas hold references to the fixture's members and to the locals above, so the table
    // must not outlive this test. The mesh and image entries add an extension because the links
    // they open carry one; .obj and .oni are listed apart as two mesh formats.
    const SReader readers[] = {
        {"scene", [&](const std::string& file) { return CSceneLoader(&resources).load(file, scene, controllers); }},
        {"camera sequence", [&](const std::string& file) { return controller.loadSequence(file); }},
        {"configuration", [&](const std::string& file) { return CIniReader().load(file); }},
        {"material", [&](const std::string& file) { return resources.loadMaterial(file) != kInvalidResourceId; }},
        {"shader program", [&](const std::string& file) { return resources.loadShader(file) != kInvalidResourceId; }},
        {"shader source", shaderNaming},
        {"shader source", includeOf},
        {"mesh", [&](const std::string& file) { return resources.loadMesh(file + ".obj") != kInvalidResourceId; }},
        {"mesh", [&](const std::string& file) { return resources.loadMesh(file + ".oni") != kInvalidResourceId; }},
        {"image",
         [&](const std::string& file) {
             return resources.loadImage(file + ".png", EColorFormat::RGB) != kInvalidResourceId;
         }},
    };
    // No process ever opens this FIFO for writing. A plain blocking open for reading would wait
    // for a writer, so a reader that opened it before checking its kind would hang here instead of
    // failing.
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    // The link for the include case is created in this directory, and create_symlink does not make
    // missing parents. The file written earlier created only data/shadersource.
    std::filesystem::create_directories("data/shadersource/include");
    // A relative link target is resolved from the directory of the link, so "fifo" would not be
    // found from data/shadersource/include. The absolute path works for all five links.
    const std::string target = std::filesystem::absolute("fifo").string();
    // The two devices never report an end of file, so reading one to its end would not finish.
    // They are also reached through links, which means the kind that counts is that of the target.
    for (const std::string& device : {std::string("/dev/zero"), std::string("/dev/urandom"), target}) {
        for (const SReader& reader : readers) {
            SCOPED_TRACE(std::string(reader.kind) + " " + device);
            for (const char* link : {"link", "link.obj", "link.oni", "link.png", "data/shadersource/include/link"}) {
                // create_symlink throws if the name exists, so the link of the previous round goes
                // first. remove deletes the link itself and not what it points to, and returns
                // false without an error when there is nothing to delete.
                std::filesystem::remove(link);
                std::filesystem::create_symlink(device, link);
            }
            log.clear();
            EXPECT_FALSE(reader.read("link"));
            // The configuration reader is asked for its refusal through getRefusal and not through
            // the log, so only its return value is checked in this loop. Its text is checked once
            // after the loop, on the FIFO.
            if (reader.kind == std::string("configuration")) {
                continue;
            }
            const std::string refusal = " is not a regular file; only regular files of at most ";
            // All the conditions must hold for one and the same entry, so that parts of different
            // messages cannot add up to a match. A find result of 0 means the message starts with
            // that text.
            const auto named = [&](const testing_support::LogEntry& entry) {
                return entry.level == "Error" && entry.message.find(refusal) != std::string::npos &&
                       entry.message.find(std::string("The ") + reader.kind + " file ") == 0 &&
                       entry.message.find(" are read as " + std::string(reader.kind) + " files.") != std::string::npos;
            };
            // Searches the whole log because a caller may add its own errors after the refusal: a
            // shader source that is refused also fails the program that names it.
            EXPECT_TRUE(std::any_of(log.entries().begin(), log.entries().end(), named)) << log.dump();
        }
    }
    CIniReader configuration;
    EXPECT_FALSE(configuration.load("fifo"));
    EXPECT_EQ(configuration.getRefusal(), "The configuration file fifo is not a regular file; only regular files of "
                                          "at most 1 MB are read as configuration files.");
}

TEST_F(HostileInputTest, IncludesThatExpandPastTheLimitFailTheSource) {
    // Exactly 1 MB with its line break, so four copies fill the 4 MB limit by themselves. The
    // 10000 includes below would come to almost 10 GB if they were all expanded.
    directory.writeFile("data/shadersource/include/large.glsl", std::string(1024 * 1024 - 1, ' ') + "\n");
    std::string source = "#version 410 core\n";
    for (int i = 0; i < 10000; ++i) {
        source += "#include \"large.glsl\"\n";
    }
    directory.writeFile("amplified.vert", source);
    directory.writeFile("plain.frag", "void main() {}\n");
    directory.writeFile("program.ini", "[vertex]\nfile=amplified.vert\n[fragment]\nfile=plain.frag\n");
    log.clear();
    EXPECT_EQ(resources.loadShader("program.ini"), kInvalidResourceId);
    // Errors run from the innermost function outwards: the preprocessor names the include,
    // loadString the source and loadShader the program. The preprocessor's message must sit
    // directly before the other two, so expansion has to end at the include that passes the limit.
    EXPECT_EQ(lastErrors(log, 3),
              (std::vector<std::string>{
                  "CShaderPreprocessor::preprocess|Including data/shadersource/include/large.glsl makes the expanded "
                  "shader source larger than the limit of 4 MB for an expanded shader source.",
                  "CResourceManager::loadString|Failed to preprocess the text file amplified.vert.",
                  "CResourceManager::loadShader|The vertex shader source file amplified.vert, specified in the "
                  "shader program file program.ini could not be loaded."}))
        << log.dump();
}

// --- Meshes -------------------------------------------------------------------------------------------------

TEST_F(HostileInputTest, OniCutInTheMiddleOfAFaceFails) {
    // The text ends after "3/" without a line break, so the third corner has a position index but
    // no texture coordinate or normal.
    directory.writeFile("mesh/cut.oni", std::string(kTriangleOni) + "f 1/1/1 2/2/1 3/");
    EXPECT_EQ(resources.loadMesh("mesh/cut.oni"), kInvalidResourceId);
    EXPECT_EQ(lastErrors(log, 3),
              (std::vector<std::string>{
                  "CObjModelLoader::load|The mesh file mesh/cut.oni has an invalid face in line 7.",
                  "CResourceManager::loadMesh|Failed to load mesh file mesh/cut.oni as non-indexed obj file."}))
        << log.dump();
}

TEST_F(HostileInputTest, OniFacesWithBadIndicesFail) {
    // Indices count from 1, so 0 and negative ones are invalid. Then come a position past 3, a
    // texture coordinate past 2, a normal past 1 and corners without a texture coordinate.
    // 2147483648 is one more than a signed 32-bit integer holds, so it must not wrap into some
    // other index.
    for (const char* face :
         {"f 1/1/1 2/2/1 0/1/1", "f 1/1/1 2/2/1 -3/1/1", "f 1/1/1 2/2/1 4/1/1", "f 1/3/1 2/2/1 3/1/1",
          "f 1/1/2 2/2/1 3/1/1", "f 1//1 2//1 3//1", "f 1/1/1 2/2/1 2147483648/1/1"}) {
        SCOPED_TRACE(face);
        const std::string file = "mesh/bad" + std::to_string(log.entries().size()) + ".oni";
        directory.writeFile(file, std::string(kTriangleOni) + face + "\n");
        log.clear();
        EXPECT_EQ(resources.loadMesh(file), kInvalidResourceId);
        EXPECT_EQ(lastErrors(log, 3),
                  (std::vector<std::string>{
                      "CObjModelLoader::load|The mesh file " + file + " has an invalid face in line 7.",
                      "CResourceManager::loadMesh|Failed to load mesh file " + file + " as non-indexed obj file."}))
            << log.dump();
    }
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one. If the lookup fails, the test is marked as failed but goes on with
// the mesh as it stands.
SMeshData meshOf(const CResourceManager& resources, ResourceId id) {
    SMeshData mesh;
    EXPECT_TRUE(resources.getMesh(id, mesh.positions, mesh.indices, mesh.normals, mesh.texCoords, mesh.primitiveType));
    return mesh;
}

TEST_F(HostileInputTest, ObjCutInTheMiddleOfAFaceKeepsOnlyWholeTriangles) {
    // The library drops a face with fewer than three corners (with a warning of its own, not an error).
    directory.writeFile("mesh/cut.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2");
    const ResourceId onlyFaceCut = resources.loadMesh("mesh/cut.obj");
    ASSERT_NE(onlyFaceCut, kInvalidResourceId) << log.dump();
    // The load succeeds with a mesh of nothing. The positions are empty too, although the file
    // lists three: they enter the mesh through the faces that use them.
    EXPECT_TRUE(meshOf(resources, onlyFaceCut).indices.empty());
    EXPECT_TRUE(meshOf(resources, onlyFaceCut).positions.empty());

    directory.writeFile("mesh/cut-second.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 3 2");
    const ResourceId secondFaceCut = resources.loadMesh("mesh/cut-second.obj");
    ASSERT_NE(secondFaceCut, kInvalidResourceId) << log.dump();
    // The whole face before the cut one is kept, and none of the cut face's two corners reach the
    // index list.
    EXPECT_EQ(meshOf(resources, secondFaceCut).indices, (std::vector<std::uint32_t>{0, 1, 2}));
    // No error at all may be in the log. It was not cleared in between, so this covers both loads.
    EXPECT_TRUE(lastErrors(log, 1).empty()) << log.dump();
}

// --- Shader includes ----------------------------------------------------------------------------------------

TEST_F(HostileInputTest, IncludeThatEscapesTheIncludeDirectoryFailsTheProgram) {
    // The include path leads from data/shadersource/include up two levels to this file. Because
    // the file exists, the open must be refused for where the path leads and not because there is
    // nothing there.
    directory.writeFile("data/secret.txt", "not a shader");
    // Creates the include directory. Without it, a path that goes through include/.. could not be
    // resolved on a POSIX system, and the test would pass for the wrong reason.
    directory.writeFile("data/shadersource/include/common.glsl", "");
    directory.writeFile("data/shadersource/escape.vert", "#include \"../../secret.txt\"\n");
    directory.writeFile("data/shadersource/plain.frag", "void main() {}\n");
    directory.writeFile("data/shader/escape.ini", "[vertex]\nfile=data/shadersource/escape.vert\n"
                                                  "[fragment]\nfile=data/shadersource/plain.frag\n");

    EXPECT_EQ(resources.loadShader("data/shader/escape.ini"), kInvalidResourceId);
    // Four are asked for and three expected, so these are the only errors of the whole load.
    EXPECT_EQ(lastErrors(log, 4),
              (std::vector<std::string>{
                  "CShaderPreprocessor::preprocess|Failed to open include file "
                  "data/shadersource/include/../../secret.txt.",
                  "CResourceManager::loadString|Failed to preprocess the text file data/shadersource/escape.vert.",
                  "CResourceManager::loadShader|The vertex shader source file data/shadersource/escape.vert, "
                  "specified in the shader program file data/shader/escape.ini could not be loaded."}))
        << log.dump();
    std::string text;
    EXPECT_FALSE(resources.getString(0, text)) << "nothing was created";
}

// --- Scene files --------------------------------------------------------------------------------------------

const char* const kValidScene = R"({
    "scene_objects": [{"mesh": "mesh/triangle.obj", "material": "material/plain.mat",
                       "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
                       "animations": [{"type": "rotation", "rotation": [0, 1, 0]},
                                      {"type": "movement", "direction": [1, 0, 0]}]}],
    "point_lights": [{"position": [0, 0, 0], "color": [1, 1, 1], "radius": 1, "intensity": 1, "casts_shadow": true,
                      "animations": [{"type": "movement", "direction": [0, 1, 0]}]}],
    "directional_lights": [{"direction": [0, -1, 0], "color": [1, 1, 1], "intensity": 1, "casts_shadow": false}],
    "ambient_light": {"color": [0.1, 0.1, 0.1], "intensity": 1}
})";

// The type the reader requires of a member. wrongValue and wrongValueMessage both switch on it, so
// a new kind needs a case in each.
enum class EKind { Text, Number, Vector, Flag };

struct SMemberCase {
    const char* section;
    // Has to select an animation that uses the member. In kValidScene, animation 0 of the scene
    // object is the rotation and animation 1 the movement; a wrong "direction" added to the
    // rotation would be an extra member and not a replaced one.
    int animation; // index in the entry's "animations", or -1 for a member of the entry itself
    const char* member;
    EKind kind;
};

// A value of the wrong type for each kind, and the reader's message for it.
Json::Value wrongValue(EKind kind) {
    // JsonCpp's own conversions are lenient: asString accepts the number 7. These values therefore
    // show that the reader checks the type itself before it converts.
    switch (kind) {
    case EKind::Text:
        return Json::Value(7);
    case EKind::Number:
        return Json::Value("1");
    case EKind::Vector:
        return Json::Value("0, 0, 0");
    case EKind::Flag:
        break;
    }
    // An array is used because asBool would convert a number or null. The array holds true, so
    // only its type is wrong.
    Json::Value flags(Json::arrayValue);
    flags.append(true);
    return flags;
}

std::string wrongValueMessage(EKind kind) {
    switch (kind) {
    case EKind::Text:
        return "deserialize|Node data type is not string.";
    case EKind::Number:
        return "deserialize|Node data type is not numeric.";
    case EKind::Vector:
        return "deserialize|Node data type is not array.";
    case EKind::Flag:
        return "deserialize|Node data type is not boolean.";
    }
    return "";
}

std::string sectionMessage(const std::string& section) {
    // Any name other than the first three falls through to "ambient light", so a new section in
    // the test tables needs its own branch here.
    const std::string part = section == "scene_objects"        ? "scene objects"
                             : section == "point_lights"       ? "point lights"
                             : section == "directional_lights" ? "directional lights"
                                                               : "ambient light";
    return "CSceneLoader::load|Error while loading " + part + " from scene file scene.json.";
}

Json::Value parse(const std::string& text) {
    Json::Value root;
    std::string errors;
    Json::CharReaderBuilder builder;
    std::istringstream stream(text);
    EXPECT_TRUE(Json::parseFromStream(builder, stream, &root, &errors)) << errors;
    return root;
}

std::string write(const Json::Value& root) {
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, root);
}

TEST_F(HostileInputTest, ValidSceneOfTheWrongTypeTableLoads) {
    // The baseline for the tables below: they change one thing in this scene, so their failures
    // mean something only while the unchanged scene loads.
    ASSERT_TRUE(loadScene(kValidScene)) << log.dump();
    // Two animations on the scene object and one on the point light.
    EXPECT_EQ(controllers.size(), 3u);
}

TEST_F(HostileInputTest, WrongTypeInEveryMemberFailsWithItsMessages) {
    const SMemberCase cases[] = {
        {"scene_objects", -1, "mesh", EKind::Text},
        {"scene_objects", -1, "material", EKind::Text},
        {"scene_objects", -1, "position", EKind::Vector},
        {"scene_objects", -1, "rotation", EKind::Vector},
        {"scene_objects", -1, "scale", EKind::Vector},
        {"scene_objects", 0, "type", EKind::Text},
        {"scene_objects", 0, "rotation", EKind::Vector},
        {"scene_objects", 1, "direction", EKind::Vector},
        {"point_lights", -1, "position", EKind::Vector},
        {"point_lights", -1, "color", EKind::Vector},
        {"point_lights", -1, "radius", EKind::Number},
        {"point_lights", -1, "intensity", EKind::Number},
        {"point_lights", -1, "casts_shadow", EKind::Flag},
        {"point_lights", 0, "type", EKind::Text},
        {"point_lights", 0, "direction", EKind::Vector},
        {"directional_lights", -1, "direction", EKind::Vector},
        {"directional_lights", -1, "color", EKind::Vector},
        {"directional_lights", -1, "intensity", EKind::Number},
        {"directional_lights", -1, "casts_shadow", EKind::Flag},
        {"ambient_light", -1, "color", EKind::Vector},
        {"ambient_light", -1, "intensity", EKind::Number},
    };
    for (const SMemberCase& testCase : cases) {
        const std::string section = testCase.section;
        SCOPED_TRACE(section + " " + std::to_string(testCase.animation) + " " + testCase.member);
        // Parsed afresh for each row, so exactly one member is wrong at a time and the errors can
        // come from nothing else.
        Json::Value root = parse(kValidScene);
        // ambient_light is a single object while the other sections are lists, of which the first
        // entry is taken. Both branches yield references into root, so the assignment through
        // owner changes the document that is written out below.
        Json::Value& entry = section == "ambient_light" ? root[section] : root[section][0];
        Json::Value& owner = testCase.animation < 0 ? entry : entry["animations"][testCase.animation];
        owner[testCase.member] = wrongValue(testCase.kind);

        // Built in the order the errors are logged, from the value outwards. For "type" in
        // animation 0 of point_lights that makes four: not a string, failed to load 'type', failed
        // to load the animation controller, and the section. A member of the entry itself gives
        // three.
        std::vector<std::string> expected = {wrongValueMessage(testCase.kind), "CSceneLoader::load|Failed to load '" +
                                                                                   std::string(testCase.member) +
                                                                                   "' parameter."};
        if (testCase.animation >= 0) {
            expected.push_back(section == "scene_objects"
                                   ? "CSceneLoader::loadSceneObject|Failed to load animation controller."
                                   : "CSceneLoader::loadPointLight|Failed to load animation controller.");
        }
        expected.push_back(sectionMessage(section));

        // A new scene for each row, so nothing an earlier row loaded before it failed can
        // influence this one. That is why the loader is called directly here and not through
        // loadScene, which uses the fixture's scene.
        CScene freshScene;
        controllers.clear();
        log.clear();
        directory.writeFile("scene.json", write(root));
        EXPECT_FALSE(CSceneLoader(&resources).load("scene.json", freshScene, controllers));
        EXPECT_EQ(lastErrors(log, expected.size()), expected) << log.dump();
    }
}

TEST_F(HostileInputTest, WrongTypeForEveryListFailsItsSection) {
    const struct {
        const char* section;
        const char* function;
    } sections[] = {{"scene_objects", "CSceneLoader::loadSceneObjects"},
                    {"point_lights", "CSceneLoader::loadPointLights"},
                    {"directional_lights", "CSceneLoader::loadDirectionalLights"}};
    for (const auto& testCase : sections) {
        SCOPED_TRACE(testCase.section);
        Json::Value root = parse(kValidScene);
        // A string in place of the whole list. ambient_light is not in this table because it is an
        // object and not a list.
        root[testCase.section] = "lamp";
        log.clear();
        EXPECT_FALSE(loadScene(write(root)));
        EXPECT_EQ(lastErrors(log, 2), (std::vector<std::string>{std::string(testCase.function) + "|The node '" +
                                                                    testCase.section + "' must be array type.",
                                                                sectionMessage(testCase.section)}))
            << log.dump();
    }
    for (const char* section : {"scene_objects", "point_lights"}) {
        SCOPED_TRACE(std::string(section) + " animations");
        Json::Value root = parse(kValidScene);
        // The entry around it stays valid, so the error passes through the function that loads the
        // entry before it reaches the section, which gives three messages instead of two.
        root[section][0]["animations"] = 3;
        log.clear();
        EXPECT_FALSE(loadScene(write(root)));
        EXPECT_EQ(lastErrors(log, 3),
                  (std::vector<std::string>{
                      "CSceneLoader::loadAnimationControllers|The node 'animations' must be array type.",
                      std::string(section == std::string("scene_objects") ? "CSceneLoader::loadSceneObject"
                                                                          : "CSceneLoader::loadPointLight") +
                          "|Failed to load animation controller.",
                      sectionMessage(section)}))
            << log.dump();
    }
}

TEST_F(HostileInputTest, JsonNestedAHundredThousandLevelsIsAParseError) {
    const std::string deep = "{\"scene_objects\": " + nested(100000) + "}";
    EXPECT_FALSE(loadScene(deep));
    // JsonCpp throws when nesting passes its stack limit, so the loader has to turn an exception
    // into a message and a false return. The two full stops are one from the library's text and
    // one from the loader's.
    EXPECT_EQ(lastErrors(log, 2), (std::vector<std::string>{"CSceneLoader::load|Failed to load scene file scene.json "
                                                            "with error Exceeded stackLimit in readValue().."}))
        << log.dump();

    CCameraController controller;
    directory.writeFile("cam.json", "{\"positions\": " + nested(100000) + "}");
    // Drops the scene loader's error, so the check below sees only what the camera controller
    // logs.
    log.clear();
    EXPECT_FALSE(controller.loadSequence("cam.json"));
    EXPECT_EQ(lastErrors(log, 2), (std::vector<std::string>{"CCameraController::loadSequence|Failed to load scene "
                                                            "file cam.json with error Exceeded stackLimit in "
                                                            "readValue().."}))
        << log.dump();
    EXPECT_FALSE(controller.isPlaying());
}

TEST_F(HostileInputTest, CameraSequenceWhoseRootIsAnArrayFails) {
    CCameraController controller;
    // The array's one element has the form of a sequence, so the root's type is what must be
    // refused. JsonCpp does not allow looking up a member by name in an array, so the check has to
    // come before the first lookup.
    directory.writeFile("cam.json", R"([{"positions": [{"position": [0, 0, 0], "orientation": [0, 0, 1],
                                          "timestamp": 0}]}])");
    EXPECT_FALSE(controller.loadSequence("cam.json"));
    EXPECT_EQ(
        lastErrors(log, 2),
        (std::vector<std::string>{"CCameraController::loadSequence|The root node of cam.json must be object type."}))
        << log.dump();
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_TRUE(controller.getSequence().empty());
}

TEST_F(HostileInputTest, FiftyMegabyteSceneOfRepetitiveObjectsLoads) {
    // 22 JSON values in about 300 characters, far fewer than one per 4 bytes, so the limit on
    // values that refuses densely packed texts leaves this scene alone.
    const std::string object = R"(
        {
            "mesh": "mesh/triangle.obj",
            "material": "material/plain.mat",
            "position": [1.25, -0.5, 7.75],
            "rotation": [0.0, 1.5707963, 0.0],
            "scale": [0.5, 0.5, 0.5],
            "animations": [{"type": "rotation", "rotation": [0, 0.25, 0]}]
        })";
    const std::size_t targetSize = 50u * 1024u * 1024u;
    // Each object takes its own length plus a comma. The division rounds down and the added 1
    // makes up for it: at 300 characters, 52428800 / 301 gives 174182, which falls 18 bytes short,
    // and 174183 objects reach 52429083.
    const std::size_t count = targetSize / (object.size() + 1) + 1;
    std::string json = "{\"scene_objects\": [";
    json.reserve(targetSize + 64);
    for (std::size_t i = 0; i < count; ++i) {
        json += i == 0 ? "" : ",";
        json += object;
    }
    json += "\n]}\n";
    ASSERT_GE(json.size(), targetSize);
    directory.writeFile("scene.json", json);

    // Only the load is timed; building and writing the text are done by now. The time is reported
    // and not checked, so a slow machine does not fail the test.
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = CSceneLoader(&resources).load("scene.json", scene, controllers);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    ASSERT_TRUE(loaded);
    // Each object has one animation, so an object dropped or loaded twice would show in this
    // count.
    EXPECT_EQ(controllers.size(), count);
    std::cout << "Loaded a " << json.size() / (1024 * 1024) << " MB scene with " << count << " objects in " << seconds
              << " s." << std::endl;
    // Puts the time into gtest's XML or JSON report under this key, where it can be compared
    // between runs.
    RecordProperty("fifty_mb_scene_seconds", std::to_string(seconds));
}

} // namespace
