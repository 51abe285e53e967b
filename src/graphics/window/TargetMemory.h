#pragma once

#include <cstdint>
#include <string>

// Window-sized render targets of both renderers and the window's own multisampled framebuffer take about this much
// memory per window pixel (measured with the showcase under llvmpipe: 278 MB at 1024x768, 591 MB at 2048x2048).
constexpr std::uint64_t kTargetBytesPerPixel = 96;

// The memory the system can give without swapping (MemAvailable), or the largest value when it cannot tell.
std::uint64_t availableMemoryBytes();

// A window size whose targets would take more than half the available memory is refused before the window is made,
// with refusal saying how much they would take.
bool checkTargetMemory(std::uint64_t width, std::uint64_t height, std::uint64_t availableBytes, std::string& refusal);
