#pragma once

#include "debug/CLogger.h"
#include "io/JsonDeserializer.h"

#include <json/value.h>

// Reads one member of a scene file entry, or logs at the loader's site why it cannot. The member is looked up only
// in an object: the JSON library throws on member access of anything else.
template <typename T>
bool readSceneParameter(const SLogSite& site, const Json::Value& entry, const char* name, T& value) {
    if (!entry.isObject()) {
        LOG_ERROR_AT(site, "Node data type is not object.");
    } else if (deserialize(entry[name], value)) {
        return true;
    }
    LOG_ERROR_AT(site, "Failed to load '%s' parameter.", name);
    return false;
}
