/*
 * Feeds settled file changes from the watcher to the resource manager. Each update first watches
 * files loaded since the last one, then reloads the batch, then watches what the reload itself
 * added. The manager must outlive the reloader, which holds a reference to it.
 */
#include "resource/core/CResourceReloader.h"

#include "debug/CLogger.h"
#include "resource/core/CResourceManager.h"

CResourceReloader::CResourceReloader(CResourceManager& resourceManager, std::chrono::milliseconds debounce)
    : resourceManager(resourceManager), watcher(debounce) {
    if (!watcher.isRunning()) {
        LOG_WARNING("CResourceReloader::CResourceReloader", "File watching could not be started.");
    }
    // Files loaded before the reloader existed are picked up here, so start can log their number
    // right away.
    watchNewSourceFiles();
}

std::unique_ptr<CResourceReloader> CResourceReloader::start(CResourceManager& resourceManager, bool watching) {
    if (!watching) {
        LOG_INFO("CResourceReloader::start", "Data files are not watched for changes.");
        return nullptr;
    }
    auto reloader = std::make_unique<CResourceReloader>(resourceManager);
    LOG_INFO("CResourceReloader::start", "Watching %zu data files for changes.", reloader->getWatchedFileCount());
    return reloader;
}

void CResourceReloader::update() {
    watchNewSourceFiles();
    watcher.takeSettledChanges(changedFiles);
    if (changedFiles.empty()) {
        return;
    }
    resourceManager.reloadFiles(changedFiles);
    // A reload may have read new files, such as a texture a material names now.
    watchNewSourceFiles();
}

void CResourceReloader::watchNewSourceFiles() {
    const std::vector<std::string>& files = resourceManager.getSourceFiles();
    // The count marks how far the list has been handled, which relies on new files being added at
    // its end. It also moves past a file that cannot be watched, so that file is warned about once
    // and not every frame.
    for (; watchedFileCount < files.size(); ++watchedFileCount) {
        if (!watcher.watch(files[watchedFileCount])) {
            LOG_WARNING("CResourceReloader::watchNewSourceFiles", "Cannot watch %s for changes.",
                        files[watchedFileCount].c_str());
        }
    }
}
