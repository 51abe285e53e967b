#pragma once

#include <exception>
#include <string>

// The folder part of a file name, with its trailing slash; empty for a file in the working directory.
std::string folderOf(const std::string& file);

// A parser's message as the end of one of our sentences: without trailing line breaks or full stops.
std::string asClause(std::string text);

// Why a parser that threw stopped, in words that name no library internals: the exception's own text tells of the
// library's containers, not of the file.
std::string thrownReason(const std::exception& exception, const std::string& parserName);
