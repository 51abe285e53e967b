#pragma once

#include "debug/CLogger.h"

#include <string>

// The functions of the resource manager that its helpers log for: each site is made in the manager's own file, so
// that a line names the file of the function it gives.
struct SResourceLogSites {
    SLogSite mesh;
    SLogSite image;
    SLogSite material;
    SLogSite text;
    SLogSite shader;
    SLogSite model;
    SLogSite reload;
};

inline void logKeptPreviousVersion(const SLogSite& reload, const std::string& file) {
    LOG_WARNING_AT(reload, "Failed to reload %s, keeping the previous version.", file.c_str());
}
