#pragma once

#include <cstdint>
#include <string>

// A file as the file system knows it, whatever path names it: "x.png", "./x.png" and a link to it are one file.
struct SFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator<(const SFileIdentity& other) const {
        return device != other.device ? device < other.device : inode < other.inode;
    }
    bool operator==(const SFileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// False when nothing can be found at path (links followed).
bool fileIdentityOf(const std::string& path, SFileIdentity& identity);
