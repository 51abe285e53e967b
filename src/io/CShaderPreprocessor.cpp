/*
 * Copies a shader source character by character into an SExpansion and replaces each include
 * directive with the file's content. The expansion tracks, as text arrives, whether a #line
 * directive may be written at its end, which decides how appendInclude inserts a file. Byte and
 * line limits are tested after each file is read, and the line limit once more at the end. Any
 * failure stops the run and leaves the caller's output untouched.
 */
#include "io/CShaderPreprocessor.h"

#include "debug/CLogger.h"
#include "io/LoggedDataFile.h"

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
        // The end of the name closes the last component just as a separator does. In "a/../b" the
        // component from 2 to 4 is ".." and the name is refused; "a..b" is one component and
        // passes.
        if (i == name.size() || isSeparator(name[i])) {
            if (name.compare(componentStart, i - componentStart, "..") == 0) {
                return false;
            }
            componentStart = i + 1;
        }
    }
    return true;
}

const std::string kVersionDirective = "#version";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

void CShaderPreprocessor::SExpansion::append(const std::string& more) {
    append(more, more.size());
}

void CShaderPreprocessor::SExpansion::append(const std::string& more, std::size_t count) {
    const std::size_t from = text.size();
    text.append(more, 0, count);
    // Only the new characters are scanned, so the line state stays right only if all text is added
    // through append.
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lines;
            lineStart = i + 1;
            onlyBlanksOnLine = true;
        } else if (!isBlank(text[i])) {
            onlyBlanksOnLine = false;
        }
    }
    if (versionAt == std::string::npos) {
        // A #version may begin in what was there before and end in what was appended.
        const std::size_t overlap = kVersionDirective.size() - 1;
        // The directive has 8 characters, so 7 of the older ones can belong to a split match: with
        // from = 20 the search starts at 13.
        versionAt = text.find(kVersionDirective, from > overlap ? from - overlap : 0);
    }
}

bool CShaderPreprocessor::SExpansion::canMarkLines() const {
    // While no #version was found, versionAt is npos, which is never below lineStart, so the
    // answer is false.
    return onlyBlanksOnLine && versionAt < lineStart;
}

std::size_t CShaderPreprocessor::SExpansion::numberOf(const std::string& path) {
    // The size is read before the insertion, so the first path gets 1; emplace leaves a known path
    // with its old number.
    return sourceNumbers.emplace(path, sourceNumbers.size() + 1).first->second;
}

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
        // Once the whole prefix has matched, everything up to the next quote is the name, newlines
        // included.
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
            expansion.append(kDirectivePrefix, matched);
            expansion.append(std::string(1, c));
            // Only c can advance the input line here, since the held-back prefix contains no
            // newline.
            expansion.line += c == '\n' ? 1 : 0;
            matched = 0;
        }
    }
    // Input that ends inside a directive is copied as it stands: first the matched part of the
    // prefix, then the unfinished name.
    expansion.append(kDirectivePrefix, matched);
    expansion.append(name);
    // A source without includes has not been measured yet; the empty path selects the message that
    // names no file.
    if (!withinLineLimit(expansion, "")) {
        return false;
    }
    output = std::move(expansion.text);
    return true;
}

bool CShaderPreprocessor::appendInclude(const std::string& name, SExpansion& expansion,
                                        std::vector<std::string>& includeFiles) const {
    const std::string path = includePath + name;
    const bool confined = isConfinedName(name);
    // A refused name is not added to includeFiles, whereas a file that merely fails to open is.
    if (confined) {
        includeFiles.push_back(path);
    }
    std::string content;
    if (!confined) {
        LOG_ERROR("CShaderPreprocessor::preprocess", "Failed to open include file %s.", path.c_str());
        return false;
    }
    if (!readDataFileLogged(path, EDataFileKind::ShaderSource, LOG_SITE("CShaderPreprocessor::preprocess"),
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
    // The number is taken even when no #line is written, so that numbering keeps following the
    // order of includeFiles.
    const std::size_t sourceNumber = expansion.numberOf(path);
    if (!expansion.canMarkLines()) {
        expansion.append(content);
        return withinLineLimit(expansion, path);
    }
    expansion.append("#line 1 " + std::to_string(sourceNumber) + "\n");
    expansion.append(content);
    // Without a final newline in the content, the closing #line would land on the file's last
    // line.
    if (!content.empty() && content.back() != '\n') {
        expansion.append("\n");
    }
    expansion.append("#line " + std::to_string(expansion.line) + " 0\n");
    return withinLineLimit(expansion, path);
}

bool CShaderPreprocessor::withinLineLimit(const SExpansion& expansion, const std::string& path) {
    // lines starts at 1 and grows with each newline, those of the #line directives included: 4,999
    // newlines make 5,000 lines and pass, one more is refused.
    if (expansion.lines <= kMaxExpandedLines) {
        return true;
    }
    if (path.empty()) {
        LOG_ERROR("CShaderPreprocessor::preprocess",
                  "The expanded shader source has %zu lines, more than the limit of %zu lines for an expanded shader "
                  "source.",
                  expansion.lines, kMaxExpandedLines);
    } else {
        LOG_ERROR("CShaderPreprocessor::preprocess",
                  "Including %s makes the expanded shader source longer than the limit of %zu lines for an expanded "
                  "shader source.",
                  path.c_str(), kMaxExpandedLines);
    }
    return false;
}
