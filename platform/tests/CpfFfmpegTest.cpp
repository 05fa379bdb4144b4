// FFmpeg's libraries come in when a movie is first written or read, not when
// a program starts; a missing library or function leaves the movie code
// without FFmpeg instead of crashing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/video/CpfAviCompressors.h"
#include "platform/video/CpfAviReader.h"
#include "platform/video/CpfAviWriter.h"
#include "platform/video/CpfFfmpeg.h"

namespace {

// Whether a file whose name starts with prefix is mapped into this process.
bool Mapped(const std::string& prefix) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

const char* const kFfmpegFiles[] = {"libavutil.so", "libavcodec.so", "libavformat.so", "libswscale.so"};

} // namespace

TEST(Ffmpeg, LoadedWhenAMovieIsFirstWritten) {
    const bool first = !CpfFfmpeg::Requested();
    if (first) {
        for (const char* file : kFfmpegFiles)
            EXPECT_FALSE(Mapped(file)) << file << " is loaded before any movie was made";
    }

    std::string folder = (std::filesystem::temp_directory_path() / "tfffmpegXXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/lazy.avi";
    const int width = 4, height = 2;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::vector<unsigned char> bits(CpfDibSection::RowStride(width, 24) * height);
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<unsigned char>(17 * i);
    {
        CpfAviWriter writer;
        ASSERT_EQ(writer.Open(path, 25, pf::kHandlerUncompressed, 10000), 0);
        ASSERT_EQ(writer.SetFormat(&header), 0);
        ASSERT_EQ(writer.WriteFrame(bits.data(), bits.size()), 0);
        ASSERT_EQ(writer.Close(), 0);
    }
    for (const char* file : kFfmpegFiles)
        EXPECT_TRUE(Mapped(file)) << file << " is not loaded after a movie was written";

    // The movie reads back through the same table.
    CpfAviReader reader;
    ASSERT_TRUE(reader.Open(path));
    ASSERT_TRUE(reader.GetFrameOpen(header));
    std::size_t size = 0;
    const unsigned char* frame = reader.GetFrame(0, size);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(size, sizeof header + bits.size());
    EXPECT_EQ(std::vector<unsigned char>(frame + sizeof header, frame + size), bits);
    reader.Close();
    std::filesystem::remove_all(folder);

    if (!first)
        GTEST_SKIP() << "an earlier test in this process used FFmpeg, so whether it was loaded at "
                        "start cannot be seen here";
}

TEST(Ffmpeg, TableOnlyWhenEveryLibraryAndFunctionIsThere) {
    const CpfFfmpeg::Sonames real = CpfFfmpeg::kSonames;
    CpfFfmpeg::Sonames missing = real;
    missing[CpfFfmpeg::kCodec] = "libtessaform-no-such-library.so.1";
    // The C maths library loads but holds none of FFmpeg's functions.
    CpfFfmpeg::Sonames wrong = real;
    wrong[CpfFfmpeg::kScale] = "libm.so.6";
    CpfFfmpeg::Sonames unnamed = real;
    unnamed[CpfFfmpeg::kFormat] = nullptr;
    const struct {
        const char* name;
        CpfFfmpeg::Sonames sonames;
        bool loads;
    } cases[] = {
        {"Debian's libraries", real, true},
        {"a library missing", missing, false},
        {"a library without the functions", wrong, false},
        {"no name", unnamed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CpfFfmpeg> table = CpfFfmpeg::Load(c.sonames);
        ASSERT_EQ(table != nullptr, c.loads);
        if (table) {
            // The members are FFmpeg's own functions: 3 frames at 25 a second are 120 ms.
            EXPECT_EQ(table->av_rescale_q(3, AVRational{1, 25}, AVRational{1, 1000}), 120);
            EXPECT_EQ(table->av_find_input_format("no-such-format"), nullptr);
            EXPECT_NE(table->av_find_input_format("avi"), nullptr);
        }
    }
}
