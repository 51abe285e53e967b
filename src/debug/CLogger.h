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

// Where a log line says it comes from. A helper that logs on behalf of its caller takes the caller's site, made with
// LOG_SITE in the caller's own file, so that the line names the file of the class in its function name.
struct SLogSite {
    const char* file;
    int line;
    const char* function;
};

#define LOG_SITE(function) (SLogSite{sourceBaseName(__FILE__), __LINE__, function})
#define OSTREL_LOG_AT(level, site, ...) CLogger::log(level, (site).file, (site).line, (site).function, __VA_ARGS__)
#define LOG_DEBUG_AT(site, ...) OSTREL_LOG_AT("Debug", site, __VA_ARGS__)
#define LOG_INFO_AT(site, ...) OSTREL_LOG_AT("Info", site, __VA_ARGS__)
#define LOG_WARNING_AT(site, ...) OSTREL_LOG_AT("Warning", site, __VA_ARGS__)
#define LOG_ERROR_AT(site, ...) OSTREL_LOG_AT("Error", site, __VA_ARGS__)
