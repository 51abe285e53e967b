#include "demo/CSceneSource.h"

#include "camera/IControllableCamera.h"
#include "debug/CLogger.h"
#include "demo/CCommandLine.h"
#include "demo/CModelStage.h"
#include "graphics/CDebugInfoDisplay.h"
#include "graphics/window/CGlfwWindow.h"
#include "io/CIniReader.h"
#include "resource/core/CResourceManager.h"
#include "resource/scene/CSceneLoader.h"
#include "scene/CScene.h"
#include "scene/animation/IAnimationController.h"

#include <malloc.h>

#include <utility>

CSceneSource::CSceneSource(const STargets& targets) : targets(targets) {}

std::string CSceneSource::sceneFile() const {
    return targets.options.sceneFile.value_or(targets.config.getValue("scene", "file", "data/scene/test_1.json"));
}

// The scene's images and the overlay's font are decoded on a thread of their own while the main thread makes the
// renderers, which the images are not needed for. Started once the window is made: on a two-core machine a second
// busy thread slows the window's creation down by more than the decoding takes. A model shown on its own has no
// scene whose images could be decoded ahead.
std::shared_ptr<CImagePrefetch> CSceneSource::prefetchImages() const {
    const std::string file = targets.options.modelFile ? std::string() : sceneFile();
    return std::make_shared<CImagePrefetch>([file] {
        CImagePrefetch::Requests requests{{CDebugInfoDisplay::kFontFile, EColorFormat::RGBA}};
        for (const std::string& material : CSceneLoader::materialFiles(file)) {
            const CImagePrefetch::Requests named = CResourceManager::imagesNamedBy(material);
            requests.insert(requests.end(), named.begin(), named.end());
        }
        return requests;
    });
}

bool CSceneSource::loadScene(const std::string& file) {
    IResourceManager& resources = *targets.resourceManager;
    const CSceneLoader loader(&resources, &resources.beginLoad());
    if (loader.load(file, *targets.scene, targets.animationControllers)) {
        return true;
    }
    // Controllers of a partial load point into the discarded scene.
    targets.animationControllers.clear();
    targets.scene.reset();
    return false;
}

bool CSceneSource::showModel(const std::string& file, SStartView& view) {
    IResourceManager& resources = *targets.resourceManager;
    auto staged = std::make_shared<CScene>();
    resources.beginLoad();
    CModelStage stage;
    if (!stage.build(file, targets.fieldOfView, resources, *staged)) {
        return false;
    }
    view = {stage.getCameraPosition(), stage.getCameraTarget()};
    targets.scene = std::move(staged);
    targets.animationControllers.clear();
    releaseReplacedModel(file);
    return true;
}

// A dropped model replaces what is shown, on a stage of its own as with --model; a file that cannot be shown leaves
// the current scene in place.
void CSceneSource::openDroppedModel(CGlfwWindow& window, IControllableCamera& camera) {
    const std::vector<std::string> dropped = window.takeDroppedFiles();
    if (dropped.empty()) {
        return;
    }
    SStartView view;
    if (!showModel(dropped.back(), view)) {
        LOG_ERROR("CSceneSource::openDroppedModel", "Failed to show model file %s; the scene stays as it was.",
                  dropped.back().c_str());
        return;
    }
    camera.setPositionAndTarget(view.position, view.target);
}

// The model a drop replaced gives its records and GPU objects back, and the freed heap goes back to the system:
// without the trim, glibc kept most of it resident (ten drops of a model with a 2048² image: 338 MB instead of 208).
void CSceneSource::releaseReplacedModel(const std::string& shown) {
    const std::string replaced = std::exchange(shownModel, shown);
    if (replaced.empty() || replaced == shown) {
        return;
    }
    targets.resourceManager->releaseModel(replaced);
    malloc_trim(0);
}
