// OBJ import and export of a generated mesh of 1 000 000 triangles, beside the
// bare read of the same file and, when installed, tinyobjloader reading it
// (a peer for comparison only). Run by hand: build/bench/objConvertBench
#include "converters/Obj2Qvml/CObjImporter.h"
#include "converters/Qvml2Obj/CMtlExporter.h"
#include "converters/Qvml2Obj/CObjExporter.h"
#include "converters/Qvml2Stl/CStlExporter.h"
#include "qvml/CqvmlDocument.h"

#include <benchmark/benchmark.h>
#ifdef TF_HAVE_TINYOBJLOADER
#include <tiny_obj_loader.h>
#endif

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A grid of 501 x 1001 vertices cut into 500 x 1000 quads of two triangles,
// with texture coordinates and one material.
const std::string& SourceFile() {
    static const std::string path = [] {
        const std::string folder = (std::filesystem::temp_directory_path() / "tf-objbench").string();
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/grid.obj";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::FILE* mtl = std::fopen((folder + "/grid.mtl").c_str(), "wb");
        std::fputs("newmtl Grid\nKd 0.5 0.5 0.5\n", mtl);
        std::fclose(mtl);
        constexpr int rows = 501, cols = 1001;
        std::fputs("mtllib grid.mtl\ng grid\n", out);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                std::fprintf(out, "v %.6f %.6f %.6f\n", c * 0.01, r * 0.01, 0.001 * ((r * 7 + c * 13) % 100));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                std::fprintf(out, "vt %.6f %.6f\n", c / double(cols - 1), r / double(rows - 1));
        std::fputs("usemtl Grid\n", out);
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < cols; ++c) {
                const int a = r * cols + c + 1, b = a + 1, d = a + cols, e = d + 1;
                std::fprintf(out, "f %d/%d %d/%d %d/%d\nf %d/%d %d/%d %d/%d\n", a, a, b, b, e, e, a, a, e, e,
                             d, d);
            }
        std::fclose(out);
        return file;
    }();
    return path;
}

void BM_BareRead(benchmark::State& state) {
    const std::string& path = SourceFile();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::size_t total = 0;
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
            total += n;
        std::fclose(in);
        benchmark::DoNotOptimize(total);
        state.counters["MB"] = double(total) / 1e6;
    }
}

#ifdef TF_HAVE_TINYOBJLOADER
// The peer: tinyobjloader reading the same file and its library.
void BM_TinyObjLoader(benchmark::State& state) {
    const std::string& path = SourceFile();
    for (auto _ : state) {
        tinyobj::ObjReader reader;
        tinyobj::ObjReaderConfig config;
        config.triangulate = false;
        config.mtl_search_path = std::filesystem::path(path).parent_path().string();
        if (!reader.ParseFromFile(path, config))
            state.SkipWithError("tinyobjloader failed");
        benchmark::DoNotOptimize(reader.GetShapes().size());
    }
}
BENCHMARK(BM_TinyObjLoader)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

void BM_ImportObj(benchmark::State& state) {
    const std::string& path = SourceFile();
    for (auto _ : state) {
        CqvmlDocument document;
        CObjImporter importer;
        if (importer.Import(&document, CqvString(path)) != 0)
            state.SkipWithError("import failed");
    }
}

template <class Exporter> void ExportAfterImport(benchmark::State& state, const char* name) {
    const std::string& path = SourceFile();
    const std::string target = std::filesystem::path(path).parent_path().string() + "/" + name;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CqvmlDocument>();
        CObjImporter importer;
        importer.Import(document.get(), CqvString(path));
        state.ResumeTiming();
        Exporter exporter;
        if (exporter.ExportDocument(document.get(), CqvString(target), 1, 1, 1, 1, 1, 1) != 0)
            state.SkipWithError("export failed");
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}

void BM_ExportObj(benchmark::State& state) {
    ExportAfterImport<CObjExporter>(state, "back.obj");
}

void BM_ExportStl(benchmark::State& state) {
    ExportAfterImport<CStlExporter>(state, "back.stl");
}

BENCHMARK(BM_BareRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportObj)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportObj)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportStl)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
