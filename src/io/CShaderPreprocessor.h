#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// Expands the directive #include "name" with the content of includePath + name. Included text is inserted as
// read and not scanned again; names that are absolute or climb out of the include directory are refused. Where the
// directive stands at the start of a line after #version, the included text is framed by #line directives: it counts
// its lines from 1 under source number n (the n-th distinct include file), and the source goes on as number 0 with
// its own line numbers, so that compiler messages give the line of the file they are about.
class CShaderPreprocessor {
public:
    // Mesa's compiler takes time that grows faster than the length of the code (a few seconds for 5,000 lines of
    // branches, a minute for 10,000), so the expanded source is bounded in lines as well as in bytes.
    static constexpr std::size_t kMaxExpandedLines = 5000;

    explicit CShaderPreprocessor(std::string includePath);

    // Input and output may be the same object: the output is assigned only after the whole input succeeded.
    bool preprocess(const std::string& input, std::string& output) const;
    // Also appends the path of every include file it tried to open, the failing one included, so that the
    // caller can watch them. After a success, the distinct paths in the order they first appear are the source
    // numbers 1, 2, ... of the #line directives.
    bool preprocess(const std::string& input, std::string& output, std::vector<std::string>& includeFiles) const;

private:
    // What the expansion so far holds is kept up to date as text is appended, so that no include looks back over
    // the whole text: the work stays linear in the length of the expanded source.
    struct SExpansion {
        void append(const std::string& more);
        void append(const std::string& more, std::size_t count);
        // A #line directive must stand on a line of its own, after #version.
        bool canMarkLines() const;
        // Include files are numbered 1, 2, ... in the order they first appear; the source itself is 0.
        std::size_t numberOf(const std::string& path);

        std::string text;
        // Line of the input being read, from 1.
        std::size_t line = 1;
        // Lines of text, from 1.
        std::size_t lines = 1;
        std::size_t lineStart = 0;
        bool onlyBlanksOnLine = true;
        std::size_t versionAt = std::string::npos;
        std::unordered_map<std::string, std::size_t> sourceNumbers;
    };

    bool appendInclude(const std::string& name, SExpansion& expansion, std::vector<std::string>& includeFiles) const;
    static bool withinLineLimit(const SExpansion& expansion, const std::string& path);

    std::string includePath;
};
