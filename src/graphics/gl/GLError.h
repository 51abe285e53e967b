#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

// Drains GL's error queue. Returns true and replaces errorText with the texts of the known errors read (one line
// per error code) when there was at least one; otherwise returns false and leaves errorText untouched.
bool checkGLError(std::string& errorText);

// The text that checkGLError reports for the error codes read in this order, with the same result and output rules.
// Kept apart because some drivers (Mesa among them) hold only one pending error at a time.
bool describeGLErrors(const std::vector<GLenum>& errors, std::string& errorText);
