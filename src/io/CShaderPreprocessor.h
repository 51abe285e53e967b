#pragma once

#include <string>
#include <vector>

// Expands the directive #include "name" with the content of includePath + name. Included text is inserted as
// read and not scanned again; names that are absolute or climb out of the include directory are refused. Where the
// directive stands at the start of a line after #version, the included text is framed by #line directives: it counts
// its lines from 1 under source number n (the n-th distinct include file), and the source goes on as number 0 with
// its own line numbers, so that compiler messages give the line of the file they are about.
class CShaderPreprocessor {
public:
    explicit CShaderPreprocessor(std::string includePath);

    // Input and output may be the same object: the output is assigned only after the whole input succeeded.
    bool preprocess(const std::string& input, std::string& output) const;
    // Also appends the path of every include file it tried to open, the failing one included, so that the
    // caller can watch them. After a success, the distinct paths in the order they first appear are the source
    // numbers 1, 2, ... of the #line directives.
    bool preprocess(const std::string& input, std::string& output, std::vector<std::string>& includeFiles) const;

private:
    struct SExpansion {
        std::string text;
        // Line of the input being read, from 1.
        std::size_t line = 1;
        // The include files in the order of their source numbers.
        std::vector<std::string> sourceFiles;
    };

    bool appendInclude(const std::string& name, SExpansion& expansion, std::vector<std::string>& includeFiles) const;

    std::string includePath;
};
