#include "demo/OstrelDemo.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <epoxy/gl.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

constexpr int kDrops = 10;
// Viewport calls between two drops: several frames, so that each drop is taken and drawn before the next.
constexpr int kCallsBetweenDrops = 120;

long residentMegabytes() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// Drops the model onto the window again and again from inside the frame loop, noting resident memory before each
// drop (the previous one taken and drawn by then), and ends the loop after the last.
struct DropDriver {
    static void EPOXY_CALLSPEC viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
        driver(x, y, width, height);
        if (++calls % kCallsBetweenDrops != 0) {
            return;
        }
        resident.push_back(residentMegabytes());
        if (static_cast<int>(resident.size()) > kDrops) {
            glfwSetWindowShouldClose(window, GLFW_TRUE);
            return;
        }
        // A copy of the model under a name of its own each time, so that it is read anew.
        const std::string copy = folder + "/model" + std::to_string(resident.size()) + ".obj";
        std::filesystem::copy_file(folder + "/model.obj", copy);
        const char* paths[] = {copy.c_str()};
        drop(window, 1, paths);
    }

    static inline GLFWwindow* window = nullptr;
    static inline GLFWdropfun drop = nullptr;
    static inline PFNGLVIEWPORTPROC driver = nullptr;
    static inline std::string folder;
    static inline int calls = 0;
    static inline std::vector<long> resident;
};

void writeTexturedModel(const ScopedTempDir& dir, const std::string& name) {
    const unsigned side = 2048;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * side * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>((i * 7) ^ (i >> 11));
    }
    std::vector<unsigned char> png;
    lodepng::encode(png, pixels, side, side, LCT_RGB, 8);
    dir.writeFile(name + ".png", std::string(png.begin(), png.end()));
    dir.writeFile(name + ".mtl", "newmtl skin\nKd 1 1 1\nmap_Kd " + name + ".png\n");
    dir.writeFile(name + ".obj", "mtllib " + name +
                                     ".mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                     "usemtl skin\nf 1/1 2/2 3/3\n");
}

// A model dropped onto the window replaces what is shown; dropping the same model (from files of its own) again and
// again must not keep the memory of every earlier drop: its records, pixels and GPU objects.
TEST(ModelDropMemoryTest, DroppingTheSameModelTenTimesKeepsTheMemoryOfOne) {
    ScopedTempDir dir;
    dir.copyFromSource("data");
    dir.writeFile("data/demo.ini", "[window]\nwidth=160\nheight=120\n[renderer]\ntype=deferred\n");
    writeTexturedModel(dir, "model");
    SCommandLineOptions options;
    options.watchFiles = false;
    for (int attempt = 0; attempt < 20 && glfwInit() == GLFW_FALSE; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    OstrelDemo demo(options);
    ASSERT_EQ(demo.init("data/demo.ini"), 0);

    DropDriver::window = glfwGetCurrentContext();
    DropDriver::drop = glfwSetDropCallback(DropDriver::window, nullptr);
    glfwSetDropCallback(DropDriver::window, DropDriver::drop);
    ASSERT_NE(DropDriver::drop, nullptr);
    DropDriver::folder = dir.path();
    DropDriver::driver = reinterpret_cast<PFNGLVIEWPORTPROC>(glfwGetProcAddress("glViewport"));
    const PFNGLVIEWPORTPROC saved = epoxy_glViewport;
    epoxy_glViewport = &DropDriver::viewport;
    LogCapture log;
    EXPECT_EQ(demo.run(), 0);
    epoxy_glViewport = saved;

    const std::vector<long>& resident = DropDriver::resident;
    ASSERT_EQ(static_cast<int>(resident.size()), kDrops + 1);
    for (std::size_t i = 0; i < resident.size(); ++i) {
        std::cout << "before drop " << i + 1 << ": " << resident[i] << " MB resident" << std::endl;
    }
    // resident[1] is after the first drop; the last entry after the tenth.
    EXPECT_LE(resident.back(), resident[1] + resident[1] / 10);
    for (const auto& entry : log.entries()) {
        EXPECT_NE(entry.level, "Error") << entry.function << ": " << entry.message;
    }
}

} // namespace
