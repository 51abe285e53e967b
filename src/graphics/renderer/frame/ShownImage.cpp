#include "graphics/renderer/frame/ShownImage.h"

#include "camera/SRenderSettings.h"

EShownImage shownImage(const SRenderSettings& settings) {
    switch (settings.displayMode) {
    case 1:
        return EShownImage::DiffuseGlow;
    case 2:
        return EShownImage::Depth;
    case 3:
        return EShownImage::NormalSpecular;
    case 4:
        return EShownImage::Light;
    case 5:
        return EShownImage::Occlusion;
    case 6:
        return EShownImage::LightCount;
    default:
        return EShownImage::Final;
    }
}
