// The ZUR text databases: writing and reading points and polygons, and the
// number scanner over the same text.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "zur/files/CMgrDBIO.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxNumberScanner.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/streams/CPlxTokenReader.h"
#include "zur/fuzz/ZurMemoryStream.h"

using namespace AvZur;

namespace {

// Fills a manager with random points and with triangles over them, writes either list to text in
// memory, and times the writing and the parsing of that text. The generator has a fixed seed, so
// each benchmark works on the same coordinates. Filling and the preparatory writing stay outside
// the timing loops of the read and scan benchmarks.
void FillScene(CPlxMgr& manager, int points)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0);
    for (int i = 0; i < points; ++i)
        *manager.GetPoints()->newZurObject(-1) = Vector3D{coordinate(random), coordinate(random), coordinate(random)};
    manager.GetMaterials()->newZurObject(-1);
    // Each triangle takes three points of its own, and the condition drops an incomplete last one.
    // With 100000 points the last start is 99996, giving 33333 triangles and leaving point 99999
    // unused.
    for (int i = 0; i + 2 < points; i += 3) {
        CPlxPolygon* polygon = manager.GetPolygons()->newZurObject(-1);
        for (int k = 0; k < 3; ++k)
            *polygon->getPointIndices()->NewAt(-1) = i + k;
    }
}

// The flag chooses which list is written; the text holds points or polygons, not both.
std::string Written(CPlxMgr& manager, bool polygons)
{
    CZurMemoryStream stream;
    CPlxTextWriter writer(&manager, &stream);
    CMgrDBIO io(&writer, &manager, 4);
    polygons ? io.writePolygons() : io.writePoints();
    return stream.bytes();
}

void BM_WritePoints(benchmark::State& state)
{
    CPlxMgr manager;
    FillScene(manager, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes += Written(manager, false).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WritePoints)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadPoints(benchmark::State& state)
{
    CPlxMgr source;
    FillScene(source, static_cast<int>(state.range(0)));
    const std::string text = Written(source, false);
    for (auto _ : state) {
        CPlxMgr manager;
        CZurMemoryStream stream(text);
        CPlxTokenReader reader(&manager, &stream);
        // The temporary lives until the end of this statement, and the reader and stream it uses
        // outlive it.
        CMgrDBIO(&reader, &manager, 4).readPoints();
        benchmark::DoNotOptimize(manager.GetPoints()->GetCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPoints)->Arg(100000)->Unit(benchmark::kMillisecond);

// The polygons are read into a manager into which no points were read first, so the time is that
// of the polygon text alone.
void BM_ReadPolygons(benchmark::State& state)
{
    CPlxMgr source;
    FillScene(source, static_cast<int>(state.range(0)));
    const std::string text = Written(source, true);
    for (auto _ : state) {
        CPlxMgr manager;
        CZurMemoryStream stream(text);
        CPlxTokenReader reader(&manager, &stream);
        CMgrDBIO(&reader, &manager, 4).readPolygons();
        benchmark::DoNotOptimize(manager.GetPolygons()->GetCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // Three points make one polygon, so the item count is a third of the points.
    state.SetItemsProcessed(state.iterations() * state.range(0) / 3);
}
BENCHMARK(BM_ReadPolygons)->Arg(100000)->Unit(benchmark::kMillisecond);

// Reads the same text as BM_ReadPoints, but without a manager or a token reader. Setting the two
// side by side shows what storing the points and the fuller reader cost.
void BM_ScanPointNumbers(benchmark::State& state)
{
    CPlxMgr source;
    FillScene(source, static_cast<int>(state.range(0)));
    const std::string text = Written(source, false);
    for (auto _ : state) {
        CZurMemoryStream stream(text);
        CPlxNumberScanner scanner(nullptr, &stream);
        // The text begins with the number of points, which has to be read before the coordinates.
        const int count = scanner.readInt();
        // One point is overwritten again and again, so nothing is stored per point.
        Vector3D point;
        for (int i = 0; i < count; ++i)
            scanner.readPoint(point);
        benchmark::DoNotOptimize(point);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScanPointNumbers)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
