#include "graphics/COverlayProgram.h"

#include "debug/CLogger.h"
#include "graphics/resource/ShaderCompileLog.h"
#include "graphics/resource/TShaderObject.h"

namespace {

// With the file and its own line in place of the source number and the expanded line.
void logCompileFailure(const std::string& infoLog, const std::vector<std::string>& files) {
    LOG_ERROR("loadShader", "%s", nameSourcesInCompileLog(infoLog, files).c_str());
}

} // namespace

// Keeps the ids and sources of the description, so that an edit of either source can rebuild the program.
bool COverlayProgram::load(IResourceManager& resourceManager, const std::string& path) {
    programId = resourceManager.loadShader(path);
    ResourceId tessControlId = kInvalidResourceId;
    ResourceId tessEvaluationId = kInvalidResourceId;
    ResourceId geometryId = kInvalidResourceId;
    if (!resourceManager.getShader(programId, vertexId, tessControlId, tessEvaluationId, geometryId, fragmentId) ||
        !resourceManager.getString(vertexId, vertexSource) || !resourceManager.getString(fragmentId, fragmentSource) ||
        vertexSource.empty() || fragmentSource.empty()) {
        LOG_ERROR("loadShader", "Error on retrieving shader code.");
        return false;
    }
    resourceManager.getStringFiles(vertexId, vertexFiles);
    resourceManager.getStringFiles(fragmentId, fragmentFiles);
    return build();
}

bool COverlayProgram::take(const SResourceNotice& notice) {
    return notice.event != EResourceEvent::Changed || !takeChange(notice) || build();
}

bool COverlayProgram::takeChange(const SResourceNotice& notice) {
    if (notice.type == EResourceType::String && notice.text != nullptr &&
        (notice.id == vertexId || notice.id == fragmentId)) {
        const bool vertex = notice.id == vertexId;
        (vertex ? vertexSource : fragmentSource) = *notice.text;
        if (notice.textFiles != nullptr) {
            (vertex ? vertexFiles : fragmentFiles) = *notice.textFiles;
        }
        return true;
    }
    // A program is announced again after each of its sources; only a change of what it is built from counts.
    if (notice.type == EResourceType::Shader && notice.id == programId && notice.shader != nullptr &&
        notice.stageSources[0] != nullptr && notice.stageSources[4] != nullptr &&
        (*notice.stageSources[0] != vertexSource || *notice.stageSources[4] != fragmentSource)) {
        vertexId = notice.shader->vertex;
        fragmentId = notice.shader->fragment;
        vertexSource = *notice.stageSources[0];
        fragmentSource = *notice.stageSources[4];
        vertexFiles = notice.stageFiles[0] != nullptr ? *notice.stageFiles[0] : std::vector<std::string>{};
        fragmentFiles = notice.stageFiles[4] != nullptr ? *notice.stageFiles[4] : std::vector<std::string>{};
        return true;
    }
    return false;
}

// The program keeps its old contents on any failure, so that a broken edit leaves the overlay as it was.
bool COverlayProgram::build() {
    CVertexShader vertexShader;
    if (!vertexShader.init(vertexSource)) {
        logCompileFailure(vertexShader.getInfoLog(), vertexFiles);
        return false;
    }
    CFragmentShader fragmentShader;
    if (!fragmentShader.init(fragmentSource)) {
        logCompileFailure(fragmentShader.getInfoLog(), fragmentFiles);
        return false;
    }
    auto linked = std::make_unique<CShaderProgram>(&vertexShader, nullptr, nullptr, nullptr, &fragmentShader);
    // A program that did not link would make every draw fail; report it like a compile error.
    if (!linked->isValid()) {
        LOG_ERROR("loadShader", "%s", linked->getInfoLog().c_str());
        return false;
    }
    program = std::move(linked);
    return true;
}
