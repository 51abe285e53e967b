/*
 * Text helpers for model files: they cut a file name down to its folder and shape parser failures
 * into clauses for error messages.
 */
#include "io/model/ModelText.h"

#include <new>
#include <stdexcept>

std::string folderOf(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string asClause(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

std::string thrownReason(const std::exception& exception, const std::string& parserName) {
    // Containers throw length_error when asked to exceed their maximum size, so it is reported as
    // a memory shortage like bad_alloc.
    if (dynamic_cast<const std::bad_alloc*>(&exception) != nullptr ||
        dynamic_cast<const std::length_error*>(&exception) != nullptr) {
        return "reading it takes more memory than there is";
    }
    return "the " + parserName + " parser stopped on content it does not check";
}
