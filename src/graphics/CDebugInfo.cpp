#include "graphics/CDebugInfo.h"

void CDebugInfo::onLog(const std::string& level, const std::string& /*file*/, int /*line*/,
                       const std::string& /*function*/, const std::string& message) {
    logLines.push_back("[" + level + "]: " + message);
    if (logLines.size() > maxLogLines) {
        logLines.pop_front();
    }
}

void CDebugInfo::setValue(const std::string& name, const std::string& value) {
    values[name] = value;
}
