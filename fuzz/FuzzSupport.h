#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Helpers shared by the fuzz targets. The readers under test take file names, so every input is written to a
// file in a scratch directory that lives as long as the fuzzing process.
namespace fuzz_support {

// The log goes to standard output; at tens of thousands of inputs per second it would drown libFuzzer's report.
void silenceConsole();

// A fresh directory below the system's temporary directory, made the working directory of the process, so that
// relative data paths resolve inside it. Returns its absolute path with a trailing slash.
std::string enterScratchDirectory();

void writeFile(const std::string& path, const std::string& content);
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// Stops the run with a message when a property the fuzz target checks does not hold; libFuzzer reports the
// abort as a crash and saves the input.
void require(bool condition, const char* what);

} // namespace fuzz_support
