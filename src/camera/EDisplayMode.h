#pragma once

// The image the deferred renderer puts on screen: the final frame or one of its buffers.
enum class EDisplayMode { Final, DiffuseGlow, Depth, NormalSpecular, Light, Occlusion, LightCount };

// The modes run from Final to this one, with no gaps.
inline constexpr EDisplayMode kLastDisplayMode = EDisplayMode::LightCount;
