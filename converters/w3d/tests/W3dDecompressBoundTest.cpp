#include "converters/w3d/fuzz/W3dDecompressFuzzEntry.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Seed(const std::string& name) {
    std::ifstream in(std::filesystem::path(TF_TEST_DATA_DIR) / "decompress-seeds" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The most memory a child process held while it decoded the bytes, in KiB;
// its exit status says whether they decoded.
long PeakKiB(const std::vector<std::uint8_t>& bytes, bool& decoded) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(W3dFuzzDecompress(bytes.data(), bytes.size()) ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    decoded = WEXITSTATUS(status) == 0;
    return usage.ru_maxrss;
}

// Inputs of a few dozen bytes whose headers ask for pictures of hundreds of
// megabytes that no data backs: each is refused without making the picture.
TEST(W3dDecompressBound, UnbackedPicturesCostNoMoreThanTheirData) {
    bool decoded = true;
    const long base = PeakKiB(Seed("ok-declaration-only"), decoded);
    ASSERT_GT(base, 0);
    EXPECT_TRUE(decoded);
    for (const char* name : {"bad-unbacked-declaration", "bad-unbacked-colour-declaration", "bad-unbacked-zlib",
                             "bad-unbacked-jpeg"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = Seed(name);
        ASSERT_FALSE(bytes.empty());
        ASSERT_LT(bytes.size(), 300u);
        decoded = true;
        const long peak = PeakKiB(bytes, decoded);
        ASSERT_GT(peak, 0);
        EXPECT_FALSE(decoded);
        EXPECT_LT(peak - base, 16 * 1024) << "KiB beyond a small decode";
    }
}

} // namespace
