/*
 * Turns a JSON text into a tree, but estimates the tree's cost first. countJsonValues scans the
 * raw text once, and its result feeds both the charge to a caller's budget and the refusal in
 * checkValueCount. readJsonDocument chains the steps: read the file, charge the budget if there is
 * one, then parse.
 */
#include "io/JsonDocument.h"

#include "io/CLoadBudget.h"

#include <json/reader.h>

#include <cctype>
#include <exception>
#include <memory>

namespace {

// Any small document is read; past it, a text must spend 4 bytes per value, which real scenes and glTF files do
// (7 to 21 bytes measured), and texts of bare zeros or empty arrays (2 and 3 bytes) do not.
constexpr std::uint64_t kValuesAlwaysRead = 100000;
constexpr std::uint64_t kBytesPerValue = 4;

// Starts on the opening quote and returns the index of the closing one. The character after a
// backslash is skipped, so an escaped quote does not end the string. Without a closing quote the
// result is at or past the end, which stops the caller's loop.
std::size_t skipString(const std::string& text, std::size_t i) {
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i;
        }
    }
    return i;
}

std::size_t skipComment(const std::string& text, std::size_t i) {
    if (text[i + 1] == '/') {
        const std::size_t end = text.find('\n', i);
        return end == std::string::npos ? text.size() : end;
    }
    const std::size_t end = text.find("*/", i + 2);
    return end == std::string::npos ? text.size() : end + 1;
}

bool isScalarPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '+' || c == '-';
}

// Returns the last character of the run, not the one after it, because the caller's loop steps on
// by itself.
std::size_t skipScalar(const std::string& text, std::size_t i) {
    while (i + 1 < text.size() && isScalarPart(text[i + 1])) {
        ++i;
    }
    return i;
}

bool checkValueCount(const std::string& text, std::string& errors) {
    const std::uint64_t values = countJsonValues(text);
    const std::uint64_t bytes = CLoadBudget::product(values, CLoadBudget::kJsonValueBytes);
    // A text of 1000000 bytes may hold 100000 + 250000 = 350000 values; filled with "0," it holds
    // 500000 and is refused.
    if (values > kValuesAlwaysRead + text.size() / kBytesPerValue || bytes > CLoadBudget::defaultBytes()) {
        errors = "the text holds " + std::to_string(values) + " JSON values in " + std::to_string(text.size()) +
                 " bytes, more than one per " + std::to_string(kBytesPerValue) + " bytes beyond the first " +
                 std::to_string(kValuesAlwaysRead) + " or than the load budget of " +
                 formatByteCount(CLoadBudget::defaultBytes()) + " holds";
        return false;
    }
    return true;
}

} // namespace

// Counts where values begin and does not check the syntax, which is left to the parser.
// {"a":[1,true]} gives 5: the object, the name, the array, the number and the literal.
std::uint64_t countJsonValues(const std::string& text) {
    std::uint64_t values = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            ++values;
            i = skipString(text, i);
        } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            i = skipComment(text, i);
        } else if (c == '{' || c == '[') {
            ++values;
        } else if (isScalarPart(c)) {
            ++values;
            i = skipScalar(text, i);
        }
    }
    return values;
}

bool chargeJsonValues(const std::string& text, const std::string& name, CLoadBudget& budget, std::string& error) {
    return budget.charge(name, ELoadData::JsonValues,
                         CLoadBudget::product(countJsonValues(text), CLoadBudget::kJsonValueBytes), error);
}

bool parseJsonText(const std::string& text, Json::Value& root, std::string& errors) {
    if (!checkValueCount(text, errors)) {
        return false;
    }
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

EJsonDocumentRead readJsonDocument(const std::string& path, EDataFileKind kind, Json::Value& root, std::string& message,
                                   CLoadBudget* budget) {
    std::string text;
    // message is written for Refused only; for Missing it stays as the caller passed it.
    switch (readDataFile(path, kind, text, message)) {
    case EDataFileCheck::Readable:
        break;
    case EDataFileCheck::Missing:
        return EJsonDocumentRead::Missing;
    case EDataFileCheck::Refused:
        return EJsonDocumentRead::Refused;
    }
    // Charged before parsing, since it is the tree that takes the memory. Without a budget,
    // parseJsonText still applies its own limits.
    if (budget != nullptr && !chargeJsonValues(text, path, *budget, message)) {
        return EJsonDocumentRead::Refused;
    }
    return parseJsonText(text, root, message) ? EJsonDocumentRead::Parsed : EJsonDocumentRead::Invalid;
}
