// OBJ import and export of a generated mesh of 1 000 000 triangles, beside the
// bare read of the same file and, when installed, tinyobjloader reading it
// (a peer for comparison only). BM_Obj2QvmlBesidePeer takes turns between
// the peer and what Obj2Qvml does (import, then the QVML written to a file)
// and gives the ratios of CPU time and of peak memory.
// Run by hand: build/bench/objConvertBench
#include "converters/Obj2Qvml/CObjImporter.h"
#include "converters/Qvml2Obj/CMtlExporter.h"
#include "converters/Qvml2Obj/CObjExporter.h"
#include "converters/Qvml2Stl/CStlExporter.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/xml/CxmlFormatter.h"

#include "bench/benchProcessMemory.h"

#include <benchmark/benchmark.h>
#ifdef TF_HAVE_TINYOBJLOADER
#include <tiny_obj_loader.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A grid of 501 x 1001 vertices cut into 500 x 1000 quads of two triangles,
// with texture coordinates and one material.
const std::string& SourceFile() {
    // The initializer of a static runs once, on the first call, so the mesh is written a single
    // time per process. The benchmarks ask for the path before their loops, which keeps this work
    // out of the measured time.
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
                // OBJ indices start at 1, hence the + 1. At r = 0, c = 0 the corners are a = 1, b
                // = 2, d = 1002 and e = 1003, giving the faces 1 2 1003 and 1 1003 1002, which
                // share the edge from a to e. Positions and texture coordinates were written in
                // the same row order, so one number serves for both.
                const int a = r * cols + c + 1, b = a + 1, d = a + cols, e = d + 1;
                std::fprintf(out, "f %d/%d %d/%d %d/%d\nf %d/%d %d/%d %d/%d\n", a, a, b, b, e, e, a, a, e, e,
                             d, d);
            }
        // Closing flushes the buffered text, so the whole file is there before a reader opens it.
        std::fclose(out);
        return file;
    }();
    return path;
}

void BM_BareRead(benchmark::State& state) {
    const std::string& path = SourceFile();
    // One buffer of 1 MiB is reused throughout, so the loop measures reading and not allocation.
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::size_t total = 0;
        // fread returns 0 at the end of the file, which ends the loop; a short last block is still
        // counted.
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
        // The grid holds only triangles, so there is nothing for the peer to split.
        config.triangulate = false;
        // The mesh names its material library without a folder, so the folder has to be given
        // here.
        config.mtl_search_path = std::filesystem::path(path).parent_path().string();
        if (!reader.ParseFromFile(path, config))
            state.SkipWithError("tinyobjloader failed");
        benchmark::DoNotOptimize(reader.GetShapes().size());
    }
}
BENCHMARK(BM_TinyObjLoader)->Iterations(1)->Unit(benchmark::kMillisecond);

double CpuSeconds() {
    timespec now;
    // This clock adds up the CPU time of all threads in the process and leaves out time spent
    // waiting, for example on the disk.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The peer and our whole conversion in turns within one run, so both see the
// same machine; the ratio is of the best CPU time of each.
void BM_Obj2QvmlBesidePeer(benchmark::State& state) {
    const std::string& path = SourceFile();
    const std::string target = std::filesystem::path(path).parent_path().string() + "/grid.qvi";
    // The times start huge and the peaks at zero, so the first iteration replaces them all.
    double bestPeer = 1e300, bestOurs = 1e300, peakPeer = 0, peakOurs = 0;
    for (auto _ : state) {
        // The peak is reset before each half, so that the larger of the two does not hide the
        // other.
        ResetPeakMemory();
        double start = CpuSeconds();
        {
            // The inner block destroys the reader before the clock is read, so freeing its data is
            // part of the peer's time, just as freeing the document is part of ours.
            tinyobj::ObjReader reader;
            tinyobj::ObjReaderConfig config;
            config.triangulate = false;
            config.mtl_search_path = std::filesystem::path(path).parent_path().string();
            if (!reader.ParseFromFile(path, config))
                state.SkipWithError("tinyobjloader failed");
            benchmark::DoNotOptimize(reader.GetShapes().size());
        }
        // Other load on the machine tends to add time, so the smallest value is the steadiest one
        // to compare. For memory the largest value is kept instead.
        bestPeer = std::min(bestPeer, CpuSeconds() - start);
        peakPeer = std::max(peakPeer, PeakMemory());

        ResetPeakMemory();
        start = CpuSeconds();
        {
            CqvmlDocument document;
            CObjImporter importer;
            // BM_ImportObj does not make this call, so its time need not match the import share of
            // this one.
            importer.SetOneObjectPerGroup(true);
            if (importer.Import(&document, CqvString(path)) != 0)
                state.SkipWithError("import failed");
            // The stream is closed at the end of the block, so the last flush to the file falls
            // inside the measured span. Truncating lets each iteration write the file afresh.
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            CxmlFormatter formatter(out, false);
            formatter.Write(document);
        }
        bestOurs = std::min(bestOurs, CpuSeconds() - start);
        peakOurs = std::max(peakOurs, PeakMemory());
    }
    std::remove(target.c_str());
    const double mib = 1024.0 * 1024.0;
    state.counters["peer_cpu_ms"] = bestPeer * 1e3;
    state.counters["ours_cpu_ms"] = bestOurs * 1e3;
    // A value above 1 means our conversion is slower: 300 ms against 200 ms gives 1.5.
    state.counters["time_x_peer"] = bestOurs / bestPeer;
    state.counters["peer_peak_MiB"] = peakPeer / mib;
    state.counters["ours_peak_MiB"] = peakOurs / mib;
    state.counters["peak_x_peer"] = peakOurs / peakPeer;
}
BENCHMARK(BM_Obj2QvmlBesidePeer)->Iterations(5)->Unit(benchmark::kMillisecond);
#endif

void BM_ImportObj(benchmark::State& state) {
    const std::string& path = SourceFile();
    for (auto _ : state) {
        // The document lives inside the loop body, so the time includes freeing it;
        // ExportAfterImport keeps that out.
        CqvmlDocument document;
        CObjImporter importer;
        if (importer.Import(&document, CqvString(path)) != 0)
            state.SkipWithError("import failed");
    }
}

// Each iteration imports a new document with the clock stopped, so only the export is timed and no
// exporter meets a document that an earlier one has handled. The exporter type needs a default
// constructor and an ExportDocument that returns 0 on success.
template <class Exporter> void ExportAfterImport(benchmark::State& state, const char* name) {
    const std::string& path = SourceFile();
    const std::string target = std::filesystem::path(path).parent_path().string() + "/" + name;
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be freed early, while the clock is stopped.
        auto document = std::make_unique<CqvmlDocument>();
        CObjImporter importer;
        importer.Import(document.get(), CqvString(path));
        state.ResumeTiming();
        Exporter exporter;
        if (exporter.ExportDocument(document.get(), CqvString(target), 1, 1, 1, 1, 1, 1) != 0)
            state.SkipWithError("export failed");
        // The exporter itself lives to the end of the loop body, so its destruction is still
        // timed.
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

// A fixed count of one keeps the library from choosing its own number of repeats, so each of these
// figures is a single sample and varies more than the best of five above.
BENCHMARK(BM_BareRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportObj)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportObj)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportStl)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
