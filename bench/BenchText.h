#pragma once

#include <cstdio>
#include <string>

// One line of a benchmark's table or CSV, written with a printf pattern.
template <typename... Arguments>
std::string format(const char* pattern, Arguments... arguments) {
    char line[512];
    std::snprintf(line, sizeof(line), pattern, arguments...);
    return line;
}
