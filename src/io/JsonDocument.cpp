#include "io/JsonDocument.h"

#include <json/reader.h>

#include <exception>
#include <memory>

bool parseJsonText(const std::string& text, Json::Value& root, std::string& errors) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    try {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& exception) {
        errors = exception.what();
        return false;
    }
}

EJsonDocumentRead readJsonDocument(const std::string& path, EDataFileKind kind, Json::Value& root,
                                   std::string& message) {
    std::string text;
    switch (readDataFile(path, kind, text, message)) {
    case EDataFileCheck::Readable:
        break;
    case EDataFileCheck::Missing:
        return EJsonDocumentRead::Missing;
    case EDataFileCheck::Refused:
        return EJsonDocumentRead::Refused;
    }
    return parseJsonText(text, root, message) ? EJsonDocumentRead::Parsed : EJsonDocumentRead::Invalid;
}
