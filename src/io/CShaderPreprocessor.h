#pragma once

#include <string>

// Expands the directive #include "name" with the content of includePath + name. Included text is inserted as
// read and not scanned again; names that are absolute or climb out of the include directory are refused.
class CShaderPreprocessor {
public:
    explicit CShaderPreprocessor(std::string includePath);

    // Input and output may be the same object: the output is assigned only after the whole input succeeded.
    bool preprocess(const std::string& input, std::string& output) const;

private:
    bool appendInclude(const std::string& name, std::string& expansion) const;

    std::string includePath;
};
