#pragma once

#include "graphics/resource/CShaderProgram.h"
#include "resource/core/IResourceListener.h"
#include "resource/core/IResourceManager.h"

#include <memory>
#include <string>
#include <vector>

// One of the overlay's programs, built from the vertex and fragment sources of a program description, and built
// again when live reload announces an edit of either; an edit that does not build leaves the program as it was.
class COverlayProgram {
public:
    bool load(IResourceManager& resourceManager, const std::string& path);
    // False when the notice changed this program's sources and they do not build; true otherwise.
    bool take(const SResourceNotice& notice);
    // Null until the program has been built.
    CShaderProgram* get() const { return isUsable() ? program.get() : nullptr; }
    bool isUsable() const { return program && program->isValid(); }

private:
    // True when the notice changed one of the sources, which the program then holds.
    bool takeChange(const SResourceNotice& notice);
    bool build();

    ResourceId programId = kInvalidResourceId;
    ResourceId vertexId = kInvalidResourceId;
    ResourceId fragmentId = kInvalidResourceId;
    std::string vertexSource;
    std::string fragmentSource;
    // The files of each source by source number, for compiler messages.
    std::vector<std::string> vertexFiles;
    std::vector<std::string> fragmentFiles;
    std::unique_ptr<CShaderProgram> program;
};
