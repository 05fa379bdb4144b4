// Saving and loading a whole project beside the bare QVML read and write of
// the same file. The project: 200 shots over small images, 10,000 markers
// and a mesh of about a million faces. Peak memory: run one benchmark per
// process (--benchmark_filter) and read the peak_rss_mb counter.
//
// BM_ProjectSave times CqvDatabase::SaveQvml: the document made from the
// project (the mesh's part written from the mesh as the file is written),
// then written to a temporary file, synced and renamed. BM_QvmlBareWrite
// times xmlSaveDocument alone on the same whole document, read from the
// saved file and held in memory, into the same kind of file. Both report
// their user and system CPU and page faults per iteration (user_ms, sys_ms,
// faults): the machine is shared, and a slow run shows there which it was.
// BM_ProjectSaveBesideBareWrite does one of each in turn and gives the ratio
// of their CPU times under the same load.
#include "database/document/CqvCreateShotHandler.h"
#include "database/document/CqvDatabase.h"
#include "database/document/CqvShotLoadedHandler.h"
#include "foundation/files/PathUtils.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/xml/xmlSaveFile.h"
#include "scene/drawing/CsgMaterialMgr.h"
#include "scene/objects/CsgMesh.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kShots = 200;
constexpr int kMarkersPerShot = 50;
constexpr int kGrid = 708; // 2 * 708^2 = 1,002,528 triangles

struct ShotMaker : CqvCreateShotHandler {
    CqvShot* CreateShot() override { return new CqvShot; }
};

// Opens each shot's image as the main program does after finding it.
struct ImageOpener : CqvShotLoadedHandler {
    bool OnShotLoaded(CqvShot* shot, const CqvString& current, const CqvString&,
                      const CqvString& reference) override {
        return shot->LoadImageSequence(ResolveRelativeFilePath(reference, current), 1, 0, 0, 1);
    }
};

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Project {
    fs::path folder;
    std::string path;
    std::unique_ptr<CqvDatabase> database;
    std::unique_ptr<CsgMaterialMgr> manager;

    Project() {
        std::string pattern = (fs::temp_directory_path() / "tfprojbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        path = (folder / "project.qvi").string();
        database = std::make_unique<CqvDatabase>(true);
        manager = std::make_unique<CsgMaterialMgr>(database.get());
        database->SetMaterialMgr(manager.get());

        std::vector<std::int32_t> locators;
        for (int i = 0; i < kMarkersPerShot * 2; ++i)
            locators.push_back(database->AddLocator(new CqvLocator, false));
        auto* device = new CqvCameraDevice;
        device->SetImageSize(32, 24);
        const std::int32_t deviceId = database->AddCameraDevice(device, false);

        CqvImageT<CqvColor> image(32, 24, true);
        CqvPNGSaver saver;
        for (int s = 0; s < kShots; ++s) {
            const std::string imagePath = (folder / ("shot" + std::to_string(s) + ".png")).string();
            saver.Save(image, CqvString(imagePath));
            auto* shot = new CqvShot;
            shot->SetImage(CqvString(imagePath), 1);
            shot->GetCamera().SetCameraDeviceId(deviceId);
            shot->CreateCameraFrames();
            shot->GetCamera().SetFocal(40.0 + s * 0.01, 0);
            const std::int32_t shotId = database->AddShot(shot, false);
            for (int m = 0; m < kMarkersPerShot; ++m)
                database->AddMarker(CqvMarker(m * 0.5, s * 0.1), 4, 0, shotId,
                                    locators[static_cast<std::size_t>((s + m) % locators.size())]);
        }

        auto* mesh = new CsgMesh;
        mesh->SetName("terrain");
        CqvTopoMeshAPI api(&mesh->GetTopoMesh());
        std::vector<CqvVertex*> v;
        v.reserve(static_cast<std::size_t>((kGrid + 1) * (kGrid + 1)));
        for (int y = 0; y <= kGrid; ++y)
            for (int x = 0; x <= kGrid; ++x)
                v.push_back(api.AddVertex(CqvVect3<double>(x * 0.1, y * 0.1, 0.001 * ((x * y) % 97))));
        const auto at = [&](int x, int y) { return v[static_cast<std::size_t>(y * (kGrid + 1) + x)]; };
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x) {
                CqvCollection<CqvVertex*> a, b;
                a.Add(at(x, y));
                a.Add(at(x + 1, y));
                a.Add(at(x + 1, y + 1));
                b.Add(at(x, y));
                b.Add(at(x + 1, y + 1));
                b.Add(at(x, y + 1));
                api.AddFace(a);
                api.AddFace(b);
            }
        database->AddEntity(mesh, false);
        if (!database->SaveQvml(CqvString(path), 2, -1, true))
            std::abort();
    }
    ~Project() {
        database->RemoveAll();
        fs::remove_all(folder);
    }
};

// FNV-1a of a file's bytes with every mention of its (random) folder left
// out, so that runs before and after a change to the writer can show that
// they saved the same file (read it whole with --benchmark_format=json).
double FileChecksum(const fs::path& path, const std::string& folder) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = text.find(folder); !folder.empty() && at != std::string::npos;
         at = text.find(folder, at))
        text.erase(at, folder.size());
    std::uint32_t h = 2166136261u;
    for (const char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<double>(h);
}

// User and system CPU and page faults of the timed iterations, per
// iteration, so that a run shows where a slow one spent its time.
class UsageCounter {
public:
    void Start() { m_start = Now(); }
    void Stop() {
        const rusage end = Now();
        m_user += Seconds(end.ru_utime) - Seconds(m_start.ru_utime);
        m_system += Seconds(end.ru_stime) - Seconds(m_start.ru_stime);
        m_faults +=
            static_cast<double>(end.ru_minflt - m_start.ru_minflt + end.ru_majflt - m_start.ru_majflt);
    }
    // User and system CPU of the timed iterations, in milliseconds.
    double CpuMs() const { return 1000.0 * (m_user + m_system); }
    void Report(benchmark::State& state) const {
        const double n = static_cast<double>(state.iterations());
        state.counters["user_ms"] = 1000.0 * m_user / n;
        state.counters["sys_ms"] = 1000.0 * m_system / n;
        state.counters["faults"] = m_faults / n;
    }

private:
    static rusage Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage;
    }
    static double Seconds(const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    }
    rusage m_start{};
    double m_user = 0.0;
    double m_system = 0.0;
    double m_faults = 0.0;
};

Project& TheProject() {
    static Project project;
    return project;
}

void BM_ProjectSave(benchmark::State& state) {
    Project& project = TheProject();
    const CqvString out((project.folder / "saved.qvi").string());
    UsageCounter usage;
    for (auto _ : state) {
        usage.Start();
        benchmark::DoNotOptimize(project.database->SaveQvml(out, 2, -1, true));
        usage.Stop();
    }
    usage.Report(state);
    state.counters["bytes"] = static_cast<double>(fs::file_size(project.path));
    state.counters["checksum"] = FileChecksum(project.folder / "saved.qvi", project.folder.string());
    state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_ProjectLoad(benchmark::State& state) {
    Project& project = TheProject();
    ShotMaker shots;
    ImageOpener images;
    for (auto _ : state) {
        auto database = std::make_unique<CqvDatabase>(true);
        CsgMaterialMgr manager(database.get());
        database->SetMaterialMgr(&manager);
        database->SetCreateShotHandler(&shots);
        database->SetShotLoadedHandler(&images);
        if (!database->LoadQvml(CqvString(project.path), -1, nullptr))
            state.SkipWithError("load failed");
        state.PauseTiming();
        database->RemoveAll();
        database.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_QvmlBareRead(benchmark::State& state) {
    Project& project = TheProject();
    for (auto _ : state) {
        auto document = std::make_unique<CqvmlDocument>();
        CqvmlParser parser;
        benchmark::DoNotOptimize(parser.Parse(project.path, document.get()));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The saved project's whole document, as the bare writes write it.
void ReadSavedDocument(benchmark::State& state, const Project& project, CqvmlDocument& document) {
    CqvmlParser parser;
    if (!parser.Parse(project.path, &document))
        state.SkipWithError("parse failed");
}

void BM_QvmlBareWrite(benchmark::State& state) {
    Project& project = TheProject();
    CqvmlDocument document;
    ReadSavedDocument(state, project, document);
    const std::string out = (project.folder / "bare.qvi").string();
    UsageCounter usage;
    for (auto _ : state) {
        usage.Start();
        benchmark::DoNotOptimize(xmlSaveDocument(out, document, false));
        usage.Stop();
    }
    usage.Report(state);
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// A save and a bare write in turn, one of each an iteration, so that both
// meet the same load on the shared machine: their CPU times side by side
// (save_cpu_ms, bare_cpu_ms per iteration) and the ratio of the sums. Two
// runs of one of the benchmarks above can differ by a third; their ratio
// taken across two benchmarks run seconds apart carries that in full.
void BM_ProjectSaveBesideBareWrite(benchmark::State& state) {
    Project& project = TheProject();
    CqvmlDocument document;
    ReadSavedDocument(state, project, document);
    const CqvString saved((project.folder / "saved.qvi").string());
    const std::string bare = (project.folder / "bare.qvi").string();
    UsageCounter save;
    UsageCounter write;
    for (auto _ : state) {
        save.Start();
        benchmark::DoNotOptimize(project.database->SaveQvml(saved, 2, -1, true));
        save.Stop();
        write.Start();
        benchmark::DoNotOptimize(xmlSaveDocument(bare, document, false));
        write.Stop();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_cpu_ms"] = save.CpuMs() / n;
    state.counters["bare_cpu_ms"] = write.CpuMs() / n;
    state.counters["ratio"] = write.CpuMs() > 0.0 ? save.CpuMs() / write.CpuMs() : 0.0;
}

BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QvmlBareRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QvmlBareWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjectSaveBesideBareWrite)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
