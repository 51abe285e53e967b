#pragma once

#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <type_traits>

namespace testing_support {

template <auto& Slot, typename Function = std::remove_reference_t<decltype(Slot)>>
class ScopedGLCallCounter;

// Counts the calls of one GL entry point while forwarding each to the driver, by pointing libepoxy's dispatch
// slot (such as epoxy_glUseProgram) at a counting function for the lifetime of the object. GL still does all
// the work; this only observes how often it is asked.
template <auto& Slot, typename Result, typename... Args>
class ScopedGLCallCounter<Slot, Result (*)(Args...)> {
public:
    explicit ScopedGLCallCounter(const char* glName) : saved(Slot) {
        driverFunction() = reinterpret_cast<Result (*)(Args...)>(glfwGetProcAddress(glName));
        calls() = 0;
        Slot = &countingCall;
    }
    ~ScopedGLCallCounter() { Slot = saved; }
    ScopedGLCallCounter(const ScopedGLCallCounter&) = delete;
    ScopedGLCallCounter& operator=(const ScopedGLCallCounter&) = delete;

    int count() const { return calls(); }

private:
    static Result countingCall(Args... args) {
        ++calls();
        return driverFunction()(args...);
    }
    static int& calls() {
        static int counter = 0;
        return counter;
    }
    static Result (*&driverFunction())(Args...) {
        static Result (*function)(Args...) = nullptr;
        return function;
    }

    Result (*saved)(Args...);
};

} // namespace testing_support
