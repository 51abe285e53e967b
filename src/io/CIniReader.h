#pragma once

#include <map>
#include <string>

// Literal INI reader: nothing is trimmed, "#" in the first column is the only comment form.
class CIniReader {
public:
    bool load(const std::string& path);

    bool hasValue(const std::string& section, const std::string& key) const;
    const std::string& getValue(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const;
    // Converts like std::stoi in base 10, but answers the default instead of throwing.
    int getIntValue(const std::string& section, const std::string& key, int defaultValue) const;

private:
    const std::string* find(const std::string& section, const std::string& key) const;
    void parseLine(const std::string& line, std::string& currentSection);

    std::map<std::string, std::map<std::string, std::string>> sections;
};
