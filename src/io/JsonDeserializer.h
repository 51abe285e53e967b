#pragma once

#include <glm/glm.hpp>
#include <json/value.h>

#include <string>

// Typed readers for parsed JSON nodes. Each checks the node's type before touching it, logs what is wrong
// and writes its destination only when it returns true.

// A JSON integer or real.
bool deserialize(const Json::Value& node, float& value);
// A JSON array of exactly three numbers.
bool deserialize(const Json::Value& node, glm::vec3& value);
// A JSON string.
bool deserialize(const Json::Value& node, std::string& value);
// Null reads as false, numbers as "not zero", booleans as themselves; strings, arrays and objects fail.
bool deserialize(const Json::Value& node, bool& value);
