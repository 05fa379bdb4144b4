// Qvml2Sw3d's exporter on a generated textured grid (2 x side x side
// triangles; side 707 is about 1 M), beside its floor in the same run: the
// bare serialisation of the grid's vertex and index arrays to a file. Each
// stage is timed: reading the QVML text, the export (collection, authoring,
// compiling, coding and writing) and the bare write; "ratio" is export over
// the bare write.
#include "converters/Qvml2Sw3d/CShockwave3DExporter.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Reads the steady clock, so a change of the system time during a run cannot distort a figure.
double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Writes vertices and texture coordinates in the same row-by-row order, (side + 1) squared of
// each, which lets a face use one set of numbers for both its v and t lists. The side must be
// positive, because the texture coordinates are divided by it.
std::string GridScene(int side) {
    std::string text =
        "<?xml version=\"1.0\"?>\n<QVML>\n<MTL i=\"1\" n=\"Grid\"><MAP img=\"grid.png\"/></MTL>\n"
        "<SOBJ n=\"Grid\"><MESH>\n";
    const int n = side + 1;
    // The longest line is the face pair: 38 fixed characters and twelve indices. Even at ten
    // digits each that makes 158 and the terminator, so nothing is cut off.
    char line[160];
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The remainder runs from 0 to 4, so heights go from 0 to 1 in steps of 0.25; x = 1, y
            // = 0 gives 7 % 5 = 2 and a height of 0.500.
            std::snprintf(line, sizeof line, "<V x=\"%d\" y=\"%d\" z=\"%.3f\"/>\n", x, y,
                          0.25 * ((x * 7 + y * 3) % 5));
            text += line;
        }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::snprintf(line, sizeof line, "<TC u=\"%.6f\" v=\"%.6f\"/>\n", double(x) / side,
                          double(y) / side);
            text += line;
        }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Indices count from 1 here. With side 2 (n = 3) the first cell has a = 1, b = 2, c =
            // 5, d = 4, giving faces 1 2 5 and 1 5 4, which share the diagonal a-c.
            const int a = y * n + x + 1, b = a + 1, c = a + n + 1, d = a + n;
            std::snprintf(line, sizeof line,
                          "<F v=\"%d %d %d\" t=\"%d %d %d\"/>\n<F v=\"%d %d %d\" t=\"%d %d %d\"/>\n", a, b, c,
                          a, b, c, a, c, d, a, c, d);
            text += line;
        }
    text += "<MG m=\"1\" f=\"";
    // The group lists every face number from 1, with a space before each but the first.
    for (int f = 1; f <= 2 * side * side; ++f)
        text += (f > 1 ? " " : "") + std::to_string(f);
    text += "\"/>\n</MESH></SOBJ>\n";
    text += "<SHOT i=\"1\" n=\"Eye\" w=\"640\" h=\"480\"><CFRM fovx=\"60\"><T x=\"0\" y=\"0\" "
            "z=\"2000\"/></CFRM></SHOT>\n";
    text += "</QVML>\n";
    return text;
}

void BM_Sw3dExport(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    // Generated before the loop, so building the text enters no figure.
    const std::string text = GridScene(side);
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char folder[] = "/tmp/tfsw3dbench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string out = std::string(folder) + "/grid.w3d";
    const std::string bare = std::string(folder) + "/grid.bin";
    double parse = 0, exportTime = 0, bareTime = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // Both objects live until the iteration ends: the export reads the document, and their
        // destruction falls after the last figure is taken.
        CqvmlDocument document;
        CqvmlParser parser;
        if (!parser.ParseMemory(text.data(), text.size(), &document)) {
            state.SkipWithError("the generated scene does not read");
            break;
        }
        parse += Seconds(start);

        start = Clock::now();
        {
            // The inner scope ends before the clock is read, so destroying the exporter counts as
            // export time.
            CShockwave3DExporter exporter;
            if (exporter.ExportDocument(&document, CqvString(out.c_str()), 1, 1, 1, 1, 1, 1) != 0) {
                state.SkipWithError(exporter.GetSceneError().c_str());
                break;
            }
        }
        exportTime += Seconds(start);

        // The floor: the same vertices and triangles as bare arrays.
        start = Clock::now();
        const int n = side + 1;
        std::vector<float> positions;
        // Five floats per vertex, reserved in full so that the inserts never reallocate and the
        // floor carries no growth cost.
        positions.reserve(std::size_t(n) * n * 5);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                positions.insert(positions.end(), {float(x), float(y), float(0.25 * ((x * 7 + y * 3) % 5)),
                                                   float(x) / side, float(y) / side});
            }
        std::vector<std::uint32_t> indices;
        indices.reserve(std::size_t(side) * side * 6);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The same two triangles as in the text, but counted from 0: the first cell of
                // side 2 gives 0, 1, 4 and 0, 4, 3.
                const std::uint32_t a = std::uint32_t(y * n + x), b = a + 1, c = a + std::uint32_t(n) + 1,
                                    d = a + std::uint32_t(n);
                indices.insert(indices.end(), {a, b, c, a, c, d});
            }
        std::FILE* file = std::fopen(bare.c_str(), "wb");
        if (!file) {
            state.SkipWithError("bare file");
            break;
        }
        std::fwrite(positions.data(), sizeof(float), positions.size(), file);
        std::fwrite(indices.data(), sizeof(std::uint32_t), indices.size(), file);
        // Closing flushes the buffered bytes, so it has to come before the time is taken.
        std::fclose(file);
        bareTime += Seconds(start);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["triangles"] = 2.0 * side * side;
    state.counters["parse_s"] = parse / runs;
    state.counters["export_s"] = exportTime / runs;
    state.counters["bare_s"] = bareTime / runs;
    // The sums are divided directly, since the number of runs cancels out.
    state.counters["ratio"] = bareTime > 0 ? exportTime / bareTime : 0;
    // rmdir removes only an empty folder, so both files go first.
    std::remove(out.c_str());
    std::remove(bare.c_str());
    ::rmdir(folder);
}

// Side 100 gives 20,000 triangles and side 707 gives 999,698.
BENCHMARK(BM_Sw3dExport)->Arg(100)->Arg(707)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
