#pragma once

// How the fog pass thickens with distance; the values are what the fog shader's "fog_type" takes.
enum class EFogType { None, Linear, Exponential, ExponentialSquared };

// The kinds run from None to this one, with no gaps.
inline constexpr EFogType kLastFogType = EFogType::ExponentialSquared;
