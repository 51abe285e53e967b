// CSceneLoader::load on arbitrary scene files with the real resource manager and a small data tree of meshes,
// materials, an image and a shader program, followed by a few frames of the animations the file asked for.
#include "FuzzSupport.h"

#include "resource/core/CResourceManager.h"
#include "resource/scene/CSceneLoader.h"
#include "scene/CScene.h"
#include "scene/animation/IAnimationController.h"

#include <lodepng.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Paths are relative, so this must run after the scratch directory is entered. The files are
// written once and shared by all inputs.
void writeDataTree() {
    const char* const triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
                                 "f 1/1/1 2/2/1 3/3/1\n";
    fuzz_support::writeFile("data/mesh/triangle.obj", triangle);
    fuzz_support::writeFile("data/mesh/triangle.oni", triangle);
    fuzz_support::writeFile("data/material/plain.mat", "");
    // Leads through a chain of files: the material names an image and a shader description, which
    // in turn names two source files.
    fuzz_support::writeFile("data/material/textured.mat", "[diffuse]\nfile=data/images/checker.png\n"
                                                          "[specular]\nfile=data/images/checker.png\n"
                                                          "[shader]\nfile=data/shader/custom.ini\n");
    // missing.png is never written, so this material refers to an image that does not exist.
    fuzz_support::writeFile("data/material/broken.mat", "[normal]\nfile=data/images/missing.png\n");
    fuzz_support::writeFile("data/shader/custom.ini", "[vertex]\nfile=data/shadersource/custom.vert\n"
                                                      "[fragment]\nfile=data/shadersource/custom.frag\n");
    // Has no main of its own; that stands in common.glsl, written below into the include directory
    // beside it.
    fuzz_support::writeFile("data/shadersource/custom.vert", "#version 410 core\n#include \"common.glsl\"\n");
    fuzz_support::writeFile("data/shadersource/custom.frag", "#version 410 core\nvoid main() {}\n");
    fuzz_support::writeFile("data/shadersource/include/common.glsl", "void main() {}\n");
    // Two by two pixels of three bytes each, twelve in all: black and white in the first row,
    // white and black in the second.
    const std::vector<unsigned char> checker = {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0};
    std::vector<unsigned char> png;
    // lodepng returns 0 on success and an error code otherwise.
    fuzz_support::require(lodepng::encode(png, checker, 2, 2, LCT_RGB, 8) == 0, "the fixture image encodes");
    fuzz_support::writeFile("data/images/checker.png", png.data(), png.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz_support::silenceConsole();
    fuzz_support::enterScratchDirectory();
    writeDataTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::writeFile("scene.json", data, size);
    // Built anew for each input, so no resource or scene object carries over to the next. Locals
    // are destroyed in reverse order: the controllers go first, then the scene, then the resources
    // they may depend on.
    CResourceManager resources;
    CScene scene;
    CSceneLoader::AnimationControllers controllers;
    // The loader is a temporary that is gone after this statement, so the controllers must work
    // without it. The outcome is not checked; the loop runs whatever controllers were added.
    CSceneLoader(&resources).load("scene.json", scene, controllers);
    for (int frame = 0; frame < 3; ++frame) {
        for (const auto& controller : controllers) {
            // Three steps of 0.25 advance each controller by 0.75 in total.
            controller->update(0.25f);
        }
    }
    return 0;
}
