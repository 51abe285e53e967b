/*
 * Keeps log messages in memory by registering with CLogger for its lifetime, so that a test can
 * search or print what was logged meanwhile.
 */
#include "support/LogCapture.h"

#include "debug/CLogger.h"

namespace testing_support {

LogCapture::LogCapture() {
    CLogger::addListener(this);
}

LogCapture::~LogCapture() {
    // The logger was given this object's address, which must not stay registered once the object
    // is gone.
    CLogger::removeListener(this);
}

void LogCapture::onLog(const std::string& level, const std::string& file, int line, const std::string& function,
                       const std::string& message) {
    logged.push_back({level, file, line, function, message});
}

// One entry must match in all three texts exactly; file and line are left out, so moving a log
// call does not matter.
bool LogCapture::contains(const std::string& level, const std::string& function, const std::string& message) const {
    for (const LogEntry& entry : logged) {
        if (entry.level == level && entry.function == function && entry.message == message) {
            return true;
        }
    }
    return false;
}

bool LogCapture::containsMessage(const std::string& message) const {
    for (const LogEntry& entry : logged) {
        if (entry.message == message) {
            return true;
        }
    }
    return false;
}

std::string LogCapture::dump() const {
    std::string text;
    for (const LogEntry& entry : logged) {
        text += entry.level + "|" + entry.function + "|" + entry.message + "\n";
    }
    return text;
}

} // namespace testing_support
