/*
 * Runs the OBJ reader over text in memory and over a file on disk, then compares its success flag
 * and its public vertex and triangle lists with expected values. Corners count from 1 in the text
 * and from 0 in the triangles. Each table row gets a fresh reader, while the file test reuses one
 * to show what a failed read leaves behind.
 */
#include "scene/objects/CsgObjTriangleReader.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Triangle = std::array<std::int32_t, 3>;

} // namespace

TEST(ObjTriangleReaderTest, RecordsAsText) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::size_t vertices;
        std::vector<Triangle> triangles;
    };
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    std::string longWord(300, 'x');
    longWord += "\n";
    // Failing rows expect both lists empty, even where the square's four vertices parsed first. A
    // corner can't be rejected merely for exceeding the vertices met so far: "f 1 2 3" ahead of
    // the square passes, but "f 1 2 5" fails against four vertices.
    const Case cases[] = {
        {"face corners with texture and normal numbers",
         "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1/4 2/5 3/6\n",
         true,
         3,
         {{0, 1, 2}}},
        {"a quad is fanned", square + "f 1 2 3 4\n", true, 4, {{0, 1, 2}, {0, 2, 3}}},
        {"an empty file", "", true, 0, {}},
        {"other records, comments and CR LF are skipped",
         "# made by hand\r\nmtllib a.mtl\r\nvt 0.5 0.5\r\nvn 0 0 1\r\ng side\r\nusemtl red\r\n" + square +
             "f 4//1 3//1 2//1\r\n",
         true,
         4,
         {{3, 2, 1}}},
        {"a long word", longWord + square + "f 1 2 3\n", true, 4, {{0, 1, 2}}},
        {"a corner past the vertices", square + "f 1 2 5\n", false, 0, {}},
        {"a face before its vertices is fine", "f 1 2 3\n" + square, true, 4, {{0, 1, 2}}},
        {"a negative corner", square + "f -1 -2 -3\n", false, 0, {}},
        {"corner 0", square + "f 0 1 2\n", false, 0, {}},
        {"a face of two corners", square + "f 1 2\nf 2 3 4\n", false, 0, {}},
        {"a vertex cut short", "v 1 2", false, 0, {}},
        {"a vertex that is not a number", "v 1 two 3\n", false, 0, {}},
        {"a corner that is not a number", square + "f 1 b 3\n", false, 0, {}},
        {"a huge corner", square + "f 1 2 99999999999\n", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsgObjTriangleReader reader;
        EXPECT_EQ(reader.ReadText(c.text.data(), c.text.size()), c.ok);
        EXPECT_EQ(reader.m_vertices.size(), c.vertices);
        EXPECT_EQ(reader.m_triangles, c.triangles);
    }
}

TEST(ObjTriangleReaderTest, PositionsAreSinglePrecision) {
    const std::string text = "v 0.1 -2.5e3 +7\n";
    CsgObjTriangleReader reader;
    ASSERT_TRUE(reader.ReadText(text.data(), text.size()));
    ASSERT_EQ(reader.m_vertices.size(), 1u);
    // 0.1f widened to double is about 0.1000000015, so exact equality fails if the reader keeps
    // double precision. -2500 and 7 are exact in either type.
    EXPECT_EQ(reader.m_vertices[0][0], static_cast<double>(0.1f));
    EXPECT_EQ(reader.m_vertices[0][1], -2500.0);
    EXPECT_EQ(reader.m_vertices[0][2], 7.0);
}

TEST(ObjTriangleReaderTest, FilesAndAMissingFile) {
    const std::string path = ::testing::TempDir() + "reader.obj";
    // The temporary stream closes at the end of this statement, so the text is flushed before Read
    // opens the file.
    std::ofstream(path, std::ios::binary) << "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n";
    CsgObjTriangleReader reader;
    ASSERT_TRUE(reader.Read(path));
    EXPECT_EQ(reader.m_vertices.size(), 3u);
    EXPECT_EQ(reader.m_triangles.size(), 1u);

    ::testing::internal::CaptureStderr();
    // The reader still holds three vertices and one triangle here, so the empty checks below prove
    // that a failed open clears them.
    EXPECT_FALSE(reader.Read(::testing::TempDir() + "absent.obj"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "The file was not opened\n");
    EXPECT_TRUE(reader.m_vertices.empty());
    EXPECT_TRUE(reader.m_triangles.empty());
}
