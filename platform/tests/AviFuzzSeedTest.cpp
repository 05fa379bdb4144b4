// The AVI fuzz target's entry over movies of every kind the tests write and
// over damaged copies of them (cut short, bytes overwritten): each is refused
// or read as the reader promises, never broken.
#include "platform/video/pfAviFuzzEntry.h"

#include "platform/tests/AviTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

TEST(AviFuzzSeeds, MoviesAndDamagedCopiesAreReadOrRefused) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tf-avi-seed-" + std::to_string(::getpid()) + ".avi"))
                                 .string();
    int read = 0;
    for (const auto kind : {avitest::Kind::Bgr24, avitest::Kind::Pal8, avitest::Kind::Bgra, avitest::Kind::MotionJpeg}) {
        std::vector<avitest::Frame> frames;
        for (int k = 0; k < 3; ++k)
            frames.push_back(avitest::MakeFrame(kind, 16, 8, k));
        ASSERT_TRUE(avitest::WriteAvi(path, kind, 16, 8, frames));
        std::ifstream in(path, std::ios::binary);
        const std::string movie((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> inputs = {movie};
        for (const std::size_t keep : {movie.size() - 100, movie.size() / 2, std::size_t{300}, std::size_t{12}})
            inputs.push_back(movie.substr(0, keep));
        // Sizes and counts in the headers overwritten with large values.
        for (const std::size_t at : {std::size_t{4}, std::size_t{48}, std::size_t{64}, std::size_t{140}, std::size_t{180}}) {
            std::string damaged = movie;
            for (std::size_t i = at; i < at + 4 && i < damaged.size(); ++i)
                damaged[i] = '\xFF';
            inputs.push_back(damaged);
        }
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const auto outcome =
                pfAviFuzzEntry(reinterpret_cast<const std::uint8_t*>(inputs[i].data()), inputs[i].size());
            EXPECT_NE(outcome, EpfAviFuzzOutcome::Broken) << static_cast<int>(kind) << " input " << i;
            read += outcome == EpfAviFuzzOutcome::Read ? 1 : 0;
        }
    }
    std::filesystem::remove(path);
    // Every whole movie at least is read.
    EXPECT_GE(read, 4);
}
