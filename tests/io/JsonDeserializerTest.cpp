/*
 * Checks the conversion of JSON nodes to float, vector, string and bool. Each table row is parsed
 * into a node, converted over a sentinel value, and compared by result, logged messages and final
 * value. A failed conversion must leave the sentinel in place; the table runner checks this for
 * all four types.
 */
#include "io/JsonDeserializer.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <memory>
#include <sstream>
#include <vector>

namespace {

// A member of a parsed document, so that "missing" is looked up exactly as the loaders do.
Json::Value member(const std::string& valueText) {
    Json::Value root;
    if (!valueText.empty()) {
        std::istringstream stream("{\"value\": " + valueText + "}");
        Json::CharReaderBuilder builder;
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(builder, stream, &root, &errors)) << errors;
    }
    // Indexing a null root yields a null member, so a missing member and an explicit null look the
    // same to deserialize.
    return root["value"];
}

std::vector<std::string> errorMessages(const testing_support::LogCapture& log) {
    std::vector<std::string> messages;
    // Level and function are checked here for each entry, which leaves the tables to list only the
    // message texts, in the order they were logged.
    for (const testing_support::LogEntry& entry : log.entries()) {
        EXPECT_EQ("Error", entry.level);
        EXPECT_EQ("deserialize", entry.function);
        messages.push_back(entry.message);
    }
    return messages;
}

struct SCase {
    std::string valueText; // empty: the member is missing
    bool succeeds;
    std::vector<std::string> messages;
};

// Row i of the cases belongs to entry i of the expected values. Rows that fail still need a
// placeholder there, or the entries of later rows would shift; the placeholder itself is not
// compared.
template <typename T>
void checkCases(const std::vector<SCase>& cases, const T& sentinel, const std::vector<T>& expectedValues) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SCase& testCase = cases[i];
        SCOPED_TRACE("value: " + (testCase.valueText.empty() ? std::string("<missing>") : testCase.valueText));
        const Json::Value node = member(testCase.valueText);
        // A new capture for each row keeps the messages of earlier rows out of the comparison.
        testing_support::LogCapture log;
        T value = sentinel;
        EXPECT_EQ(testCase.succeeds, deserialize(node, value));
        EXPECT_EQ(testCase.messages, errorMessages(log));
        EXPECT_EQ(testCase.succeeds ? expectedValues[i] : sentinel, value);
    }
}

const std::string kEmpty = "Node is empty.";
const std::string kNotNumeric = "Node data type is not numeric.";

} // namespace

TEST(JsonDeserializerTest, Float) {
    // An empty array counts as an empty node and so gives the same message as null, not the one
    // about the type.
    checkCases<float>(
        {
            {"2", true, {}},
            {"-0.25", true, {}},
            {"true", false, {kNotNumeric}},
            {"\"2\"", false, {kNotNumeric}},
            {"", false, {kEmpty}},
            {"null", false, {kEmpty}},
            {"[]", false, {kEmpty}},
        },
        7.0f, {2.0f, -0.25f, 0, 0, 0, 0, 0});
}

TEST(JsonDeserializerTest, Vector) {
    const glm::vec3 unused(0.0f);
    // A bad element logs its own message first, then the vector adds the index. With [1, "a", 3]
    // the first element is valid, yet the result stays at 9 in all components, so nothing is
    // assigned until every element has converted.
    checkCases<glm::vec3>(
        {
            {"[1, 2.5, -3]", true, {}},
            {"", false, {kEmpty}},
            {"[]", false, {kEmpty}},
            {"{\"x\": 1}", false, {"Node data type is not array."}},
            {"4", false, {"Node data type is not array."}},
            {"[1, 2]", false, {"Node data type is not array with size 3."}},
            {"[1, 2, 3, 4]", false, {"Node data type is not array with size 3."}},
            {"[1, \"a\", 3]", false, {kNotNumeric, "Node data at index 1 is invalid."}},
            {"[1, 2, null]", false, {kEmpty, "Node data at index 2 is invalid."}},
        },
        glm::vec3(9.0f),
        {glm::vec3(1.0f, 2.5f, -3.0f), unused, unused, unused, unused, unused, unused, unused, unused});
}

TEST(JsonDeserializerTest, Text) {
    // An empty string is a proper value and succeeds, unlike a missing member.
    checkCases<std::string>(
        {
            {"\"\"", true, {}},
            {"\"data/mesh/box.obj\"", true, {}},
            {"", false, {kEmpty}},
            {"3", false, {"Node data type is not string."}},
            {"[\"a\"]", false, {"Node data type is not string."}},
        },
        "sentinel", {"", "data/mesh/box.obj", "", "", ""});
}

TEST(JsonDeserializerTest, Bool) {
    const std::string notBoolean = "Node data type is not boolean.";
    // Bool is the lenient type: missing and null succeed as false, and numbers are true unless
    // zero, so 0.5 gives true. An empty array is reported as not boolean rather than as empty. The
    // sentinel is true so that the false written for a missing member can be told from an
    // untouched value.
    checkCases<bool>(
        {
            {"", true, {}},
            {"null", true, {}},
            {"true", true, {}},
            {"false", true, {}},
            {"0", true, {}},
            {"-3", true, {}},
            {"0.5", true, {}},
            {"\"true\"", false, {notBoolean}},
            {"[true]", false, {notBoolean}},
            {"[]", false, {notBoolean}},
            {"{}", false, {notBoolean}},
        },
        true, {false, false, true, false, false, true, true, false, false, false, false});
}
