/*
 * Pins down how polygons are turned into pixels and how that agrees with the point test. Fill
 * works row by row on grey images, truncating edge positions to columns and leaving out the right
 * and bottom ends. Contains must give the answer that Fill would give in an image of the polygon's
 * bounding rectangle; RasterContains spells that rule out for comparison. Reference masks read
 * from a data file check the fill against an independent result, and a 3-D polygon is compared
 * with the 2-D outline of its projection.
 */
#include "database/contours/CqvPolygon2D.h"
#include "database/contours/CqvPolygon3D.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "image/model/CqvImageT.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Gray8 = CqvImageT<CqvGrayT<unsigned char>>;
using Gray16 = CqvImageT<CqvGrayT<unsigned short>>;

// The default fill value of 1 lets tests count pixels by adding up their values.
CqvPolygon2D Polygon(std::initializer_list<std::pair<double, double>> nodes, int fillValue = 1) {
    CqvPolygon2D p;
    for (const auto& [x, y] : nodes)
        p.AppendNode(x, y);
    p.SetFillValue(fillValue);
    return p;
}

// With whole-number corners this covers columns x0 to x1 - 1 and rows y0 to y1 - 1.
CqvPolygon2D Rectangle(double x0, double y0, double x1, double y1, int fillValue = 1) {
    return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, fillValue);
}

// Writes the image as text, one line per row, so that a failed comparison shows every pixel.
template <class Image> std::string Rows(const Image& image) {
    std::string out;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x)
            out += std::to_string(image[y][x].value) + (x + 1 < image.GetWidth() ? " " : "");
        out += "\n";
    }
    return out;
}

// The pixels set in one row, as a string of column numbers.
std::string SetColumns(const Gray8& image, int row) {
    std::string out;
    for (int x = 0; x < image.GetWidth(); ++x)
        if (image[row][x].value != 0)
            out += std::to_string(x) + " ";
    return out;
}

// The expected columns are in ascending order, each followed by a space, because that is how
// SetColumns writes them.
struct RowCase {
    const char* name;
    double x0, x1; // a one-row rectangle from x0 to x1 over rows 0 to 1
    bool wrap;
    const char* columns;
};

// The end column is left out: 2.9 to 6.9 truncates to 2 and 6 and sets 2 to 5. With wrap, 8 to 12
// in ten columns sets 8 and 9, then 10 and 11 continue as 0 and 1. Wrapping happens once and only
// on the right: 7 to 25 goes on as 0 to 14 and is cut at column 9, while a span left of column 0
// sets nothing.
TEST(Polygon2DFill, SpansByTheTruncatedEdgeColumns) {
    const RowCase cases[] = {
        {"inside", 2.0, 6.0, false, "2 3 4 5 "},
        {"fractional edges truncate", 2.9, 6.9, false, "2 3 4 5 "},
        {"wrap continues from column 0", 8.0, 12.0, true, "0 1 8 9 "},
        {"left of the image is clipped", -3.0, 4.0, false, "0 1 2 3 "},
        {"right of the image stops without wrap", 7.0, 14.0, false, "7 8 9 "},
        {"wrap skips what is still past the right edge", 7.0, 25.0, true, "0 1 2 3 4 5 6 7 8 9 "},
        {"a span that ends before column 0", -8.0, -1.0, true, ""},
    };
    for (const RowCase& c : cases) {
        Gray8 image(10, 2, true);
        // The last argument is the camera, which a 2-D polygon does not need. Rows 0 to 1 cover
        // row 0 alone, so row 1 must stay clear.
        Rectangle(c.x0, 0.0, c.x1, 1.0).Fill(image, c.wrap, nullptr);
        EXPECT_EQ(SetColumns(image, 0), c.columns) << c.name;
        EXPECT_EQ(SetColumns(image, 1), "") << c.name;
    }
}

TEST(Polygon2DFill, SquareSetsSixteenPixels) {
    Gray8 image(10, 10, true);
    Rectangle(2.0, 2.0, 6.0, 6.0).Fill(image, false, nullptr);
    int set = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Four columns by four rows, 2 to 5 each, make the sixteen pixels counted below.
            const bool inside = y >= 2 && y <= 5 && x >= 2 && x <= 5;
            EXPECT_EQ(image[y][x].value, inside ? 1 : 0) << x << "," << y;
            set += image[y][x].value;
        }
    EXPECT_EQ(set, 16);
}

TEST(Polygon2DFill, EdgeWithinOneRowLeavesTheRowFilled) {
    // The left outline steps from (1.2, 4.9) to (1.0, 4.1), inside row 4.
    // Counted as a crossing of row 4, that short edge would pair with the long
    // edge starting there and leave the whole row empty.
    Gray8 image(10, 9, true);
    Polygon({{1.0, 1.0}, {9.0, 1.0}, {9.0, 8.0}, {2.0, 8.0}, {1.2, 4.9}, {1.0, 4.1}})
        .Fill(image, false, nullptr);
    EXPECT_EQ(SetColumns(image, 3), "1 2 3 4 5 6 7 8 ");
    EXPECT_EQ(SetColumns(image, 4), "1 2 3 4 5 6 7 8 ");
    // The left outline reaches x = 2 only at y = 8, so in row 7 its position still truncates to
    // column 1. Row 8 is the excluded bottom end.
    EXPECT_EQ(SetColumns(image, 7), "1 2 3 4 5 6 7 8 ");
    EXPECT_EQ(SetColumns(image, 8), "");
}

TEST(Polygon2DFill, FillValueKeepsTheLowBitsOfTheDepth) {
    Gray8 eight(4, 2, false);
    // The background is 7 rather than 0, so that pixels drawn with the value 0 can be told from
    // pixels not drawn.
    eight = CqvGrayT<unsigned char>(7);
    // 256 has its low eight bits clear, so the 8-bit image gets 0, while the 16-bit image below
    // keeps 256.
    Rectangle(1.0, 0.0, 3.0, 1.0, 256).Fill(eight, false, nullptr);
    EXPECT_EQ(Rows(eight), "7 0 0 7\n7 7 7 7\n");

    Gray16 sixteen(4, 2, true);
    Rectangle(1.0, 0.0, 3.0, 1.0, 256).Fill(sixteen, false, nullptr);
    EXPECT_EQ(Rows(sixteen), "0 256 256 0\n0 0 0 0\n");
    // 65541 is 65536 + 5, and the low sixteen bits leave 5.
    Rectangle(0.0, 1.0, 1.0, 2.0, 65536 + 5).Fill(sixteen, false, nullptr);
    EXPECT_EQ(sixteen[1][0].value, 5);

    // Only the two grey types are drawn into.
    CqvImageT<CqvColor> colour(4, 2, true);
    Rectangle(0.0, 0.0, 4.0, 2.0).Fill(colour, false, nullptr);
    EXPECT_EQ(colour[0][0].blue, 0);
}

// All nodes lie on y = 4, so the polygon has no height. Even a point on that line, or on a node,
// is not contained.
TEST(Polygon2DFill, FlatPolygonDrawsAndContainsNothing) {
    Gray8 image(10, 10, true);
    CqvPolygon2D flat = Polygon({{1.0, 4.0}, {8.0, 4.0}, {5.0, 4.0}});
    flat.Fill(image, false, nullptr);
    EXPECT_EQ(SetColumns(image, 4), "");
    EXPECT_FALSE(flat.Contains(CqvVect2<double>(4.0, 4.0)));
    EXPECT_FALSE(flat.Contains(CqvVect2<double>(1.0, 4.0)));
}

TEST(Polygon2DFill, HostilePolygonsFinishAtOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The flag covers two results: whether pixels are set and whether a bounding rectangle exists.
    // One node that is infinite or not a number suppresses both for the whole polygon.
    struct Case {
        const char* name;
        CqvPolygon2D polygon;
        bool drawsSomething;
    } cases[] = {
        {"huge coordinates", Polygon({{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}}),
         true},
        {"a billion rows", Polygon({{0.0, -1e9}, {5.0, -1e9}, {5.0, 1e9}, {0.0, 1e9}}), true},
        {"steep and flat", Polygon({{-1e308, 0.5}, {1e308, 0.5 + 1e-300}, {0.0, 3.0}}), true},
        {"not a number", Polygon({{1.0, 1.0}, {nan, 5.0}, {5.0, 5.0}}), false},
        {"infinite", Polygon({{1.0, 1.0}, {inf, 5.0}, {5.0, 5.0}}), false},
    };
    for (Case& c : cases) {
        Gray8 image(64, 64, true);
        const auto start = std::chrono::steady_clock::now();
        // Wrap is on so that spans running far past the right edge take that path as well.
        c.polygon.Fill(image, true, nullptr);
        // The answers of these two calls are not checked; they only have to return within the time
        // limit.
        c.polygon.Contains(CqvVect2<double>(3.0, 3.0));
        c.polygon.Contains(CqvVect2<double>(1e200, -1e200));
        std::unique_ptr<CqvRect> rect(c.polygon.GetBoundingRect());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The work must follow the size of the image, not the coordinates: stepping through the
        // two billion rows from -1e9 to 1e9 would not fit into the limit.
        EXPECT_LT(seconds, 1.0) << c.name;
        int set = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                set += image[y][x].value;
        EXPECT_EQ(set > 0, c.drawsSomething) << c.name;
        EXPECT_EQ(rect != nullptr, c.drawsSomething) << c.name;
    }
}

TEST(Polygon2DBounds, TruncatedExtremesAndTheMinusOneCase) {
    CqvPolygon2D empty;
    // A polygon without nodes has no rectangle. Otherwise the caller owns the returned one, hence
    // the unique_ptr in the tests.
    EXPECT_EQ(empty.GetBoundingRect(), nullptr);

    // Each extreme is cut towards zero, not rounded outwards: 2.7 gives 2, 1.5 gives 1, 9.9 gives
    // 9 and 8.99 gives 8.
    std::unique_ptr<CqvRect> rect(Polygon({{2.7, 3.2}, {9.9, 1.5}, {4.0, 8.99}}).GetBoundingRect());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->left, 2);
    EXPECT_EQ(rect->top, 1);
    EXPECT_EQ(rect->right, 9);
    EXPECT_EQ(rect->bottom, 8);

    // A node that truncates to -1 is an ordinary coordinate, not "unset".
    CqvPolygon2D minus = Polygon({{-1.5, 0.0}, {6.0, 0.0}, {6.0, 6.0}, {-1.5, 6.0}});
    rect.reset(minus.GetBoundingRect());
    ASSERT_NE(rect, nullptr);
    // Truncation goes towards zero, so -1.5 becomes -1 and not -2.
    EXPECT_EQ(rect->left, -1);
    EXPECT_EQ(rect->right, 6);
    EXPECT_TRUE(minus.Contains(CqvVect2<double>(3.0, 3.0)));
}

// The raster rule itself: the polygon filled into an image of its bounding
// rectangle and read one pixel up and to the left of the point.
bool RasterContains(const CqvPolygon2D& polygon, double x, double y) {
    std::unique_ptr<CqvRect> rect(polygon.GetBoundingRect());
    // The point is truncated to whole coordinates before it is tested against the rectangle, and
    // no rectangle means nothing is contained.
    if (!rect || !rect->Contains(CqvPoint(static_cast<int>(x), static_cast<int>(y))))
        return false;
    const int width = rect->Width(), height = rect->Height();
    if (width == 0 || height == 0)
        return false;
    Gray8 image(width, height, true);
    CqvPolygon2D moved;
    // Nodes move by the truncated corner and keep their fractions. With a leftmost node at -3.5
    // the corner is -3, so that node lands at -0.5, just outside the image, and Fill clips it.
    for (const auto& n : polygon.GetNodeArray())
        moved.AppendNode(n.x - rect->left, n.y - rect->top);
    moved.Fill(image, false, nullptr);
    // The step back by one is clamped to the image. For a square from 2 to 6, a point at 2 has
    // offset 0 and would read pixel -1, so it reads 0; an offset of 4 reads pixel 3, the last one.
    const int row = std::min(std::max(static_cast<int>(y - rect->top) - 1, 0), height - 1);
    const int column = std::min(std::max(static_cast<int>(x - rect->left) - 1, 0), width - 1);
    return image[row][column].value != 0;
}

// One reference case: the image size, the outline and one text line per image row, where # is
// inside and ? is undecided.
struct FixturePolygon {
    int width = 0, height = 0;
    CqvPolygon2D polygon;
    std::vector<std::string> mask;
};

// Each record is a header with width, height and node count, then one line per node, then one line
// per mask row. Other lines between records are skipped. A file that cannot be opened yields an
// empty list, which the count of 16 in the fill test catches.
std::vector<FixturePolygon> ReadFixture() {
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/polygon_masks.txt");
    std::vector<FixturePolygon> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("polygon ", 0) != 0)
            continue;
        FixturePolygon f;
        int count = 0;
        std::istringstream(line.substr(8)) >> f.width >> f.height >> count;
        // The count is tested before getline, so the loop ends without swallowing the first mask
        // row.
        for (int k = 0; k < count && std::getline(in, line); ++k) {
            double x = 0, y = 0;
            std::istringstream(line) >> x >> y;
            f.polygon.AppendNode(x, y);
        }
        for (int r = 0; r < f.height && std::getline(in, line); ++r)
            f.mask.push_back(line);
        out.push_back(std::move(f));
    }
    return out;
}

TEST(Polygon2DFill, RandomPolygonsAgreeWithShapelyAwayFromTheirEdges) {
    const std::vector<FixturePolygon> fixture = ReadFixture();
    ASSERT_EQ(fixture.size(), 16u);
    for (std::size_t k = 0; k < fixture.size(); ++k) {
        const FixturePolygon& f = fixture[k];
        // A file that ends early leaves too few mask rows; stopping here keeps the lookup below
        // within the vector.
        ASSERT_EQ(static_cast<int>(f.mask.size()), f.height);
        Gray8 image(f.width, f.height, true);
        CqvPolygon2D polygon = f.polygon;
        polygon.Fill(image, false, nullptr);
        int compared = 0, inside = 0;
        for (int r = 0; r < f.height; ++r)
            for (int c = 0; c < f.width; ++c) {
                const char want = f.mask[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                // Pixels marked as undecided are left out, since two rasterizers may differ along
                // an edge.
                if (want == '?')
                    continue;
                ++compared;
                inside += want == '#';
                EXPECT_EQ(image[r][c].value != 0, want == '#')
                    << "polygon " << k << " pixel " << c << "," << r;
            }
        // More than a third of the pixels must really have been compared, so a mask made up mostly
        // of question marks cannot pass.
        EXPECT_GT(compared, f.width * f.height / 3) << k;
        // Polygons 3, 7, 11 and 15 are exempt, so they may have no inside pixel.
        if (k % 4 != 3) { // those lie inside the image
            EXPECT_GT(inside, 0) << k;
        }
    }
}

TEST(Polygon2DContains, AnswersAsTheRasterOfItsBoundingRectangle) {
    std::vector<CqvPolygon2D> polygons;
    for (const FixturePolygon& f : ReadFixture())
        polygons.push_back(f.polygon);
    // Negative and fractional corners test the shift to the rectangle's origin, where truncation
    // moves towards zero.
    polygons.push_back(Polygon({{-3.5, -2.25}, {7.75, 1.5}, {2.0, 9.9}}));
    polygons.push_back(Polygon({{0.0, 0.0}, {10.0, 10.0}, {10.0, 0.0}, {0.0, 10.0}})); // bow tie
    int agreed = 0, insideCount = 0;
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        CqvPolygon2D& p = polygons[k];
        std::unique_ptr<CqvRect> rect(p.GetBoundingRect());
        ASSERT_NE(rect, nullptr);
        // The grid starts and ends 1.5 outside the rectangle to include points beyond every side.
        // The uneven steps make the samples fall on many different fractions of a pixel.
        for (double y = rect->top - 1.5; y <= rect->bottom + 1.5; y += 0.73)
            for (double x = rect->left - 1.5; x <= rect->right + 1.5; x += 0.61) {
                const bool want = RasterContains(p, x, y);
                ASSERT_EQ(p.Contains(CqvVect2<double>(x, y)), want)
                    << "polygon " << k << " at " << x << "," << y;
                ++agreed;
                insideCount += want;
            }
    }
    // At least a tenth of the samples must lie inside; otherwise a Contains that always said no
    // could come close to passing.
    EXPECT_GT(insideCount, agreed / 10);
}

TEST(Polygon2DContains, TopLeftCornerReadsTheFirstPixel) {
    // The first pixel is set by the square; a triangle leaves it clear.
    EXPECT_TRUE(Rectangle(2.0, 2.0, 6.0, 6.0).Contains(CqvVect2<double>(2.0, 2.0)));
    EXPECT_FALSE(Polygon({{6.0, 2.0}, {6.0, 6.0}, {2.0, 6.0}}).Contains(CqvVect2<double>(2.0, 2.0)));
    // 1.9 truncates to 1, which is left of the rectangle's edge at 2. In the next case y = 7 is
    // below the bottom at 6.
    EXPECT_FALSE(Rectangle(2.0, 2.0, 6.0, 6.0).Contains(CqvVect2<double>(1.9, 3.0)));
    EXPECT_FALSE(Rectangle(2.0, 2.0, 6.0, 6.0).Contains(CqvVect2<double>(6.0, 7.0)));
}

TEST(Polygon2DNodes, CursorInsertAndDirectAccess) {
    CqvPolygon2D p = Polygon({{0.0, 0.0}, {2.0, 0.0}});
    auto cursor = p.GetNodes();
    cursor.Next();
    // The new node goes in front of the one the cursor stands on, here between x = 0 and x = 2.
    p.InsertNode(cursor, 1.0, 5.0);
    auto end = p.GetNodes();
    while (!end.IsAtEnd())
        end.Next();
    // A cursor at the end has the node count as its index, and inserting there appends.
    EXPECT_EQ(end.GetIndex(), 3);
    p.InsertNode(end, 3.0, 3.0);
    std::vector<double> xs;
    for (auto it = p.GetNodes(); !it.IsAtEnd(); it.Next()) {
        xs.push_back(it.GetCurrent().x);
        EXPECT_EQ(it.GetFlag(), 0);
    }
    EXPECT_EQ(xs, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
    // GetNode points into the polygon itself, so the flag written here is seen by the new cursor
    // below.
    p.GetNode(1)->flag = 4;
    EXPECT_EQ(p.GetLastNode()->x, 3.0);
    // An index past the last node or below zero gives null instead of a node.
    EXPECT_EQ(p.GetNode(4), nullptr);
    EXPECT_EQ(p.GetNode(-1), nullptr);
    auto again = p.GetNodes();
    again.Next();
    EXPECT_EQ(again.GetFlag(), 4);
    again.Rewind();
    EXPECT_EQ(again.GetIndex(), 0);
    p.ClearNodes();
    EXPECT_TRUE(p.GetNodes().IsAtEnd());
    EXPECT_EQ(p.GetLastNode(), nullptr);
}

TEST(Polygon3D, FillsItsProjectionThroughTheCamera) {
    CqvPolygon3D square;
    EXPECT_EQ(square.GetKind(), 1);
    EXPECT_EQ(CqvPolygon2D().GetKind(), 0);
    for (const auto& [x, y] : {std::pair{-0.2, -0.2}, {0.2, -0.2}, {0.2, 0.2}, {-0.2, 0.2}})
        square.AppendNode(x, y, 1.0);
    square.SetFillValue(9); // not used: the projection fills with 1

    Gray8 none(20, 20, true);
    // Without a camera there is no projection, so the image stays as it was created.
    square.Fill(none, false, nullptr);
    EXPECT_EQ(Rows(none), Rows(Gray8(20, 20, true)));

    // A camera turned a quarter turn about its optical axis: world (x, y, z)
    // lies at camera (y, -x, z).
    const CqvMatrix33 turn(0, 1, 0, -1, 0, 0, 0, 0, 1);
    // The node (0.2, -0.2, 1) lies at camera (-0.2, -0.2, 1). Scaled by 20 and shifted by 10 and
    // 8, it lands on (6, 4), the first corner of the expected rectangle.
    const CqvDisto1Camera camera(CqvVect3<double>(0, 0, 0), turn, 20.0, 1.0, 10.0, 8.0, 0.0);
    Gray8 image(20, 20, true);
    square.Fill(image, false, &camera);

    Gray8 expected(20, 20, true);
    Rectangle(6.0, 4.0, 14.0, 12.0).Fill(expected, false, nullptr);
    EXPECT_EQ(Rows(image), Rows(expected));
    // The point is the middle of the projected square, yet the answer is no: Contains is given no
    // camera to project with.
    EXPECT_FALSE(square.Contains(CqvVect2<double>(10.0, 8.0)));
}

} // namespace
