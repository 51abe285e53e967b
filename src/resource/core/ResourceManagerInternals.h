#pragma once

#include "base/ResourceTypes.h"
#include "debug/CLogger.h"
#include "io/CIniReader.h"
#include "io/FileIdentity.h"

#include <map>
#include <string>

// What the files the resource manager is written in share: lookups in its record maps, the keys of its INI files
// and its messages.

template <typename Record>
bool findRecord(const std::map<ResourceId, Record>& records, ResourceId id, const Record*& record) {
    const auto found = records.find(id);
    if (found == records.end()) {
        return false;
    }
    record = &found->second;
    return true;
}

template <typename Record>
const Record* findRecord(const std::map<ResourceId, Record>& records, ResourceId id) {
    const auto found = records.find(id);
    return found == records.end() ? nullptr : &found->second;
}

inline bool findCached(const std::map<std::string, ResourceId>& cache, const std::string& file, ResourceId& id) {
    const auto found = cache.find(file);
    if (found == cache.end()) {
        return false;
    }
    id = found->second;
    return true;
}

// What was loaded from the file that path names, under another spelling or through a link.
template <typename Value>
bool findSameFile(const std::map<SFileIdentity, Value>& identities, const std::string& file, Value& value) {
    SFileIdentity identity;
    const auto found = fileIdentityOf(file, identity) ? identities.find(identity) : identities.end();
    if (found == identities.end()) {
        return false;
    }
    value = found->second;
    return true;
}

template <typename Value>
void rememberSameFile(std::map<SFileIdentity, Value>& identities, const std::string& file, const Value& value) {
    SFileIdentity identity;
    if (fileIdentityOf(file, identity)) {
        identities.emplace(identity, value);
    }
}

inline void keepPreviousVersion(const std::string& file) {
    LOG_WARNING("CResourceManager::reloadFiles", "Failed to reload %s, keeping the previous version.", file.c_str());
}

inline const std::string kFileKey = "file";
inline const std::string kUnusedDefault = "error";

// A file that is there but refused says why before the caller's own message.
inline void logRefusal(const char* function, const CIniReader& reader) {
    if (!reader.getRefusal().empty()) {
        LOG_ERROR(function, "%s", reader.getRefusal().c_str());
    }
}
