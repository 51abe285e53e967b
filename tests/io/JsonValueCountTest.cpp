#include "io/JsonDocument.h"

#include <gtest/gtest.h>

namespace {

// The count decides what is parsed, so what only looks like a value (inside strings and comments) must not count.
TEST(JsonValueCountTest, CountsEveryValueAndMemberNameOutsideStringsAndComments) {
    const struct {
        const char* text;
        std::uint64_t values;
    } cases[] = {
        {"", 0},
        {"[]", 1},
        {"[0, -1.5e+3, true, null]", 5},
        {R"({"a": [1, 2], "b": {}})", 7},
        {R"(["[{,", "\"]", "x\\"])", 4},
        {"// [1, 2, 3]\n[1 /* , 2, [3] */]", 2},
        {"[0,0,0,0", 5},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(countJsonValues(testCase.text), testCase.values) << testCase.text;
    }
}

} // namespace
