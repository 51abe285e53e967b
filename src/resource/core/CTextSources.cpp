/*
 * Records which files each text was read from and finds the texts that a changed file affects. A
 * record keeps two lists with different lives: includeFiles only gathers, while numberedFiles is
 * replaced by renumber and can be put back with restoreNumbering. Include files are also handed to
 * the shared sourceFiles list; the text's own file is not.
 */
#include "resource/core/CTextSources.h"

#include <algorithm>
#include <utility>

namespace {

bool contains(const std::vector<std::string>& files, const std::string& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

// An include met twice keeps the number of its first appearance, as the preprocessor's #line directives do.
std::vector<std::string> numbered(const std::string& file, const std::vector<std::string>& includeFiles) {
    std::vector<std::string> files{file};
    for (const std::string& include : includeFiles) {
        // The search skips the first entry, so a file that includes itself also gets a number as
        // an include: file a with includes b, a, b gives a, b, a, numbered 0, 1, 2.
        if (std::find(files.begin() + 1, files.end(), include) == files.end()) {
            files.push_back(include);
        }
    }
    return files;
}

} // namespace

void CTextSources::add(ResourceId id, const std::string& file, bool preprocessed,
                       const std::vector<std::string>& includeFiles) {
    STextSource& source = sources[id];
    source.file = file;
    source.preprocessed = preprocessed;
    addIncludeFiles(id, includeFiles);
    source.numberedFiles = numbered(file, includeFiles);
}

const STextSource* CTextSources::find(ResourceId id) const {
    const auto found = sources.find(id);
    return found == sources.end() ? nullptr : &found->second;
}

const std::vector<std::string>* CTextSources::numberedFilesOf(ResourceId id) const {
    const STextSource* source = find(id);
    return source == nullptr ? nullptr : &source->numberedFiles;
}

std::set<ResourceId> CTextSources::readFrom(const std::vector<std::string>& files) const {
    std::set<ResourceId> texts;
    for (const std::string& file : files) {
        for (const auto& text : sources) {
            // Matches against every include gathered so far, not just the current numbering, so an
            // include that only a failed read tried still counts.
            if (text.second.file == file || contains(text.second.includeFiles, file)) {
                texts.insert(text.first);
            }
        }
    }
    return texts;
}

void CTextSources::addIncludeFiles(ResourceId id, const std::vector<std::string>& includeFiles) {
    // An unknown id would get a new record with an empty file name here, so add comes first.
    std::vector<std::string>& known = sources[id].includeFiles;
    for (const std::string& file : includeFiles) {
        if (!contains(known, file)) {
            known.push_back(file);
        }
        sourceFiles.remember(file);
    }
}

std::vector<std::string> CTextSources::renumber(ResourceId id, const std::vector<std::string>& includeFiles) {
    STextSource& source = sources[id];
    // Only the numbering changes hands; includeFiles stays as it is, and restoring the returned
    // list undoes this call.
    std::vector<std::string> previous = std::move(source.numberedFiles);
    source.numberedFiles = numbered(source.file, includeFiles);
    return previous;
}

void CTextSources::restoreNumbering(ResourceId id, std::vector<std::string> numberedFiles) {
    sources[id].numberedFiles = std::move(numberedFiles);
}
