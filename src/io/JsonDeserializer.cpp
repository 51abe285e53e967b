/*
 * Converts JSON nodes to C++ values, one overload per destination type. The float, vector and
 * string readers reject an empty node first, then a wrong type, and assign last; the vector reader
 * runs the float reader on its elements. The bool reader skips the empty test, because null is a
 * valid input there.
 */
#include "io/JsonDeserializer.h"

#include "debug/CLogger.h"

namespace {

bool isNumber(const Json::Value& node) {
    const Json::ValueType type = node.type();
    return type == Json::intValue || type == Json::uintValue || type == Json::realValue;
}

// Null, which is also what a missing member looks up to, or an array or object without elements.
bool isEmptyNode(const Json::Value& node) {
    if (node.empty()) {
        LOG_ERROR("deserialize", "Node is empty.");
        return true;
    }
    return false;
}

} // namespace

bool deserialize(const Json::Value& node, float& value) {
    if (isEmptyNode(node)) {
        return false;
    }
    if (!isNumber(node)) {
        LOG_ERROR("deserialize", "Node data type is not numeric.");
        return false;
    }
    value = node.asFloat();
    return true;
}

bool deserialize(const Json::Value& node, glm::vec3& value) {
    if (isEmptyNode(node)) {
        return false;
    }
    if (!node.isArray()) {
        LOG_ERROR("deserialize", "Node data type is not array.");
        return false;
    }
    if (node.size() != 3) {
        LOG_ERROR("deserialize", "Node data type is not array with size 3.");
        return false;
    }
    // Filled apart from value, so that [1, 2, "x"] fails at index 2 without leaving two new
    // components behind. The float reader logs the cause, and the line below adds the index.
    glm::vec3 components;
    for (Json::ArrayIndex index = 0; index < 3; ++index) {
        if (!deserialize(node[index], components[static_cast<glm::length_t>(index)])) {
            LOG_ERROR("deserialize", "Node data at index %u is invalid.", static_cast<unsigned int>(index));
            return false;
        }
    }
    value = components;
    return true;
}

bool deserialize(const Json::Value& node, std::string& value) {
    if (isEmptyNode(node)) {
        return false;
    }
    // An empty string is not an empty node to JsonCpp, so "" gets this far and is accepted.
    if (!node.isString()) {
        LOG_ERROR("deserialize", "Node data type is not string.");
        return false;
    }
    value = node.asString();
    return true;
}

bool deserialize(const Json::Value& node, bool& value) {
    if (node.isNull()) {
        value = false;
        return true;
    }
    if (node.isBool()) {
        value = node.asBool();
        return true;
    }
    if (isNumber(node)) {
        // Compared as a double, so that 0.5 reads as true; as an integer it would become 0.
        value = node.asDouble() != 0.0;
        return true;
    }
    LOG_ERROR("deserialize", "Node data type is not boolean.");
    return false;
}
