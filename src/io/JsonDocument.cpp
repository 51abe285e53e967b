#include "io/JsonDocument.h"

#include <json/reader.h>

#include <exception>

bool parseJsonDocument(std::istream& stream, Json::Value& root, std::string& errors) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    try {
        return Json::parseFromStream(builder, stream, &root, &errors);
    } catch (const std::exception& exception) {
        errors = exception.what();
        return false;
    }
}
