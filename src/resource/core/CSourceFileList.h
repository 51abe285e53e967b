#pragma once

#include <set>
#include <string>
#include <vector>

// Every file a cached resource was read from, in the order each was first read; live reload watches them. The list
// only grows.
class CSourceFileList {
public:
    void remember(const std::string& file);
    const std::vector<std::string>& files() const { return ordered; }

private:
    std::vector<std::string> ordered;
    std::set<std::string> known;
};
