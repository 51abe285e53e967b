/*
 * Parses an INI file line by line into a map of sections, each a map of keys to text, which the
 * getters then search. Each load starts by dropping the earlier contents, and lookups match
 * section and key exactly, spaces and case included.
 */
#include "io/CIniReader.h"

#include "io/CTextLines.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

bool CIniReader::load(const std::string& path, EDataFileKind kind) {
    sections.clear();
    refusal.clear();
    std::string content;
    if (readDataFile(path, kind, content, refusal) != EDataFileCheck::Readable) {
        return false;
    }
    CTextLines lines(content);
    std::string currentSection;
    std::string line;
    while (lines.next(line)) {
        // Removes what a CRLF line end leaves behind, which would otherwise become part of the
        // value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        parseLine(line, currentSection);
    }
    return true;
}

// Entries before the first header go into the section with the empty name.
void CIniReader::parseLine(const std::string& line, std::string& currentSection) {
    if (line.empty() || line[0] == '#') {
        return;
    }
    if (line[0] == '[') {
        // Without a closing bracket the rest of the line is the name; text after the bracket is
        // ignored.
        const std::size_t close = line.find(']', 1);
        currentSection = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        sections[currentSection];
        return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        // A line without an equals sign is stored as its own value, so hasValue finds it.
        sections[currentSection][line] = line;
        return;
    }
    // Splits at the first equals sign: "a=b=c" gives key "a" and value "b=c". A repeated key keeps
    // its last value.
    sections[currentSection][line.substr(0, equals)] = line.substr(equals + 1);
}

const std::string* CIniReader::find(const std::string& section, const std::string& key) const {
    const auto found = sections.find(section);
    if (found == sections.end()) {
        return nullptr;
    }
    const auto entry = found->second.find(key);
    return entry == found->second.end() ? nullptr : &entry->second;
}

bool CIniReader::hasValue(const std::string& section, const std::string& key) const {
    return find(section, key) != nullptr;
}

// The reference points into the map or at defaultValue itself, so it must not outlive the next
// load or the caller's default.
const std::string& CIniReader::getValue(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) const {
    const std::string* value = find(section, key);
    return value != nullptr ? *value : defaultValue;
}

int CIniReader::getIntValue(const std::string& section, const std::string& key, int defaultValue) const {
    const std::string* text = find(section, key);
    if (text == nullptr) {
        return defaultValue;
    }
    const char* begin = text->c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // "12abc" gives 12, while "abc" or an empty value gives the default.
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return defaultValue;
    }
    return static_cast<int>(value);
}
