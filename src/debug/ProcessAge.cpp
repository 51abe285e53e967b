#include "debug/ProcessAge.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Field 22 of /proc/self/stat: the start time in clock ticks since boot. The command name (field 2) may hold
// blanks and parentheses, so fields are counted from its closing parenthesis.
bool readStartTicks(unsigned long long& ticks) {
    char stat[1024] = {};
    FILE* file = std::fopen("/proc/self/stat", "r");
    if (file == nullptr) {
        return false;
    }
    const size_t length = std::fread(stat, 1, sizeof(stat) - 1, file);
    std::fclose(file);
    stat[length] = '\0';
    const char* afterName = std::strrchr(stat, ')');
    if (afterName == nullptr) {
        return false;
    }
    constexpr int kFieldsBeforeStartTime = 19;
    const char* field = afterName + 1;
    for (int skipped = 0; skipped < kFieldsBeforeStartTime && field != nullptr; ++skipped) {
        field = std::strchr(field + 1, ' ');
    }
    return field != nullptr && std::sscanf(field, "%llu", &ticks) == 1;
}

} // namespace

double secondsSinceProcessStart() {
    unsigned long long startTicks = 0;
    timespec now{};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!readStartTicks(startTicks) || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1.0;
    }
    const double sinceBoot = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1.0e9;
    return sinceBoot - static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
}
