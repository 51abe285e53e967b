#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The values the command line and the configuration share, with the same checks in both places.

// One shadow cube (6 faces of 1024 x 1024 half floats) up to a terabyte.
inline constexpr long kMinShadowBudgetMegabytes = 12;
inline constexpr long kMaxShadowBudgetMegabytes = 1048576;

// The most that a memory setting may ask for: half of the machine's physical memory, in megabytes.
std::uint64_t memorySettingCeilingMegabytes();
// The reason a memory setting of this many megabytes is refused, naming what is available; empty when it fits.
std::string memorySettingRefusal(std::uint64_t megabytes);

// The load budget ("[scene] load_budget"): from 64 MB, enough for a small scene, up to a terabyte.
inline constexpr long kMinLoadBudgetMegabytes = 64;
inline constexpr long kMaxLoadBudgetMegabytes = 1048576;

// Digits only (no blanks, no trailing text), within [low, high].
std::optional<long> parseInteger(const std::string& text, long low, long high);
// "on" or "off".
std::optional<bool> parseSwitch(const std::string& text);
// A finite number above 0 and at most high, as from_chars reads it (no blanks, no trailing text).
std::optional<double> parsePositive(const std::string& text, double high);
// A finite number within [low, high], as from_chars reads it (no blanks, no trailing text).
std::optional<double> parseNumber(const std::string& text, double low, double high);
// A window side: a whole number from 1 to 16384.
std::optional<int> parseWindowSide(const std::string& text);
