#include "io/model/ObjFaceSize.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Corners of a face line, counted as the library reads them: words separated by blanks (or a carriage return)
// after "f", up to the end of the line or a zero byte.
std::size_t cornersOf(const std::string& text, std::size_t begin, std::size_t end) {
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    if (end - begin < 2 || text[begin] != 'f' || !isBlank(text[begin + 1])) {
        return 0;
    }
    std::size_t corners = 0;
    bool inWord = false;
    for (std::size_t i = begin + 2; i < end && text[i] != '\0'; ++i) {
        const bool separator = isBlank(text[i]) || text[i] == '\r';
        corners += !separator && !inWord ? 1 : 0;
        inWord = !separator;
    }
    return corners;
}

} // namespace

bool findOversizedObjFace(const std::string& text, SObjFaceSize& face) {
    std::size_t line = 0;
    std::size_t begin = 0;
    std::uint64_t work = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && !isLineEnd(text[end])) {
            ++end;
        }
        ++line;
        const std::uint64_t corners = cornersOf(text, begin, end);
        // Triangles and quads are split in constant time.
        work += corners > 4 ? corners * corners : 0;
        if (work > kMaxObjTriangulationWork) {
            face = {line, static_cast<std::size_t>(corners), work};
            return true;
        }
        // A carriage return and a line feed end one line.
        begin = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    return false;
}

std::string oversizedObjFaceClause(const SObjFaceSize& face) {
    return "has faces too large to triangulate: with the face of " + std::to_string(face.vertices) +
           " vertices in line " + std::to_string(face.line) +
           ", the squares of the vertex counts of faces of more than four vertices add up to " +
           std::to_string(face.work) + ", more than the limit of " + std::to_string(kMaxObjTriangulationWork);
}
