#include "io/CShaderPreprocessor.h"

#include "debug/CLogger.h"
#include "io/LoggedDataFile.h"

#include <algorithm>
#include <utility>

namespace {

const std::string kDirectivePrefix = "#include \"";
constexpr char kQuote = '"';

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Absolute names and ".." components would let a shader source read files outside the include directory.
bool isConfinedName(const std::string& name) {
    if (!name.empty() && isSeparator(name.front())) {
        return false;
    }
    std::size_t componentStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || isSeparator(name[i])) {
            if (name.compare(componentStart, i - componentStart, "..") == 0) {
                return false;
            }
            componentStart = i + 1;
        }
    }
    return true;
}

// A #line directive must stand on a line of its own, after #version: the included text then counts its own lines
// under a source number of its own, so that compiler messages point into the file they are about.
bool canMarkLines(const std::string& expansion) {
    const std::size_t lineStart = expansion.rfind('\n') + 1;
    const bool onlyBlanksBefore = expansion.find_first_not_of(" \t", lineStart) == std::string::npos;
    return onlyBlanksBefore && expansion.find("#version") < lineStart;
}

// Include files are numbered 1, 2, ... in the order they first appear; the source itself is 0.
std::size_t numberOf(const std::string& path, std::vector<std::string>& sourceFiles) {
    const auto found = std::find(sourceFiles.begin(), sourceFiles.end(), path);
    if (found != sourceFiles.end()) {
        return static_cast<std::size_t>(found - sourceFiles.begin()) + 1;
    }
    sourceFiles.push_back(path);
    return sourceFiles.size();
}

} // namespace

CShaderPreprocessor::CShaderPreprocessor(std::string includePath) : includePath(std::move(includePath)) {}

bool CShaderPreprocessor::preprocess(const std::string& input, std::string& output) const {
    std::vector<std::string> includeFiles;
    return preprocess(input, output, includeFiles);
}

bool CShaderPreprocessor::preprocess(const std::string& input, std::string& output,
                                     std::vector<std::string>& includeFiles) const {
    SExpansion expansion;
    expansion.text.reserve(input.size());
    std::size_t matched = 0; // prefix characters held back so far
    std::string name;
    for (const char c : input) {
        if (matched == kDirectivePrefix.size()) {
            if (c != kQuote) {
                name += c;
                expansion.line += c == '\n' ? 1 : 0;
                continue;
            }
            if (!appendInclude(name, expansion, includeFiles)) {
                return false;
            }
            name.clear();
            matched = 0;
        } else if (c == kDirectivePrefix[matched]) {
            ++matched;
        } else {
            // The breaking character never starts a new attempt, even when it is a number sign.
            expansion.text.append(kDirectivePrefix, 0, matched);
            expansion.text += c;
            expansion.line += c == '\n' ? 1 : 0;
            matched = 0;
        }
    }
    expansion.text.append(kDirectivePrefix, 0, matched);
    expansion.text += name;
    output = std::move(expansion.text);
    return true;
}

bool CShaderPreprocessor::appendInclude(const std::string& name, SExpansion& expansion,
                                        std::vector<std::string>& includeFiles) const {
    const std::string path = includePath + name;
    const bool confined = isConfinedName(name);
    if (confined) {
        includeFiles.push_back(path);
    }
    std::string content;
    if (!confined) {
        LOG_ERROR("CShaderPreprocessor::preprocess", "Failed to open include file %s.", path.c_str());
        return false;
    }
    if (!readDataFileLogged(path, EDataFileKind::ShaderSource, "CShaderPreprocessor::preprocess",
                            "Failed to open include file %s.", content)) {
        return false;
    }
    // A small source that includes a large file many times would otherwise expand without bound.
    const std::uintmax_t limit = dataFileLimit(EDataFileKind::ExpandedShaderSource).maxBytes;
    if (expansion.text.size() + content.size() > limit) {
        LOG_ERROR("CShaderPreprocessor::preprocess",
                  "Including %s makes the expanded shader source larger than the limit of %s for an expanded "
                  "shader source.",
                  path.c_str(), formatByteCount(limit).c_str());
        return false;
    }
    const std::size_t sourceNumber = numberOf(path, expansion.sourceFiles);
    if (!canMarkLines(expansion.text)) {
        expansion.text += content;
        return true;
    }
    expansion.text += "#line 1 " + std::to_string(sourceNumber) + "\n" + content;
    if (!content.empty() && content.back() != '\n') {
        expansion.text += '\n';
    }
    expansion.text += "#line " + std::to_string(expansion.line) + " 0\n";
    return true;
}
