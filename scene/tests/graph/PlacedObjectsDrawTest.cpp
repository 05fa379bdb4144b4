/*
 * Draws placed objects and groups into a GL view and reads single pixels back to see where the
 * pivot marker and the children's geometry land. Expected window positions come from GluProject on
 * a world point, so an error in the drawing transforms cannot hide itself. The picking tests draw
 * nothing: they ask PickAt and SelectInRect about a pivot whose window point is known. In the
 * group tests the objects append their names to one shared log, which shows both the order of
 * drawing and what was skipped.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scene/graph/CsgGroup.h"
#include "scene/graph/CsgTransformed.h"
#include "SceneGLFixture.h"

namespace {

using Vect = CsgTransformed::Vect;

class PivotDrawing : public SceneGLFixture {
protected:
    // Draws the object with the halo blended over the cleared view, and
    // answers the pixel of the independently projected world pivot.
    void DrawPivot(CsgTransformed& object, const Vect& worldPivot, double& x, double& y) {
        // Source-alpha blending turns a half-transparent colour over black into half its value,
        // 102 into 51, which is what the ring checks expect. It is switched off again so that
        // later drawing in the same test is opaque.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        object.Draw(context, nullptr);
        glDisable(GL_BLEND);
        GluProject(worldPivot, x, y);
    }
};

} // namespace

TEST_F(PivotDrawing, SolidPointAndHaloInPivotModeOnly) {
    struct Case {
        bool selected;
        int solidHalf, haloHalf; // half the point sizes 4 and 16, or 8 and 24
        int r, g, b;
    } cases[] = {{false, 2, 8, 102, 102, 255}, {true, 4, 12, 255, 128, 64}};
    // The pivot lands on a pixel corner, (50 + 13, 50 - 7), so that the
    // squares of the even point sizes cover whole pixels either side.
    const Vect world(1.3, -0.7, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected ? "selected" : "not selected");
        CsgTransformed object;
        object.GetTransformParams().SetTranslation(world);
        object.SetPivotSelected(c.selected);
        context.SetEditMode(6);
        LoadCamera();
        glEnable(GL_DEPTH_TEST);
        double gx = 0.0, gy = 0.0;
        DrawPivot(object, world, gx, gy);
        // Rounded, not truncated: the pivot lies on a whole coordinate, and a result a hair under
        // 63 would be cut to 62.
        const int x = static_cast<int>(std::lround(gx)), y = static_cast<int>(std::lround(gy));
        EXPECT_EQ(x, 63);
        EXPECT_EQ(y, 43);
        // The solid point, then the half-transparent halo over it.
        const int s = c.solidHalf, o = c.haloHalf;
        // With s = 2 the solid square spans x 61 to 64 and y 41 to 44, so these are its centre and
        // two opposite corners. The halo over it does not change the colour, because blending a
        // colour over itself gives the same colour.
        for (const auto& [px, py] : {std::pair{x, y}, {x - s, y - s}, {x + s - 1, y + s - 1}})
            EXPECT_TRUE(Near(ReadPixel(px, py), c.r, c.g, c.b)) << px << ", " << py;
        // Two points just beside the solid square, (65, 43) and (60, 43), then two opposite
        // corners of the halo, (55, 50) and (70, 35) when o is 8.
        for (const auto& [px, py] : {std::pair{x + s, y}, {x - s - 1, y}, {x - o, y + o - 1}, {x + o - 1, y - o}})
            EXPECT_TRUE(Near(ReadPixel(px, py), c.r / 2, c.g / 2, c.b / 2)) << px << ", " << py;
        // One pixel beyond the halo on each axis and past one corner: (71, 43), (63, 34) and (54,
        // 51) for o = 8. A halo one size too large would colour these.
        for (const auto& [px, py] : {std::pair{x + o, y}, {x, y - o - 1}, {x - o - 1, y + o}})
            EXPECT_TRUE(Near(ReadPixel(px, py), 0, 0, 0)) << px << ", " << py;
        // Depth test back on; point size and colour left as set.
        EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
        EXPECT_FLOAT_EQ(GetFloat(GL_POINT_SIZE), 2.0f * o);

        // Mode 6 has just left a marker on these pixels, so they can be black only if LoadCamera
        // wipes the view and the new mode draws nothing. The second pixel lies in the ring, so the
        // halo is checked as well as the solid point. Mode 5 is not among the modes tried.
        for (int mode : {0, 1, 2, 3, 4}) {
            context.SetEditMode(mode);
            LoadCamera();
            DrawPivot(object, world, gx, gy);
            EXPECT_TRUE(Near(ReadPixel(x, y), 0, 0, 0)) << "edit mode " << mode;
            EXPECT_TRUE(Near(ReadPixel(x + s, y), 0, 0, 0)) << "edit mode " << mode;
        }
    }
}

TEST_F(PivotDrawing, PivotShowsThroughNearerGeometry) {
    CsgTransformed object;
    context.SetEditMode(6);
    // The depth test must be on while the quads are drawn, or they would leave no depth behind for
    // the pivot to be hidden by.
    glEnable(GL_DEPTH_TEST);
    glColor3ub(255, 255, 255);
    glRectd(-2.0, -2.0, 2.0, 2.0); // at z = 0
    glPushMatrix();
    glTranslated(0.0, 0.0, 1.0); // nearer the camera than the pivot
    glRectd(-2.0, -2.0, 2.0, 2.0);
    glPopMatrix();
    // At z = -1 the pivot is behind both quads, so its own colour can show only if it is drawn
    // without regard to depth.
    object.GetTransformParams().SetTranslation(Vect(0.05, 0.05, -1.0));
    double x = 0.0, y = 0.0;
    DrawPivot(object, Vect(0.05, 0.05, -1.0), x, y);
    // Truncating is good enough here, since the solid point is 4 pixels wide around the projected
    // position.
    EXPECT_TRUE(Near(ReadPixel(static_cast<int>(x), static_cast<int>(y)), 102, 102, 255));
}

TEST_F(PivotDrawing, PickingByThePivot) {
    CsgTransformed object;
    // The pivot projects to (57.7, 53.2): its floored window point is (57, 53),
    // its rounded one would be (58, 53).
    object.GetTransformParams().SetTranslation(Vect(0.77, 0.32, 0.0));
    // The distance must be strictly less than this. (3, 3) gives 9 + 9 = 18, below 25, and hits;
    // (3, 4) gives exactly 25 and misses, as does (5, 0).
    context.SetPickSize(5);
    double gx = 0.0, gy = 0.0;
    GluProject(Vect(0.77, 0.32, 0.0), gx, gy);
    ASSERT_NEAR(gx, 57.7, 1e-6);
    const CqvPoint q(static_cast<int>(std::floor(gx)), static_cast<int>(std::floor(gy)));
    ASSERT_EQ(q.x, 57);
    ASSERT_EQ(q.y, 53);

    struct Case {
        int dx, dy;
        bool hit;
    } cases[] = {
        {0, 0, true}, {0, 4, true}, {0, -5, false}, {-5, 0, false}, {3, 3, true}, {3, 4, false}, {-3, -4, false},
        {4, 0, true},
        {5, 0, false}, // 4 pixels from the rounded point, 5 from the floored one
        {-4, 0, true}, // 5 from the rounded point
    };
    for (const Case& c : cases) {
        // The starting values are markers: component and mode must keep theirs on a hit as well as
        // on a miss.
        Vect hit(-1.0, -1.0, -1.0);
        int mode = 8, component = -7;
        const bool picked = object.PickAt(CqvPoint(q.x + c.dx, q.y + c.dy), context, hit, mode, component);
        EXPECT_EQ(picked, c.hit) << c.dx << ", " << c.dy;
        EXPECT_EQ(component, -7);
        EXPECT_EQ(mode, 8);
        // The answer is the pivot's own world position to 1e-12, not a point worked back from the
        // pixel clicked, which may be up to 4 pixels away.
        if (c.hit) {
            EXPECT_NEAR(hit.x, 0.77, 1e-12);
            EXPECT_NEAR(hit.y, 0.32, 1e-12);
            EXPECT_NEAR(hit.z, 0.0, 1e-12);
        }
    }
    // The same point q that hits in mode 8 has to be refused in each other mode up to 11, and a
    // refusal must leave hit.x as it was.
    for (int mode = 0; mode <= 11; ++mode) {
        if (mode == 8) continue;
        Vect hit(-1.0, -1.0, -1.0);
        int m = mode, component = -7;
        EXPECT_FALSE(object.PickAt(q, context, hit, m, component)) << "pick mode " << mode;
        EXPECT_EQ(hit.x, -1.0);
        CqvCollection<int> indices;
        EXPECT_FALSE(object.SelectInRect(CqvRect(0, 0, w, h), context, m, indices)) << "pick mode " << mode;
    }
}

TEST_F(PivotDrawing, RectangleEdgesAreInclusive) {
    CsgTransformed object;
    // Here x projects to 57.3, so flooring and rounding agree and only the edges are being tested.
    object.GetTransformParams().SetTranslation(Vect(0.73, 0.32, 0.0)); // window point (57, 53)
    // The first three rectangles touch the pivot with their top left corner, their bottom right
    // corner and, being a single point, with both. The last three miss by one pixel: left 58, top
    // 54, right 56.
    struct Case {
        int left, top, right, bottom;
        bool inside;
    } cases[] = {
        {57, 53, 60, 60, true}, {50, 40, 57, 53, true}, {57, 53, 57, 53, true},
        {58, 40, 70, 60, false}, {40, 54, 70, 60, false}, {40, 40, 56, 60, false},
    };
    for (const Case& c : cases) {
        int mode = 8;
        CqvCollection<int> indices;
        EXPECT_EQ(object.SelectInRect(CqvRect(c.left, c.top, c.right, c.bottom), context, mode, indices), c.inside)
            << c.left << " " << c.top << " " << c.right << " " << c.bottom;
        // The object is reported through the return value alone; no index is added even when the
        // pivot is inside.
        EXPECT_EQ(indices.GetCount(), 0);
    }
}

TEST_F(PivotDrawing, PivotWithoutWindowPointIsNeverPicked) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Almost in the camera's own plane, far beyond the integer range, and
    // not a number at all.
    for (const Vect& at : {Vect(1.0, 0.0, 10.0 - 1e-9), Vect(1e12, 0.0, 0.0), Vect(nan, 0.0, 0.0)}) {
        CsgTransformed object;
        object.GetTransformParams().SetTranslation(at);
        // A radius and a rectangle this large would accept practically any integer window point,
        // so a refusal has to come from the projection. The first two pivots land near 1e11 and
        // 1e13 pixels, beyond what an int holds, and converting such a double, or a NaN, to int is
        // undefined behaviour.
        context.SetPickSize(std::numeric_limits<int>::max());
        Vect hit;
        int mode = 8, component = 0;
        EXPECT_FALSE(object.PickAt(CqvPoint(50, 50), context, hit, mode, component)) << at.x;
        CqvCollection<int> indices;
        const int big = std::numeric_limits<int>::max();
        EXPECT_FALSE(object.SelectInRect(CqvRect(-big, -big, big, big), context, mode, indices)) << at.x;
    }
}

namespace {

// Records each drawing with the modelview matrix it found, and draws a
// small white square around its origin.
class Recorder : public CsgTransformed {
public:
    // The log is held by reference, so it must outlive the object. Tests declare it first for that
    // reason.
    Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void DrawLocal(CsgDrawContext&, CsgMaterial*) override {
        m_log.push_back(m_name);
        glColor3ub(255, 255, 255);
        glRectd(-0.2, -0.2, 0.2, 0.2);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class RecordingGroup : public CsgGroup {
public:
    explicit RecordingGroup(std::vector<std::string>& log) : m_log(log) {}
    // Replaces only the group's own drawing. The children are still visited, so that walk does not
    // depend on this method.
    void DrawLocal(CsgDrawContext&, CsgMaterial*) override { m_log.push_back("group"); }

private:
    std::vector<std::string>& m_log;
};

} // namespace

using GroupDrawing = SceneGLFixture;

TEST_F(GroupDrawing, ChildrenLastToFirstAndHiddenGroupsDrawNone) {
    std::vector<std::string> log;
    RecordingGroup group(log);
    Recorder a("A", log), b("B", log), c("C", log);
    group.AddChild(&a);
    group.AddChild(&b);
    group.AddChild(&c);
    b.SetHideable(true);

    // Compared again after drawing, also with a hidden child and a hidden group: a push without
    // its pop on any of those paths would fill the modelview stack frame by frame.
    const int depth = GetInt(GL_MODELVIEW_STACK_DEPTH);
    group.Draw(context, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"group", "C", "B", "A"}));
    EXPECT_EQ(GetInt(GL_MODELVIEW_STACK_DEPTH), depth);

    log.clear();
    b.SetShown(false);
    group.Draw(context, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"group", "C", "A"}));

    log.clear();
    b.SetShown(true);
    // Hiding the group silences its children without changing their own flags, so they come back
    // as they were when it is shown again.
    group.SetShown(false);
    group.Draw(context, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(a.IsShown() && b.IsShown() && c.IsShown());
    EXPECT_EQ(GetInt(GL_MODELVIEW_STACK_DEPTH), depth);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GroupDrawing, ChildGeometryLandsWhereItsWorldMatrixPutsIt) {
    std::vector<std::string> log;
    CsgGroup outer, inner;
    Recorder child("child", log);
    outer.AddChild(&inner);
    inner.AddChild(&child);
    // outer: a quarter turn about z, then 2 along x; inner: 1 along y,
    // scaled by 2; child: 1 along x. World: R(1 + 2 * 1, 1, 0) + (2, 0, 0).
    outer.GetTransformParams().SetRotation(Vect(0.0, 0.0, M_PI / 2));
    outer.GetTransformParams().SetTranslation(Vect(2.0, 0.0, 0.0));
    inner.GetTransformParams().SetTranslation(Vect(0.0, 1.0, 0.0));
    inner.GetTransformParams().SetScaling(Vect(2.0, 2.0, 2.0));
    child.GetTransformParams().SetTranslation(Vect(1.0, 0.0, 0.0));
    // The child's origin (1, 0) is scaled to (2, 0) and moved to (2, 1) by inner; the quarter turn
    // takes (x, y) to (-y, x), giving (-1, 2), and outer's shift makes it (1, 2).
    const Vect expected(2.0 - 1.0, 2.0, 0.0);
    const Vect world = child.LocalToWorld(Vect(0.0, 0.0, 0.0));
    // Asserted before drawing, so that a wrong matrix is told apart from wrong drawing.
    ASSERT_NEAR(world.x, expected.x, 1e-12);
    ASSERT_NEAR(world.y, expected.y, 1e-12);

    outer.Draw(context, nullptr);
    ASSERT_EQ(log.size(), 1u);
    double x = 0.0, y = 0.0;
    GluProject(expected, x, y);
    EXPECT_TRUE(Near(ReadPixel(static_cast<int>(x), static_cast<int>(y)), 255, 255, 255));
    // The square is 0.8 wide after the inner scaling: 4 pixels either side.
    EXPECT_TRUE(Near(ReadPixel(static_cast<int>(x) + 3, static_cast<int>(y) - 3), 255, 255, 255));
    EXPECT_TRUE(Near(ReadPixel(static_cast<int>(x) + 6, static_cast<int>(y)), 0, 0, 0));
    // Where the child would be without the group's rotation.
    GluProject(Vect(2.0 + 2.0, 1.0, 0.0), x, y);
    // Without the turn the child would sit at (4, 1), which is window point (90, 60).
    EXPECT_TRUE(Near(ReadPixel(static_cast<int>(x), static_cast<int>(y)), 0, 0, 0));
}

TEST_F(GroupDrawing, PlainGroupDrawsNoPivot) {
    CsgGroup group;
    context.SetEditMode(6);
    group.Draw(context, nullptr);
    // Steps of 3 cannot jump over a point 4 pixels wide, so a marker at the group's origin, (50,
    // 50), would be met.
    for (int x = 40; x < 60; x += 3)
        EXPECT_TRUE(Near(ReadPixel(x, 50), 0, 0, 0));
}
