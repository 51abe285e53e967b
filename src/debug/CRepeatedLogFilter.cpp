/*
 * Compares the conditions of the current frame with those of the one before. A condition seen in
 * frames 1, 2 and 4 is new in 1 and 4.
 */
#include "debug/CRepeatedLogFilter.h"

#include <algorithm>
#include <cstring>

void CRepeatedLogFilter::nextFrame() {
    previousFrame.swap(currentFrame);
    currentFrame.clear();
}

bool CRepeatedLogFilter::isNew(const char* place, const char* reason, std::int64_t subject) {
    // Only the pointers are stored, so both texts must stay valid through the next frame.
    const SCondition condition{place, reason, subject};
    if (contains(currentFrame, condition)) {
        return false;
    }
    // Recorded even when it is not new, otherwise a lasting condition would be reported every
    // second frame.
    currentFrame.push_back(condition);
    return !contains(previousFrame, condition);
}

bool CRepeatedLogFilter::contains(const std::vector<SCondition>& conditions, const SCondition& wanted) {
    return std::any_of(conditions.begin(), conditions.end(), [&wanted](const SCondition& condition) {
        return condition.subject == wanted.subject && std::strcmp(condition.reason, wanted.reason) == 0 &&
               std::strcmp(condition.place, wanted.place) == 0;
    });
}
