#include "graphics/renderer/DeferredRendererFixture.h"

#include <numeric>

namespace {

using deferred_testing::DeferredRendererTest;
using deferred_testing::Pixel;

constexpr int kSide = 256;

// A tall thin post standing on a white ground under a low sun, whose long shadow runs diagonally across the image
// of a camera looking straight down at it.
class CascadedShadowTest : public DeferredRendererTest {
protected:
    void SetUp() override {
        DeferredRendererTest::SetUp();
        ASSERT_TRUE(createRenderer());
        window.width = kSide;
        window.height = kSide;
        addGround(whiteMaterial());
        const ResourceId red = resourceManager.createImage({255, 0, 0}, 1, 1, EColorFormat::RGB);
        scene.addSceneObject(boxMesh(), resourceManager.createMaterial(red, -1, -1, -1, -1, -1),
                             glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f), glm::vec3(0.2f, 1.0f, 0.2f));
        scene.setAmbientLight(glm::vec3(1.0f), 0.1f);
        scene.addDirectionalLight(glm::vec3(1.0f, -1.0f, 0.35f), glm::vec3(1.0f), 1.0f, true);
    }

    void lookDownFrom(const glm::vec3& eye) {
        setCamera(eye, glm::vec3(eye.x, 0.0f, eye.z), glm::vec3(0.0f, 0.0f, -1.0f));
    }

    // The window's pixels, bottom row first.
    std::vector<Pixel> readFrame() const {
        std::vector<std::uint8_t> rgba(kSide * kSide * 4);
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<Pixel> pixels;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            pixels.push_back(Pixel{rgba[i], rgba[i + 1], rgba[i + 2]});
        }
        return pixels;
    }

    // The width of a pixel on the ground, seen from the given height (60 degrees across the window).
    static float groundPixel(float height) {
        return 2.0f * height * std::tan(glm::radians(30.0f)) / static_cast<float>(kSide);
    }
};

// Where, in a column of the image, the shadow's edge lies: the row (with fractions) at which the brightness falls
// the given share of the way from lit to shadowed, searched downwards from the top of the image.
float edgeRow(const std::vector<Pixel>& frame, int column, float lit, float shadowed, float share = 0.5f) {
    const float level = lit + share * (shadowed - lit);
    for (int row = kSide - 2; row >= 0; --row) {
        const auto above = static_cast<float>(frame[(row + 1) * kSide + column].luminance());
        const auto here = static_cast<float>(frame[row * kSide + column].luminance());
        if (above >= level && here < level) {
            return static_cast<float>(row) + (level - here) / (above - here);
        }
    }
    return -1.0f;
}

TEST_F(CascadedShadowTest, AClosePeekAtASmallObjectsShadowShowsNoBlocksWiderThanTwoPixels) {
    // 0.8 units above the shadow: a pixel is 3.6 mm of ground, where the single map had 75 mm texels.
    lookDownFrom(glm::vec3(0.6f, 0.8f, 0.2f));
    drawFrame();
    const std::vector<Pixel> frame = readFrame();
    const float lit = static_cast<float>(frame[(kSide - 4) * kSide + kSide / 2].luminance());
    const float shadowed = static_cast<float>(frame[(kSide / 2) * kSide + kSide / 2].luminance());
    ASSERT_GT(lit, shadowed + 80.0f) << "the middle of the image lies in the shadow, its top on lit ground";
    // The edge runs straight through the image, one pixel down per three across: a texel staircase would show as
    // steps around the straight line fitted through the edge, and large texels as a wide soft edge.
    std::vector<float> columns;
    std::vector<float> rows;
    float widest = 0.0f;
    for (int column = 16; column < kSide - 16; ++column) {
        const float row = edgeRow(frame, column, lit, shadowed);
        ASSERT_GE(row, 0.0f) << "column " << column;
        columns.push_back(static_cast<float>(column));
        rows.push_back(row);
        widest =
            std::max(widest, edgeRow(frame, column, lit, shadowed, 0.1f) - edgeRow(frame, column, lit, shadowed, 0.9f));
    }
    const auto count = static_cast<float>(columns.size());
    const float meanColumn = std::accumulate(columns.begin(), columns.end(), 0.0f) / count;
    const float meanRow = std::accumulate(rows.begin(), rows.end(), 0.0f) / count;
    float covariance = 0.0f;
    float variance = 0.0f;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        covariance += (columns[i] - meanColumn) * (rows[i] - meanRow);
        variance += (columns[i] - meanColumn) * (columns[i] - meanColumn);
    }
    const float slope = covariance / variance;
    float largestStep = 0.0f;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(rows[i] - (meanRow + slope * (columns[i] - meanColumn))));
    }
    EXPECT_NEAR(slope, -0.35f, 0.05f) << "the edge runs down to the right: up the image is towards -z";
    EXPECT_LT(largestStep, 0.5f) << "the edge strays from a straight line by up to " << largestStep << " pixels";
    // The filter spreads an edge over about two texels (2.0 to 2.3 measured with texels of 1.4 to 5.4 pixels): an
    // edge narrower than 4.5 pixels is drawn from texels no wider than two pixels.
    EXPECT_LT(widest, 4.5f) << "the soft edge spans " << widest << " pixels";
}

TEST_F(CascadedShadowTest, ACameraMovingSidewaysSeesTheShadowStayWhereItIsOnTheGround) {
    // Straight down from 2 units, then 3 pixels' width of ground to the side: every ground point moves by exactly
    // 3 pixels in the image, and the post, nearer the camera, by more.
    const glm::vec3 start(0.6f, 2.0f, 0.2f);
    const int shift = 3;
    lookDownFrom(start);
    drawFrame();
    const std::vector<Pixel> before = readFrame();
    lookDownFrom(start + glm::vec3(static_cast<float>(shift) * groundPixel(start.y), 0.0f, 0.0f));
    drawFrame();
    const std::vector<Pixel> after = readFrame();
    const auto isPost = [](const Pixel& pixel) { return pixel.r > pixel.g + 20; };
    int compared = 0;
    int onTheEdge = 0;
    int largestChange = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column + shift < kSide; ++column) {
            const Pixel& now = after[row * kSide + column];
            const Pixel& then = before[row * kSide + column + shift];
            if (isPost(now) || isPost(then)) {
                continue;
            }
            ++compared;
            onTheEdge += now.luminance() > 60 && now.luminance() < 140 ? 1 : 0;
            largestChange = std::max(largestChange, std::abs(now.luminance() - then.luminance()));
        }
    }
    EXPECT_GT(compared, kSide * kSide / 2);
    EXPECT_GT(onTheEdge, 200) << "the shadow's soft edges are among the pixels compared";
    EXPECT_LE(largestChange, 2) << "a ground pixel changed by " << largestChange << " levels";
}

TEST_F(CascadedShadowTest, CascadeColoursTintTheGroundByCascadeFromNearToFar) {
    // Along the ground from one end: the cascades end at about 6.9, 18, 46 and 128 units.
    setCamera(glm::vec3(3.0f, 1.0f, -29.5f), glm::vec3(3.0f, 0.0f, 30.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    struct Place {
        float distance;
        const char* cascade;
        bool (*tinted)(const Pixel&);
    };
    const Place places[] = {
        {3.0f, "first, red", [](const Pixel& p) { return p.r > p.g + 40 && p.r > p.b + 40; }},
        {11.0f, "second, green", [](const Pixel& p) { return p.g > p.r + 40 && p.g > p.b + 40; }},
        {28.0f, "third, blue", [](const Pixel& p) { return p.b > p.r + 40 && p.b > p.g + 20; }},
        {54.0f, "fourth, yellow", [](const Pixel& p) { return p.r > p.b + 40 && p.g > p.b + 40; }},
    };
    for (const bool shown : {false, true}) {
        settings().showCascades = shown;
        drawFrame();
        for (const Place& place : places) {
            const Pixel ground = readWorld(glm::vec3(3.0f, 0.0f, -29.5f + place.distance));
            const bool grey = std::abs(ground.r - ground.g) < 8 && std::abs(ground.g - ground.b) < 8;
            EXPECT_TRUE(shown ? place.tinted(ground) : grey) << place.cascade << (shown ? " tint" : " grey") << ": "
                                                             << ground.r << ", " << ground.g << ", " << ground.b;
        }
    }
}

TEST_F(CascadedShadowTest, CascadesHandOverThroughRowsWhereThePixelsOfBothMix) {
    // Looking down the ground at a slant, its right side level: each image row is ground at one view depth, nearer
    // rows lower. Rows that read the first cascade are red, those that read the second green.
    setCamera(glm::vec3(3.0f, 5.0f, -29.5f), glm::vec3(3.0f, 0.0f, -20.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    settings().showCascades = true;
    drawFrame();
    const std::vector<Pixel> frame = readFrame();
    std::vector<float> secondShare;
    for (int row = 0; row < kSide; ++row) {
        int first = 0;
        int second = 0;
        for (int column = 0; column < kSide; ++column) {
            const Pixel& p = frame[row * kSide + column];
            first += p.r > p.g + 40 && p.r > p.b + 40;
            second += p.g > p.r + 40 && p.g > p.b + 40;
        }
        if (first + second > kSide / 2) {
            secondShare.push_back(static_cast<float>(second) / static_cast<float>(first + second));
        }
    }
    ASSERT_GT(secondShare.size(), 20u);
    EXPECT_EQ(secondShare.front(), 0.0f) << "the nearest rows read the first cascade";
    EXPECT_EQ(secondShare.back(), 1.0f) << "the farthest rows read the second";
    int mixedRows = 0;
    for (std::size_t row = 1; row < secondShare.size(); ++row) {
        EXPECT_GE(secondShare[row], secondShare[row - 1] - 0.2f) << "the second cascade's share falls at row " << row;
        mixedRows += secondShare[row] > 0.1f && secondShare[row] < 0.9f;
    }
    EXPECT_GE(mixedRows, 3) << "the cascades meet at a seam instead of handing over";
}

} // namespace
