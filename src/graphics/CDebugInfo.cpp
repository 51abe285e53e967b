#include "graphics/CDebugInfo.h"

#include <algorithm>

void CDebugInfo::onLog(const std::string& level, const std::string& /*file*/, int /*line*/,
                       const std::string& /*function*/, const std::string& message) {
    const std::string line = "[" + level + "]: " + message;
    // A line that comes again moves to the end instead of filling the view: a message repeated every frame must
    // not push out the one that says what went wrong.
    logLines.erase(std::remove(logLines.begin(), logLines.end(), line), logLines.end());
    logLines.push_back(line);
    if (logLines.size() > maxLogLines) {
        logLines.pop_front();
    }
}

void CDebugInfo::setValue(const std::string& name, const std::string& value) {
    values[name] = value;
}
