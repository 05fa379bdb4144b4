// Image-file loading and saving of a 6000 x 4000 photograph-like picture,
// beside the bare library decode of the same file (the floor), and saving a
// 12-megapixel one as PNG beside bare libpng at its usual settings (level 6,
// adaptive filters), with the sizes of the files each writes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "image/files/CqvImageLoader.h"
#include "image/files/CqvJPGSaver.h"
#include "image/files/CqvPNGSaver.h"
#include "image/files/CqvTIFFSaver.h"
#include "image/files/qvImageFile.h"

namespace {

// Times loading and saving of JPEG, PNG and TIFF through the image classes, next to libjpeg,
// libpng and libtiff called directly. The first call to TheFiles makes the pictures and writes the
// three input files to a temporary folder, which the other functions then share. Each benchmark
// makes that call before its timed loop, so the preparation is not measured. Saved files go to the
// same folder and disappear with it at exit.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// The tile ends at column 3256 and row 3956, inside the 6000 x 4000 picture, and lies low enough
// that 3700 rows come before it.
constexpr int kTileX = 3000, kTileY = 3700, kTile = 256;

// Smooth shapes with a little grain.
std::unique_ptr<CqvImageT<CqvColor>> Photo(int w, int h) {
    auto image = std::make_unique<CqvImageT<CqvColor>>(w, h, false);
    // A fixed seed gives the same grain, and so the same picture, on every run.
    std::uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        CqvColor* row = (*image)[y];
        for (int x = 0; x < w; ++x) {
            // A linear congruential step; the unsigned arithmetic wraps at 32 bits by design.
            state = state * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, so the grain runs from -4 to 3. One value serves all
            // three channels of a pixel.
            const int grain = static_cast<int>(state >> 29) - 4;
            auto channel = [&](double fx, double fy, double phase) {
                // The sum stays between 24 (128 - 100 - 4) and 231 (128 + 100 + 3), so the clamp
                // below does not flatten any area.
                const double v = 128 + 100 * std::sin(x * fx + y * fy + phase) + grain;
                return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
            };
            row[x] = CqvColor(channel(0.002, 0.003, 0), channel(0.0031, 0.001, 1), channel(0.0013, 0.004, 2));
        }
    }
    return image;
}

// The photograph written once as JPEG, PNG and TIFF.
struct Files {
    // The process id in the folder name keeps two simultaneous runs from overwriting each other's
    // files.
    std::string dir;
    std::string jpg, png, tif;
    std::unique_ptr<CqvImageT<CqvColor>> image, photo12;
    Files() {
        dir = (std::filesystem::temp_directory_path() / ("tf-image-bench-" + std::to_string(getpid())))
                  .string();
        std::filesystem::create_directories(dir);
        image = Photo(kWidth, kHeight);
        photo12 = Photo(4000, 3000);
        jpg = dir + "/photo.jpg";
        png = dir + "/photo.png";
        tif = dir + "/photo.tif";
        CqvJPGSaver jpgSaver;
        jpgSaver.m_quality = 90;
        CqvPNGSaver pngSaver;
        CqvTIFFSaver tifSaver;
        // Every load benchmark depends on these files, so the run stops at the first one that
        // can't be written.
        if (!jpgSaver.Save(*image, jpg.c_str()) || !pngSaver.Save(*image, png.c_str()) ||
            !tifSaver.Save(*image, tif.c_str()))
            std::abort();
    }
    // Also removes what the save benchmarks wrote, since their outputs are in the same folder.
    ~Files() { std::filesystem::remove_all(dir); }
};

Files& TheFiles() {
    static Files files;
    return files;
}

// Shared by the three load benchmarks; the path selects the format. The loader is reused between
// passes, while each loaded image is freed at the end of its pass, so that release is timed too.
void Load(benchmark::State& state, const std::string& path) {
    CqvImageLoader loader;
    TheFiles();
    for (auto _ : state) {
        std::unique_ptr<CqvImage> image(loader.Load(path.c_str()));
        if (!image)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(image.get());
    }
}

void BM_JpegLoad(benchmark::State& state) {
    Load(state, TheFiles().jpg);
}
void BM_PngLoad(benchmark::State& state) {
    Load(state, TheFiles().png);
}
void BM_TiffLoad(benchmark::State& state) {
    Load(state, TheFiles().tif);
}

// Loads only the 256 x 256 tile, to be read beside the bare decode that skips to the same rows.
void BM_JpegLoadTile(benchmark::State& state) {
    CqvImageLoader loader;
    TheFiles();
    for (auto _ : state) {
        std::unique_ptr<CqvImage> image(
            loader.LoadTile(TheFiles().jpg.c_str(), kTileX, kTileY, kTile, kTile));
        if (!image)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(image.get());
    }
}

// The decoder's info points at the error manager beside it, so the two must live equally long and
// the struct must not be copied once set up.
struct JpegBare {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
};

// The library alone: decode every row (or, for the tile, skip to it and decode
// its rows) into one buffer, in the same blue-first order.
void JpegBareDecode(benchmark::State& state, bool tile) {
    const std::string path = TheFiles().jpg;
    for (auto _ : state) {
        // A new buffer each time, as a loaded image gets new pixels.
        std::unique_ptr<unsigned char[]> pixels(
            new unsigned char[static_cast<std::size_t>(kWidth) * kHeight * 3]);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        JpegBare d;
        // The error manager has to be in place before the decompressor is created, because
        // creation itself can report an error. The standard manager ends the process on a fatal
        // one.
        d.info.err = jpeg_std_error(&d.error);
        jpeg_create_decompress(&d.info);
        jpeg_stdio_src(&d.info, file);
        jpeg_read_header(&d.info, TRUE);
        // Must come after jpeg_read_header, which sets the default output format, and before
        // jpeg_start_decompress, which fixes it.
        d.info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&d.info);
        const std::size_t line = static_cast<std::size_t>(d.info.output_width) * 3;
        // For the tile, decoding stops before row 3700 + 256 = 3956.
        const JDIMENSION end = tile ? kTileY + kTile : d.info.output_height;
        if (tile)
            jpeg_skip_scanlines(&d.info, kTileY);
        while (d.info.output_scanline < end) {
            // Rows are stored relative to the first one wanted: for the tile, row 3700 goes to
            // offset 0 and row 3701 to offset 18000. The tile's rows are decoded at full width,
            // not cut to 256 columns.
            JSAMPROW row = pixels.get() + (d.info.output_scanline - (tile ? kTileY : 0)) * line;
            jpeg_read_scanlines(&d.info, &row, 1);
        }
        // jpeg_finish_decompress treats unread rows as an error, so the tile, which leaves the
        // last 44 rows unread, has to abort instead.
        if (tile)
            jpeg_abort_decompress(&d.info);
        else
            jpeg_finish_decompress(&d.info);
        jpeg_destroy_decompress(&d.info);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.get());
    }
}
void BM_JpegBareDecode(benchmark::State& state) {
    JpegBareDecode(state, false);
}
void BM_JpegBareDecodeTile(benchmark::State& state) {
    JpegBareDecode(state, true);
}

void BM_PngBareDecode(benchmark::State& state) {
    const std::string path = TheFiles().png;
    std::vector<png_bytep> rows(kHeight);
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> pixels(
            new unsigned char[static_cast<std::size_t>(kWidth) * kHeight * 3]);
        // The pixel buffer is new in each pass, so the row pointers must be set again; only the
        // vector holding them is reused.
        for (int y = 0; y < kHeight; ++y)
            rows[y] = pixels.get() + static_cast<std::size_t>(y) * kWidth * 3;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports a fatal error by jumping back here with a non-zero value, which skips the
        // decoding and goes on to the cleanup.
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_init_io(png, file);
            png_read_info(png, info);
            // The blue-first order must be requested before png_read_update_info, which applies
            // the chosen transformations to the row layout.
            png_set_bgr(png);
            png_read_update_info(png, info);
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
        }
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.get());
    }
}

// Reads the rows in file order, each into its own 18000-byte slot. Unlike the JPEG and PNG floors,
// it keeps the channel order the library delivers.
void BM_TiffBareDecode(benchmark::State& state) {
    const std::string path = TheFiles().tif;
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> pixels(
            new unsigned char[static_cast<std::size_t>(kWidth) * kHeight * 3]);
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        for (int y = 0; y < kHeight; ++y)
            TIFFReadScanline(tif, pixels.get() + static_cast<std::size_t>(y) * kWidth * 3, y, 0);
        TIFFClose(tif);
        benchmark::DoNotOptimize(pixels.get());
    }
}

// Each pass overwrites the same file, so the disk holds one output per format however many passes
// run. Taking the path first also makes the shared pictures before timing starts.
void Save(benchmark::State& state, CqvImageSaver& saver, const std::string& name) {
    const std::string path = TheFiles().dir + "/" + name;
    TheFiles();
    for (auto _ : state) {
        if (!saver.Save(*TheFiles().image, path.c_str()))
            state.SkipWithError("save failed");
    }
}
void BM_PngSave(benchmark::State& state) {
    CqvPNGSaver saver;
    Save(state, saver, "out.png");
}

void BM_PngSave12MP(benchmark::State& state) {
    const std::string path = TheFiles().dir + "/out12.png";
    CqvPNGSaver saver;
    for (auto _ : state) {
        if (!saver.Save(*TheFiles().photo12, path.c_str()))
            state.SkipWithError("save failed");
    }
    // Read after the loop, this is the size of the last file written.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// The library alone at its usual settings: level 6, every filter tried.
void BM_PngBareSave12MP(benchmark::State& state) {
    const std::string path = TheFiles().dir + "/bare12.png";
    CqvImageT<CqvColor>& image = *TheFiles().photo12;
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.GetHeight()));
    // The rows point straight into the image, with no copy, so libpng reads its pixels as packed
    // three-byte, blue-first triples.
    for (int y = 0; y < image.GetHeight(); ++y)
        rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(image[y]);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_init_io(png, file);
            png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()),
                         static_cast<png_uint_32>(image.GetHeight()), 8, PNG_COLOR_TYPE_RGB,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_compression_level(png, 6);
            png_write_info(png, info);
            // The file stores red first, so libpng swaps the channels as it writes, leaving the
            // image untouched.
            png_set_bgr(png);
            png_write_image(png, rows.data());
            png_write_end(png, nullptr);
        }
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
void BM_TiffSave(benchmark::State& state) {
    CqvTIFFSaver saver;
    Save(state, saver, "out.tif");
}

} // namespace

// Each bare decode is registered just before its loader, so the two times appear together in the
// report. The PNG saves run a fixed three passes and the TIFF save five.
BENCHMARK(BM_JpegBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegBareDecodeTile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoadTile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngBareSave12MP)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngSave12MP)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TiffBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffSave)->Unit(benchmark::kMillisecond)->Iterations(5);
