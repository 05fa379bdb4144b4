// The DXF layer on its own: what the writer refuses, what the reader accepts
// beside the converters' fixtures (line ends, blanks, comments, release 12
// without a header), and the SAT reader's pointer and chain checks.
#include "platform/dwg/CpfDwgError.h"
#include "platform/dwg/CpfDxfReader.h"
#include "platform/dwg/CpfDxfWriter.h"
#include "platform/dwg/CpfSatReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const CpfDwgError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(CpfDxfWriter, RefusesWhatTheFormatCannotHold) {
    CpfDxfWriter w;
    const int mesh = w.AppendPolyFaceMesh();
    w.AppendPolyFaceMeshVertex(mesh, {0, 0, 0});
    w.AppendPolyFaceMeshVertex(mesh, {1, 0, 0});
    w.AppendPolyFaceMeshVertex(mesh, {0, 1, 0});
    EXPECT_NE(Message([&] { w.AppendFaceRecord(mesh, 1, 2, 4, 0); }).find("does not have"), std::string::npos);
    EXPECT_NE(Message([&] { w.AppendFaceRecord(mesh, 1, 2, -4, 0); }).find("does not have"), std::string::npos);
    w.AppendFaceRecord(mesh, 1, 2, -3, 0);
    EXPECT_NE(Message([&] { w.AppendPolyFaceMeshVertex(mesh, {2, 2, 2}); }).find("cannot follow"),
              std::string::npos);

    const int big = w.AppendPolyFaceMesh();
    for (int k = 0; k < CpfDxfWriter::kMaxMeshVertices; ++k)
        w.AppendPolyFaceMeshVertex(big, {double(k), 0, 0});
    EXPECT_NE(Message([&] { w.AppendPolyFaceMeshVertex(big, {0, 0, 0}); }).find("32767"), std::string::npos);

    CpfDxfWriter nan;
    const int m = nan.AppendPolyFaceMesh();
    EXPECT_NE(Message([&] { nan.AppendPolyFaceMeshVertex(m, {std::nan(""), 0, 0}); }).find("finite"),
              std::string::npos);
    EXPECT_NE(Message([&] {
                  nan.AppendAlignedDimension({0, 0, 1}, std::numeric_limits<double>::infinity(), {}, {}, {});
              }).find("finite"),
              std::string::npos);
}

TEST(CpfDxfWriter, WrittenDrawingReadsBackExactly) {
    CpfDxfWriter w;
    const int mesh = w.AppendPolyFaceMesh();
    const CpfDxfPoint odd{0.1, 1.0 / 3, -5400000.7};
    w.AppendPolyFaceMeshVertex(mesh, odd);
    w.AppendPolyFaceMeshVertex(mesh, {1e-300, 2, 3});
    w.AppendPolyFaceMeshVertex(mesh, {4, 5, 6});
    w.AppendFaceRecord(mesh, 1, 2, -3, 0);
    w.AppendAlignedDimension({0, 0, 1}, 0, {0, 1, 0}, {0, 0, 0}, {3, 0, 0});
    w.Append3PointAngularDimension({0, 0, 1}, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    const CpfDxfDrawing d = CpfDxfReader::ReadText(w.SaveDxf());
    EXPECT_EQ(d.version, "AC1014");
    const auto& e = d.blocks.at(static_cast<std::size_t>(d.modelSpace)).entities;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].className, "AcDbPolyFaceMesh");
    ASSERT_EQ(e[0].vertices.size(), 3u);
    EXPECT_TRUE(e[0].vertices[0] == odd) << "reals keep every digit";
    EXPECT_EQ(e[0].vertices[1].x, 1e-300);
    EXPECT_EQ(e[0].faceRecords, (std::vector<std::array<int, 4>>{{1, 2, -3, 0}}));
    EXPECT_EQ(e[1].className, "AcDbAlignedDimension");
    EXPECT_TRUE(e[1].Point(14) == (CpfDxfPoint{3, 0, 0}));
    EXPECT_EQ(e[2].className, "AcDb3PointAngularDimension");
    EXPECT_TRUE(e[2].Point(13) == (CpfDxfPoint{1, 0, 0}));
}

TEST(CpfDxfReader, TakesCrLfBlanksCommentsAndARelease12FileWithoutHeader) {
    const std::string text = "999\r\nmade by hand\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n"
                             "  8\r\n0\r\n 10\r\n  1.5  \r\n 20\r\n+2\r\n 30\r\n-3e0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const CpfDxfDrawing d = CpfDxfReader::ReadText(text);
    EXPECT_EQ(d.version, "");
    ASSERT_EQ(d.blocks.size(), 1u);
    EXPECT_EQ(d.blocks[0].name, "*Model_Space");
    ASSERT_EQ(d.blocks[0].entities.size(), 1u);
    EXPECT_TRUE(d.blocks[0].entities[0].Point(10) == (CpfDxfPoint{1.5, 2, -3}));
}

TEST(CpfDxfReader, DecodesSatText) {
    // AutoCAD's substitution of the SAT characters, and "^ " for "A".
    EXPECT_EQ(CpfDxfReader::DecodeSat("=0;&"), "body");
    EXPECT_EQ(CpfDxfReader::DecodeSat("{rn |"), "$-1 #");
    EXPECT_EQ(CpfDxfReader::DecodeSat("^ E"), "AZ");
    EXPECT_EQ(CpfDxfReader::DecodeSat("@_"), "_@");
}

namespace {

// A square face of version 400 SAT: no history numbers after the attribute.
std::string Square400(const std::string& lastCoedgeNext) {
    return "400 0 1 0\n@7 testing @5 ACIS @3 day\n1 1e-06 1e-10\n"
           "body $-1 $1 $-1 $-1 #\n"                    // 0
           "lump $-1 $-1 $2 $0 #\n"                     // 1
           "shell $-1 $-1 $-1 $3 $-1 $1 #\n"            // 2
           "face $-1 $-1 $4 $2 $-1 $-1 forward single #\n" // 3
           "loop $-1 $-1 $5 $3 #\n"                     // 4
           "coedge $-1 $6 $8 $-1 $9 forward $4 $-1 #\n" // 5
           "coedge $-1 $7 $5 $-1 $10 reversed $4 $-1 #\n" // 6
           "coedge $-1 $8 $6 $-1 $11 forward $4 $-1 #\n"  // 7
           "coedge $-1 " + lastCoedgeNext + " $7 $-1 $12 forward $4 $-1 #\n" // 8
           "edge $-1 $13 $14 $5 $-1 forward #\n"        // 9
           "edge $-1 $15 $14 $6 $-1 forward #\n"        // 10: reversed use starts at its end
           "edge $-1 $15 $16 $7 $-1 forward #\n"        // 11
           "edge $-1 $16 $13 $8 $-1 forward #\n"        // 12
           "vertex $-1 $9 $17 #\n"                      // 13
           "vertex $-1 $9 $18 #\n"                      // 14
           "vertex $-1 $10 $19 #\n"                     // 15
           "vertex $-1 $11 $20 #\n"                     // 16
           "point $-1 0 0 0 #\n"                        // 17
           "point $-1 1 0 0 #\n"                        // 18
           "point $-1 1 1 0 #\n"                        // 19
           "point $-1 0 1 0 #\n"                        // 20
           "End-of-ACIS-data\n";
}

} // namespace

TEST(CpfSatReader, WalksLoopsAndSurvivesBrokenChains) {
    const std::vector<CpfSatFace> faces = CpfSatReader::ReadFaces(Square400("$5"));
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_EQ(faces[0].loops.size(), 1u);
    const auto& loop = faces[0].loops[0];
    ASSERT_EQ(loop.size(), 4u);
    EXPECT_TRUE(loop[0] == (CpfDxfPoint{0, 0, 0}));
    EXPECT_TRUE(loop[1] == (CpfDxfPoint{1, 0, 0}));
    EXPECT_TRUE(loop[2] == (CpfDxfPoint{1, 1, 0}));
    EXPECT_TRUE(loop[3] == (CpfDxfPoint{0, 1, 0}));

    // A chain that loops back into its middle ends when it meets a coedge again.
    EXPECT_EQ(CpfSatReader::ReadFaces(Square400("$6"))[0].loops[0].size(), 4u);

    const struct {
        std::string next;
        const char* message;
    } broken[] = {
        {"$99", "names no record"},
        {"$17", "names a point, not a coedge"},
        {"$x", "names no record"},
        {"5", "pointer was expected"},
    };
    for (const auto& b : broken)
        EXPECT_NE(Message([&] { CpfSatReader::ReadFaces(Square400(b.next)); }).find(b.message), std::string::npos)
            << b.next;
    EXPECT_NE(Message([&] { CpfSatReader::ReadFaces("400 0 1 0\n"); }).find("cut short"), std::string::npos);
    std::string open = Square400("$5");
    open = open.substr(0, open.find("point $-1 0 1 0 #")) + "point $-1 0 1 0";
    EXPECT_NE(Message([&] { CpfSatReader::ReadFaces(open); }).find("without '#'"), std::string::npos);
    std::string nan = Square400("$5");
    nan.replace(nan.find("point $-1 1 1 0"), 15, "point $-1 1 nan 0");
    EXPECT_NE(Message([&] { CpfSatReader::ReadFaces(nan); }).find("finite"), std::string::npos);
}
