// The whole calibration (what F9 runs: the initial pair's selection and the
// run) on synthetic scenes of growing size, beside COLMAP's incremental
// mapper on the same correspondences when `colmap` is installed.
//
// Scenes: shots on a closed ring ("ring") or on an arc of 120 degrees
// ("arc") looking inwards at markers in the outer 3 m of a column 8 m away, each shot seeing
// the side of the column that faces it. Shots about 1 m apart on larger
// scenes, so every shot sees a part of the markers and the problem grows
// with the shots. 0.5 px of noise; the focal length (1000 px), the principal point and
// the distortion (none) are known and held by both programs.
//
// COLMAP gets every marker position as a keypoint and, for every two shots
// sharing markers, those markers as matches and verified two-view matches,
// with one SIMPLE_PINHOLE camera whose parameters it does not refine (and,
// for the small scenes, an initial pair of 30 shared markers instead of
// 100); then
// `colmap mapper` and `colmap bundle_adjuster` run pinned to this process's
// core. Both CPU times are measured (ours in this process, COLMAP's from its
// child processes), and both solutions' camera centres are compared with the
// truth after the similarity that carries the centres onto it.
//
// Counters: ours_s (our CPU), pair_s (of it, the initial pair's selection), colmap_s (mapper + bundle
// adjuster CPU), ratio (ours / COLMAP), ours_err and colmap_err (RMS centre error after alignment, metres of
// the truth), ours_cams and colmap_cams (cameras solved). After the runs, a table of the figures and, per
// scene kind, the exponent of the time against the shots (least squares on logarithms).
//
// TF_CALIB_BENCH_ALONE=1 in the environment leaves COLMAP out. Run one
// size with e.g. --benchmark_filter='arc:0/shots:40/' (arc:0 is the ring).
// TF_CALIB_BENCH_DUMP=<folder> writes every solved camera and point there in
// hexadecimal floats, one file per scene, so two builds can be compared bit
// for bit with diff.
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/tests/ColumnLayout.h"
#include "calibration/tests/RingScene.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

using column_layout::CentreError;
using column_layout::kFocal;
using column_layout::kHeight;
using column_layout::kWidth;
using column_layout::MakeApi;
using column_layout::MakeScene;
using column_layout::Scene;

double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Runs a program with its output to log; its CPU time (user + system, of it
// and its children) in cpu. False when it could not start or failed.
bool RunProgram(const std::vector<std::string>& args, const std::string& log, double& cpu) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ColmapInstalled() {
    static const bool installed = [] {
        double cpu = 0.0;
        return RunProgram({"colmap", "help"}, "/tmp/tf-calibscale-colmap-probe.log", cpu);
    }();
    return installed;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool InsertBlobRow(sqlite3* db, const char* sql, sqlite3_int64 id, int rows, int cols, const void* data,
                   int bytes, bool twoView) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int64(statement, 1, id);
    sqlite3_bind_int(statement, 2, rows);
    sqlite3_bind_int(statement, 3, cols);
    sqlite3_bind_blob(statement, 4, data, bytes, SQLITE_TRANSIENT);
    if (twoView) {
        // Calibrated; the stored matrices are not read by the mapper.
        static const double kEye[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        static const double kQuat[4] = {1, 0, 0, 0};
        static const double kZero[3] = {0, 0, 0};
        sqlite3_bind_int(statement, 5, 2);
        for (int k = 6; k <= 8; ++k)
            sqlite3_bind_blob(statement, k, kEye, sizeof kEye, SQLITE_STATIC);
        sqlite3_bind_blob(statement, 9, kQuat, sizeof kQuat, SQLITE_STATIC);
        sqlite3_bind_blob(statement, 10, kZero, sizeof kZero, SQLITE_STATIC);
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

// The scene's correspondences into COLMAP's database (made by
// `colmap database_creator`).
bool WriteDatabase(const Scene& scene, const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = Exec(db, "BEGIN");
    {
        const double params[3] = {kFocal, 0.5 * kWidth, 0.5 * kHeight};
        sqlite3_stmt* statement = nullptr;
        ok = ok && sqlite3_prepare_v2(db,
                                      "INSERT INTO cameras(camera_id, model, width, height, params, "
                                      "prior_focal_length) VALUES(1, 0, ?, ?, ?, 1)",
                                      -1, &statement, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int(statement, 1, kWidth);
            sqlite3_bind_int(statement, 2, kHeight);
            sqlite3_bind_blob(statement, 3, params, sizeof params, SQLITE_STATIC);
            ok = sqlite3_step(statement) == SQLITE_DONE;
        }
        sqlite3_finalize(statement);
    }
    const int n = static_cast<int>(scene.centres.size());
    // Per shot: marker id -> keypoint index.
    std::vector<std::map<int, std::uint32_t>> index(static_cast<std::size_t>(n));
    for (int s = 0; ok && s < n; ++s) {
        char name[32];
        std::snprintf(name, sizeof name, "shot%05d.png", s);
        sqlite3_stmt* statement = nullptr;
        ok = sqlite3_prepare_v2(db, "INSERT INTO images(image_id, name, camera_id) VALUES(?, ?, 1)", -1,
                                &statement, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int(statement, 1, s + 1);
            sqlite3_bind_text(statement, 2, name, -1, SQLITE_TRANSIENT);
            ok = sqlite3_step(statement) == SQLITE_DONE;
        }
        sqlite3_finalize(statement);
        std::vector<float> keys;
        for (const auto& [id, pixel] : scene.seen[static_cast<std::size_t>(s)]) {
            index[static_cast<std::size_t>(s)][id] = static_cast<std::uint32_t>(keys.size() / 2);
            keys.push_back(static_cast<float>(pixel.x));
            keys.push_back(static_cast<float>(pixel.y));
        }
        ok = ok && InsertBlobRow(db, "INSERT INTO keypoints(image_id, rows, cols, data) VALUES(?, ?, ?, ?)",
                                 s + 1, static_cast<int>(keys.size() / 2), 2, keys.data(),
                                 static_cast<int>(keys.size() * sizeof(float)), false);
    }
    for (int a = 0; ok && a < n; ++a)
        for (int b = a + 1; ok && b < n; ++b) {
            std::vector<std::uint32_t> pairs;
            const auto& ib = index[static_cast<std::size_t>(b)];
            for (const auto& [id, k] : index[static_cast<std::size_t>(a)]) {
                const auto other = ib.find(id);
                if (other == ib.end())
                    continue;
                pairs.push_back(k);
                pairs.push_back(other->second);
            }
            if (pairs.size() < 2 * 6)
                continue;
            const sqlite3_int64 pair = static_cast<sqlite3_int64>(a + 1) * 2147483647 + (b + 1);
            const int rows = static_cast<int>(pairs.size() / 2);
            const int bytes = static_cast<int>(pairs.size() * sizeof(std::uint32_t));
            ok = InsertBlobRow(db, "INSERT INTO matches(pair_id, rows, cols, data) VALUES(?, ?, ?, ?)", pair,
                               rows, 2, pairs.data(), bytes, false) &&
                 InsertBlobRow(db,
                               "INSERT INTO two_view_geometries(pair_id, rows, cols, data, config, F, E, H, "
                               "qvec, tvec) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               pair, rows, 2, pairs.data(), bytes, true);
        }
    ok = ok && Exec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

// The camera centres of a text model: C = -R^T t from each image line.
std::map<int, V3> ReadColmapCentres(const std::string& imagesTxt) {
    std::map<int, V3> centres;
    std::ifstream in(imagesTxt);
    std::string line;
    bool pose = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (pose) {
            std::istringstream row(line);
            int image = 0, camera = 0;
            double w, x, y, z, tx, ty, tz;
            std::string name;
            if (row >> image >> w >> x >> y >> z >> tx >> ty >> tz >> camera >> name) {
                const CqvMatrix33 r(1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y),
                                    2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                                    2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y));
                const V3 c(-(r.a00 * tx + r.a10 * ty + r.a20 * tz), -(r.a01 * tx + r.a11 * ty + r.a21 * tz),
                           -(r.a02 * tx + r.a12 * ty + r.a22 * tz));
                centres[std::atoi(name.c_str() + 4)] = c;
            }
        }
        pose = !pose;
    }
    return centres;
}

struct ColmapFigures {
    bool ran = false;
    double mapper = 0.0, adjuster = 0.0;
    std::map<int, V3> centres;
};

ColmapFigures RunColmap(const Scene& scene) {
    ColmapFigures figures;
    char pattern[] = "/tmp/tf-calibscale-XXXXXX";
    if (!mkdtemp(pattern))
        return figures;
    const std::string dir = pattern, db = dir + "/database.db", log = dir + "/colmap.log";
    std::filesystem::create_directories(dir + "/images");
    std::filesystem::create_directories(dir + "/sparse");
    std::filesystem::create_directories(dir + "/adjusted");
    std::filesystem::create_directories(dir + "/text");
    double cpu = 0.0;
    if (!RunProgram({"colmap", "database_creator", "--database_path", db}, log, cpu) ||
        !WriteDatabase(scene, db)) {
        std::fprintf(stderr, "colmap: could not write the database in %s\n", dir.c_str());
        return figures;
    }
    const bool mapped = RunProgram({"colmap",
                                    "mapper",
                                    "--database_path",
                                    db,
                                    "--image_path",
                                    dir + "/images",
                                    "--output_path",
                                    dir + "/sparse",
                                    "--Mapper.num_threads",
                                    "1",
                                    "--Mapper.multiple_models",
                                    "0",
                                    "--Mapper.min_num_matches",
                                    "6",
                                    "--Mapper.ba_refine_focal_length",
                                    "0",
                                    "--Mapper.ba_refine_principal_point",
                                    "0",
                                    "--Mapper.ba_refine_extra_params",
                                    "0"},
                                   log, figures.mapper);
    if (!mapped || !std::filesystem::exists(dir + "/sparse/0")) {
        std::fprintf(stderr, "colmap mapper failed; see %s\n", log.c_str());
        return figures;
    }
    const bool adjusted = RunProgram(
        {"colmap", "bundle_adjuster", "--input_path", dir + "/sparse/0", "--output_path", dir + "/adjusted",
         "--BundleAdjustment.refine_focal_length", "0", "--BundleAdjustment.refine_principal_point", "0",
         "--BundleAdjustment.refine_extra_params", "0"},
        log, figures.adjuster);
    const std::string model = adjusted ? dir + "/adjusted" : dir + "/sparse/0";
    if (!RunProgram({"colmap", "model_converter", "--input_path", model, "--output_path", dir + "/text",
                     "--output_type", "TXT"},
                    log, cpu)) {
        std::fprintf(stderr, "colmap model_converter failed; see %s\n", log.c_str());
        return figures;
    }
    figures.centres = ReadColmapCentres(dir + "/text/images.txt");
    figures.ran = true;
    std::filesystem::remove_all(dir);
    return figures;
}

struct Row {
    std::string kind;
    int shots = 0, markers = 0;
    double ours = 0.0, colmap = 0.0, oursError = 0.0, colmapError = 0.0;
    int oursCameras = 0, colmapCameras = 0, code = 0;
    std::size_t observations = 0;
    bool colmapRan = false;
};
std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}

// Everything on the core this process runs on now; children inherit it.
void PinToOneCore() {
    static const bool pinned = [] {
        const int cpu = sched_getcpu();
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu < 0 ? 0 : cpu, &set);
        return sched_setaffinity(0, sizeof set, &set) == 0;
    }();
    (void)pinned;
}

void DumpSolution(const std::string& kind, int shots, int markers, const CydDTrack3DResult& result) {
    const char* folder = std::getenv("TF_CALIB_BENCH_DUMP");
    if (!folder || !*folder)
        return;
    const std::string path =
        std::string(folder) + "/" + kind + "-" + std::to_string(shots) + "-" + std::to_string(markers) + ".txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    for (const auto& [shot, c] : result.m_cameras) {
        std::fprintf(out, "camera %d", shot);
        for (double v : c.m_rotation)
            std::fprintf(out, " %a", v);
        for (double v : c.m_center)
            std::fprintf(out, " %a", v);
        std::fprintf(out, " %a %a %a %a %a\n", c.m_principalPoint[0], c.m_principalPoint[1], c.m_focalLength,
                     c.m_aspectRatio, c.m_distortion);
    }
    for (const auto& [id, p] : result.m_points)
        std::fprintf(out, "point %d %a %a %a\n", id, p.x, p.y, p.z);
    std::fclose(out);
}

void BM_WholeCalibration(benchmark::State& state) {
    PinToOneCore();
    const bool ring = state.range(0) == 0;
    const int shots = static_cast<int>(state.range(1)), markers = static_cast<int>(state.range(2));
    const Scene scene = MakeScene(ring, shots, markers);
    Row row;
    row.kind = ring ? "ring" : "arc";
    row.shots = shots;
    row.markers = markers;
    for (auto _ : state) {
        auto api = MakeApi(scene);
        const double start = ProcessCpu();
        api->SelectInitialPair();
        state.counters["pair_s"] = ProcessCpu() - start;
        row.code = api->Run(nullptr);
        row.ours = ProcessCpu() - start;
        state.SetIterationTime(row.ours);
        std::map<int, V3> centres;
        for (const auto& [shot, camera] : api->m_result.m_cameras)
            centres[shot] = V3(camera.m_center[0], camera.m_center[1], camera.m_center[2]);
        row.oursCameras = static_cast<int>(centres.size());
        row.oursError = row.code == 0 ? CentreError(scene, centres) : std::numeric_limits<double>::infinity();
        DumpSolution(row.kind, shots, markers, api->m_result);
    }
    if (row.code != 0)
        state.SkipWithError(("the calibration answered code " + std::to_string(row.code)).c_str());
    if (!std::getenv("TF_CALIB_BENCH_ALONE") && ColmapInstalled()) {
        const ColmapFigures colmap = RunColmap(scene);
        row.colmapRan = colmap.ran;
        row.colmap = colmap.mapper + colmap.adjuster;
        row.colmapCameras = static_cast<int>(colmap.centres.size());
        row.colmapError = CentreError(scene, colmap.centres);
        state.counters["colmap_s"] = row.colmap;
        state.counters["colmap_mapper_s"] = colmap.mapper;
        state.counters["ratio"] = row.colmap > 0.0 ? row.ours / row.colmap : 0.0;
        state.counters["colmap_err"] = row.colmapError;
        state.counters["colmap_cams"] = row.colmapCameras;
    }
    std::size_t observations = 0;
    for (const auto& s : scene.seen)
        observations += s.size();
    state.counters["observations"] = static_cast<double>(observations);
    row.observations = observations;
    state.counters["ours_s"] = row.ours;
    state.counters["ours_err"] = row.oursError;
    state.counters["ours_cams"] = row.oursCameras;
    Rows().push_back(row);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 2; ++kind)
        for (const auto& [shots, markers] :
             std::vector<std::pair<int, int>>{{10, 50}, {40, 200}, {100, 1000}, {200, 2000}, {400, 4000}})
            b->Args({kind, shots, markers});
}
BENCHMARK(BM_WholeCalibration)
    ->ArgNames({"arc", "shots", "markers"})
    ->Apply(Sizes)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void PrintSummary() {
    if (Rows().empty())
        return;
    if (!ColmapInstalled())
        std::printf("colmap is not installed: Tessaform's figures alone.\n");
    std::printf("%-5s %6s %7s %8s %5s %10s %10s %7s %12s %12s %5s %5s\n", "scene", "shots", "markers",
                "observ", "code", "ours_s", "colmap_s", "ratio", "ours_err", "colmap_err", "cams", "ccams");
    for (const Row& r : Rows())
        std::printf("%-5s %6d %7d %8zu %5d %10.3f %10.3f %7.2f %12.7f %12.7f %5d %5d\n", r.kind.c_str(),
                    r.shots, r.markers, r.observations, r.code, r.ours, r.colmap,
                    r.colmap > 0.0 ? r.ours / r.colmap : 0.0, r.oursError, r.colmapError, r.oursCameras,
                    r.colmapCameras);
    // Least squares slope of log time against log size.
    const auto exponent = [](const char* kind, auto size, auto time) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int n = 0;
        for (const Row& r : Rows())
            if (r.kind == kind && time(r) > 0.0) {
                const double x = std::log(size(r)), y = std::log(time(r));
                sx += x, sy += y, sxx += x * x, sxy += x * y, ++n;
            }
        return n >= 2 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : std::nan("");
    };
    const auto shots = [](const Row& r) { return static_cast<double>(r.shots); };
    const auto observations = [](const Row& r) { return static_cast<double>(r.observations); };
    const auto ours = [](const Row& r) { return r.ours; };
    const auto colmap = [](const Row& r) { return r.colmapRan ? r.colmap : 0.0; };
    for (const char* kind : {"ring", "arc"})
        std::printf("%s: time against shots to the power %.2f (COLMAP %.2f), against observations %.2f "
                    "(COLMAP %.2f)\n",
                    kind, exponent(kind, shots, ours), exponent(kind, shots, colmap),
                    exponent(kind, observations, ours), exponent(kind, observations, colmap));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
