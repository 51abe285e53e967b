#pragma once

#include "base/ResourceTypes.h"
#include "io/FileIdentity.h"
#include "resource/core/CSourceFileList.h"

#include <map>
#include <string>
#include <utility>

// How a load finds a file read before: by the name as the caller wrote it only, or also by what the file system
// says the file is, so that a file read under another spelling or through a link is read once.
enum class EFileMatch { Name, NameOrSameFile };

// The records of one resource kind under ids handed out from 0 in creation order, never reused, and the files they
// were loaded from. Every file entered is also a source file for live reload.
template <typename Record>
class CResourceStore {
public:
    CResourceStore(CSourceFileList& sourceFiles, EFileMatch match) : sourceFiles(sourceFiles), match(match) {}
    CResourceStore(const CResourceStore&) = delete;
    CResourceStore& operator=(const CResourceStore&) = delete;

    ResourceId add(Record record) {
        const ResourceId id = nextId++;
        records[id] = std::move(record);
        return id;
    }

    const Record* find(ResourceId id) const {
        const auto found = records.find(id);
        return found == records.end() ? nullptr : &found->second;
    }

    Record* find(ResourceId id) {
        const auto found = records.find(id);
        return found == records.end() ? nullptr : &found->second;
    }

    void erase(ResourceId id) { records.erase(id); }
    const std::map<ResourceId, Record>& all() const { return records; }

    // The id loaded from file; a file found under another name is entered under this one too.
    bool findFile(const std::string& file, ResourceId& id) {
        if (findByName(file, id)) {
            return true;
        }
        SFileIdentity identity;
        const auto same = match == EFileMatch::NameOrSameFile && fileIdentityOf(file, identity)
                              ? identities.find(identity)
                              : identities.end();
        if (same == identities.end()) {
            return false;
        }
        id = same->second;
        names[file] = id;
        sourceFiles.remember(file);
        return true;
    }

    bool findByName(const std::string& file, ResourceId& id) const {
        const auto found = names.find(file);
        if (found == names.end()) {
            return false;
        }
        id = found->second;
        return true;
    }

    void enterFile(const std::string& file, ResourceId id) {
        names[file] = id;
        SFileIdentity identity;
        if (match == EFileMatch::NameOrSameFile && fileIdentityOf(file, identity)) {
            identities.emplace(identity, id);
        }
        sourceFiles.remember(file);
    }

private:
    CSourceFileList& sourceFiles;
    EFileMatch match;
    ResourceId nextId = 0;
    std::map<ResourceId, Record> records;
    std::map<std::string, ResourceId> names;
    std::map<SFileIdentity, ResourceId> identities;
};
