/*
 * Maps the display mode to the image the window shows; a mode without a case of its own shows the
 * final image, so a new buffer view needs a case here.
 */
#include "graphics/renderer/frame/ShownImage.h"

#include "camera/SRenderSettings.h"

EShownImage shownImage(const SRenderSettings& settings) {
    switch (settings.displayMode) {
    case EDisplayMode::DiffuseGlow:
        return EShownImage::DiffuseGlow;
    case EDisplayMode::Depth:
        return EShownImage::Depth;
    case EDisplayMode::NormalSpecular:
        return EShownImage::NormalSpecular;
    case EDisplayMode::Light:
        return EShownImage::Light;
    case EDisplayMode::Occlusion:
        return EShownImage::Occlusion;
    case EDisplayMode::LightCount:
        return EShownImage::LightCount;
    default:
        return EShownImage::Final;
    }
}
