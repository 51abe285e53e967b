#include "demo/CScreenshots.h"

#include "debug/CLogger.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

const char* const kScreenshotDirectory = "screenshots";

} // namespace

void CScreenshots::saveRequested(IWindow& window) {
    if (requested) {
        requested = false;
        save(window);
    }
}

void CScreenshots::save(IWindow& window) {
    // A failure to create the folder shows up as the failure to write the file, which names it.
    std::error_code ignored;
    std::filesystem::create_directories(kScreenshotDirectory, ignored);
    const std::string path =
        std::string(kScreenshotDirectory) + "/" + getTimestamp() + "-" + std::to_string(++count) + ".png";
    if (writer.write(window, path)) {
        LOG_INFO("CScreenshots::save", "Screenshot saved to %s.", path.c_str());
    }
}
