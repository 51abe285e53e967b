// The model reader on arbitrary binary glTF containers (.glb): an accepted model must be drawable as it is.
#include "FuzzSupport.h"
#include "ModelChecks.h"

#include "io/model/ModelFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz_support::silenceConsole();
    fuzz_support::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::writeFile("input.glb", data, size);
    SModelData model;
    std::string error;
    if (readModelFile("input.glb", model, error)) {
        fuzz_support::requireDrawableModel(model);
    } else {
        fuzz_support::require(!error.empty(), "a refusal gives its reason");
    }
    return 0;
}
