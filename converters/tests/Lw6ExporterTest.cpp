// Qvml2Lw6: the scene file read back line by line, and every LWO2 object file
// walked chunk by chunk by a reader of ours that checks each size; where
// assimp is installed (Debian's assimp-utils), it must read every object file
// too, and its OBJ export must give our points, polygons, surfaces and seams.
#include "converters/tests/SceneExportTestSupport.h"

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>

namespace {

using namespace cvtest;

// Result of ReadLwo. After a failure the other fields hold only what was read up to that point, so
// wellFormed has to be looked at before the chunks are relied on.
struct Lwo {
    bool wellFormed = true;
    std::string error;
    std::vector<std::string> order;                    // top-level chunk ids in file order
    // A multimap because an id can come up more than once, as SURF does with one chunk per
    // surface. Entries with the same id stay in the order they were added, so walking equal_range
    // gives them in file order.
    std::multimap<std::string, std::string> chunks;    // id to data
    std::vector<std::vector<std::string>> surfaceSubs; // sub-chunk ids of each SURF
    std::vector<std::string> blockSubs;                // sub-chunk ids of the first BLOK
};

// Big-endian, high byte first: bytes 01 02 give 258. The cast to uint8_t keeps bytes from 0x80 up
// from being sign-extended where char is signed, and at() throws on a read past the end instead of
// returning stray memory.
std::uint32_t U2(const std::string& d, std::size_t at) {
    return (static_cast<std::uint8_t>(d.at(at)) << 8) | static_cast<std::uint8_t>(d.at(at + 1));
}

// Built from two U2 halves, the high one first. U2 returns an unsigned 32-bit value, so the shift
// by 16 cannot overflow a signed int.
std::uint32_t U4(const std::string& d, std::size_t at) {
    return (U2(d, at) << 16) | U2(d, at + 2);
}

// The four bytes are the bit pattern of an IEEE float. U4 puts them in host order first, and
// memcpy moves the bits over without breaking the aliasing rules.
float F4(const std::string& d, std::size_t at) {
    const std::uint32_t bits = U4(d, at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads a point or polygon index of variable length and moves at past it. A first byte of 0xFF
// marks the four-byte form with the index in the low 24 bits: FF 00 FF 13 is 65299. Otherwise the
// index is a plain U2, which can therefore go no higher than 0xFEFF, or 65279.
std::uint32_t VX(const std::string& d, std::size_t& at) {
    if (static_cast<std::uint8_t>(d.at(at)) == 0xFF) {
        const std::uint32_t value = U4(d, at) & 0xFFFFFF;
        at += 4;
        return value;
    }
    const std::uint32_t value = U2(d, at);
    at += 2;
    return value;
}

std::string S0(const std::string& d, std::size_t& at) {
    const std::size_t end = d.find('\0', at);
    const std::string text = d.substr(at, end - at);
    // The right side still uses the old position: end - at + 1 is the length with its zero, and an
    // odd length skips one pad byte. "SF_Red_Brick" takes 12 + 1 = 13 bytes, so at moves by 14;
    // "SF_Wood" takes 8 and has no pad.
    at = end + 1 + ((end - at + 1) % 2);
    return text;
}

// Sub-chunks (ID4, U2 size) filling data from start exactly.
bool WalkSubChunks(const std::string& d, std::size_t start, std::vector<std::string>& ids, std::string& error,
                   std::string* block = nullptr) {
    std::size_t at = start;
    while (at < d.size()) {
        // A header is six bytes, four of id and two of size. This test comes before the reads so
        // that a cut-off header gives an error text and not an exception from at().
        if (at + 6 > d.size()) {
            error = "sub-chunk header past the end";
            return false;
        }
        const std::string id = d.substr(at, 4);
        const std::uint32_t size = U2(d, at + 4);
        // Odd sizes are refused as well as those that run past the end. Since a sub-chunk that
        // passes fits in full, the loop can only finish with at exactly on the end of the data.
        if (at + 6 + size > d.size() || size % 2) {
            error = "sub-chunk " + id + " of size " + std::to_string(size) + " does not fit";
            return false;
        }
        ids.push_back(id);
        // The empty() test keeps the first BLOK with content; later ones are still walked and
        // listed in ids but do not replace it.
        if (id == "BLOK" && block && block->empty())
            *block = d.substr(at + 6, size);
        at += 6 + size;
    }
    return true;
}

Lwo ReadLwo(const std::string& data) {
    Lwo lwo;
    // Keeps the first reason only. Later errors often follow from the first one and would hide
    // where the file really went wrong.
    auto fail = [&](const std::string& why) {
        if (lwo.wellFormed)
            lwo.error = why;
        lwo.wellFormed = false;
    };
    if (data.size() < 12 || data.compare(0, 4, "FORM") != 0 || data.compare(8, 4, "LWO2") != 0) {
        fail("no FORM LWO2 header");
        return lwo;
    }
    // The FORM size leaves out its own eight bytes of id and size, hence the - 8. A mismatch
    // clears wellFormed, so the loop below does not start and no chunks are collected.
    if (U4(data, 4) != data.size() - 8)
        fail("FORM size " + std::to_string(U4(data, 4)) + " for " + std::to_string(data.size()) + " bytes");
    // Starts after FORM, the size and LWO2, twelve bytes in all. The condition tests wellFormed
    // too, so an error found inside one chunk ends the walk before the next.
    for (std::size_t at = 12; at < data.size() && lwo.wellFormed;) {
        if (at + 8 > data.size()) {
            fail("chunk header past the end");
            break;
        }
        const std::string id = data.substr(at, 4);
        const std::uint32_t size = U4(data, at + 4);
        if (at + 8 + size > data.size() || size % 2) {
            fail("chunk " + id + " of size " + std::to_string(size) + " does not fit");
            break;
        }
        const std::string chunk = data.substr(at + 8, size);
        lwo.order.push_back(id);
        lwo.chunks.emplace(id, chunk);
        std::string error;
        if (id == "SURF") {
            // A surface opens with two strings, its name and the name of its source surface. Their
            // lengths vary, so S0 has to step over both before p stands on the first sub-chunk.
            std::size_t p = 0;
            S0(chunk, p);
            S0(chunk, p);
            std::vector<std::string> subs;
            std::string block;
            if (!WalkSubChunks(chunk, p, subs, error, &block))
                fail(error);
            lwo.surfaceSubs.push_back(subs);
            // Only the first surface with a block fills blockSubs. The nested walk below is inside
            // this branch too, so the blocks of later surfaces are checked for size but not for
            // what they contain.
            if (!block.empty() && lwo.blockSubs.empty()) {
                std::vector<std::string> blockIds;
                if (!WalkSubChunks(block, 0, blockIds, error))
                    fail("BLOK: " + error);
                lwo.blockSubs = blockIds;
                // IMAP and TMAP hold sub-chunks of their own.
                std::size_t b = 0;
                // A second pass over the same block. WalkSubChunks returns ids alone, and the
                // contents are needed here to go one level deeper into IMAP and TMAP.
                while (b < block.size()) {
                    const std::string sub = block.substr(b, 4);
                    const std::uint32_t subSize = U2(block, b + 4);
                    const std::string content = block.substr(b + 6, subSize);
                    std::vector<std::string> inner;
                    if (sub == "IMAP") {
                        // IMAP begins with a string before its sub-chunks, so the walk starts
                        // behind it at q; TMAP has no such string and is walked from 0.
                        std::size_t q = 0;
                        S0(content, q);
                        if (!WalkSubChunks(content, q, inner, error))
                            fail("IMAP: " + error);
                    } else if (sub == "TMAP" && !WalkSubChunks(content, 0, inner, error)) {
                        fail("TMAP: " + error);
                    }
                    b += 6 + subSize;
                }
            }
        } else if (id == "CLIP") {
            // The first four bytes of a clip are its index, so its sub-chunks start at offset 4.
            std::vector<std::string> subs;
            if (!WalkSubChunks(chunk, 4, subs, error))
                fail("CLIP: " + error);
        }
        at += 8 + size;
    }
    return lwo;
}

// Corner indices as stored in the file, counted from 0 into the PNTS chunk, where QVML faces count
// from 1.
struct LwoPolygon {
    std::vector<std::uint32_t> points;
};

std::vector<LwoPolygon> Polygons(const Lwo& lwo) {
    std::vector<LwoPolygon> polygons;
    const auto found = lwo.chunks.find("POLS");
    if (found == lwo.chunks.end())
        return polygons;
    const std::string& d = found->second;
    EXPECT_EQ(d.substr(0, 4), "FACE");
    for (std::size_t at = 4; at < d.size();) {
        // The low ten bits are the corner count and the upper six are flags, so the mask is needed
        // to get a usable count. It also means one polygon can hold at most 1023 corners.
        const std::uint32_t count = U2(d, at) & 0x3FF;
        at += 2;
        LwoPolygon polygon;
        for (std::uint32_t k = 0; k < count; ++k)
            polygon.points.push_back(VX(d, at));
        polygons.push_back(polygon);
    }
    return polygons;
}

std::vector<P3> Points(const Lwo& lwo) {
    std::vector<P3> points;
    const std::string& d = lwo.chunks.find("PNTS")->second;
    // Three floats of four bytes make a point, so the step is 12, and the condition keeps a
    // shorter remainder at the end from being read.
    for (std::size_t at = 0; at + 12 <= d.size(); at += 12)
        points.push_back(P3(F4(d, at), F4(d, at + 4), F4(d, at + 8)));
    return points;
}

// The shell returns a non-zero status when it finds no such command, so running the harmless
// version command tells whether assimp can be used. Its output is thrown away to keep the test log
// readable.
bool HaveAssimp() {
    return std::system("assimp version > /dev/null 2>&1") == 0;
}

TEST(Qvml2Lw6, FixtureObjectsWalkCleanlyAndHoldWorldPoints) {
    ScratchFolder folder;
    std::string errors;
    // The output is asked for as scene.txt but read back as scene.lws: the converter puts its own
    // extension in place of the given one.
    ASSERT_EQ(RunProgram("Qvml2Lw6", {DataPath("exchange.qvml"), folder / "scene.txt"}, errors), 0) << errors;
    const std::string scene = ReadFile(folder / "scene.lws");
    EXPECT_EQ(scene.find('\r'), std::string::npos);
    const auto objects = WorldObjects(DataPath("exchange.qvml"));
    for (const auto& o : objects) {
        SCOPED_TRACE(o.name);
        std::string file = o.name;
        std::replace(file.begin(), file.end(), ' ', '_');
        EXPECT_NE(scene.find("LoadObject " + file + ".lwo\n"), std::string::npos);
        const Lwo lwo = ReadLwo(ReadFile(folder / (file + ".lwo")));
        // An ASSERT, because the point comparison below would make no sense on a file whose chunks
        // could not be walked.
        ASSERT_TRUE(lwo.wellFormed) << lwo.error;
        const auto points = Points(lwo);
        ASSERT_EQ(points.size(), o.points.size());
        // The exporter mirrors x to get from the right-handed world to LightWave's left-handed
        // one; y and z stay. The tolerance is 1e-4 because the file holds 32-bit floats, while the
        // expected points come from the document.
        for (std::size_t k = 0; k < points.size(); ++k)
            EXPECT_LT(Near(points[k], P3(-o.points[k].x, o.points[k].y, o.points[k].z)), 1e-4) << k;
        for (const auto& subs : lwo.surfaceSubs) {
            // A surface without a map has exactly these six sub-chunks in this order. One with a
            // map has the same six and then a BLOK, so any other order or an extra entry fails.
            const std::vector<std::string> plain = {"COLR", "LUMI", "DIFF", "SPEC", "REFL", "GLOS"};
            EXPECT_TRUE(subs == plain || subs == std::vector<std::string>({"COLR", "LUMI", "DIFF", "SPEC",
                                                                           "REFL", "GLOS", "BLOK"}));
        }
    }

    // Base_Block has three surfaces, one of them textured, which is why one VMAP and one CLIP
    // stand beside three SURF chunks.
    const Lwo base = ReadLwo(ReadFile(folder / "Base_Block.lwo"));
    EXPECT_EQ(base.order, (std::vector<std::string>{"TAGS", "LAYR", "PNTS", "VMAP", "CLIP", "POLS", "PTAG",
                                                    "SURF", "SURF", "SURF"}));
    // The quad 1 2 3 4 goes out reversed; the concave hexagon stays one polygon.
    const auto polygons = Polygons(base);
    ASSERT_EQ(polygons.size(), 3u);
    // Counted from 0 the quad 1 2 3 4 is 0 1 2 3, which reversed gives 3 2 1 0. The second polygon
    // uses points 4 to 8 and comes out as 8 down to 4 in the same way.
    EXPECT_EQ(polygons[0].points, (std::vector<std::uint32_t>{3, 2, 1, 0}));
    EXPECT_EQ(polygons[1].points, (std::vector<std::uint32_t>{8, 7, 6, 5, 4}));
    EXPECT_EQ(polygons[2].points.size(), 6u);
    EXPECT_EQ(base.blockSubs,
              (std::vector<std::string>{"IMAP", "TMAP", "PROJ", "AXIS", "IMAG", "WRAP", "WRPW", "WRPH",
                                        "VMAP", "AAST", "PIXB", "STCK", "TAMP"}));
    // Wood is the second collected material: clip 2, and the block's image names it.
    const std::string clip = base.chunks.find("CLIP")->second;
    EXPECT_EQ(U4(clip, 0), 2u);
    EXPECT_EQ(clip.substr(4, 4), "STIL");
    // The text starts at 10: four bytes of clip index, four of "STIL" and two of size. The path
    // has 23 characters and its zero makes 24, already even, so no pad follows. The explicit
    // length keeps that zero in the expected string.
    EXPECT_EQ(clip.substr(10, 24), std::string("textures/wood grain.jpg\0", 24));
    // The expected 42 bytes are 14 for SF_Red_Brick with two zeros, 8 for SF_Wood and 20 for
    // SF_Default_Material with one zero each.
    const std::string tags = base.chunks.find("TAGS")->second;
    // Even-length strings: a second zero after an odd name.
    EXPECT_EQ(tags, std::string("SF_Red_Brick\0\0SF_Wood\0SF_Default_Material\0", 42));
    // The material without colour or map takes the default grey.
    int greys = 0;
    for (auto [it, end] = base.chunks.equal_range("SURF"); it != end; ++it) {
        std::size_t p = 0;
        const std::string name = S0(it->second, p);
        S0(it->second, p);
        ASSERT_EQ(it->second.substr(p, 4), "COLR");
        // p stands on the id COLR; the id and its two-byte size take six bytes, so the first float
        // after them is red.
        const float r = F4(it->second, p + 6);
        if (name == "SF_Plain" || name == "SF_Default_Material") {
            EXPECT_FLOAT_EQ(r, 128.0f / 255);
            ++greys;
        }
        if (name == "SF_Wood") {
            EXPECT_FLOAT_EQ(r, 0.5f);
        }
    }
    // Only SF_Default_Material of this object is grey, so the count is one. Without it the test
    // would pass even if the loop never met that surface.
    EXPECT_EQ(greys, 1);

    // The strip's seam: one UV per point in VMAP, the corners of the second
    // quad that differ in VMAD (polygon 1, points 1 and 2).
    const Lwo strip = ReadLwo(ReadFile(folder / "Strip.lwo"));
    ASSERT_TRUE(strip.wellFormed) << strip.error;
    const std::string vmap = strip.chunks.find("VMAP")->second;
    // Skips the head of the map, a four-byte type and a two-byte dimension, so that S0 can read
    // the map's name next.
    std::size_t at = 6;
    EXPECT_EQ(S0(vmap, at), "UV_Wood");
    // An entry here is a two-byte point index and two floats, ten bytes in all. Six points with
    // one UV each must leave exactly six entries after the name.
    EXPECT_EQ((vmap.size() - at) / 10, 6u);
    ASSERT_EQ(strip.chunks.count("VMAD"), 1u);
    const std::string vmad = strip.chunks.find("VMAD")->second;
    at = 6;
    EXPECT_EQ(S0(vmad, at), "UV_Wood");
    std::vector<std::array<double, 4>> seams;
    while (at < vmad.size()) {
        // VX moves at itself, and the two declarators are evaluated from left to right, so the
        // point index is read before the polygon index, as the file has them.
        const double point = VX(vmad, at), polygon = VX(vmad, at);
        // F4 does not move at, unlike VX, so the two floats are read at fixed offsets and the 8 is
        // added afterwards.
        seams.push_back({point, polygon, F4(vmad, at), F4(vmad, at + 4)});
        at += 8;
    }
    // Polygon 1 is face "2 5 6 3" reversed: points 2, 5, 4, 1.
    EXPECT_EQ(seams, (std::vector<std::array<double, 4>>{{2, 1, 0, 1}, {1, 1, 0, 0}}));
}

// Compares a whole small scene as text. Numbers whose exact digits are not the point, the camera
// keys and zooms, are lifted from the output, checked by value and put back into the expected
// text.
TEST(Qvml2Lw6, SceneFileGolden) {
    ScratchFolder folder;
    WriteFile(
        folder / "small.qvml",
        "<QVML><CINF i=\"1\" n=\"c\" sw=\"640\" sh=\"480\" fbw=\"36\" fbh=\"24\"/>"
        "<SHOT i=\"2\" n=\"a\" ci=\"1\" w=\"320\" h=\"240\"><CFRM fovx=\"90\"><T x=\"1\" y=\"2\" z=\"3\"/>"
        "<R x=\"0\" y=\"0\" z=\"179\"/></CFRM></SHOT>"
        "<SHOT i=\"3\" n=\"b\" ci=\"1\" w=\"800\" h=\"600\"><CFRM fovx=\"90\"><R x=\"0\" y=\"0\" "
        "z=\"-179\"/></CFRM></SHOT>"
        "<L n=\"he said &quot;x&quot;, {y}; z\"><P x=\"1.5\" y=\"2\" z=\"3\"/></L>"
        "<SOBJ n=\"Box A\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"0\" y=\"1\" "
        "z=\"0\"/>"
        "<F v=\"1 2 3\" n=\"\"/></MESH></SOBJ></QVML>");
    ASSERT_EQ(RunProgram("Qvml2Lw6", {folder / "small.qvml", folder / "small.lws"}), 0);
    const std::string scene = ReadFile(folder / "small.lws");
    // The camera keys: bank continues past 180 instead of jumping by 360.
    const auto lines = Lines(scene);
    std::vector<std::string> keys;
    // After the heading come the channel count, the key count, the first key, its settings line
    // and the second key, so the keys stand 3 and 5 lines down. Writing i + 5 < size instead of
    // size - 5 avoids an unsigned wrap on a very short file.
    for (std::size_t i = 0; i + 5 < lines.size(); ++i)
        if (lines[i] == "CameraMotion (unnamed)")
            keys = {lines[i + 3], lines[i + 5]};
    // Zoom keys have the same layout as motion keys. For the first one, half of 90 degrees has
    // tangent 1, times 3/4 for the 4:3 picture is 0.75, so the expected zoom is 1 / 0.75, about
    // 1.3333.
    std::vector<std::string> zooms;
    for (std::size_t i = 0; i + 5 < lines.size(); ++i)
        if (lines[i] == "ZoomFactor (envelope)")
            zooms = {lines[i + 3], lines[i + 5]};
    ASSERT_EQ(zooms.size(), 2u);
    ASSERT_EQ(keys.size(), 2u) << scene;
    // A key is x y z, then three angles with bank last, so bank is word 5. The roll goes from 179
    // to -179, which is the same as 181; the difference must be 2, where an unwrapped key would
    // give -358.
    const double bank0 = std::stod(Words(keys[0])[5]), bank1 = std::stod(Words(keys[1])[5]);
    EXPECT_NEAR(bank1 - bank0, 2, 1e-6);
    // In the null's name quotes, comma, braces and semicolon each become an underscore while
    // spaces stay. Two shots give frames 1 to 2, and the locator's x of 1.5 is mirrored to -1.5
    // like the mesh points.
    const std::string expected =
        "LWSC\n1\n\nFirstFrame 1\nLastFrame 2\nFrameStep 1\nPreviewFirstFrame 1\nPreviewLastFrame 2\n"
        "PreviewFrameStep 1\nFramesPerSecond 25\n\n"
        "AddNullObject he said _x__ _y__ z\nShowObject 1 2\nObjectMotion (unnamed)\n9\n1\n-1.5 2 3 0 0 0 1 1 "
        "1\n"
        "0 0 0.0 0.0 0.0\nEndBehavior 1\nShadowOptions 7\nLockedChannels 4095\n\n"
        "ShowCamera 1 4\nCameraMotion (unnamed)\n9\n2\n" +
        keys[0] + "\n0 0 0 0 0\n" + keys[1] +
        "\n1 0 0 0 0\nEndBehavior 1\nLockedChannels 4095\nZoomFactor (envelope)\n1\n2\n" + zooms[0] +
        "\n0 0 0.0 0.0 0.0\n" + zooms[1] +
        "\n1 0 0.0 0.0 0.0\nEndBehavior 1\nCustomSize 640 480\n"
        "PixelAspectRatio -1\nCustomPixelRatio 1\nResolution 1\nShowMotionPath 1\nLayoutGrid 8\nGridSize "
        "5.0\n\n"
        "LoadObject Box_A.lwo\nShowObject 4 1\nObjectMotion (unnamed)\n9\n1\n0.0 0.0 0.0 0.0 0.0 0.0 \n"
        "1.0 1.0 1.0 0 0 1.0 0.0 0.0\nEndBehavior 1\nShadowOptions 7\n\n";
    EXPECT_EQ(scene, expected);
    // rfind with position 0 tests for a prefix without searching the rest. The camera's x of 1
    // must appear as -1, mirrored like everything else in the scene.
    EXPECT_EQ(keys[0].rfind("-1 2 3 ", 0), 0u);
    // A vertical field of view of 90 degrees (square pixels, 4:3) has zoom 1 / tan(fv / 2).
    EXPECT_NEAR(std::stod(zooms[0]), 1 / std::tan(std::atan(std::tan(3.14159265359 / 4) * 0.75)), 1e-9);
}

TEST(Qvml2Lw6, FileNamesStayInTheFolderAndNeverCollide) {
    ScratchFolder folder;
    std::string xml = "<QVML>";
    // The names cover a way out of the folder, a leading dot, both kinds of slash, a duplicate, a
    // line break written as an XML entity, and no name at all.
    for (const char* name : {"../evil", ".hidden", "a/b\\c", "same", "same", "two&#10;lines", ""})
        xml += std::string("<SOBJ n=\"") + name +
               "\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"0\" y=\"1\" z=\"0\"/>"
               "<F v=\"1 2 3\" n=\"\"/></MESH></SOBJ>";
    WriteFile(folder / "n.qvml", xml + "</QVML>");
    std::filesystem::create_directory(folder / "out");
    ASSERT_EQ(RunProgram("Qvml2Lw6", {folder / "n.qvml", folder / "out/n.lws"}), 0);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "out"))
        files.insert(entry.path().filename().string());
    // The whole folder is compared, so a missing or an extra file fails. In "../evil" only the
    // first dot and the slash are replaced, which gives "_._evil"; the second "same" gets a
    // number, and the empty name becomes "_".
    EXPECT_EQ(files, (std::set<std::string>{"n.lws", "_._evil.lwo", "_hidden.lwo", "a_b_c.lwo", "same.lwo",
                                            "same_2.lwo", "two_lines.lwo", "_.lwo"}));
    // This is where "../evil" would have ended up, one level above out, had the name been used as
    // a path.
    EXPECT_FALSE(Exists(folder / "evil.lwo"));
    const std::string scene = ReadFile(folder / "out/n.lws");
    for (const auto& file : files)
        if (file != "n.lws") {
            EXPECT_NE(scene.find("LoadObject " + file + "\n"), std::string::npos) << file;
        }
}

TEST(Qvml2Lw6, LargeMeshesUseLongIndicesAndSplitHugePolygons) {
    ScratchFolder folder;
    // 65300 points, a triangle on the last three, and a polygon of 1100 corners.
    std::string xml = "<QVML><SOBJ n=\"big\"><MESH>";
    for (int i = 0; i < 65300; ++i)
        xml += "<V x=\"" + std::to_string(i % 100) + "\" y=\"" + std::to_string(i / 100) + "\" z=\"0\"/>";
    // Counted from 0 these corners are 65297 to 65299, or 0xFF11 to 0xFF13. In two bytes they
    // would begin with 0xFF, the mark of the long form, so the exporter has to write them long.
    xml += "<F v=\"65298 65299 65300\" n=\"\"/></MESH></SOBJ><SOBJ n=\"round\"><MESH>";
    std::string corners;
    // 1100 corners are more than the 1023 that the ten-bit count can hold. Indices start from 1
    // again because faces count within their own mesh.
    for (int i = 0; i < 1100; ++i) {
        const double a = 2 * 3.14159265358979 * i / 1100;
        xml += "<V x=\"" + std::to_string(std::cos(a)) + "\" y=\"" + std::to_string(std::sin(a)) +
               "\" z=\"0\"/>";
        corners += (i ? " " : "") + std::to_string(i + 1);
    }
    WriteFile(folder / "big.qvml", xml + "<F v=\"" + corners + "\" n=\"\"/></MESH></SOBJ></QVML>");
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Lw6", {folder / "big.qvml", folder / "big.lws"}, errors), 0) << errors;
    const Lwo big = ReadLwo(ReadFile(folder / "big.lwo"));
    ASSERT_TRUE(big.wellFormed) << big.error;
    const std::string pols = big.chunks.find("POLS")->second;
    // U2 3, then the three points reversed, each 0xFF and three bytes.
    EXPECT_EQ(pols, std::string("FACE\x00\x03\xFF\x00\xFF\x13\xFF\x00\xFF\x12\xFF\x00\xFF\x11", 18));
    const Lwo round = ReadLwo(ReadFile(folder / "round.lwo"));
    ASSERT_TRUE(round.wellFormed) << round.error;
    const auto polygons = Polygons(round);
    // Cutting a polygon of n corners into triangles gives n - 2 of them, here 1100 - 2 = 1098.
    EXPECT_EQ(polygons.size(), 1098u);
    for (const auto& polygon : polygons)
        EXPECT_EQ(polygon.points.size(), 3u);
}

TEST(Qvml2Lw6, FirstMaterialKeepsItsTextureAndAssimpReadsEveryObject) {
    ScratchFolder folder;
    WriteFile(folder / "t.qvml",
              "<QVML><MTL i=\"4\" n=\"Skin\"><MAP img=\"sub\\skin.png\"/></MTL>"
              "<SOBJ n=\"o\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"0\" "
              "y=\"1\" z=\"0\"/>"
              "<TC u=\"0\" v=\"0\"/><TC u=\"1\" v=\"0\"/><TC u=\"0\" v=\"1\"/>"
              "<F v=\"1 2 3\" n=\"\" t=\"1 2 3\"/><MG m=\"4\" f=\"1\"/></MESH></SOBJ></QVML>");
    ASSERT_EQ(RunProgram("Qvml2Lw6", {folder / "t.qvml", folder / "t.lws"}), 0);
    const Lwo lwo = ReadLwo(ReadFile(folder / "o.lwo"));
    ASSERT_TRUE(lwo.wellFormed) << lwo.error;
    // The clip is 1 although the material's id is 4: clips are numbered by the order in which
    // materials are collected, not by their ids in the document.
    EXPECT_EQ(U4(lwo.chunks.find("CLIP")->second, 0), 1u);
    // The backslash in the image path must come out as a forward slash. The 13 covers the 12
    // characters and the closing zero.
    EXPECT_NE(lwo.chunks.find("CLIP")->second.find(std::string("sub/skin.png\0", 13)), std::string::npos);
    const std::string surface = lwo.chunks.find("SURF")->second;
    const auto imag = surface.find("IMAG");
    ASSERT_NE(imag, std::string::npos);
    // After the id IMAG come a two-byte size, which must be 2, and then the clip index, which must
    // be the 1 found in CLIP above.
    EXPECT_EQ(U2(surface, imag + 4), 2u);
    EXPECT_EQ(U2(surface, imag + 6), 1u);

    // The checks above need no outside program and have already run; the skip leaves out only the
    // part that does.
    if (!HaveAssimp())
        GTEST_SKIP() << "assimp (assimp-utils) is not installed";
    ASSERT_EQ(RunProgram("Qvml2Lw6", {DataPath("exchange.qvml"), folder / "x.lws"}), 0);
    for (const auto& o : WorldObjects(DataPath("exchange.qvml"))) {
        std::string file = o.name;
        std::replace(file.begin(), file.end(), ' ', '_');
        const std::string lwoPath = folder / (file + ".lwo"), objPath = folder / (file + ".obj");
        // The single quotes keep a space in the scratch folder's path from splitting an argument
        // in the shell.
        const std::string command = "assimp export '" + lwoPath + "' '" + objPath + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << file;
        const ObjFile obj = ReadObj(ReadFile(objPath));
        EXPECT_EQ(obj.v.size(), o.points.size()) << file;
        // The size check above is an EXPECT and lets the test go on, so the loop is bounded by
        // both lists.
        for (std::size_t k = 0; k < obj.v.size() && k < o.points.size(); ++k)
            // assimp turns LightWave's left-handed frame back by negating z.
            EXPECT_LT(Near(obj.v[k], P3(-o.points[k].x, o.points[k].y, -o.points[k].z)), 1e-4)
                << file << " " << k;
        if (file == "Base_Block") {
            EXPECT_EQ(obj.faces.size(), 3u);
            std::set<std::string> materials;
            for (const auto& face : obj.faces)
                materials.insert(face.material);
            EXPECT_EQ(materials, (std::set<std::string>{"SF_Red_Brick", "SF_Wood", "SF_Default_Material"}));
        }
        if (file == "Strip") {
            // Point 2 (OBJ vertex 2) takes u 1 in the first quad and u 0 in the second.
            ASSERT_EQ(obj.faces.size(), 3u);
            // Gives the UV a face uses at one vertex. OBJ counts from 1, hence c.t - 1. If the
            // face lacks the vertex the result is -1 -1, which equals none of the expected pairs,
            // so the comparison fails.
            auto uvOf = [&](const ObjFace& face, int vertex) {
                for (const auto& c : face.corners)
                    if (c.v == vertex)
                        return obj.vt.at(static_cast<std::size_t>(c.t - 1));
                return std::array<double, 2>{-1, -1};
            };
            EXPECT_EQ(uvOf(obj.faces[0], 2), (std::array<double, 2>{1, 0}));
            // OBJ vertices 2 and 3 are points 1 and 2 of the object file, the two corners that the
            // VMAD check in the fixture test finds on the second quad.
            EXPECT_EQ(uvOf(obj.faces[1], 2), (std::array<double, 2>{0, 0}));
            EXPECT_EQ(uvOf(obj.faces[0], 3), (std::array<double, 2>{1, 1}));
            EXPECT_EQ(uvOf(obj.faces[1], 3), (std::array<double, 2>{0, 1}));
        }
    }
}

TEST(Qvml2Lw6, AFailedExportReplacesNoFile) {
    ScratchFolder folder;
    // An object file that cannot be written: a folder stands in its place.
    WriteFile(folder / "scene.lws", "old scene");
    WriteFile(folder / "Base_Block.lwo", "old base");
    std::filesystem::create_directory(folder / "Strip.lwo");
    // Only Strip.lwo cannot be written, yet the whole export has to fail: the old scene and
    // Base_Block must keep their text, and no new Arm.lwo may appear.
    EXPECT_EQ(RunProgram("Qvml2Lw6", {DataPath("exchange.qvml"), folder / "scene.lws"}), -3);
    EXPECT_EQ(ReadFile(folder / "scene.lws"), "old scene");
    EXPECT_EQ(ReadFile(folder / "Base_Block.lwo"), "old base");
    EXPECT_FALSE(Exists(folder / "Arm.lwo"));
    std::filesystem::remove(folder / "Strip.lwo");

    // The scene file cannot be put in place after the objects were: they go back.
    std::filesystem::create_directory(folder / "taken.lws");
    WriteFile(folder / "Arm.lwo", "old arm");
    // Now all objects can be written and only the scene cannot. Files that existed before must
    // have their old text again, and Strip.lwo, which did not exist, must be gone.
    EXPECT_EQ(RunProgram("Qvml2Lw6", {DataPath("exchange.qvml"), folder / "taken.lws"}), -3);
    EXPECT_EQ(ReadFile(folder / "Base_Block.lwo"), "old base");
    EXPECT_EQ(ReadFile(folder / "Arm.lwo"), "old arm");
    EXPECT_FALSE(Exists(folder / "Strip.lwo"));

    EXPECT_EQ(RunProgram("Qvml2Lw6", {DataPath("exchange.qvml"), folder / "no/such/s.lws"}), -3);
    // Looks over the folder after all three failed runs: nothing with a name that begins with .tf
    // may be left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".tf", 0), std::string::npos) << entry.path();
}

} // namespace

namespace {

// Texts past what a 16-bit sub-chunk holds are cut, so every chunk walks
// cleanly; object names too long for a file name are shortened, and stay apart.
TEST(Qvml2Lw6, LongTextsAreCutAndLongNamesShortenedApart) {
    ScratchFolder folder;
    // 70 * 1024 is 71680 bytes, while a two-byte size ends at 65535. Had the size merely wrapped,
    // it would read 6144 and the walk would land in the middle of the text.
    const std::string longText(70 * 1024, 'x');
    const std::string longName(300, 'n');
    std::string xml = "<QVML><MTL i=\"1\" n=\"" + longText + "\"><MAP img=\"" + longText + ".png\"/></MTL>";
    // The names agree in their first 300 characters, so cutting alone would give all three objects
    // the same file name.
    for (const std::string& name : {longName, longName + "a", longName + "b"})
        xml += "<SOBJ n=\"" + name +
               "\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"0\" y=\"1\" z=\"0\"/>"
               "<TC u=\"0\" v=\"0\"/><F v=\"1 2 3\" n=\"\" t=\"1 1 1\"/><MG m=\"1\" f=\"1\"/></MESH></SOBJ>";
    WriteFile(folder / "long.qvml", xml + "</QVML>");
    std::filesystem::create_directory(folder / "out");
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Lw6", {folder / "long.qvml", folder / "out/long.lws"}, errors), 0) << errors;
    std::set<std::string> objects;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "out")) {
        const std::string name = entry.path().filename().string();
        if (name == "long.lws")
            continue;
        // 255 bytes is the usual limit for one file name on Linux file systems, and it includes
        // the .lwo extension.
        EXPECT_LE(name.size(), 255u);
        objects.insert(name);
        const Lwo lwo = ReadLwo(ReadFile(entry.path().string()));
        EXPECT_TRUE(lwo.wellFormed) << name << ": " << lwo.error;
    }
    EXPECT_EQ(objects.size(), 3u);
    const std::string scene = ReadFile(folder / "out/long.lws");
    // The shortened names must be the ones the scene loads, or LightWave would look for objects
    // that are not there.
    for (const std::string& file : objects)
        EXPECT_NE(scene.find("LoadObject " + file + "\n"), std::string::npos) << file;
}

} // namespace
