#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class CGlfwWindow;
class CIniReader;
class CImagePrefetch;
class CScene;
class IAnimationController;
class IControllableCamera;
class IResourceManager;
struct SCommandLineOptions;

// Where the camera starts: the start-up view, or the one a model's stage proposes.
struct SStartView {
    glm::vec3 position;
    glm::vec3 target;
};

// What is shown: the scene file, or a model on a stage of its own, given at start or dropped onto the window. Works
// on the application's resource manager, scene and animations, which outlive it.
class CSceneSource {
public:
    struct STargets {
        const SCommandLineOptions& options;
        const CIniReader& config;
        const std::shared_ptr<IResourceManager>& resourceManager;
        std::shared_ptr<CScene>& scene;
        std::vector<std::shared_ptr<IAnimationController>>& animationControllers;
        // The camera's, which a stage frames its model for.
        float fieldOfView;
    };

    explicit CSceneSource(const STargets& targets);

    // The scene file of the command line or the configuration.
    std::string sceneFile() const;
    // Decodes the start-up scene's images and the overlay's font ahead on a thread of its own.
    std::shared_ptr<CImagePrefetch> prefetchImages() const;
    // Loads the scene file into the scene, filling the animations; false, with the scene empty and the file's error
    // logged, when it cannot be loaded.
    bool loadScene(const std::string& file);
    // Puts the model on a stage of its own in place of what is shown, and gives the view the stage proposes; false,
    // with the model's error logged and what is shown kept, when it cannot be shown.
    bool showModel(const std::string& file, SStartView& view);
    // Shows the last model dropped onto the window since the last call, and moves the camera to its stage's view.
    void openDroppedModel(CGlfwWindow& window, IControllableCamera& camera);

private:
    void releaseReplacedModel(const std::string& shown);

    STargets targets;
    // The model on the stage (--model or the last drop); empty while a scene is shown.
    std::string shownModel;
};
