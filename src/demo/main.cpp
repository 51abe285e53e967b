#include "demo/OstrelDemo.h"

#include <cstdio>
#include <exception>

int main() {
    // Our code throws nothing; this only stops a library exception (such as bad_alloc) from aborting silently.
    try {
        OstrelDemo demo;
        if (demo.init("data/demo.ini") != 0) {
            return 1;
        }
        return demo.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Fatal: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Fatal: unknown exception\n");
    }
    return 1;
}
