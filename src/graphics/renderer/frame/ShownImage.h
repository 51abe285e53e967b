#pragma once

struct SRenderSettings;

// The image the window shows: the final one, or one of the buffers the frame makes on its way.
enum class EShownImage { Final, DiffuseGlow, Depth, NormalSpecular, Light, Occlusion, LightCount };

// Decided by the render settings' display mode; the one place that reads it.
EShownImage shownImage(const SRenderSettings& settings);
