#pragma once

#include "io/DataFile.h"

#include <json/value.h>

#include <cstdint>
#include <string>

class CLoadBudget;

// The values a JSON text holds (every object, array, string, number and literal, the names of members among them),
// counted without parsing it. Comments are skipped.
std::uint64_t countJsonValues(const std::string& text);

// Charges what the tree of text will take to the load's budget, under the name of its file; false, with error the
// budget's refusal, when it does not fit.
bool chargeJsonValues(const std::string& text, const std::string& name, CLoadBudget& budget, std::string& error);

// Parses text as a whole JSON document, comments allowed and collected; false with the parser's errors (or what
// JsonCpp threw) otherwise. The parsed tree is many times the text, so the values are counted first: a text of
// more than one value per 4 bytes beyond the first 100,000, or of more values than the default load budget holds,
// is refused before it is parsed, with errors saying so.
bool parseJsonText(const std::string& text, Json::Value& root, std::string& errors);

enum class EJsonDocumentRead { Parsed, Missing, Refused, Invalid };

// Reads a data file of the given kind and parses it as a whole JSON document, comments allowed and collected.
// Missing when the file is not there or cannot be read; Refused (message: the refusal) when it is not a regular file
// or exceeds the kind's limit; Invalid (message: the parser's errors) when it is no JSON document. JsonCpp reports
// some faults, such as nesting deeper than its stack limit, by throwing; those come back as Invalid like any
// syntax error, and so does a text of more values than parseJsonText takes. With a budget, the values are charged
// to it first: Refused, with the budget's refusal, when they do not fit. Logs nothing, so that any thread may call
// it.
EJsonDocumentRead readJsonDocument(const std::string& path, EDataFileKind kind, Json::Value& root, std::string& message,
                                   CLoadBudget* budget = nullptr);
