#pragma once

#include <cstdint>
#include <string>
#include <tuple>

// A file as the file system knows it, whatever path names it: "x.png", "./x.png" and a link to it are one file. The
// time of its last change and its size belong to it too, so that a file made later under a freed inode number, or
// the same file once changed, is not taken for what was read before.
struct SFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t size = 0;

    auto fields() const { return std::tie(device, inode, modifiedSeconds, modifiedNanoseconds, size); }
    bool operator<(const SFileIdentity& other) const { return fields() < other.fields(); }
    bool operator==(const SFileIdentity& other) const { return fields() == other.fields(); }
};

// False when nothing can be found at path (links followed).
bool fileIdentityOf(const std::string& path, SFileIdentity& identity);
