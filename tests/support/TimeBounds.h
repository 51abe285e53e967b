#pragma once

namespace testing_support {

// Seconds that bounded work may take in this build: the sanitized build runs it about three times slower, as it
// holds about three times the memory (see the memory ceilings of tests/CMakeLists.txt).
constexpr double secondsAllowed(double inRelease) {
#ifdef OSTREL_SANITIZED
    return 3.0 * inRelease;
#else
    return inRelease;
#endif
}

} // namespace testing_support
