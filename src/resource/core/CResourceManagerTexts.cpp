/*
 * Stores texts and shader programs and hands out their ids, either from values given directly or
 * from files. A shader program file names one source per stage, and each source goes through the
 * text loading path, so programs that name the same source share one string id. For a text read
 * from a file, a source entry under the same id keeps what a reload and a compiler message need:
 * the file, whether it is preprocessed, and its includes. Files that were read also join the list
 * of source files, which keeps each name once in the order first seen.
 */
#include "resource/core/CResourceManager.h"

#include "debug/CLogger.h"
#include "io/CIniReader.h"
#include "resource/core/ResourceFileReaders.h"
#include "resource/core/ResourceManagerInternals.h"

#include <algorithm>
#include <utility>

// Texts and shader programs: sources read (shader sources preprocessed, with the files of their includes numbered
// as the compiler counts them) and the programs that name them.

namespace {

// The member pointer says which id of the program a stage fills, so readShader can treat all
// stages in one loop.
struct SShaderStage {
    const char* section;
    const char* name;
    ResourceId SShaderData::*field;
};

// In load order; the record order differs (vertex, tessellation control, tessellation evaluation, geometry,
// fragment).
const SShaderStage kShaderStages[] = {
    {"vertex", "vertex", &SShaderData::vertex},
    {"fragment", "fragment", &SShaderData::fragment},
    {"tessellation_control", "tessellation control", &SShaderData::tessControl},
    {"tessellation_evaluation", "tessellation evaluation", &SShaderData::tessEvaluation},
    {"geometry", "geometry", &SShaderData::geometry},
};

} // namespace

ResourceId CResourceManager::createString(const std::string& text) {
    const ResourceId id = nextStringId++;
    // The text is stored before listeners hear of it, so the notice can already point at it. Texts
    // created directly get no source entry, and therefore have no files to report.
    strings[id] = text;
    notifyCreated(EResourceType::String, id);
    return id;
}

ResourceId CResourceManager::loadString(const std::string& file) {
    return loadString(file, false);
}

ResourceId CResourceManager::loadString(const std::string& file, bool preprocess) {
    ResourceId id = kInvalidResourceId;
    // The cache is keyed by name without the preprocess flag, so the first load of a file decides
    // which form later callers get.
    if (findCached(textCache, file, id)) {
        return id;
    }
    std::string text;
    std::vector<std::string> includeFiles;
    if (!readText(file, preprocess, text, includeFiles)) {
        return kInvalidResourceId;
    }
    id = createString(text);
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadString", "Failed to create string id for text file %s.", file.c_str());
        return kInvalidResourceId;
    }
    // Entered only after reading and creating succeeded, so a failed file is tried again on the
    // next request.
    textCache[file] = id;
    rememberSourceFile(file);
    STextSource& source = textSources[id];
    source.file = file;
    // A reload reads the file with this same flag, so the text keeps the form it was first loaded
    // in.
    source.preprocessed = preprocess;
    rememberIncludeFiles(source, includeFiles);
    numberFiles(source, includeFiles);
    return id;
}

bool CResourceManager::getStringFiles(ResourceId id, std::vector<std::string>& files) const {
    // False means the text has no source file, and the caller's list is then left untouched.
    const std::vector<std::string>* numbered = numberedFilesOf(id);
    if (numbered == nullptr) {
        return false;
    }
    files = *numbered;
    return true;
}

// The pointer leads into the source entry, so it shows the new list after the files are numbered
// again. Copy the list, as getStringFiles does, to keep it unchanged.
const std::vector<std::string>* CResourceManager::numberedFilesOf(ResourceId id) const {
    const auto found = textSources.find(id);
    return found == textSources.end() ? nullptr : &found->second.numberedFiles;
}

// A file's position in the list is its number. The source itself takes 0, and each include gets
// the next number when first met: source a with includes b, c, b gives {a, b, c}, so c is 2.
void CResourceManager::numberFiles(STextSource& source, const std::vector<std::string>& includeFiles) {
    source.numberedFiles = {source.file};
    for (const std::string& file : includeFiles) {
        // The search starts after the source's own entry, so a source that appears among its
        // includes gets a second number of its own: a with includes b, a gives {a, b, a}. The list
        // is never empty here, which keeps begin() + 1 valid.
        if (std::find(source.numberedFiles.begin() + 1, source.numberedFiles.end(), file) ==
            source.numberedFiles.end()) {
            source.numberedFiles.push_back(file);
        }
    }
}

bool CResourceManager::getString(ResourceId id, std::string& text) const {
    const std::string* record = nullptr;
    // The caller's text is written only when the id is found.
    if (!findRecord(strings, id, record)) {
        return false;
    }
    text = *record;
    return true;
}

ResourceId CResourceManager::createShader(ResourceId vertex, ResourceId tessControl, ResourceId tessEvaluation,
                                          ResourceId geometry, ResourceId fragment) {
    const ResourceId id = nextShaderId++;
    // The stage ids are stored as given, without looking them up; a notice about the program
    // resolves them when it is made.
    shaders[id] = SShaderData{vertex, tessControl, tessEvaluation, geometry, fragment};
    notifyCreated(EResourceType::Shader, id);
    return id;
}

ResourceId CResourceManager::loadShader(const std::string& file) {
    ResourceId id = kInvalidResourceId;
    if (findCached(shaderCache, file, id)) {
        return id;
    }
    SShaderData program;
    if (!readShader(file, program)) {
        return kInvalidResourceId;
    }
    id = createShader(program.vertex, program.tessControl, program.tessEvaluation, program.geometry, program.fragment);
    if (id == kInvalidResourceId) {
        LOG_ERROR("CResourceManager::loadShader", "Failed to create reasource id for shader file %s.", file.c_str());
        return kInvalidResourceId;
    }
    // Only the program file is entered here; the stage sources and their includes were entered
    // while readShader loaded them.
    shaderCache[file] = id;
    rememberSourceFile(file);
    return id;
}

// Loads every stage source as a preprocessed text through the text cache.
bool CResourceManager::readShader(const std::string& file, SShaderData& program) {
    LOG_DEBUG("CResourceManager::loadShader", "Loading shader from file %s.", file.c_str());
    CIniReader reader;
    if (!reader.load(file, EDataFileKind::ShaderProgram)) {
        logRefusal("CResourceManager::loadShader", reader);
        LOG_ERROR("CResourceManager::loadShader", "Failed to load shader program file %s", file.c_str());
        return false;
    }
    // These two stages are required, the others optional. Checking first means no source is loaded
    // for a program that cannot be complete.
    if (!reader.hasValue("vertex", kFileKey) || !reader.hasValue("fragment", kFileKey)) {
        LOG_ERROR("CResourceManager::loadShader",
                  "The shader program file %s is missing a vertex and/or fragment shader source file specifier.",
                  file.c_str());
        return false;
    }
    // Stages are gathered in a local record so that a failure halfway leaves the caller's program
    // untouched. Sources loaded before the failure stay in the text cache and are reused by the
    // next attempt.
    SShaderData read;
    for (const SShaderStage& stage : kShaderStages) {
        if (!reader.hasValue(stage.section, kFileKey)) {
            // A stage the file does not name keeps the value a new SShaderData starts with.
            continue;
        }
        const std::string& source = reader.getValue(stage.section, kFileKey, kUnusedDefault);
        read.*stage.field = loadString(source, true);
        if (read.*stage.field == kInvalidResourceId) {
            LOG_ERROR("CResourceManager::loadShader",
                      "The %s shader source file %s, specified in the shader program file %s could not be loaded.",
                      stage.name, source.c_str(), file.c_str());
            return false;
        }
    }
    program = read;
    return true;
}

bool CResourceManager::getShader(ResourceId id, ResourceId& vertex, ResourceId& tessControl, ResourceId& tessEvaluation,
                                 ResourceId& geometry, ResourceId& fragment) const {
    const SShaderData* program = nullptr;
    // The five outputs are set together or, for an unknown id, not at all.
    if (!findRecord(shaders, id, program)) {
        return false;
    }
    vertex = program->vertex;
    tessControl = program->tessControl;
    tessEvaluation = program->tessEvaluation;
    geometry = program->geometry;
    fragment = program->fragment;
    return true;
}

void CResourceManager::rememberSourceFile(const std::string& file) {
    // The set answers whether the name is new, while the vector keeps the order. New names go to
    // the end, so a reader that remembers how far it got sees just the additions.
    if (knownSourceFiles.insert(file).second) {
        sourceFiles.push_back(file);
    }
}

void CResourceManager::rememberIncludeFiles(STextSource& source, const std::vector<std::string>& includeFiles) {
    for (const std::string& file : includeFiles) {
        // Includes are only added, never dropped, so after a failed read that found fewer of them
        // the earlier ones still lead back to this source. The numbered list is kept apart because
        // it must match the current text.
        if (std::find(source.includeFiles.begin(), source.includeFiles.end(), file) == source.includeFiles.end()) {
            source.includeFiles.push_back(file);
        }
        rememberSourceFile(file);
    }
}
