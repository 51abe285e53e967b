// ostrel-bench: renders the showcase scene with each renderer and a few render settings, then the courtyard with 16
// to 1024 unshadowed point lights shaded by cells and by volumes, and prints the mean frame time, the GPU time of
// every pass (GL timer queries) and the floor of the work the frame must do, all measured in the same run, as a
// Markdown table. Run it from the repository root, on a display or under Xvfb:
//   ./build/bench/ostrel-bench [frames]                  the table
//   ./build/bench/ostrel-bench --scaling FILE [frames]   frame and floor against point lights and objects, as CSV
//   ./build/bench/ostrel-bench --shadow-sizes [frames]   shadowed lights with cube faces by size on screen and all
//                                                        of the largest side
//   ./build/bench/ostrel-bench --bare-window             start-up of a bare window with one swap
//   ./build/bench/ostrel-bench --row NAME [--field-of-view RADIANS] [frames]
//                                                        one row of the table, optionally through
//                                                        another vertical field of view
#include "CRendererBenchmark.h"
#include "debug/ProcessAge.h"
#include "graphics/window/CGlfwWindow.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Sends the log lines of start-up to /dev/null so that the table stands alone on the console.
class CQuietConsole {
public:
    CQuietConsole() : savedOutput(dup(STDOUT_FILENO)) {
        std::cout.flush();
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    ~CQuietConsole() {
        std::cout.flush();
        if (savedOutput >= 0) {
            dup2(savedOutput, STDOUT_FILENO);
            close(savedOutput);
        }
    }
    CQuietConsole(const CQuietConsole&) = delete;
    CQuietConsole& operator=(const CQuietConsole&) = delete;

private:
    int savedOutput;
};

// The least a program with a window can do before its first frame: a window with its context, one swap.
int bareWindow() {
    double shownAfter = 0.0;
    {
        const CQuietConsole quiet;
        CGlfwWindow window;
        if (!window.init(CRendererBenchmark::kWidth, CRendererBenchmark::kHeight, "ostrel-bench")) {
            return 1;
        }
        glClear(GL_COLOR_BUFFER_BIT);
        window.swapBuffers();
        glFinish();
        shownAfter = secondsSinceProcessStart();
    }
    glfwTerminate();
    std::printf("Bare window: first frame shown %.3f s after the process started.\n", shownAfter);
    return 0;
}

int frameCountArgument(int argc, char** argv, int index) {
    return argc > index ? std::max(1, std::atoi(argv[index])) : 60;
}

// What a --row run measures: a row name, the field of view and the number of frames.
struct SRowRequest {
    std::string name;
    float fieldOfView = 0.0f;
    int frames = 60;
};

// "--row NAME [--field-of-view RADIANS] [frames]"; false for anything else. The field of view is taken as radians
// whatever its size, as the program's camera takes its 45.0.
bool parseRowRequest(int argc, char** argv, SRowRequest& request) {
    if (argc < 3 || std::strcmp(argv[1], "--row") != 0) {
        return false;
    }
    request.name = argv[2];
    int index = 3;
    if (argc > index + 1 && std::strcmp(argv[index], "--field-of-view") == 0) {
        char* end = nullptr;
        request.fieldOfView = std::strtof(argv[index + 1], &end);
        if (end == argv[index + 1] || *end != '\0' || !std::isfinite(request.fieldOfView) ||
            request.fieldOfView <= 0.0f) {
            return false;
        }
        index += 2;
    }
    request.frames = frameCountArgument(argc, argv, index);
    return argc <= index + 1;
}

// Starts the benchmark with the start-up log silenced and hands it to measure, whose text becomes the output; false,
// with a message, when start-up fails.
template <typename Measure>
bool measureQuietly(std::string& output, Measure&& measure) {
    bool ready = false;
    {
        const CQuietConsole quiet;
        // GL objects are released while the context exists, before GLFW goes down.
        CRendererBenchmark benchmark;
        ready = benchmark.init();
        if (ready) {
            output = measure(benchmark);
        }
    }
    glfwTerminate();
    if (!ready) {
        std::fprintf(stderr, "ostrel-bench: start-up failed; run it from the repository root with a display.\n");
    }
    return ready;
}

int runRow(int argc, char** argv) {
    SRowRequest request;
    if (!parseRowRequest(argc, argv, request)) {
        std::fprintf(stderr, "ostrel-bench: usage: ostrel-bench --row NAME [--field-of-view RADIANS] [frames]\n");
        return 2;
    }
    std::string output;
    const bool ready = measureQuietly(output, [&](CRendererBenchmark& benchmark) {
        if (request.fieldOfView > 0.0f) {
            benchmark.setFieldOfView(request.fieldOfView);
        }
        return benchmark.runRow(request.name, request.frames);
    });
    if (!ready) {
        return 1;
    }
    if (output.empty()) {
        std::fprintf(stderr, "ostrel-bench: no row is named '%s'.\n", request.name.c_str());
        return 2;
    }
    std::fputs(output.c_str(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) {
        return bareWindow();
    }
    if (argc > 1 && std::strcmp(argv[1], "--row") == 0) {
        return runRow(argc, argv);
    }
    const bool scaling = argc > 2 && std::strcmp(argv[1], "--scaling") == 0;
    const bool shadowSizes = argc > 1 && std::strcmp(argv[1], "--shadow-sizes") == 0;
    const int frames = frameCountArgument(argc, argv, scaling ? 3 : shadowSizes ? 2 : 1);
    std::string output;
    const bool ready = measureQuietly(output, [&](CRendererBenchmark& benchmark) {
        return scaling       ? benchmark.runScaling(frames)
               : shadowSizes ? benchmark.runShadowSizes(frames)
                             : benchmark.run(frames);
    });
    if (!ready) {
        return 1;
    }
    if (!scaling) {
        std::fputs(output.c_str(), stdout);
        return 0;
    }
    FILE* csv = std::fopen(argv[2], "w");
    const bool written = csv != nullptr && std::fputs(output.c_str(), csv) >= 0;
    if (csv == nullptr || std::fclose(csv) != 0 || !written) {
        std::fprintf(stderr, "ostrel-bench: cannot write %s.\n", argv[2]);
        return 1;
    }
    return 0;
}
