/*
 * Wraps the silent readers readDataFile and readJsonDocument for callers that need only success or
 * failure: each outcome other than success becomes one error logged at the caller's site, and
 * false.
 */
#include "io/LoggedDataFile.h"

#include "debug/CLogger.h"
#include "io/JsonDocument.h"

bool readDataFileLogged(const std::string& path, EDataFileKind kind, const SLogSite& site, const char* missingFormat,
                        std::string& content) {
    std::string refusal;
    switch (readDataFile(path, kind, content, refusal)) {
    case EDataFileCheck::Readable:
        return true;
    case EDataFileCheck::Missing:
        LOG_ERROR_AT(site, missingFormat, path.c_str());
        return false;
    case EDataFileCheck::Refused:
        LOG_ERROR_AT(site, "%s", refusal.c_str());
        return false;
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return false;
}

bool loadJsonDocument(const std::string& path, EDataFileKind kind, const SLogSite& site, Json::Value& root,
                      CLoadBudget* budget) {
    std::string message;
    switch (readJsonDocument(path, kind, root, message, budget)) {
    case EJsonDocumentRead::Parsed:
        return true;
    // This outcome brings no message with it, so the log line is built from the path alone.
    case EJsonDocumentRead::Missing:
        LOG_ERROR_AT(site, "Failed to open json file %s.", path.c_str());
        return false;
    case EJsonDocumentRead::Refused:
        LOG_ERROR_AT(site, "%s", message.c_str());
        return false;
    case EJsonDocumentRead::Invalid:
        LOG_ERROR_AT(site, "Failed to load scene file %s with error %s.", path.c_str(), message.c_str());
        return false;
    }
    return false;
}
