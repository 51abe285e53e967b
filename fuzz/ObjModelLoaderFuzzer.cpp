// CObjModelLoader::load ("oni" files) on arbitrary bytes: every accepted file gives whole triangles with one
// normal and one texture coordinate per corner.
#include "FuzzSupport.h"

#include "io/CObjModelLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz_support::silenceConsole();
    fuzz_support::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::writeFile("input.oni", data, size);
    CObjModelLoader loader;
    if (!loader.load("input.oni")) {
        return 0;
    }
    const std::size_t positionFloats = loader.getPositions().size();
    fuzz_support::require(positionFloats % 9 == 0, "positions form whole triangles");
    fuzz_support::require(loader.getNormals().size() == positionFloats, "one normal per corner");
    fuzz_support::require(loader.getTexCoords().size() == positionFloats / 3 * 2, "one texture coordinate per corner");
    return 0;
}
