/*
 * Checks the search for the OBJ face at which the summed squares of corner counts pass a limit,
 * and the line number and corner count it reports. The texts are generated around that limit, with
 * odd line ends and separators mixed in.
 */
#include "io/model/ObjFaceSize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string faceOf(int corners) {
    std::string face = "f";
    for (int i = 1; i <= corners; ++i) {
        face += " " + std::to_string(i) + "/" + std::to_string(i);
    }
    return face;
}

TEST(ObjFaceSizeTest, AddsUpTheSquaresOfFacesOfMoreThanFourCornersAsTheLibraryCountsLines) {
    // 4096 faces of 256 corners sum to 4096 * 65536 = 268435456, exactly the limit. One pentagon
    // adds 25 and passes it; a single face passes it from 16385 corners, as 16384 squared equals
    // it.
    std::string atTheLimit;
    for (int i = 0; i < 4096; ++i) {
        atTheLimit += faceOf(256) + "\n";
    }
    const struct {
        const char* description;
        std::string text;
        bool found;
        std::size_t line;
        std::size_t vertices;
    } cases[] = {
        {"exactly the limit, with triangles and quads that cost nothing", atTheLimit + "f 1 2 3\nf 1 2 3 4\n", false, 0,
         0},
        {"one pentagon more", atTheLimit + "f 1 2 3\n" + faceOf(5) + "\n", true, 4098, 5},
        {"one face past the limit", "v 0 0 0\n" + faceOf(16385), true, 2, 16385},
        {"carriage returns end lines, blanks and tabs separate corners",
         "#\r\n\r  " + faceOf(8000) + "\r" + std::string("f\t1  2\t\t3 ") + faceOf(16384).substr(1), true, 4, 16387},
        {"a face word needs a blank after it, a zero byte ends the line",
         faceOf(16385).replace(0, 1, "fa") + "\n" + faceOf(100) + std::string(1, '\0') + faceOf(16385).substr(1), false,
         0, 0},
    };
    for (const auto& testCase : cases) {
        SObjFaceSize face;
        EXPECT_EQ(findOversizedObjFace(testCase.text, face), testCase.found) << testCase.description;
        // Without a find, line and vertices must be 0.
        EXPECT_EQ(face.line, testCase.line) << testCase.description;
        EXPECT_EQ(face.vertices, testCase.vertices) << testCase.description;
    }
}

} // namespace
