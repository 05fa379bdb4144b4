#include "MovieTestSupport.h"

#include "app/movie/CqtObjectMovieWriter.h"
#include "platform/movie/pfQtCodecs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace movietest;

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = kColumns * kRows;

// A colour of its own for each cell of the grid.
Rgb CellColour(int index) {
    const int column = index % kColumns;
    const int row = index / kColumns;
    return {30 + 60 * column, 40 + 80 * row, 220 - 50 * column};
}

// A frame whose pixels differ, to see lossless codecs keep every one.
Rgb Pattern(int index, int x, int y) {
    return {(x * 4 + index * 7) % 256, (y * 5 + index * 11) % 256, (x * y + index) % 256};
}

std::unique_ptr<CqtObjectMovieWriter> MakeWriter(const std::string& output, std::uint32_t codec,
                                                 int columns = kColumns, int rows = kRows) {
    // What the render window passes: movie type 1 (grabber with scroll bars),
    // the full pan and tilt range, format version 2, one frame per view.
    return std::make_unique<CqtObjectMovieWriter>(CqvString(output), columns, rows, kHeight, kWidth, 512,
                                                  codec, 0, 1, 8, 69, 600, 2, 0.0f, 360.0f, 90.0f, -90.0f,
                                                  1.0f);
}

// Writes the frame files of a whole grid; each cell flat in its colour
// (JPEG) or in the pattern (PNG).
std::vector<std::string> WriteGrid(const TempFolder& folder, bool jpeg, int count = kFrames) {
    std::vector<std::string> frames;
    for (int i = 0; i < count; ++i) {
        const std::string path = folder / ("frame" + std::to_string(i) + (jpeg ? ".jpg" : ".png"));
        // The first frame comes in at twice the size, to be scaled down.
        const int scale = i == 0 ? 2 : 1;
        const bool written =
            jpeg ? WriteFrame(path, kWidth * scale, kHeight * scale, true,
                              [i](int, int) { return CellColour(i); })
                 : WriteFrame(path, kWidth, kHeight, false, [i](int x, int y) { return Pattern(i, x, y); });
        EXPECT_TRUE(written) << path;
        frames.push_back(path);
    }
    return frames;
}

class ObjectMovieTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string output = folder / "object.mov";
};

TEST_F(ObjectMovieTest, AGridOfJpegFramesBecomesAnObjectMovie) {
    const std::vector<std::string> frames = WriteGrid(folder, true);
    auto writer = MakeWriter(output, CqtObjectMovieWriter::kCodecPhotoJpeg);
    writer->SetCodecQuality(3);
    ASSERT_EQ(writer->BeginMovie(), 0);
    for (const std::string& frame : frames)
        ASSERT_EQ(writer->AddFrame(CqvString(frame)), 0) << frame;
    ASSERT_EQ(writer->EndMovie(), 0);
    ASSERT_EQ(writer->Finish(), 0);
    writer->DisposeMovies();
    writer.reset();

    // The frame files are gone, and so is every scratch file.
    EXPECT_EQ(folder.Listing(), std::vector<std::string>{"object.mov"});

    // FFmpeg sees the video track and the two VR tracks.
    const std::vector<std::string> streams = ProbeStreams(output);
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(streams[0], "video,64,48,12");

    // Each decoded frame is its cell's colour, in the order given.
    const std::string pixels = DecodeFrames(output);
    const std::size_t frameBytes = kWidth * kHeight * 3;
    ASSERT_EQ(pixels.size(), frameBytes * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        double sum[3] = {0, 0, 0};
        for (std::size_t p = 0; p < kWidth * kHeight; ++p)
            for (int c = 0; c < 3; ++c)
                sum[c] += static_cast<unsigned char>(pixels[i * frameBytes + p * 3 + c]);
        const Rgb expected = CellColour(i);
        const int want[3] = {expected.r, expected.g, expected.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(sum[c] / (kWidth * kHeight), want[c], 4.0) << "frame " << i << " channel " << c;
    }

    // libquicktime reads it as an object movie with the grid and range given.
    const std::optional<QtvrView> view = ReadWithLibQuicktime(output);
    ASSERT_TRUE(view.has_value()) << "libquicktime (Debian libquicktime-dev) is not installed";
    ASSERT_TRUE(view->opened);
    EXPECT_EQ(view->kind, 3); // object movie
    EXPECT_EQ(view->columns, 4);
    EXPECT_EQ(view->rows, 3);
    EXPECT_EQ(view->panMin, 0.0f);
    EXPECT_EQ(view->panMax, 360.0f);
    EXPECT_EQ(view->panDefault, 180.0f);
    EXPECT_EQ(view->tiltMin, 90.0f);
    EXPECT_EQ(view->tiltMax, -90.0f);
    EXPECT_EQ(view->tiltDefault, 0.0f);
    EXPECT_EQ(view->movieType, 1);
}

// The atoms of the written file, read by our own walker.
TEST_F(ObjectMovieTest, TheAtomsFollowTheObjectMovieLayout) {
    const std::vector<std::string> frames = WriteGrid(folder, true);
    auto writer = MakeWriter(output, CqtObjectMovieWriter::kCodecPhotoJpeg);
    writer->SetMotionQuality(1);
    writer->SetStaticQuality(3);
    ASSERT_EQ(writer->BeginMovie(), 0);
    for (const std::string& frame : frames)
        ASSERT_EQ(writer->AddFrame(CqvString(frame)), 0);
    ASSERT_EQ(writer->EndMovie(), 0);
    ASSERT_EQ(writer->Finish(), 0);

    const std::vector<std::uint8_t> file = ReadBytes(output);
    std::vector<Atom> top;
    ASSERT_TRUE(WalkAtoms(file, 0, file.size(), top));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].type, Code("moov")); // the movie header first
    EXPECT_EQ(top[1].type, Code("mdat"));
    const Atom& moov = top[0];

    const Atom* udta = Child(moov, Code("udta"));
    ASSERT_NE(udta, nullptr);
    const Atom* ctyp = Child(*udta, Code("ctyp"));
    ASSERT_NE(ctyp, nullptr);
    ASSERT_EQ(ctyp->DataSize(), 4u);
    EXPECT_EQ(Be32(ctyp->Data(file)), Code("qtvr"));

    // Tracks by media type, with their references and single samples.
    struct Track {
        const Atom* trak = nullptr;
        std::uint32_t id = 0;
        std::uint32_t handler = 0;
    };
    std::vector<Track> tracks;
    for (int i = 0; const Atom* trak = Child(moov, Code("trak"), i); ++i) {
        const Atom* tkhd = Child(*trak, Code("tkhd"));
        const Atom* mdia = Child(*trak, Code("mdia"));
        ASSERT_TRUE(tkhd && mdia);
        const Atom* hdlr = Child(*mdia, Code("hdlr"));
        ASSERT_NE(hdlr, nullptr);
        tracks.push_back({trak, Be32(tkhd->Data(file) + 12), Be32(hdlr->Data(file) + 8)});
    }
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].handler, Code("vide"));
    EXPECT_EQ(tracks[1].handler, Code("qtvr"));
    EXPECT_EQ(tracks[2].handler, Code("obje"));

    const auto reference = [&](const Track& track, std::uint32_t type) -> std::uint32_t {
        const Atom* tref = Child(*track.trak, Code("tref"));
        const Atom* entry = tref ? Child(*tref, type) : nullptr;
        return entry && entry->DataSize() == 4 ? Be32(entry->Data(file)) : 0;
    };
    EXPECT_EQ(reference(tracks[1], Code("obje")), tracks[2].id);
    EXPECT_EQ(reference(tracks[2], Code("imgt")), tracks[0].id);

    const auto stbl = [&](const Track& track) {
        return Child(*Child(*Child(*track.trak, Code("mdia")), Code("minf")), Code("stbl"));
    };
    // The one sample of a track (one chunk).
    const auto sample = [&](const Track& track) -> std::pair<const std::uint8_t*, std::size_t> {
        const Atom* table = stbl(track);
        const Atom* stsz = Child(*table, Code("stsz"));
        const Atom* stco = Child(*table, Code("stco"));
        EXPECT_EQ(Be32(stsz->Data(file) + 8), 1u);
        const std::size_t size = Be32(stsz->Data(file) + 12);
        const std::size_t offset = Be32(stco->Data(file) + 8);
        EXPECT_LE(offset + size, file.size());
        EXPECT_GE(offset, top[1].offset + 8);
        return {file.data() + offset, size};
    };

    // The VR world in the QTVR sample description.
    const Atom* stsd = Child(*stbl(tracks[1]), Code("stsd"));
    ASSERT_NE(stsd, nullptr);
    const std::uint8_t* entry = stsd->Data(file) + 8;
    const std::size_t entrySize = Be32(entry);
    EXPECT_EQ(Be32(entry + 4), Code("qtvr"));
    ASSERT_EQ(entrySize + 8, stsd->DataSize());
    QtAtom world;
    ASSERT_TRUE(ParseAtomContainer(entry + 16, entrySize - 16, world));
    ASSERT_EQ(world.children.size(), 3u);
    EXPECT_EQ(world.children[0].type, Code("vrsc"));
    EXPECT_EQ(world.children[0].data.size(), 24u);
    EXPECT_EQ(Be32(world.children[0].data.data() + 8), 1u); // default node
    const QtAtom& imaging = world.children[1];
    EXPECT_EQ(imaging.type, Code("imgp"));
    ASSERT_EQ(imaging.children.size(), 2u);
    const struct { std::uint32_t mode, quality, directDraw; } expected[2] = {{2, 256, 1}, {1, 768, 0}};
    for (int i = 0; i < 2; ++i) {
        const QtAtom& impn = imaging.children[i];
        EXPECT_EQ(impn.type, Code("impn"));
        ASSERT_EQ(impn.data.size(), 56u);
        EXPECT_EQ(Be32(impn.data.data() + 4), expected[i].mode);
        EXPECT_EQ(Be32(impn.data.data() + 8), 7u);
        EXPECT_EQ(Be32(impn.data.data() + 16), expected[i].quality);
        EXPECT_EQ(Be32(impn.data.data() + 20), expected[i].directDraw);
    }
    const QtAtom& nodes = world.children[2];
    EXPECT_EQ(nodes.type, Code("vrnp"));
    ASSERT_EQ(nodes.children.size(), 1u);
    EXPECT_EQ(nodes.children[0].type, Code("vrni"));
    ASSERT_EQ(nodes.children[0].children.size(), 1u);
    const QtAtom& location = nodes.children[0].children[0];
    EXPECT_EQ(location.type, Code("nloc"));
    ASSERT_EQ(location.data.size(), 24u);
    EXPECT_EQ(Be32(location.data.data() + 4), Code("obje"));

    // The node information as the QTVR sample.
    const auto [nodeData, nodeSize] = sample(tracks[1]);
    QtAtom node;
    ASSERT_TRUE(ParseAtomContainer(nodeData, nodeSize, node));
    ASSERT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.children[0].type, Code("ndhd"));
    ASSERT_EQ(node.children[0].data.size(), 28u);
    EXPECT_EQ(Be32(node.children[0].data.data() + 4), Code("obje"));
    EXPECT_EQ(Be32(node.children[0].data.data() + 8), 1u);

    // The object information as the object sample: 88 bytes, the settings
    // given written unchanged as its last two fields.
    const auto [objectData, objectSize] = sample(tracks[2]);
    QtAtom object;
    ASSERT_TRUE(ParseAtomContainer(objectData, objectSize, object));
    ASSERT_EQ(object.children.size(), 1u);
    const QtAtom& obji = object.children[0];
    EXPECT_EQ(obji.type, Code("obji"));
    ASSERT_EQ(obji.data.size(), 88u);
    const std::uint8_t* o = obji.data.data();
    EXPECT_EQ(Be16(o), 2);       // version 2.0
    EXPECT_EQ(Be16(o + 4), 1);   // movie type
    EXPECT_EQ(Be32(o + 12), 1u); // view duration: one frame
    EXPECT_EQ(Be32(o + 16), 4u);
    EXPECT_EQ(Be32(o + 20), 3u);
    EXPECT_EQ(BeFloat(o + 24), 180.0f); // mouse motion scale
    EXPECT_EQ(BeFloat(o + 28), 0.0f);
    EXPECT_EQ(BeFloat(o + 32), 360.0f);
    EXPECT_EQ(BeFloat(o + 36), 180.0f);
    EXPECT_EQ(BeFloat(o + 40), 90.0f);
    EXPECT_EQ(BeFloat(o + 44), -90.0f);
    EXPECT_EQ(BeFloat(o + 48), 0.0f);
    EXPECT_EQ(Be32(o + 80), 8u);  // animation settings
    EXPECT_EQ(Be32(o + 84), 69u); // control settings
}

// Lossless codecs give back every pixel of every frame.
TEST_F(ObjectMovieTest, PngAndRawFramesDecodeExactly) {
    for (std::uint32_t codec : {CqtObjectMovieWriter::kCodecPng, CqtObjectMovieWriter::kCodecRaw}) {
        SCOPED_TRACE(codec);
        const int count = 4;
        const std::vector<std::string> frames = WriteGrid(folder, false, count);
        auto writer = MakeWriter(output, codec, 2, 2);
        ASSERT_EQ(writer->BeginMovie(), 0);
        for (const std::string& frame : frames)
            ASSERT_EQ(writer->AddFrame(CqvString(frame)), 0);
        ASSERT_EQ(writer->EndMovie(), 0);
        ASSERT_EQ(writer->Finish(), 0);
        writer.reset();

        const std::string pixels = DecodeFrames(output);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 3 * count));
        int wrong = 0;
        for (int i = 0; i < count; ++i)
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const Rgb want = Pattern(i, x, y);
                    const std::size_t at = ((static_cast<std::size_t>(i) * kHeight + y) * kWidth + x) * 3;
                    wrong += static_cast<unsigned char>(pixels[at]) != want.r ||
                             static_cast<unsigned char>(pixels[at + 1]) != want.g ||
                             static_cast<unsigned char>(pixels[at + 2]) != want.b;
                }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(folder.Listing(), std::vector<std::string>{"object.mov"});
    }
}

// A grid with a view missing writes nothing; an existing output stays.
TEST_F(ObjectMovieTest, AnIncompleteGridWritesNothing) {
    struct Case {
        const char* name;
        bool missingFrame; // else the twelfth frame is never given
    };
    for (const Case& c : {Case{"missing frame file", true}, Case{"eleven frames", false}}) {
        SCOPED_TRACE(c.name);
        { std::ofstream(output) << "the earlier movie"; }
        std::vector<std::string> frames = WriteGrid(folder, true, kFrames - 1);
        auto writer = MakeWriter(output, CqtObjectMovieWriter::kCodecPhotoJpeg);
        ASSERT_EQ(writer->BeginMovie(), 0);
        for (int i = 0; i < kFrames - 1; ++i) {
            if (c.missingFrame && i == 5) {
                EXPECT_NE(writer->AddFrame(CqvString(folder / "absent.jpg")), 0);
            }
            ASSERT_EQ(writer->AddFrame(CqvString(frames[i])), 0);
        }
        EXPECT_EQ(writer->GetFrameCount(), kFrames - 1);
        EXPECT_EQ(writer->EndMovie(), 0);
        EXPECT_NE(writer->Finish(), 0);
        writer->DisposeMovies();
        writer.reset();
        const std::vector<std::uint8_t> kept = ReadBytes(output);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the earlier movie");
        EXPECT_EQ(folder.Listing(), std::vector<std::string>{"object.mov"});
    }
}

TEST_F(ObjectMovieTest, AnUnreadableFrameIsNotAddedAndStays) {
    const std::string broken = folder / "broken.jpg";
    { std::ofstream(broken) << "no image in here"; }
    auto writer = MakeWriter(output, CqtObjectMovieWriter::kCodecPhotoJpeg, 1, 1);
    ASSERT_EQ(writer->BeginMovie(), 0);
    EXPECT_NE(writer->AddFrame(CqvString(broken)), 0);
    EXPECT_EQ(writer->GetFrameCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(broken));
    EXPECT_NE(writer->AddFrame(CqvString(folder.Path().string())), 0); // a folder
    EXPECT_EQ(writer->GetFrameCount(), 0);
}

TEST_F(ObjectMovieTest, FinishAnswersParamErrOutOfOrder) {
    auto writer = MakeWriter(output, CqtObjectMovieWriter::kCodecPhotoJpeg, 1, 1);
    EXPECT_EQ(writer->Finish(), -50); // nothing begun
    EXPECT_EQ(writer->AddFrame(CqvString(folder / "x.jpg")), -50);
    const std::vector<std::string> frames = WriteGrid(folder, true, 1);
    ASSERT_EQ(writer->BeginMovie(), 0);
    EXPECT_EQ(writer->BeginMovie(), -50); // already begun
    ASSERT_EQ(writer->AddFrame(CqvString(frames[0])), 0);
    ASSERT_EQ(writer->EndMovie(), 0);
    EXPECT_EQ(writer->AddFrame(CqvString(frames[0])), -50); // after the end
    ASSERT_EQ(writer->Finish(), 0);
    EXPECT_EQ(writer->Finish(), -50); // a second time
    writer->DisposeMovies();
    writer->DisposeMovies();
    EXPECT_TRUE(std::filesystem::exists(output));
}

TEST(MovieQuality, IndexesMapToSpatialAndJpegQualities) {
    const struct {
        int index, spatial, jpeg;
    } cases[] = {{0, 0, 1},      {1, 256, 25},   {2, 512, 50}, {3, 768, 75},
                 {4, 1023, 100}, {5, 1024, 100}, {9, 512, 50}, {-1, 512, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(ToCodecQuality(c.index), c.spatial) << c.index;
        EXPECT_EQ(pf::QtJpegQuality(ToCodecQuality(c.index)), c.jpeg) << c.index;
    }
    CqtObjectMovieWriter writer(CqvString("/nowhere/x.mov"), 1, 1, 8, 8, 512,
                                CqtObjectMovieWriter::kCodecPhotoJpeg, 0, 1, 0, 0, 600, 2, 0, 360, 90, -90,
                                1);
    writer.SetCodecQuality(9);
    EXPECT_EQ(writer.GetCodecQuality(), 512);
    EXPECT_EQ(writer.GetMotionQuality(), 256);
    EXPECT_EQ(writer.GetStaticQuality(), 768);
}

TEST_F(ObjectMovieTest, AMovieThatCannotBeMadeIsNotBegun) {
    struct Case {
        const char* name;
        std::string output;
        std::uint32_t codec;
        int width;
    };
    const Case cases[] = {
        {"missing folder", folder / "absent/object.mov", CqtObjectMovieWriter::kCodecPhotoJpeg, kWidth},
        {"unknown codec", output, 0x63766964 /* 'cvid' */, kWidth},
        {"no width", output, CqtObjectMovieWriter::kCodecPhotoJpeg, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CqtObjectMovieWriter writer(CqvString(c.output), 1, 1, kHeight, c.width, 512, c.codec, 0, 1, 0, 0,
                                    600, 2, 0, 360, 90, -90, 1);
        EXPECT_NE(writer.BeginMovie(), 0);
        EXPECT_EQ(writer.Finish(), -50);
        EXPECT_TRUE(folder.Listing().empty());
    }
}

} // namespace
