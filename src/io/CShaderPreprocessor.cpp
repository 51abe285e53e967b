#include "io/CShaderPreprocessor.h"

#include "debug/CLogger.h"
#include "io/DataFile.h"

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

} // namespace

CShaderPreprocessor::CShaderPreprocessor(std::string includePath) : includePath(std::move(includePath)) {}

bool CShaderPreprocessor::preprocess(const std::string& input, std::string& output) const {
    std::vector<std::string> includeFiles;
    return preprocess(input, output, includeFiles);
}

bool CShaderPreprocessor::preprocess(const std::string& input, std::string& output,
                                     std::vector<std::string>& includeFiles) const {
    std::string expansion;
    expansion.reserve(input.size());
    std::size_t matched = 0; // prefix characters held back so far
    std::string name;
    for (const char c : input) {
        if (matched == kDirectivePrefix.size()) {
            if (c != kQuote) {
                name += c;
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
            expansion.append(kDirectivePrefix, 0, matched);
            expansion += c;
            matched = 0;
        }
    }
    expansion.append(kDirectivePrefix, 0, matched);
    expansion += name;
    output = std::move(expansion);
    return true;
}

bool CShaderPreprocessor::appendInclude(const std::string& name, std::string& expansion,
                                        std::vector<std::string>& includeFiles) const {
    const std::string path = includePath + name;
    const bool confined = isConfinedName(name);
    if (confined) {
        includeFiles.push_back(path);
    }
    std::string content;
    std::string refusal;
    const EDataFileCheck read =
        confined ? readDataFile(path, EDataFileKind::ShaderSource, content, refusal) : EDataFileCheck::Missing;
    if (read == EDataFileCheck::Refused) {
        LOG_ERROR("CShaderPreprocessor::preprocess", "%s", refusal.c_str());
        return false;
    }
    if (read != EDataFileCheck::Readable) {
        LOG_ERROR("CShaderPreprocessor::preprocess", "Failed to open include file %s.", path.c_str());
        return false;
    }
    // A small source that includes a large file many times would otherwise expand without bound.
    const std::uintmax_t limit = dataFileLimit(EDataFileKind::ExpandedShaderSource).maxBytes;
    if (expansion.size() + content.size() > limit) {
        LOG_ERROR("CShaderPreprocessor::preprocess",
                  "Including %s makes the expanded shader source larger than the limit of %s for an expanded "
                  "shader source.",
                  path.c_str(), formatByteCount(limit).c_str());
        return false;
    }
    expansion += content;
    return true;
}
