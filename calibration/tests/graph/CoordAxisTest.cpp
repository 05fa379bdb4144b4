// The engine's axis definition: validity, used points and its print line.
#include "calibration/graph/nodes/CqvCoordAxis.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Stores the ids as given, without padding, so that a list too short for its kind can be tested as
// well.
CqvCoordAxis Axis(int kind, int axis, std::vector<int> ids) {
    CqvCoordAxis a;
    a.m_kind = kind;
    a.m_axis = axis;
    a.m_pointIds = std::move(ids);
    return a;
}

TEST(CoordAxis, Validity) {
    struct Case {
        const char* name;
        CqvCoordAxis axis;
        int origin;
        bool valid;
    };
    // The origin matters only to a one-point axis, which needs a second point for its direction; a
    // two-point axis may start at the origin, as {4, 5} with origin 4 does. An unknown kind passes
    // here, so callers have to reject it themselves.
    const Case cases[] = {
        {"new axis", CqvCoordAxis(), 0, false},
        {"one point on the origin", Axis(0, 0, {7, -1, -1}), 7, false},
        {"one point off the origin", Axis(0, 0, {7, -1, -1}), 8, true},
        {"two equal points", Axis(1, 1, {4, 4, -1}), 0, false},
        {"two points", Axis(1, 1, {4, 5, -1}), 4, true},
        {"three points, two equal", Axis(2, 2, {1, 2, 1}), 0, false},
        {"three points, one unset", Axis(2, 2, {1, 2, -1}), 0, false},
        {"three points", Axis(2, 2, {1, 2, 3}), 0, true},
        {"unknown kind", Axis(5, 0, {1, 2, 3}), 0, true},
        {"too few ids", Axis(0, 0, {}), 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.axis.IsValid(c.origin), c.valid) << c.name;
}

TEST(CoordAxis, UsedPoints) {
    // With true all stored ids are searched, including the unused -1 slots; with false only as
    // many as the kind uses, one here and two for the next axis.
    const CqvCoordAxis axis = Axis(0, 0, {3, -1, -1});
    EXPECT_TRUE(axis.UsesPoint(-1, true));
    EXPECT_FALSE(axis.UsesPoint(-1, false));
    EXPECT_TRUE(axis.UsesPoint(3, false));
    const CqvCoordAxis two = Axis(1, 0, {3, 9, 4});
    EXPECT_TRUE(two.UsesPoint(9, false));
    EXPECT_FALSE(two.UsesPoint(4, false));
    EXPECT_TRUE(two.UsesPoint(4, true));
}

TEST(CoordAxis, PrintedLineAndInterfaceSetters) {
    CqvCoordAxis axis = Axis(1, 1, {3, 9, -1});
    std::ostringstream out;
    axis.PrintBody(out, 0);
    // Only the ids the kind uses are printed, so the unset -1 does not appear.
    EXPECT_EQ(out.str(), "Type: TwoPoints ; Coord: Y ;  Id's: 3 9\n");

    std::ostringstream odd;
    // Unknown kinds and axis codes print as empty names and no ids; the second argument is the
    // indentation in spaces.
    Axis(7, 4, {1, 2, 3}).PrintBody(odd, 2);
    EXPECT_EQ(odd.str(), "  Type:  ; Coord:  ;  Id's:\n");

    // The interface setters leave the axis unchanged, while its getter returns the real ids.
    CqvCoordAxis_Itf& itf = axis;
    itf.SetKind(2);
    itf.SetAxis(0);
    itf.SetPointIds({1, 1, 1});
    EXPECT_EQ(axis.GetKind(), 1);
    EXPECT_EQ(axis.GetAxis(), 1);
    std::vector<int> ids;
    itf.GetPointIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{3, 9, -1}));

    std::ostringstream whole;
    whole << static_cast<const CqvPrintable&>(axis);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ(whole.str().rfind("CqvCoordAxis (", 0), 0u);
}

} // namespace
