#pragma once

#include "base/ResourceTypes.h"
#include "resource/core/CSourceFileList.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Where each text read from a file came from: the file, whether it was preprocessed, and the include files its
// reads tried, so that a change to any of them reads the text again.
struct STextSource {
    std::string file;
    bool preprocessed = false;
    std::vector<std::string> includeFiles;
    // The file and the include files of its last successful read, by source number.
    std::vector<std::string> numberedFiles;
};

// The sources of the texts read from files; include files become source files for live reload as they are met.
class CTextSources {
public:
    explicit CTextSources(CSourceFileList& sourceFiles) : sourceFiles(sourceFiles) {}
    CTextSources(const CTextSources&) = delete;
    CTextSources& operator=(const CTextSources&) = delete;

    void add(ResourceId id, const std::string& file, bool preprocessed, const std::vector<std::string>& includeFiles);
    const STextSource* find(ResourceId id) const;
    // The files of a text by source number: the file itself first, then its include files in the order the
    // compiler's #line numbers count them. Null for a text not read from a file.
    const std::vector<std::string>* numberedFilesOf(ResourceId id) const;
    // The texts read from any of these files, directly or through an include.
    std::set<ResourceId> readFrom(const std::vector<std::string>& files) const;

    // Include files tried by a read again, also a failed one: creating a missing include must bring the text back.
    void addIncludeFiles(ResourceId id, const std::vector<std::string>& includeFiles);
    // Numbers the text's files by a new read; answers the numbering it had before.
    std::vector<std::string> renumber(ResourceId id, const std::vector<std::string>& includeFiles);
    void restoreNumbering(ResourceId id, std::vector<std::string> numberedFiles);

private:
    CSourceFileList& sourceFiles;
    std::map<ResourceId, STextSource> sources;
};
