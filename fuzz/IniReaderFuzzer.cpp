// CIniReader::load on arbitrary bytes, then the lookups the program makes of its configuration.
#include "FuzzSupport.h"

#include "io/CIniReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz_support::silenceConsole();
    fuzz_support::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::writeFile("input.ini", data, size);
    CIniReader reader;
    // Holds for empty and malformed input too: only a file that cannot be opened may fail here.
    fuzz_support::require(reader.load("input.ini"), "an existing file loads");

    const std::string fallback = "fallback";
    for (const char* section : {"", "window", "renderer", "scene", "vertex", "diffuse"}) {
        for (const char* key : {"", "width", "height", "title", "type", "file"}) {
            const bool present = reader.hasValue(section, key);
            const std::string& value = reader.getValue(section, key, fallback);
            // Compares addresses, not text: an absent key must return the very object passed in,
            // so a copy with equal text would fail.
            fuzz_support::require(present || &value == &fallback, "an absent key gives the default");
            const int number = reader.getIntValue(section, key, -7);
            // A present key may hold -7 itself, so the number is checked only for absent ones.
            fuzz_support::require(present || number == -7, "an absent key gives the integer default");
        }
    }
    // Reuses the reader that has just loaded the input, so values left over from that load would
    // show up here.
    fuzz_support::require(!reader.load("missing.ini") && !reader.hasValue("window", "width"),
                          "a failed load empties the reader");
    return 0;
}
