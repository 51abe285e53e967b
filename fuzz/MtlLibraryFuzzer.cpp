// OBJ models on arbitrary MTL libraries, through to the resources: every part gets a material, whatever the
// library says, and nothing it names is read outside the data-file limits.
#include "FuzzSupport.h"

#include "resource/core/CResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

const char* const kModel = "mtllib input.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                           "usemtl a\nf 1/1 2/2 3/3\nusemtl b\nf 2/2 4/1 3/3\nusemtl c\nf 1 3 4\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz_support::silenceConsole();
    fuzz_support::enterScratchDirectory();
    fuzz_support::writeFile("model.obj", kModel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::writeFile("input.mtl", data, size);
    CResourceManager resources;
    std::vector<SModelPartResource> parts;
    fuzz_support::require(resources.loadModel("model.obj", parts), "the model loads whatever its library says");
    fuzz_support::require(parts.size() >= 1 && parts.size() <= 3, "one part per material used");
    for (const SModelPartResource& part : parts) {
        ResourceId diffuse, normal, specular, glow, alpha, shader;
        fuzz_support::require(resources.getMaterial(part.material, diffuse, normal, specular, glow, alpha, shader),
                              "every part has a material");
        fuzz_support::require(diffuse != kInvalidResourceId, "every material has a colour");
    }
    return 0;
}
