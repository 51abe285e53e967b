#include "demo/OstrelDemo.h"

#include "camera/CFirstPersonCamera.h"
#include "debug/CLogger.h"
#include "demo/CModelStage.h"
#include "graphics/CDebugInfoDisplay.h"
#include "graphics/window/CGlfwWindow.h"
#include "resource/core/CResourceManager.h"
#include "resource/scene/CSceneLoader.h"
#include "scene/CScene.h"

#include <malloc.h>

#include <utility>

// What is shown: the scene file, or a model on a stage of its own, given at start or dropped onto the window.

std::string OstrelDemo::sceneFile() const {
    return options.sceneFile.value_or(config.getValue("scene", "file", "data/scene/test_1.json"));
}

// The scene's images and the overlay's font are decoded on a thread of their own while the main thread makes the
// renderers, which the images are not needed for. Started once the window is made: on a two-core machine a second
// busy thread slows the window's creation down by more than the decoding takes.
std::shared_ptr<CImagePrefetch> OstrelDemo::prefetchImages(const std::string& sceneFile) {
    return std::make_shared<CImagePrefetch>([sceneFile] {
        CImagePrefetch::Requests requests{{CDebugInfoDisplay::kFontFile, EColorFormat::RGBA}};
        for (const std::string& material : CSceneLoader::materialFiles(sceneFile)) {
            const CImagePrefetch::Requests named = CResourceManager::imagesNamedBy(material);
            requests.insert(requests.end(), named.begin(), named.end());
        }
        return requests;
    });
}

bool OstrelDemo::initScene() {
    scene = std::make_shared<CScene>();
    if (options.modelFile) {
        return initModelStage(*options.modelFile);
    }
    const std::string file = sceneFile();
    LOG_INFO("OstrelDemo::initScene", "Loading initial scene from file %s.", file.c_str());
    const CSceneLoader loader(resourceManager.get(), &resourceManager->beginLoad());
    if (!loader.load(file, *scene, animationControllers)) {
        LOG_ERROR("OstrelDemo::initScene", "Failed to load scene file %s.", file.c_str());
        // Controllers of a partial load point into the discarded scene.
        animationControllers.clear();
        scene.reset();
        return false;
    }
    return true;
}

bool OstrelDemo::initModelStage(const std::string& file) {
    scene = stageModel(file, startView);
    if (!scene) {
        LOG_ERROR("OstrelDemo::initScene", "Failed to show model file %s.", file.c_str());
        return false;
    }
    shownModel = file;
    return true;
}

std::shared_ptr<CScene> OstrelDemo::stageModel(const std::string& file, SStartView& view) const {
    auto staged = std::make_shared<CScene>();
    resourceManager->beginLoad();
    CModelStage stage;
    if (!stage.build(file, kCameraFieldOfView, *resourceManager, *staged)) {
        return nullptr;
    }
    view = {stage.getCameraPosition(), stage.getCameraTarget()};
    return staged;
}

// A model dropped onto the window replaces what is shown, on a stage of its own as with --model; a file that
// cannot be shown leaves the current scene in place.
void OstrelDemo::openDroppedModel() {
    const std::vector<std::string> dropped = window->takeDroppedFiles();
    if (dropped.empty()) {
        return;
    }
    SStartView view;
    std::shared_ptr<CScene> staged = stageModel(dropped.back(), view);
    if (!staged) {
        LOG_ERROR("OstrelDemo::openDroppedModel", "Failed to show model file %s; the scene stays as it was.",
                  dropped.back().c_str());
        return;
    }
    scene = std::move(staged);
    animationControllers.clear();
    camera->setPositionAndTarget(view.position, view.target);
    releaseReplacedModel(dropped.back());
}

// The model a drop replaced gives its records and GPU objects back, and the freed heap goes back to the system:
// without the trim, glibc kept most of it resident (ten drops of a model with a 2048² image: 338 MB instead of 208).
void OstrelDemo::releaseReplacedModel(const std::string& shown) {
    const std::string replaced = std::exchange(shownModel, shown);
    if (replaced.empty() || replaced == shown) {
        return;
    }
    resourceManager->releaseModel(replaced);
    malloc_trim(0);
}
