// Write targets that are not regular files: the benchmark file, recorded frames and screenshots must neither replace
// a device node, FIFO, socket or link with a file nor write through them.
#include "demo/CFrameRecorder.h"
#include "io/FileWrite.h"
#include "io/OutputFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

using testing_support::LogCapture;
using testing_support::readFile;
using testing_support::ScopedTempDir;

namespace {

const char* const kLinkRefusal = "it is a symbolic link, not a regular file";

// The type bits of what the path itself names, or 0 when nothing is there.
mode_t typeAt(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

bool makeSocket(const std::string& path) {
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const bool bound = bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(descriptor);
    return bound;
}

// Links name their targets by absolute path, so that they point to the same file from any folder.
bool linkTo(const std::string& target, const std::string& path) {
    return symlink(std::filesystem::absolute(target).c_str(), path.c_str()) == 0;
}

struct STargetCase {
    const char* name;
    std::function<bool(const std::string&)> make;
    const char* refusal;
};

// The character device is a copy of /dev/null's node made in the scratch folder (only where nodes may be made), so
// that code which replaces it cannot touch the system's own.
const STargetCase kTargets[] = {
    {"dangling link", [](const std::string& path) { return linkTo("outside/missing.csv", path); }, kLinkRefusal},
    {"link to a file outside", [](const std::string& path) { return linkTo("outside/kept.csv", path); }, kLinkRefusal},
    {"link to /dev/null", [](const std::string& path) { return symlink("/dev/null", path.c_str()) == 0; },
     kLinkRefusal},
    {"FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; },
     "it is a FIFO, not a regular file"},
    {"socket", makeSocket, "it is a socket, not a regular file"},
    {"character device",
     [](const std::string& path) { return mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
     "it is a character device, not a regular file"},
};

class HostileWriteTargetTest : public ::testing::Test {
protected:
    HostileWriteTargetTest() { directory.writeFile("outside/kept.csv", "kept"); }

    // Makes the target, or says why it cannot be made here.
    bool make(const STargetCase& target, const std::string& path) {
        if (target.make(path)) {
            return true;
        }
        std::cout << "[  SKIPPED ] " << target.name << ": cannot be made here (" << std::strerror(errno) << ")\n";
        return false;
    }

    // Nothing was written through the target or beside it, and it is still what it was.
    void expectUntouched(const std::string& path, mode_t type) {
        EXPECT_EQ(typeAt(path), type);
        EXPECT_FALSE(std::filesystem::exists("outside/missing.csv"));
        EXPECT_EQ(readFile("outside/kept.csv"), "kept");
        EXPECT_EQ(typeAt(path + ".partial"), 0u);
    }

    ScopedTempDir directory;
};

TEST_F(HostileWriteTargetTest, EveryWriterRefusesTargetsThatAreNotRegularFilesAndNamesTheirKind) {
    const std::function<bool(const std::string&, std::string&)> writers[] = {
        [](const std::string& path, std::string& error) { return canWriteFile(path, error); },
        [](const std::string& path, std::string& error) { return writeFileReplacing(path, "a,b\n", error); },
        [](const std::string& path, std::string& error) {
            return writeWholeFile(path, {1, 2, 3}, error);
        },
    };
    for (const STargetCase& target : kTargets) {
        SCOPED_TRACE(target.name);
        const std::string path = "target";
        std::filesystem::remove(path);
        if (!make(target, path)) {
            continue;
        }
        const mode_t type = typeAt(path);
        // A reader keeps a write to the FIFO from blocking: only the refusal may stop it.
        const int reader = type == S_IFIFO ? open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        for (std::size_t writer = 0; writer < std::size(writers); ++writer) {
            SCOPED_TRACE("writer " + std::to_string(writer));
            std::string error;
            EXPECT_FALSE(writers[writer](path, error));
            EXPECT_EQ(error, target.refusal);
            expectUntouched(path, type);
        }
        if (reader != -1) {
            close(reader);
        }
    }
}

TEST_F(HostileWriteTargetTest, ARecordingRefusesFrameNamesThatAreNotRegularFilesBeforeItsFirstFrame) {
    for (const STargetCase& target : kTargets) {
        SCOPED_TRACE(target.name);
        std::filesystem::remove_all("rec");
        std::filesystem::create_directory("rec");
        if (!make(target, "rec/frame-000002.png")) {
            continue;
        }
        const mode_t type = typeAt("rec/frame-000002.png");
        LogCapture log;
        CFrameRecorder recorder("rec", 30.0, 3);
        EXPECT_FALSE(recorder.prepare(true));
        EXPECT_TRUE(log.contains("Error", "CFrameRecorder::prepare",
                                 std::string("Cannot record frame rec/frame-000002.png: ") + target.refusal + "."))
            << log.dump();
        expectUntouched("rec/frame-000002.png", type);
    }
}

// Only the names the recording will write matter: a link past its last frame, or spelt with more digits, stays.
TEST_F(HostileWriteTargetTest, ARecordingLeavesLinksItWillNotWriteAlone) {
    std::filesystem::create_directory("rec");
    ASSERT_TRUE(linkTo("outside/missing.csv", "rec/frame-000003.png"));
    ASSERT_TRUE(linkTo("outside/missing.csv", "rec/frame-0000001.png"));
    CFrameRecorder recorder("rec", 30.0, 3);
    EXPECT_TRUE(recorder.prepare(false));
    EXPECT_EQ(typeAt("rec/frame-000003.png"), static_cast<mode_t>(S_IFLNK));
}

} // namespace
