/*
 * Keeps each file once, in first-seen order: the set decides whether the vector grows.
 */
#include "resource/core/CSourceFileList.h"

void CSourceFileList::remember(const std::string& file) {
    if (known.insert(file).second) {
        ordered.push_back(file);
    }
}
