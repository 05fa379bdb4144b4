// Forty photographs of 24 megapixels (6000 x 4000 JPEG, quality 90) added to
// the load-images strip in one add, as the wizard does, beside one bare
// libjpeg-turbo decode of each file in the same run (the floor: every
// photograph must be decoded once for its thumbnail). The counter ratio is
// strip / bare (aim: at most 1.5). The photographs are written at start into a
// temporary folder: one picture, encoded once, copied under forty names.
#include "app/dialogs/CtfLoadImageDiapos.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvProgressKernel.h"
#include "platform/qt/CpfQtBackend.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kPhotos = 40;

// Smooth shapes with a little grain, written as a baseline JPEG.
bool WritePhoto(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The standard handler ends the process on a fatal library error, which is why no error return
    // is checked below. The handler struct must live as long as info, which points to it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are derived from in_color_space, so the input format has to be set first. They
    // also load quantisation tables, so the quality must come after them or it would be
    // overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(kWidth) * 3);
    // A fixed seed makes each run encode the same picture, so that times from different runs can
    // be compared.
    std::uint32_t state = 12345;
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            // Keeps the top three bits, 0 to 7, and shifts them to a grain of -4 to 3. The high
            // bits of such a generator vary better than the low ones.
            const int grain = static_cast<int>(state >> 29) - 4;
            for (int c = 0; c < 3; ++c) {
                // Each channel gets its own wave direction and phase. The sum stays between 128 -
                // 100 - 4 = 24 and 128 + 100 + 3 = 231, so the clamp below only matters if the
                // amplitudes are raised.
                const double v = 128 + 100 * std::sin(x * (0.002 + 0.001 * c) + y * (0.003 - 0.001 * c) + c) + grain;
                row[static_cast<std::size_t>(x) * 3 + c] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
        JSAMPROW line = row.data();
        // Writing a row advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes what is still buffered, so a full disk may show up only here; the result
    // therefore counts as part of the write.
    return std::fclose(file) == 0;
}

// Owns the temporary folder and everything in it. The process id in the name keeps two
// simultaneous runs from writing into, or deleting, each other's files.
struct Photos {
    std::string dir;
    std::vector<std::string> paths;
    Photos() {
        dir = (fs::temp_directory_path() / ("tf-strip-bench-" + std::to_string(getpid()))).string();
        fs::create_directories(dir);
        const std::string first = dir + "/photo00.jpg";
        if (!WritePhoto(first))
            std::abort();
        paths.push_back(first);
        // Starts at 1 because photo00 is the encoded original; the copies run from photo01 to
        // photo39.
        for (int n = 1; n < kPhotos; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "/photo%02d.jpg", n);
            fs::copy_file(first, dir + name);
            paths.push_back(dir + name);
        }
    }
    ~Photos() { fs::remove_all(dir); }
};

// Encodes and copies on the first call only, and removes the folder when the static is destroyed
// at normal exit. The benchmark calls it before its loop, so none of this is timed.
Photos& ThePhotos() {
    static Photos photos;
    return photos;
}

// The library alone: every row of the file into one buffer, blue first as
// the program's images hold them.
void BareDecode(const std::string& path) {
    // Plain new leaves the 72,000,000 bytes unset, so the floor does not pay for clearing them.
    // The size comes from the constants, not the file header, so a larger photograph would overrun
    // the buffer.
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[static_cast<std::size_t>(kWidth) * kHeight * 3]);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        std::abort();
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Reading the header picks a default output colour space, so this has to follow it, and it
    // must precede the start of decompression, which fixes the conversion.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    // output_width is settled by jpeg_start_decompress, so the row length is taken only now.
    const std::size_t line = static_cast<std::size_t>(info.output_width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.get() + info.output_scanline * line;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.get());
}

void BM_FortyPhotographsIntoTheStripBesideBareDecodes(benchmark::State& state) {
    // Qt reads this variable when the application is created, so it must be set before
    // EnsureApplication. A platform chosen by the user is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CpfQtBackend::EnsureApplication();
    const Photos& photos = ThePhotos();
    std::vector<CqvString> paths;
    for (const std::string& path : photos.paths)
        paths.emplace_back(path.c_str());

    // The strip as the wizard has it: a window, a progress kernel and its dialog.
    ClfLookAndFeelHandler looks;
    CqvKernel kernel;
    CqvPreferences preferences;
    CqvProgressKernel progress;
    CqvDataServer dataServer;
    CqvWidgetServer widgets;
    progress.Attach(nullptr, &dataServer, nullptr);
    dataServer.AddPart(&progress);
    widgets.SetDataServer(&dataServer);
    // The widget group is given the address of a local through a static call. It is reset after
    // the loop, and failures inside the loop use break rather than return so that they reach that
    // reset too.
    CgdWidgetGroup::SetServer(&widgets);

    double bareSeconds = 0, stripSeconds = 0;
    for (auto _ : state) {
        // The bare decodes run in the same iteration as the strip, so slow drifts of the machine
        // affect both sides of the ratio. They also read each file just before the strip does.
        Clock::time_point start = Clock::now();
        for (const std::string& path : photos.paths)
            BareDecode(path);
        bareSeconds += std::chrono::duration<double>(Clock::now() - start).count();

        auto strip = std::make_unique<CtfLoadImageDiapos>(&kernel, &preferences, &progress);
        if (!strip->Create(nullptr, CqvRect(0, 0, 458, 243), 1001)) {
            state.SkipWithError("the strip has no window");
            break;
        }
        start = Clock::now();
        const bool all = strip->AddImages(paths);
        // The time is taken before the checks below, and window creation came before the start, so
        // only AddImages is measured.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!all || strip->GetIds().size() != paths.size()) {
            state.SkipWithError("the strip refused a photograph");
            break;
        }
        stripSeconds += seconds;
        // With manual timing the reported time is the strip's alone; the bare decodes appear only
        // in the counters.
        state.SetIterationTime(seconds);
        // Destroys the strip here, after its time is recorded and before the next iteration builds
        // another.
        strip.reset();
    }
    CgdWidgetGroup::SetServer(nullptr);
    progress.Detach();
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        // The sums are averaged per iteration: with two iterations, 8 s bare and 10 s in the strip
        // give 4000 ms, 5000 ms and a ratio of 1.25.
        state.counters["bare_ms"] = 1000.0 * bareSeconds / n;
        state.counters["strip_ms"] = 1000.0 * stripSeconds / n;
        state.counters["ratio"] = bareSeconds > 0 ? stripSeconds / bareSeconds : 0.0;
    }
}
BENCHMARK(BM_FortyPhotographsIntoTheStripBesideBareDecodes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
