// CShaderPreprocessor::preprocess on arbitrary source text with a small include directory, next to a file that
// lies outside it and must never reach the output.
#include "FuzzSupport.h"

#include "io/CShaderPreprocessor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// Text to search for in the output; finding it there shows that the file outside was read.
const std::string kOutsideMarker = "OUTSIDE-THE-INCLUDE-DIRECTORY";

// Set once by the initializer, then read for every input.
std::string& includeDirectory() {
    static std::string path;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz_support::silenceConsole();
    const std::string root = fuzz_support::enterScratchDirectory();
    includeDirectory() = root + "include/";
    fuzz_support::writeFile(includeDirectory() + "common.glsl", "vec3 shade(vec3 c) { return c; }\n");
    fuzz_support::writeFile(includeDirectory() + "empty.glsl", "");
    // Including this file leads to a second include.
    fuzz_support::writeFile(includeDirectory() + "nested.glsl", "#include \"common.glsl\"\n");
    fuzz_support::writeFile(includeDirectory() + "sub/light.glsl", "uniform vec3 lightColor;\n");
    // A directory with the name of a source file: the path exists but has no text to read.
    std::filesystem::create_directories(includeDirectory() + "folder.glsl");
    // Lies one level above the include directory, where an include of ../secret.glsl would point.
    fuzz_support::writeFile(root + "secret.glsl", kOutsideMarker);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The explicit size keeps zero bytes inside the input.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const CShaderPreprocessor preprocessor(includeDirectory());

    const std::string untouched = "untouched";
    // Starts with known text, so a failed call that wrote or cleared anything is noticed.
    std::string output = untouched;
    const bool expanded = preprocessor.preprocess(input, output);
    if (!expanded) {
        fuzz_support::require(output == untouched, "a failed expansion leaves the output unchanged");
        return 0;
    }
    // Directives start with a number sign, so without one there is nothing to expand. A source
    // that has one may come out changed or not.
    fuzz_support::require(input.find('#') != std::string::npos || output == input,
                          "a source without a number sign comes out unchanged");
    // An input that spells out the marker itself proves nothing and is let through.
    fuzz_support::require(input.find(kOutsideMarker) != std::string::npos ||
                              output.find(kOutsideMarker) == std::string::npos,
                          "no include reads a file outside the include directory");

    // Source and target are the same string here, so clearing the output before the input has been
    // read would give a different result.
    std::string inPlace = input;
    fuzz_support::require(preprocessor.preprocess(inPlace, inPlace) && inPlace == output,
                          "expanding in place gives the same text");
    return 0;
}
