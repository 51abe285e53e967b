#pragma once

#include "debug/ILogListener.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

// Collects what the overlay shows: the most recent log lines (as a log listener) and named values.
class CDebugInfo : public ILogListener {
public:
    using ValueMap = std::unordered_map<std::string, std::string>;

    CDebugInfo() = default;
    ~CDebugInfo() override = default;
    CDebugInfo(const CDebugInfo&) = delete;
    CDebugInfo& operator=(const CDebugInfo&) = delete;

    // Keeps "[level]: message"; source file, line and function are not shown. Each distinct line is kept once, where
    // it came last.
    void onLog(const std::string& level, const std::string& file, int line, const std::string& function,
               const std::string& message) override;

    // Creates the entry or replaces its value; entries are never removed.
    void setValue(const std::string& name, const std::string& value);

    std::uint64_t getMaxLogLines() const { return maxLogLines; }
    // Oldest first.
    const std::deque<std::string>& getLogLines() const { return logLines; }
    const ValueMap& getValues() const { return values; }

private:
    const std::uint64_t maxLogLines = 10;
    std::deque<std::string> logLines;
    ValueMap values;
};
