#pragma once

#include "debug/CLogger.h"
#include "io/DataFile.h"

#include <json/value.h>

#include <string>

class CLoadBudget;

// The readers' common path for a data file on the main thread: reads it (see DataFile.h) and, when it cannot be
// read, logs why at the caller's site: the refusal that names file, kind and limit, or missingFormat
// (one %s, the path) for a file that is not there or cannot be opened.
bool readDataFileLogged(const std::string& path, EDataFileKind kind, const SLogSite& site, const char* missingFormat,
                        std::string& content);

// Reads and parses a JSON data file the same way; an invalid document is logged as "Failed to load scene file %s
// with error %s." with the parser's errors. With a budget, the document's values are charged to it first.
bool loadJsonDocument(const std::string& path, EDataFileKind kind, const SLogSite& site, Json::Value& root,
                      CLoadBudget* budget = nullptr);
