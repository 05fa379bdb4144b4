// Whole ZUR scenes: a container of 1 M polygons (triangles and quads over
// 1 M points) written with Write and read with Read into a new manager,
// beside floors run in the same process: the file's numbers converted with
// std::from_chars into flat arrays, and the same numbers formatted with
// std::to_chars and written. A read's peak memory is reported against the
// file size.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "zur/manager/CPlxMgr.h"
#include "zur/fuzz/ZurSceneStream.h"

#include "bench/benchProcessMemory.h"

using namespace AvZur;

namespace {

constexpr int kSide = 1000; // points on a side of the grid

const std::string& SceneFile()
{
    static const std::string file = [] {
        std::string points = std::to_string(kSide * kSide) + " \n";
        char buffer[96];
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const int n = std::snprintf(buffer, sizeof buffer, "%d.25 %d.5 %d.125 \n", x, y, (x * 7 + y) % 100);
                points.append(buffer, std::size_t(n));
            }
        // Quads and triangles alternately over the grid's cells, wrapping
        // round when the cells run out, until 1 M polygons.
        std::string polygons;
        const int cells = (kSide - 1) * (kSide - 1);
        int count = 0;
        for (; count < 1000000; ++count) {
            const int cell = count % cells;
            const int a = (cell / (kSide - 1)) * kSide + cell % (kSide - 1), b = a + 1, c = a + kSide, d = c + 1;
            const int n = count % 2 == 0
                              ? std::snprintf(buffer, sizeof buffer, "\np\t0 4 %d %d %d %d \n", a, b, d, c)
                              : std::snprintf(buffer, sizeof buffer, "\np\t0 3 %d %d %d \n", a, b, d);
            polygons.append(buffer, std::size_t(n));
        }
        polygons = std::to_string(count) + " \n" + polygons;
        // The rest of the scene as a fresh manager writes it.
        CPlxMgr fresh;
        fresh.MaterialList()->newZurObject(-1);
        fresh.LightList()->newZurObject(-1);
        CZurSceneStream stream;
        fresh.Write(&stream);
        std::string text = stream.bytes();
        auto replace = [&](const char* element, const std::string& content) {
            const std::string open = std::string("<") + element + "><[CDATA[";
            const std::size_t from = text.find(open) + open.size();
            text.replace(from, text.find("]]>", from) - from, content);
        };
        replace("Points", points);
        replace("Polygons", polygons);
        return text;
    }();
    return file;
}

class CLastWarning final : public CPlxFeedback {
public:
    bool warning(CPlxMgr*, const char* text) override
    {
        this->text = text;
        return true;
    }
    bool progress(CPlxMgr*, int, int) override { return true; }
    std::string text;
};

void BM_ReadScene(benchmark::State& state)
{
    const std::string& file = SceneFile();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The client's stream holds the file already, as a mapped file would:
        // neither its copy nor its pages count against the read.
        auto stream = std::make_unique<CZurSceneStream>(file);
        ResetPeakMemory(); // the peak starts again here
        const long base = StatusKilobytes("VmRSS:");
        state.ResumeTiming();
        {
            CLastWarning feedback;
            CPlxMgr manager(&feedback);
            if (manager.Read(stream.get()) != 0 || manager.PolygonList()->GetCount() != 1000000) {
                state.SkipWithError(("read failed: " + feedback.text).c_str());
                break;
            }
            state.PauseTiming();
            const long high = StatusKilobytes("VmHWM:");
            peak = std::max(peak, double(high - base) * 1024.0);
        }
        stream.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(file.size()) / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file"] = peak / double(file.size());
    state.SetBytesProcessed(std::int64_t(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadScene)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every number of the file, converted into flat arrays of integers and reals.
void BM_FloorRead(benchmark::State& state)
{
    const std::string& file = SceneFile();
    for (auto _ : state) {
        std::vector<double> reals;
        std::vector<int> integers;
        reals.reserve(3000000);
        integers.reserve(5000000);
        const char* p = file.data();
        const char* end = p + file.size();
        while (p < end) {
            if ((*p >= '0' && *p <= '9') || *p == '-') {
                const char* q = p;
                while (q < end && ((*q >= '0' && *q <= '9') || *q == '-'))
                    ++q;
                if (q < end && *q == '.') {
                    double v;
                    p = std::from_chars(p, end, v).ptr;
                    reals.push_back(v);
                } else {
                    int v = 0;
                    p = std::from_chars(p, end, v).ptr;
                    integers.push_back(v);
                }
                if (p < q)
                    p = q;
            } else {
                ++p;
            }
        }
        benchmark::DoNotOptimize(reals.data());
        benchmark::DoNotOptimize(integers.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * file.size()));
}
BENCHMARK(BM_FloorRead)->Unit(benchmark::kMillisecond)->Iterations(3);

const CPlxMgr& ReadManager()
{
    static CPlxMgr* manager = [] {
        auto* m = new CPlxMgr;
        CZurSceneStream stream(SceneFile());
        m->Read(&stream);
        return m;
    }();
    return *manager;
}

void BM_WriteScene(benchmark::State& state)
{
    CPlxMgr& manager = const_cast<CPlxMgr&>(ReadManager());
    std::size_t bytes = 0;
    for (auto _ : state) {
        CZurSceneStream stream;
        if (manager.Write(&stream) != 0)
            state.SkipWithError("write failed");
        bytes = stream.bytes().size();
    }
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_WriteScene)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same numbers formatted and written: 3 M reals and the polygons' integers.
void BM_FloorWrite(benchmark::State& state)
{
    CPlxMgr& manager = const_cast<CPlxMgr&>(ReadManager());
    std::vector<double> reals;
    for (int i = 0; i < manager.PointList()->GetCount(); ++i) {
        const Vector3D& p = *manager.PointList()->getZurObject(i);
        reals.insert(reals.end(), {p.x, p.y, p.z});
    }
    std::vector<int> integers;
    for (int i = 0; i < 1000000; ++i) {
        integers.insert(integers.end(), {0, 3 + i % 2, i, i + 1, i + 2});
        if (i % 2 == 0)
            integers.push_back(i + 3);
    }
    for (auto _ : state) {
        std::string out;
        out.reserve(64 << 20);
        char buffer[64];
        for (double v : reals) {
            char* e = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6).ptr;
            *e++ = ' ';
            out.append(buffer, e);
        }
        for (int v : integers) {
            char* e = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
            *e++ = ' ';
            out.append(buffer, e);
        }
        CZurSceneStream stream;
        stream.write(out.data(), int(out.size()));
        benchmark::DoNotOptimize(stream.bytes().data());
    }
}
BENCHMARK(BM_FloorWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
