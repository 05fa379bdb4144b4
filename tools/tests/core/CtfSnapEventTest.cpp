// The guide-line engine in an empty off-screen view (20 pixels a unit at
// z = 0, the origin at the centre pixel): Tab and Ctrl+Tab locks and their
// colours, guides from two reference points meeting, distance snapping, the
// free point on the tool's plane, and the drawn guides.
#include <algorithm>
#include <cmath>
#include <vector>

#include "SnapTestHarness.h"
#include "scene/objects/CsgMesh.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "tools/core/CtfSnapEvent.h"

namespace {

using Vect = CqvVect3<double>;
using toolstest::ToolsGLFixture;

class GuideEngineView : public ToolsGLFixture {
protected:
    // The viewport pixel of a point of the z = 0 plane.
    static CqvPoint At(double x, double y) {
        return CqvPoint(static_cast<int>(std::lround(100 + 20 * x)),
                        static_cast<int>(std::lround(100 + 20 * y)));
    }
    static bool SameColour(const unsigned char* a, const unsigned char* b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }
    CtfSnapEvent snap;
};

TEST(CtfSnapEventLocks, TabStepsThroughTheAxesInTheirColours) {
    CtfSnapEvent snap;
    const Vect p(1, 2, 3);
    struct Step {
        Vect direction;
        const unsigned char* colour;
    };
    const Step steps[] = {{Vect(1, 0, 0), CtfSnapEvent::kRed},
                          {Vect(0, 1, 0), CtfSnapEvent::kGreen},
                          {Vect(0, 0, 1), CtfSnapEvent::kBlue},
                          {Vect(1, 0, 0), CtfSnapEvent::kRed}};
    for (const Step& s : steps) {
        snap.CycleLockedAxis(p);
        ASSERT_EQ(snap.lockedLines.size(), 1u);
        EXPECT_EQ(snap.lockedLines[0].direction.x, s.direction.x);
        EXPECT_EQ(snap.lockedLines[0].direction.y, s.direction.y);
        EXPECT_EQ(snap.lockedLines[0].direction.z, s.direction.z);
        EXPECT_EQ(snap.lockedLines[0].origin.z, 3.0);
        // The snap point goes along with the lock before any new search.
        EXPECT_EQ(snap.GetSnapPoint().y, 2.0);
        const unsigned char* c = snap.GetGuideColour();
        EXPECT_TRUE(c[0] == s.colour[0] && c[1] == s.colour[1] && c[2] == s.colour[2]);
        ASSERT_EQ(snap.referencePoints.size(), 1u);
        EXPECT_TRUE(snap.HasLockedCandidates());
    }
}

TEST(CtfSnapEventLocks, CtrlTabTurnsALineIntoAPlaneAndBack) {
    CtfSnapEvent snap;
    snap.CycleLockedAxis(Vect());
    snap.CycleLockedAxis(Vect()); // along Y
    const Vect p(4, 5, 6);
    snap.TogglePlaneLock(true, p);
    ASSERT_TRUE(snap.HasLockedPlane());
    EXPECT_TRUE(snap.lockedLines.empty());
    EXPECT_EQ(snap.lockedPlanes[0].normal.y, 1.0);
    EXPECT_EQ(snap.lockedPlanes[0].distance, -5.0);
    snap.TogglePlaneLock(true, p);
    EXPECT_FALSE(snap.HasLockedPlane());
    ASSERT_EQ(snap.lockedLines.size(), 1u);
    EXPECT_EQ(snap.lockedLines[0].direction.y, 1.0);
    EXPECT_EQ(snap.lockedLines[0].origin.x, 4.0);
    const unsigned char* c = snap.GetGuideColour();
    EXPECT_TRUE(c[1] == 255 && c[0] == 0 && c[2] == 0);
    // Off clears; without lock, guide or hit nothing is locked.
    snap.TogglePlaneLock(false, p);
    EXPECT_FALSE(snap.HasLockedCandidates());
    snap.TogglePlaneLock(true, p);
    EXPECT_FALSE(snap.HasLockedCandidates());
}

TEST(CtfSnapEventDistance, PointsNearAWholeStepJumpOntoIt) {
    // R on the locked line (the x axis) at the origin.
    struct Case {
        double step;
        double at;
        double want;
    };
    const Case cases[] = {
        {1.0, 3.05, 3.0},   {1.0, 3.5, 3.5},    {1.0, 0.9, 0.9},   {1.0, -3.05, -3.0},
        {10.0, 30.5, 30.0}, {10.0, 35.0, 35.0}, {0.0, 3.05, 3.05}, {-1.0, 3.05, 3.05},
    };
    for (const Case& c : cases) {
        CtfSnapEvent snap;
        snap.distanceSnapping = true;
        snap.distanceStep = c.step;
        Vect v(c.at, 0, 0);
        snap.SnapToDistanceOnLine(v, CqvLine3D(Vect(), Vect(1, 0, 0)));
        EXPECT_NEAR(v.x, c.want, 1e-12) << c.step << " " << c.at;
        EXPECT_EQ(v.y, 0.0);
    }
    // Off the line: the point lands at a whole step from R, on its side.
    CtfSnapEvent snap;
    snap.distanceSnapping = true;
    snap.distanceStep = 1.0;
    snap.distanceReference = Vect(0, 3, 0);
    Vect v(4.02, 0, 0);
    snap.SnapToDistanceOnLine(v, CqvLine3D(Vect(), Vect(1, 0, 0)));
    EXPECT_NEAR(std::sqrt(v.x * v.x + 9.0), 5.0, 1e-12);
    // On a plane, around the foot of R.
    Vect q(0, 2.04, 7);
    snap.distanceReference = Vect(0, 0, 7);
    snap.SnapToDistanceOnPlane(q, CqvPlane3D(Vect(0, 0, 1), -7));
    EXPECT_NEAR(q.y, 2.0, 1e-12);
    EXPECT_NEAR(q.z, 7.0, 1e-12);
    EXPECT_NEAR(q.x, 0.0, 1e-12);
}

TEST_F(GuideEngineView, ALockedLineSnapsTheCursorToWholeSteps) {
    snap.distanceSnapping = true;
    snap.distanceStep = 1.0;
    snap.SetReferencePoint(Vect());
    EXPECT_TRUE(snap.drawDistanceLabel);
    snap.CycleLockedAxis(Vect()); // the x axis through R
    snap.referencePoints.clear();
    struct Case {
        CqvPoint cursor;
        double want;
    };
    const Case cases[] = {{CqvPoint(161, 100), 3.0}, {CqvPoint(170, 100), 3.5}, {CqvPoint(118, 100), 0.9}};
    for (const Case& c : cases) {
        Vect out;
        EXPECT_FALSE(snap.ComputeSnap(c.cursor, context, out, nullptr, nullptr, false));
        const Vect p = snap.GetSnapPoint();
        EXPECT_NEAR(p.x, c.want, 1e-9);
        EXPECT_NEAR(p.y, 0.0, 1e-9);
        EXPECT_NEAR(p.z, 0.0, 1e-9);
    }
}

TEST_F(GuideEngineView, GuidesOfTwoReferencePointsMeetAtTheirCrossing) {
    snap.SetAxes(nullptr);
    snap.referencePoints = {Vect(0, 0, 0), Vect(2, 2, 0)};
    Vect out;
    EXPECT_FALSE(snap.ComputeSnap(At(2.05, 0.05), context, out, nullptr, nullptr, false));
    ASSERT_EQ(snap.guides.size(), 2u);
    EXPECT_EQ(snap.guides[0].direction.x, 1.0);
    EXPECT_EQ(snap.guides[0].origin.x, 0.0);
    EXPECT_TRUE(SameColour(snap.guides[0].colour, CtfSnapEvent::kRed));
    EXPECT_EQ(snap.guides[1].direction.y, 1.0);
    EXPECT_EQ(snap.guides[1].origin.x, 2.0);
    EXPECT_TRUE(SameColour(snap.guides[1].colour, CtfSnapEvent::kGreen));
    const Vect p = snap.GetSnapPoint();
    EXPECT_NEAR(p.x, 2.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    EXPECT_NEAR(p.z, 0.0, 1e-9);
    // Far from every guide's screen line: no guide, the free point. (On
    // the diagonal through the second point the cursor would meet its
    // vertical guide, which the perspective shows at an angle.)
    EXPECT_FALSE(snap.ComputeSnap(At(1.0, -1.0), context, out, nullptr, nullptr, false));
    EXPECT_TRUE(snap.guides.empty());
    EXPECT_NEAR(snap.GetSnapPoint().x, 1.0, 1e-9);
    EXPECT_NEAR(snap.GetSnapPoint().y, -1.0, 1e-9);
    // The z axis points at the eye: it is never offered, wherever the cursor.
    for (int dx = -30; dx <= 30; dx += 3) {
        snap.ComputeSnap(At(0, 0) + CqvPoint(dx, 2), context, out, nullptr, nullptr, false);
        for (const CtfColoredLine3D& g : snap.guides)
            EXPECT_LT(std::fabs(g.direction.z), 0.5);
    }
}

TEST_F(GuideEngineView, TheFreePointLiesOnTheToolPlane) {
    snap.SetConstraintPlane(CqvPlane3D(Vect(0, 0, 1), -1.0), Vect(0, 0, 1));
    Vect out;
    EXPECT_FALSE(snap.ComputeSnap(At(-2, 3), context, out, nullptr, nullptr, false));
    const Vect p = snap.GetSnapPoint();
    EXPECT_NEAR(p.z, 1.0, 1e-9);
    // On the cursor ray from the eye at (0, 0, 10): 9/10 of the way out.
    EXPECT_NEAR(p.x, -2.0 * 0.9, 1e-9);
    EXPECT_NEAR(p.y, 3.0 * 0.9, 1e-9);
    EXPECT_EQ(out.x, p.x);
}

TEST_F(GuideEngineView, TheGuideIsDrawnDashedInItsColour) {
    snap.SetAxes(nullptr);
    snap.referencePoints = {Vect(0, 0, 0)};
    Vect out;
    snap.ComputeSnap(At(3, 0) + CqvPoint(0, 1), context, out, nullptr, nullptr, false);
    ASSERT_EQ(snap.guides.size(), 1u);
    snap.DrawFeedback(context);
    glFinish();
    int red = 0, dark = 0;
    for (int x = 5; x < w - 5; ++x) {
        bool isRed = false;
        for (int y = 99; y <= 101; ++y) {
            const CqvColor p = ReadPixel(x, y);
            isRed = isRed || (p.red > 60 && p.green < 30 && p.blue < 30);
        }
        ++(isRed ? red : dark);
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(dark, 20);
}

} // namespace

namespace {

// The white pixels of a rectangle of the view.
std::vector<CqvPoint> WhitePixels(int x0, int y0, int x1, int y1) {
    std::vector<CqvPoint> out;
    std::vector<unsigned char> rgb(static_cast<std::size_t>((x1 - x0) * (y1 - y0) * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &rgb[static_cast<std::size_t>(((y - y0) * (x1 - x0) + (x - x0)) * 3)];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                out.emplace_back(x, y);
        }
    return out;
}

bool SamePixels(const std::vector<CqvPoint>& a, const std::vector<CqvPoint>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

TEST_F(GuideEngineView, TheDistanceLabelShowsTheDistanceAtTheMidpoint) {
    const std::int32_t font = pixmap.AcquireFontLists(CqvString("Times"), 12);
    ASSERT_NE(font, 0);
    pixmap.SetCurrentFont(font);
    // From R = (-3, 0, 0) to the free point (2, 0, 0): 5 units, the
    // label at (-0.5, 0, 0).
    snap.distanceSnapping = true;
    snap.SetReferencePoint(Vect(-3, 0, 0));
    ASSERT_TRUE(snap.drawDistanceLabel);
    Vect out;
    snap.ComputeSnap(At(2, 0), context, out, nullptr, nullptr, false);
    ASSERT_NEAR(snap.GetSnapPoint().x, 2.0, 1e-9);
    struct Case {
        int decimals;
        const char* text;
    };
    // Decimals beyond what a double holds are clamped to 15, below 0 to 0.
    const Case cases[] = {{2, "5.00"}, {0, "5"}, {-4, "5"}, {40, "5.000000000000000"}};
    for (const Case& c : cases) {
        host.ints["TF-MeasurementNbDecimals"] = c.decimals;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        snap.DrawFeedback(context);
        glFinish();
        const std::vector<CqvPoint> drawn = WhitePixels(0, 0, w, h);
        ASSERT_GT(drawn.size(), 10u) << c.text;
        // The text starts at the midpoint's pixel.
        int leftmost = w;
        for (const CqvPoint& p : drawn)
            leftmost = std::min(leftmost, p.x);
        EXPECT_NEAR(leftmost, At(-0.5, 0).x, 2) << c.text;
        // The same pixels as the text written alone there.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3ub(255, 255, 255);
        glRasterPos3d(-0.5, 0.0, 0.0);
        pixmap.DrawString(CqvString(c.text));
        glFinish();
        EXPECT_TRUE(SamePixels(drawn, WhitePixels(0, 0, w, h))) << c.text;
    }
    // Hidden: nothing.
    snap.HideDistanceLabel();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    snap.DrawFeedback(context);
    glFinish();
    EXPECT_TRUE(WhitePixels(0, 0, w, h).empty());
    pixmap.ReleaseFontLists(font);
}

TEST_F(GuideEngineView, ALockedPlaneShowsItsGridAroundTheSnapPoint) {
    host.colours["TF-ConstraintColor"] = {0, 200, 0};
    // The plane z = -1, the snap point on it at (1, 1, -1): 20 * 10 / 11
    // pixels a unit there, so the grid's middle lines run through pixel
    // 118 and the others every 500 / 6 pixels from them (35 in the view).
    snap.lockedPlanes = {CqvPlane3D(Vect(0, 0, 1), 1.0)};
    snap.constrainedPoint = Vect(1, 1, -1);
    snap.DrawFeedback(context);
    glFinish();
    auto greenNear = [](int x, int y, bool alongY) {
        for (int d = -1; d <= 1; ++d) {
            const CqvColor p = alongY ? ReadPixel(x + d, y) : ReadPixel(x, y + d);
            if (p.green >= 95 && p.green <= 105 && p.red == 0 && p.blue == 0)
                return true;
        }
        return false;
    };
    const int middle = 100 + static_cast<int>(std::floor(200.0 / 11.0));
    EXPECT_TRUE(greenNear(middle, 70, true));
    EXPECT_TRUE(greenNear(middle - 83, 70, true));
    EXPECT_TRUE(greenNear(70, middle, false));
    EXPECT_TRUE(greenNear(70, middle - 83, false));
    // Between the lines nothing; the view's centre is not on a line.
    EXPECT_EQ(ReadPixel(100, 70).green, 0);
    EXPECT_EQ(ReadPixel(140, 70).green, 0);
    EXPECT_EQ(ReadPixel(70, 100).green, 0);
    // A locked line alone draws no grid.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    snap.lockedPlanes.clear();
    snap.lockedLines = {CqvLine3D(Vect(0, 0, 5), Vect(0, 0, 1))}; // seen end on
    snap.DrawFeedback(context);
    glFinish();
    EXPECT_FALSE(greenNear(middle, 70, true));
}

TEST_F(GuideEngineView, TheHitElementIsHighlighted) {
    // An upright cube of half-size 1: its top face z = 1 spans 200 / 9
    // pixels either side of the centre.
    auto* cube = new CsgMesh;
    scenetest::BuildBox(cube->GetTopoMesh());
    cube->OnPropertyChanged(-1);
    db.AddEntity(cube, false);
    host.colours["QV-SelectedColor"] = {0, 0, 200}; // lightened (127, 127, 227), darkened (0, 0, 100)
    snap.drawCross = true;
    const int top = 100 + static_cast<int>(std::floor(200.0 / 9.0)); // row of the edge y = 1, z = 1
    struct Case {
        const char* what;
        int mask;
        CqvPoint cursor;
        int kind;
        CqvPoint probe;
        CqvColor colour;
    };
    const Case cases[] = {
        {"face, filled at alpha 60", 4, CqvPoint(100, 100), 4, CqvPoint(110, 90), CqvColor(30, 30, 53)},
        {"face, the darkened cross over it", 4, CqvPoint(100, 100), 4, CqvPoint(100, 103),
         CqvColor(0, 0, 100)},
        {"edge, twice as wide in the lightened colour", 2, CqvPoint(90, top), 2, CqvPoint(80, top),
         CqvColor(127, 127, 227)},
    };
    for (const Case& c : cases) {
        snap.targetMask = c.mask;
        Vect out;
        ASSERT_TRUE(snap.ComputeSnap(c.cursor, context, out, nullptr, nullptr, false)) << c.what;
        ASSERT_EQ(snap.GetHitKind(), c.kind) << c.what;
        EXPECT_NEAR(snap.GetHitPosition().z, 1.0, 1e-6) << c.what;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        snap.DrawFeedback(context);
        glFinish();
        bool seen = false;
        for (int d = 0; d < 9 && !seen; ++d) {
            const CqvColor p = ReadPixel(c.probe.x + d % 3 - 1, c.probe.y + d / 3 - 1);
            seen = std::abs(p.red - c.colour.red) <= 3 && std::abs(p.green - c.colour.green) <= 3 &&
                   std::abs(p.blue - c.colour.blue) <= 3;
        }
        EXPECT_TRUE(seen) << c.what;
        // Outside the cube's image nothing is drawn.
        const CqvColor outside = ReadPixel(160, 160);
        EXPECT_EQ(outside.red + outside.green + outside.blue, 0) << c.what;
    }
}

} // namespace
