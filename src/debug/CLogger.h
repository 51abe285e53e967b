#pragma once

#include "debug/ILogListener.h"

#include <string>

// Process-wide logger: every message goes to the console, the log file (once opened) and all listeners.
class CLogger {
public:
    static constexpr int kMaxMessageLength = 5000;

    static void log(const char* level, const char* file, int line, const char* function, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

    static bool initLogFile(const std::string& path);
    static void addListener(ILogListener* listener);
    // Listeners must stay registered only while they are alive; tests and short-lived owners detach here.
    static void removeListener(ILogListener* listener);
};

// Current local time as "%Y%m%d%H%M%S".
std::string getTimestamp();

// The text after the last '/' or '\' of a source path, so that logs never carry build machine paths.
constexpr const char* sourceBaseName(const char* path) {
    const char* base = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') {
            base = c + 1;
        }
    }
    return base;
}

#define OSTREL_LOG(level, function, ...) CLogger::log(level, sourceBaseName(__FILE__), __LINE__, function, __VA_ARGS__)
#define LOG_DEBUG(function, ...) OSTREL_LOG("Debug", function, __VA_ARGS__)
#define LOG_INFO(function, ...) OSTREL_LOG("Info", function, __VA_ARGS__)
#define LOG_WARNING(function, ...) OSTREL_LOG("Warning", function, __VA_ARGS__)
#define LOG_ERROR(function, ...) OSTREL_LOG("Error", function, __VA_ARGS__)
