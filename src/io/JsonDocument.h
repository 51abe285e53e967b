#pragma once

#include "io/DataFile.h"

#include <json/value.h>

#include <string>

// Parses text as a whole JSON document, comments allowed and collected; false with the parser's errors (or what
// JsonCpp threw) otherwise.
bool parseJsonText(const std::string& text, Json::Value& root, std::string& errors);

enum class EJsonDocumentRead { Parsed, Missing, Refused, Invalid };

// Reads a data file of the given kind and parses it as a whole JSON document, comments allowed and collected.
// Missing when the file is not there or cannot be read; Refused (message: the refusal) when it is not a regular file
// or exceeds the kind's limit; Invalid (message: the parser's errors) when it is no JSON document. JsonCpp reports
// some faults, such as nesting deeper than its stack limit, by throwing; those come back as Invalid like any
// syntax error. Logs nothing, so that any thread may call it.
EJsonDocumentRead readJsonDocument(const std::string& path, EDataFileKind kind, Json::Value& root,
                                   std::string& message);
