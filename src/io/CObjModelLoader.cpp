#include "io/CObjModelLoader.h"

#include "debug/CLogger.h"
#include "io/CTextLines.h"
#include "io/LoggedDataFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <type_traits>

namespace {

constexpr std::size_t kCornersPerFace = 3;

// Reads numbers like formatted stream extraction: white space is skipped, and once a read fails every
// further read of the line fails too.
class CLineCursor {
public:
    CLineCursor(const std::string& line, std::size_t start)
        : current(line.data() + (start < line.size() ? start : line.size())), end(line.data() + line.size()) {}

    // A missing or unreadable number counts as 0; one beyond float's range is read as infinite (or 0 below it), as
    // strtof reads it, so that the triangles using it are dropped with a warning.
    float readFloat() {
        float value = 0.0f;
        return readNumber(value) ? value : 0.0f;
    }

    bool readIndex(long& value) { return readNumber(value); }

    // Any one character, normally the slash between corner indices.
    bool skipCharacter() {
        if (failed || current == end) {
            failed = true;
            return false;
        }
        ++current;
        return true;
    }

private:
    template <typename T>
    bool readNumber(T& value) {
        while (!failed && current != end && std::isspace(static_cast<unsigned char>(*current))) {
            ++current;
        }
        if (failed || !startsNumber()) {
            failed = true;
            return false;
        }
        const char* start = *current == '+' ? current + 1 : current;
        const std::from_chars_result result = std::from_chars(start, end, value);
        if constexpr (std::is_floating_point_v<T>) {
            if (result.ec == std::errc::result_out_of_range) {
                value = std::strtof(std::string(current, result.ptr).c_str(), nullptr);
                current = result.ptr;
                return true;
            }
        }
        if (result.ec != std::errc()) {
            failed = true;
            return false;
        }
        current = result.ptr;
        return true;
    }

    // from_chars alone would also take "inf", "nan" or "+-1", which stream extraction refuses.
    bool startsNumber() const {
        const char* digits = current;
        if (digits != end && (*digits == '+' || *digits == '-')) {
            ++digits;
        }
        return digits != end && (std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.');
    }

    const char* current;
    const char* end;
    bool failed = false;
};

bool startsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

bool allFinite(const std::vector<float>& entries, long index, std::size_t width) {
    const auto first = entries.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(index) - 1) * width);
    return std::all_of(first, first + static_cast<std::ptrdiff_t>(width), [](float v) { return std::isfinite(v); });
}

// OBJ indices are 1-based positions in the entries read so far.
bool isValidIndex(long index, const std::vector<float>& entries, std::size_t width) {
    return index >= 1 && static_cast<std::size_t>(index) <= entries.size() / width;
}

} // namespace

bool CObjModelLoader::load(const std::string& file) {
    std::string content;
    if (!readDataFileLogged(file, EDataFileKind::Mesh, LOG_SITE("CObjModelLoader::load"),
                            "The mesh file %s could not be opened.", content)) {
        return false;
    }
    CTextLines lines(content);
    std::string line;
    std::size_t lineNumber = 0;
    while (lines.next(line)) {
        ++lineNumber;
        if (!parseLine(line)) {
            LOG_ERROR("CObjModelLoader::load", "The mesh file %s has an invalid face in line %zu.", file.c_str(),
                      lineNumber);
            return false;
        }
    }
    // Drawing nothing every frame would hide the fault; the load fails where the file can be named.
    if (positions.empty()) {
        LOG_ERROR("CObjModelLoader::load", "The mesh file %s has no triangles.", file.c_str());
        return false;
    }
    LOG_INFO("CObjModelLoader::load", "Loaded obj model %s with %u triangles.", file.c_str(),
             static_cast<unsigned>(positions.size() / 9));
    return true;
}

bool CObjModelLoader::parseLine(const std::string& line) {
    if (startsWith(line, "v ")) {
        CLineCursor cursor(line, 2);
        for (int i = 0; i < 3; ++i) {
            filePositions.push_back(cursor.readFloat());
        }
    } else if (startsWith(line, "vt")) {
        CLineCursor cursor(line, 3);
        for (int i = 0; i < 2; ++i) {
            fileTexCoords.push_back(cursor.readFloat());
        }
    } else if (startsWith(line, "vn")) {
        CLineCursor cursor(line, 3);
        for (int i = 0; i < 3; ++i) {
            fileNormals.push_back(cursor.readFloat());
        }
    } else if (startsWith(line, "f")) {
        return parseFace(line);
    }
    return true;
}

// Only the first three corners count; polygons are not triangulated. A corner with a missing, zero, negative
// or out-of-range index fails the face, and nothing of it is appended.
bool CObjModelLoader::parseFace(const std::string& line) {
    CLineCursor cursor(line, 2);
    long corners[kCornersPerFace][3] = {};
    for (auto& corner : corners) {
        const bool read = cursor.readIndex(corner[0]) && cursor.skipCharacter() && cursor.readIndex(corner[1]) &&
                          cursor.skipCharacter() && cursor.readIndex(corner[2]);
        if (!read || !isValidIndex(corner[0], filePositions, 3) || !isValidIndex(corner[1], fileTexCoords, 2) ||
            !isValidIndex(corner[2], fileNormals, 3)) {
            return false;
        }
    }
    // A value such as 1e999 would spoil the triangle and the bounds of the whole mesh: the triangle is dropped.
    for (const auto& corner : corners) {
        if (!allFinite(filePositions, corner[0], 3) || !allFinite(fileTexCoords, corner[1], 2) ||
            !allFinite(fileNormals, corner[2], 3)) {
            ++droppedTriangles;
            return true;
        }
    }
    for (const auto& corner : corners) {
        appendEntries(filePositions, corner[0], 3, positions);
        appendEntries(fileTexCoords, corner[1], 2, texCoords);
        appendEntries(fileNormals, corner[2], 3, normals);
    }
    return true;
}

void CObjModelLoader::appendEntries(const std::vector<float>& source, long index, std::size_t width,
                                    std::vector<float>& target) {
    const auto first = source.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(index) - 1) * width);
    target.insert(target.end(), first, first + static_cast<std::ptrdiff_t>(width));
}
