#pragma once

#include "io/DataFile.h"

#include <map>
#include <string>

// Literal INI reader: nothing is trimmed, "#" in the first column is the only comment form.
class CIniReader {
public:
    // Reads the file as a data file of the given kind: false, with the reader empty, when it is missing, cannot be
    // read or is refused (not a regular file, or larger than the kind's limit); getRefusal() then says why for a
    // refused one and is empty otherwise. Logs nothing: the caller decides what a failure means.
    bool load(const std::string& path, EDataFileKind kind = EDataFileKind::Configuration);
    const std::string& getRefusal() const { return refusal; }

    bool hasValue(const std::string& section, const std::string& key) const;
    const std::string& getValue(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const;
    // Converts like std::stoi in base 10, but answers the default instead of throwing.
    int getIntValue(const std::string& section, const std::string& key, int defaultValue) const;

private:
    const std::string* find(const std::string& section, const std::string& key) const;
    void parseLine(const std::string& line, std::string& currentSection);

    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string refusal;
};
