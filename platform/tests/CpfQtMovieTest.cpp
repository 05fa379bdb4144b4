#include "platform/movie/CpfQtMovie.h"
#include "platform/movie/CpfQtAtomBuffer.h"
#include "platform/movie/CpfQtAtomContainer.h"
#include "platform/movie/pfQtErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tfqtmovie-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fs::path m_path;
};

std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

// The bytes of QuickTime's atom container layout, written out by hand: a
// 12-byte header, then 20-byte QT atom headers (size, type, id, reserved,
// child count, reserved) with the leaf data after them.
TEST(QtAtomContainer, SerializesTheQtAtomLayout) {
    CpfQtAtomContainer container;
    CpfQtAtomContainer::Atom& parent =
        CpfQtAtomContainer::AddChild(container.GetRoot(), CpfQtAtomBuffer::FourCC("prnt"), 2);
    CpfQtAtomContainer::AddChild(parent, CpfQtAtomBuffer::FourCC("leaf"), 7, {1, 2, 3});
    const std::vector<std::uint8_t> expected = {
        0, 0, 0, 0,  0,   0,   0,   0,   0, 0, 0, 0,                         // container header
        0, 0, 0, 63, 's', 'e', 'a', 'n', 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, // root: 20 + 43
        0, 0, 0, 43, 'p', 'r', 'n', 't', 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, // parent: 20 + 23
        0, 0, 0, 23, 'l', 'e', 'a', 'f', 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, // leaf: 20 + 3
        1, 2, 3};
    EXPECT_EQ(container.Serialize(), expected);
}

TEST(QtAtomBuffer, WritesBigEndianNumbersAndAtomSizes) {
    CpfQtAtomBuffer out;
    const std::size_t atom = out.BeginAtom("test");
    out.Put16(0x0102);
    out.PutFixed32(1.5);
    out.PutFloat32(-90.0f);
    out.PutPascalString("ab", 4);
    ASSERT_TRUE(out.EndAtom(atom));
    const std::vector<std::uint8_t> expected = {0, 0,    0, 22,   't',  'e', 's', 't', 1,   2,   0,
                                                1, 0x80, 0, 0xC2, 0xB4, 0,   0,   2,   'a', 'b', 0};
    EXPECT_EQ(out.GetBytes(), expected);
}

class QtMovieFile : public ::testing::Test {
protected:
    // One track of three spooled samples and one kept in memory.
    void Fill(CpfQtMovie& movie) {
        ASSERT_EQ(movie.OpenSpool(folder / "", ".spool"), pf::kQtNoErr);
        const std::uint32_t track = movie.NewTrack(CpfQtAtomBuffer::FourCC("vide"), 4, 2, 0);
        movie.SetSampleDescription(track, std::vector<std::uint8_t>(16, 0));
        for (std::uint8_t i = 0; i < 3; ++i)
            ASSERT_EQ(movie.AddSample(track, {i, i, i}, 1, true), pf::kQtNoErr);
        const std::uint32_t second = movie.NewTrack(CpfQtAtomBuffer::FourCC("obje"), 4, 2, 0);
        ASSERT_EQ(movie.AddSample(second, {9, 9}, 3, false), pf::kQtNoErr);
    }

    Folder folder;
};

TEST_F(QtMovieFile, TheHeaderComesFirstAndTheChunksFollowIt) {
    const std::string path = folder / "one.mov";
    {
        CpfQtMovie movie(600);
        Fill(movie);
        EXPECT_EQ(movie.GetTrackDuration(1), 3u);
        EXPECT_EQ(movie.GetMovieDuration(), 3u);
        ASSERT_EQ(movie.WriteFile(path), pf::kQtNoErr);
    }
    // The scratch file is gone with the movie.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"one.mov"});
    const std::vector<std::uint8_t> file = Bytes(path);
    ASSERT_GE(file.size(), 16u);
    const std::uint32_t moovSize = Be32(file, 0);
    EXPECT_EQ(Be32(file, 4), CpfQtAtomBuffer::FourCC("moov"));
    ASSERT_EQ(moovSize + 8 + 11, file.size());
    EXPECT_EQ(Be32(file, moovSize), 8u + 11u);
    EXPECT_EQ(Be32(file, moovSize + 4), CpfQtAtomBuffer::FourCC("mdat"));
    const std::vector<std::uint8_t> data(file.begin() + moovSize + 8, file.end());
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 9, 9}));
}

TEST_F(QtMovieFile, AFailedWriteLeavesTheFileAsItWas) {
    CpfQtMovie movie(600);
    Fill(movie);
    EXPECT_NE(movie.WriteFile(folder / "absent/one.mov"), pf::kQtNoErr);
    EXPECT_EQ(movie.WriteFile(folder / ""), pf::kQtParamErr);
    EXPECT_EQ(movie.AddSample(7, {1}, 1, false), pf::kQtParamErr); // no such track

    // A replaced file keeps its mode.
    const std::string path = folder / "kept.mov";
    { std::ofstream(path) << "old"; }
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(movie.WriteFile(path), pf::kQtNoErr);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    movie.CloseSpool();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept.mov"});
}

} // namespace
