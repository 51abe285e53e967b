// Loads one generated grid mesh of about 100,000 triangles through both mesh paths. The obj path is measured
// twice, once as the library's parse alone and once through loadMesh, so that the cost of the corner merge and
// the record copies beside the parse is visible. Counters report triangles per second.
#include "resource/core/CResourceManager.h"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kQuadsPerSide = 224; // 2 * 224 * 224 = 100,352 triangles
// The reported rates rest on this count, so it must match the two triangles that writeFaces emits
// per quad.
constexpr int kTriangles = 2 * kQuadsPerSide * kQuadsPerSide;

// The grid in both formats, written once into a temporary directory that is removed at exit.
class GridFiles {
public:
    // Both files get the same text from the same helpers, attributes before faces. The streams are
    // locals, so they are flushed and closed before a benchmark can read the files.
    GridFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why the pattern is a mutable string.
        if (mkdtemp(pattern.data()) != nullptr) {
            directory = pattern;
        }
        objFile = directory + "/grid.obj";
        oniFile = directory + "/grid.oni";
        std::ofstream obj(objFile);
        std::ofstream oni(oniFile);
        writeAttributes(obj);
        writeAttributes(oni);
        writeFaces(obj, oni);
    }
    ~GridFiles() {
        // With an error code, remove_all reports a failed removal without throwing out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(directory, error);
    }
    // A copy's destructor would delete the directory while the other object still names it.
    GridFiles(const GridFiles&) = delete;
    GridFiles& operator=(const GridFiles&) = delete;

    std::string directory;
    std::string objFile;
    std::string oniFile;

private:
    // Writes 225 * 225 = 50,625 points row by row, x running fastest. writeCorner computes its
    // indices from this order, so the two must change together.
    static void writeAttributes(std::ofstream& out) {
        constexpr int kPointsPerSide = kQuadsPerSide + 1;
        for (int y = 0; y < kPointsPerSide; ++y) {
            for (int x = 0; x < kPointsPerSide; ++x) {
                const float u = static_cast<float>(x) / kQuadsPerSide;
                const float v = static_cast<float>(y) / kQuadsPerSide;
                // The height depends on x alone and repeats every seven points, from 0 to 1.5.
                out << "v " << u * 10.0f << ' ' << 0.25f * (x % 7) << ' ' << v * 10.0f << '\n';
                out << "vt " << u << ' ' << v << '\n';
                out << "vn 0 1 0\n";
            }
        }
    }

    // Indices count from 1 and a row holds 225 points, so corner (1, 1) is 225 + 1 + 1 = 227. One
    // index serves position, texture coordinate and normal because each point writes all three.
    static void writeCorner(std::ofstream& out, int x, int y) {
        const int index = y * (kQuadsPerSide + 1) + x + 1;
        out << ' ' << index << '/' << index << '/' << index;
    }

    static void writeTriangle(std::ofstream& obj, std::ofstream& oni, const int (&corners)[3][2]) {
        obj << 'f';
        oni << 'f';
        for (const auto& corner : corners) {
            writeCorner(obj, corner[0], corner[1]);
            writeCorner(oni, corner[0], corner[1]);
        }
        obj << '\n';
        oni << '\n';
    }

    // Splits each quad along the diagonal from (x, y) to (x + 1, y + 1). The largest corner, (224,
    // 224), gets index 50,625, the last point written.
    static void writeFaces(std::ofstream& obj, std::ofstream& oni) {
        for (int y = 0; y < kQuadsPerSide; ++y) {
            for (int x = 0; x < kQuadsPerSide; ++x) {
                writeTriangle(obj, oni, {{x, y}, {x + 1, y}, {x + 1, y + 1}});
                writeTriangle(obj, oni, {{x, y}, {x + 1, y + 1}, {x, y + 1}});
            }
        }
    }
};

// The files are written on the first call. The benchmarks call this before their timed loops, so
// the writing is not measured.
const GridFiles& gridFiles() {
    static const GridFiles files;
    return files;
}

void reportTriangles(benchmark::State& state) {
    state.counters["triangles"] = kTriangles;
    // The per-iteration count is multiplied by the iterations and divided by the time: 100
    // iterations in 2 s give about 5.0 million per second.
    state.counters["triangles_per_second"] =
        benchmark::Counter(static_cast<double>(kTriangles), benchmark::Counter::kIsIterationInvariantRate);
}

void loadMesh(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        CResourceManager manager; // fresh, so that the cache does not answer
        if (manager.loadMesh(file) == kInvalidResourceId) {
            state.SkipWithError("loadMesh failed");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
    }
    reportTriangles(state);
}

void BM_OniLoadMesh(benchmark::State& state) {
    loadMesh(state, gridFiles().oniFile);
}

void BM_ObjLoadMesh(benchmark::State& state) {
    loadMesh(state, gridFiles().objFile);
}

void BM_ObjLibraryParseOnly(benchmark::State& state) {
    const std::string& file = gridFiles().objFile;
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning;
        std::string error;
        // The final argument asks for triangulation, though the grid's faces are triangles
        // already.
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, file.c_str(), nullptr, true)) {
            state.SkipWithError("LoadObj failed");
            break;
        }
        // Keeps the compiler from treating the parsed shapes as unused.
        benchmark::DoNotOptimize(shapes.data());
    }
    reportTriangles(state);
}

// The unit changes only how times are displayed; the triangle rate stays per second.
BENCHMARK(BM_OniLoadMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjLibraryParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjLoadMesh)->Unit(benchmark::kMillisecond);

} // namespace
