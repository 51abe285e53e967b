#pragma once

#include <json/value.h>

#include <istream>
#include <string>

// Parses a whole JSON document, comments allowed and collected. JsonCpp reports some faults, such as nesting
// deeper than its stack limit, by throwing; those come back as parser errors here like any syntax error.
bool parseJsonDocument(std::istream& stream, Json::Value& root, std::string& errors);
