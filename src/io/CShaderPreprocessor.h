#pragma once

#include <string>
#include <vector>

// Expands the directive #include "name" with the content of includePath + name. Included text is inserted as
// read and not scanned again; names that are absolute or climb out of the include directory are refused.
class CShaderPreprocessor {
public:
    explicit CShaderPreprocessor(std::string includePath);

    // Input and output may be the same object: the output is assigned only after the whole input succeeded.
    bool preprocess(const std::string& input, std::string& output) const;
    // Also appends the path of every include file it tried to open, the failing one included, so that the
    // caller can watch them.
    bool preprocess(const std::string& input, std::string& output, std::vector<std::string>& includeFiles) const;

private:
    bool appendInclude(const std::string& name, std::string& expansion, std::vector<std::string>& includeFiles) const;

    std::string includePath;
};
