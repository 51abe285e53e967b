#pragma once

#include <string>

// Receives every message the logger writes.
class ILogListener {
public:
    virtual ~ILogListener() = default;

    virtual void onLog(const std::string& level, const std::string& file, int line, const std::string& function,
                       const std::string& message) = 0;
};
