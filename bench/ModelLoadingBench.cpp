// Opening a model beside the floor of that work: reading its files and decoding them with the libraries alone
// (the glTF parser with its own image decoder, the OBJ parser and the JPEG decoder). The models are the largest
// of Debian's assimp-testmodels: a glTF engine of about 121,000 triangles in 115 parts, a glTF with six PNG and
// JPEG textures, and the OBJ spider with its JPEG textures. Run as ModelLoadingBench; the ratio of each Open row
// to its Floor row is the cost of everything the program adds (checks, normals, materials, records).
#include "resource/core/CResourceManager.h"
#include "resource/core/ImageFile.h"

#include <benchmark/benchmark.h>
#include <tiny_gltf.h>
#include <tiny_obj_loader.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kModels = "/usr/share/assimp/models/";
const std::string kEngine = kModels + "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";
const std::string kClearCoat = kModels + "glTF2/ClearCoat-glTF/ClearCoatTest.gltf";
const std::string kSpider = kModels + "OBJ/spider.obj";
const char* const kSpiderTextures[] = {"wal67ar_small.jpg", "SpiderTex.jpg", "drkwood2.jpg", "engineflare1.jpg"};

std::string readAll(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void openModel(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        CResourceManager resources;
        std::vector<SModelPartResource> parts;
        if (!resources.loadModel(file, parts)) {
            state.SkipWithError("the model did not load");
            return;
        }
        benchmark::DoNotOptimize(parts.data());
    }
}

void gltfFloor(benchmark::State& state, const std::string& file, bool binary) {
    const std::string folder = file.substr(0, file.rfind('/'));
    for (auto _ : state) {
        const std::string bytes = readAll(file);
        tinygltf::TinyGLTF parser;
        tinygltf::Model model;
        std::string error, warning;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const bool parsed = binary ? parser.LoadBinaryFromMemory(&model, &error, &warning, data,
                                                                 static_cast<unsigned>(bytes.size()), folder)
                                   : parser.LoadASCIIFromString(&model, &error, &warning, bytes.data(),
                                                                static_cast<unsigned>(bytes.size()), folder);
        if (!parsed) {
            state.SkipWithError("the parser failed");
            return;
        }
        benchmark::DoNotOptimize(model.meshes.data());
    }
}

void BM_EngineFloor(benchmark::State& state) {
    gltfFloor(state, kEngine, true);
}
void BM_EngineOpen(benchmark::State& state) {
    openModel(state, kEngine);
}
void BM_ClearCoatFloor(benchmark::State& state) {
    gltfFloor(state, kClearCoat, false);
}
void BM_ClearCoatOpen(benchmark::State& state) {
    openModel(state, kClearCoat);
}

void BM_SpiderFloor(benchmark::State& state) {
    for (auto _ : state) {
        tinyobj::ObjReader reader;
        if (!reader.ParseFromFile(kSpider)) {
            state.SkipWithError("the parser failed");
            return;
        }
        for (const char* texture : kSpiderTextures) {
            SImageData image;
            std::string error;
            decodeImageFile(kModels + "OBJ/" + texture, EColorFormat::RGBA, image, error);
            benchmark::DoNotOptimize(image.pixels.data());
        }
    }
}
void BM_SpiderOpen(benchmark::State& state) {
    openModel(state, kSpider);
}

BENCHMARK(BM_EngineFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearCoatFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearCoatOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpiderFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpiderOpen)->Unit(benchmark::kMillisecond);

} // namespace
