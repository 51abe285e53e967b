/*
 * Formats a message once and sends it to the console, then to the log file if one is open, then to
 * the listeners in order of registration. The file and the listener list are shared by the whole
 * process.
 */
#include "debug/CLogger.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

struct LoggerState {
    std::ofstream file;
    std::vector<ILogListener*> listeners;
};

// Created on first use, so logging also works while other static objects are being initialised.
LoggerState& state() {
    static LoggerState instance;
    return instance;
}

} // namespace

void CLogger::log(const char* level, const char* file, int line, const char* function, const char* format, ...) {
    char buffer[kMaxMessageLength];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 4999 characters plus the terminating zero.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);

    std::cout << level << ": " << buffer << std::endl;

    LoggerState& logger = state();
    if (logger.file.is_open()) {
        logger.file << level << " [" << file << ":" << line << ", " << function << "]: " << buffer << std::endl;
    }
    // A listener may log from inside onLog only if it does not register or remove listeners there.
    for (ILogListener* listener : logger.listeners) {
        listener->onLog(level, file, line, function, buffer);
    }
}

bool CLogger::initLogFile(const std::string& path) {
    LoggerState& logger = state();
    if (logger.file.is_open()) {
        // This warning passes through log itself, so it also lands in the file that is already
        // open.
        LOG_WARNING("CLogger::initLogFile", "Multiple logger initialization calls are invalid and will be ignored.");
        return false;
    }
    logger.file.open(path, std::ios::out | std::ios::trunc);
    if (!logger.file.is_open()) {
        LOG_WARNING("CLogger::initLogFile", "Failed to open log file %s.", path.c_str());
        return false;
    }
    return true;
}

void CLogger::addListener(ILogListener* listener) {
    // Only the pointer is kept. A listener added twice gets each message twice, and one
    // removeListener call drops both entries.
    state().listeners.push_back(listener);
}

void CLogger::removeListener(ILogListener* listener) {
    std::vector<ILogListener*>& listeners = state().listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

std::string getTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The result has 14 digits for a four-digit year, well within the buffer.
    const std::size_t length = std::strftime(text, sizeof(text), "%Y%m%d%H%M%S", &local);
    return std::string(text, length);
}
