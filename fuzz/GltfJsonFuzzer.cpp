// The model reader on arbitrary glTF JSON documents (.gltf), buffers embedded or beside them: an accepted model must be
// drawable as it is.
#include "FuzzSupport.h"
#include "ModelChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz_support::silenceConsole();
    fuzz_support::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::readAndCheckModel("input.gltf", data, size);
    return 0;
}
