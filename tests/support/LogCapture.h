/*
 * Declares a log listener that stores messages in order of arrival and answers questions about
 * them.
 */
#pragma once

#include "debug/ILogListener.h"

#include <string>
#include <vector>

namespace testing_support {

// The members follow the parameter order of onLog, which fills an entry by position.
struct LogEntry {
    std::string level;
    std::string file;
    int line;
    std::string function;
    std::string message;
};

// Records every log message while it exists.
class LogCapture : public ILogListener {
public:
    LogCapture();
    ~LogCapture() override;
    // The logger knows the object by address, so a copy would never have been registered.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void onLog(const std::string& level, const std::string& file, int line, const std::string& function,
               const std::string& message) override;

    // Refers to the live list, which grows with further messages and is emptied by clear.
    const std::vector<LogEntry>& entries() const { return logged; }
    bool contains(const std::string& level, const std::string& function, const std::string& message) const;
    bool containsMessage(const std::string& message) const;
    // "Level|function|message" lines, for readable failure output.
    std::string dump() const;
    // The object stays registered, so later messages are recorded again.
    void clear() { logged.clear(); }

private:
    std::vector<LogEntry> logged;
};

} // namespace testing_support
