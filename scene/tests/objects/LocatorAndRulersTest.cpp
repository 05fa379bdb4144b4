/*
 * Checks locators and the distance and angle rulers through their values alone. A locator object
 * holds a database pointer and an id, and name, position and markers are looked up through both,
 * so most locator tests fill a CqvDatabase first and then call SetLocatorId. Rulers keep their
 * points as mesh vertices in local space and measure them in world space. Setting a ruler point
 * also moves the transform, so the tests record the expected world places before the setter runs
 * and compare them afterwards.
 */
#include "scene/objects/CsgAngleRuler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/objects/CsgLocator.h"

#include "database/document/CqvDatabase.h"
#include "mesh/CqvVertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Vect = CsgTransformed::Vect;

constexpr double kPi = 3.14159265358979323846;

// Compares each coordinate separately, so tol bounds the error per axis and not the distance. A
// tolerance of 0.0 demands equal values.
void ExpectNear(const Vect& got, const Vect& want, double tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The returned id is what links a CsgLocator to this entry through SetLocatorId. It is meaningful
// only together with the database that issued it.
std::int32_t AddLocator(CqvDatabase& db, const char* name, int type, bool hasPosition) {
    auto* locator = new CqvLocator;
    locator->SetName(CqvString(name));
    locator->m_type = type;
    locator->m_hasPosition = hasPosition;
    return db.AddLocator(locator, false);
}

// ---- Locator objects ----

TEST(CsgLocator, WithoutDatabaseLocator) {
    CqvDatabase db(false);
    CsgLocator locator(&db);
    EXPECT_EQ(locator.GetLocatorId(), -1);
    EXPECT_EQ(locator.GetLocator(), nullptr);
    EXPECT_EQ(locator.GetName(), CqvString("NoName"));
    // The static type decides which name is found: through the base reference it is the object's
    // own "Locator", while a CsgLocator expression gives the database locator's name or "NoName".
    EXPECT_EQ(static_cast<const CqvElementNamed&>(locator).GetName(), CqvString("Locator"));
    EXPECT_TRUE(locator.IsHideable());
    EXPECT_TRUE(locator.IsPickableGeometry());
    EXPECT_FALSE(locator.TracksHover());
    EXPECT_FALSE(locator.IsComputed());
    EXPECT_FALSE(locator.HasMarkers());
    // Starts away from the origin so that a GetPosition that returns true without writing its
    // argument fails the next check.
    Vect p(9.0, 9.0, 9.0);
    EXPECT_TRUE(locator.GetPosition(p)); // drawn at its origin
    ExpectNear(p, Vect(), 0.0);
    // An id the database does not hold counts as none, as does no database.
    locator.SetLocatorId(12345);
    EXPECT_EQ(locator.GetName(), CqvString("NoName"));
    CsgLocator orphan(nullptr);
    orphan.SetLocatorId(12345);
    EXPECT_EQ(orphan.GetLocator(), nullptr);
    EXPECT_FALSE(orphan.HasMarkers());
    EXPECT_EQ(orphan.GetMarkerInShot(7), nullptr);
}

TEST(CsgLocator, TypesAndPositions) {
    CqvDatabase db(false);
    // Types 1 and 3 count as computed, with and without a position, and types 2 and 4 have a
    // position without being computed. GetPosition must therefore follow the flag and not the
    // type.
    struct Case {
        int type;
        bool hasPosition;
        bool computed;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {3, false, true}, {4, true, false}};
    for (const Case& c : cases) {
        CsgLocator locator(&db);
        locator.SetLocatorId(AddLocator(db, "P", c.type, c.hasPosition));
        EXPECT_EQ(locator.IsComputed(), c.computed) << c.type;
        Vect p;
        EXPECT_EQ(locator.GetPosition(p), c.hasPosition) << c.type;
        EXPECT_EQ(locator.GetName(), CqvString("P"));
    }
}

// The ids come from two separate databases and may be the same number, so only the names show that
// each lookup went to the database given to the constructor.
TEST(CsgLocator, EachObjectKeepsItsDocument) {
    CqvDatabase first(false), second(false);
    const std::int32_t a = AddLocator(first, "in first", 1, true);
    const std::int32_t b = AddLocator(second, "in second", 1, true);
    CsgLocator one(&first);
    one.SetLocatorId(a);
    CsgLocator two(&second);
    two.SetLocatorId(b);
    EXPECT_EQ(one.GetName(), CqvString("in first"));
    EXPECT_EQ(two.GetName(), CqvString("in second"));
    EXPECT_EQ(one.GetDatabase(), &first);
}

TEST(CsgLocator, MarkersAndTheirPoints) {
    CqvDatabase db(false);
    const std::int32_t id = AddLocator(db, "corner", 2, false);
    const std::int32_t shot = db.AddShot(new CqvShot, false);
    const std::int32_t otherShot = db.AddShot(new CqvShot, false);
    CsgLocator locator(&db);
    locator.SetLocatorId(id);
    // Moves and turns the locator so that its local space differs from the world. Otherwise the
    // last check could not tell a local point from a world point.
    locator.GetTransformParams().SetTranslation(Vect(1.0, 2.0, 3.0));
    locator.GetTransformParams().SetRotation(Vect(0.2, 0.0, -0.4));
    EXPECT_FALSE(locator.HasMarkers());
    // The last two arguments tie the marker to a shot and a locator. The locator object stores
    // nothing about it, and HasMarkers changes its answer without any call on the locator.
    ASSERT_TRUE(db.GetMarkerDatabase().Add(CqvMarker(40.0, 30.0), 4, 0, shot, id));
    EXPECT_TRUE(locator.HasMarkers());
    ASSERT_NE(locator.GetMarkerInShot(shot), nullptr);
    EXPECT_EQ(locator.GetMarkerInShot(shot)->x, 40.0);
    EXPECT_EQ(locator.GetMarkerInShot(otherShot), nullptr);
    EXPECT_EQ(locator.GetMarkerInShot(-1), nullptr);

    CsgCamera camera;
    camera.GetTransformParams().SetRotation(Vect(0.1, 0.3, 0.0));
    // This distance sets the depth of the marker's point: the camera looks along its negative z
    // axis, hence z = -10 below.
    camera.SetFocalDistance(10.0);
    Vect p;
    EXPECT_EQ(locator.GetMarkerInCameraShot(&camera), nullptr); // not locked
    EXPECT_FALSE(locator.GetMarkerPointInLocalSpace(p, &camera));
    EXPECT_EQ(locator.GetMarkerInCameraShot(nullptr), nullptr);
    camera.AttachToShot(CqvString("a"), -4.0, 4.0, -3.0, 3.0, otherShot, 80, 60, nullptr);
    EXPECT_EQ(locator.GetMarkerInCameraShot(&camera), nullptr); // no marker there
    // The window is 8 units wide for 80 pixels, 0.1 unit each, so pixel x = 40 lies at -4 + 40 *
    // 0.1 = 0. In y, 6 units over 60 pixels put 30 at 0 whichever way the rows run.
    camera.AttachToShot(CqvString("a"), -4.0, 4.0, -3.0, 3.0, shot, 80, 60, nullptr);
    EXPECT_EQ(locator.GetMarkerInCameraShot(&camera), locator.GetMarkerInShot(shot));

    // Pixel (40, 30) is the window's centre: (0, 0, -10) in the camera.
    ASSERT_TRUE(locator.GetMarkerPointInCameraSpace(p, &camera));
    ExpectNear(p, Vect(0.0, 0.0, -10.0), 1e-12);
    ASSERT_TRUE(locator.GetMarkerPointInLocalSpace(p, &camera));
    ExpectNear(p, locator.WorldToLocal(camera.LocalToWorld(Vect(0.0, 0.0, -10.0))), 1e-12);
}

// The second and third arguments are the ends of the ramp, not a start and a width: (5 - 2) / (8 -
// 2) = 0.5. Values below the start give 0, but values past the end are not capped: (11 - 2) / 6 =
// 1.5.
TEST(CsgLocator, Ramp) {
    EXPECT_EQ(CsgLocator::Ramp(5.0, 2.0, 8.0), 0.5);
    EXPECT_EQ(CsgLocator::Ramp(2.0, 2.0, 8.0), 0.0);
    EXPECT_EQ(CsgLocator::Ramp(1.0, 2.0, 8.0), 0.0);
    EXPECT_EQ(CsgLocator::Ramp(11.0, 2.0, 8.0), 1.5);
}

// ---- Distance rulers ----

TEST(CsgDistanceRuler, NewRuler) {
    CsgDistanceRuler ruler;
    EXPECT_EQ(ruler.GetName(), CqvString("Ruler"));
    EXPECT_EQ(ruler.GetRulerKind(), 1);
    EXPECT_EQ(ruler.GetVertexCount(), 2);
    EXPECT_EQ(ruler.GetEdgeCount(), 1);
    EXPECT_EQ(ruler.GetFaceCount(), 0);
    EXPECT_DOUBLE_EQ(ruler.GetLength(), 2.0);
    ExpectNear(ruler.GetTransformParams().GetTranslation(), Vect(), 0.0);
    ExpectNear(ruler.GetStartPoint(), Vect(-1.0, 0.0, 0.0), 0.0);
    ExpectNear(ruler.GetEndPoint(), Vect(1.0, 0.0, 0.0), 0.0);
}

TEST(CsgDistanceRuler, PointsAndPivot) {
    CsgDistanceRuler ruler;
    // SetPoints takes local coordinates, moves the translation to their midpoint and stores the
    // points relative to it. Here the midpoint is (2, 0, 0), so 0 and 4 become -2 and 2.
    ruler.SetPoints(Vect(0.0, 0.0, 0.0), Vect(4.0, 0.0, 0.0));
    ExpectNear(ruler.GetTransformParams().GetTranslation(), Vect(2.0, 0.0, 0.0), 1e-15);
    ExpectNear(ruler.GetStartPoint(), Vect(-2.0, 0.0, 0.0), 1e-15);
    ExpectNear(ruler.GetEndPoint(), Vect(2.0, 0.0, 0.0), 1e-15);
    EXPECT_DOUBLE_EQ(ruler.GetLength(), 4.0);

    // A turned, scaled ruler: the points keep their world places, the
    // transform moves to their midpoint.
    CsgDistanceRuler turned(Vect(1.0, 2.0, 3.0), Vect(-1.0, 0.5, 2.0));
    CsgTransformParams& t = turned.GetTransformParams();
    t.SetRotation(Vect(0.4, -0.7, 1.2));
    t.SetScaling(Vect(2.0, 0.5, 1.5));
    t.SetRotationPivot(Vect(0.3, 0.2, 0.1));
    // The world places must be taken before SetPoints. That call moves the transform, after which
    // the same local coordinates map elsewhere.
    const Vect a = turned.LocalToWorld(Vect(3.0, -1.0, 0.5));
    const Vect b = turned.LocalToWorld(Vect(-2.0, 1.0, 1.0));
    turned.SetPoints(Vect(3.0, -1.0, 0.5), Vect(-2.0, 1.0, 1.0));
    ExpectNear(turned.LocalToWorld(turned.GetStartPoint()), a, 1e-12);
    ExpectNear(turned.LocalToWorld(turned.GetEndPoint()), b, 1e-12);
    ExpectNear(turned.LocalToWorld(Vect()), (a + b) * 0.5, 1e-12);
    const Vect d = b - a;
    // Length and deltas are measured in the world. With the uneven scaling above, the distance
    // between the local points would give another number.
    EXPECT_NEAR(turned.GetLength(), std::sqrt(d.Dot(d)), 1e-12);
    EXPECT_NEAR(turned.GetDeltaX(), std::fabs(d.x), 1e-12);
    EXPECT_NEAR(turned.GetDeltaY(), std::fabs(d.y), 1e-12);
    EXPECT_NEAR(turned.GetDeltaZ(), std::fabs(d.z), 1e-12);

    // One coordinate at a time, as the property panel sets them.
    CsgDistanceRuler panel;
    // Changing one coordinate recentres the ruler as well: the ends (-1, 0, 0) and (1, 3, 0) have
    // their midpoint at (0, 1.5, 0). The start stays put in the world only because its local y
    // becomes -1.5.
    panel.SetEndY(3.0);
    ExpectNear(panel.LocalToWorld(panel.GetEndPoint()), Vect(1.0, 3.0, 0.0), 1e-15);
    ExpectNear(panel.LocalToWorld(panel.GetStartPoint()), Vect(-1.0, 0.0, 0.0), 1e-15);
    ExpectNear(panel.GetTransformParams().GetTranslation(), Vect(0.0, 1.5, 0.0), 1e-15);
    // The translation's z is still 0 here, so -2 reads the same in local and world coordinates.
    panel.SetStartZ(-2.0);
    ExpectNear(panel.LocalToWorld(panel.GetStartPoint()), Vect(-1.0, 0.0, -2.0), 1e-15);
}

TEST(CsgDistanceRuler, LabelsInTheDisplayUnits) {
    // The label is the length times the unit's factor, rounded: 1.2345 * 100 gives "123.45" for
    // unit 1. The unknown unit 17 leaves the length as it is, like unit 2. Decimals are held to a
    // range: -3 acts as 0 and 1000000 as 5.
    struct Case {
        double length;
        int unit;
        int decimals;
        const char* label;
    } cases[] = {{1.2345, 1, 2, "123.45"}, {1.0, 4, 2, "39.37"}, {1.0, 0, 0, "1000"},
                 {2500.0, 3, 3, "2.500"},  {1.0, 5, 1, "3.3"},   {1609.344, 6, 4, "1.0000"},
                 {1.5, 2, 1, "1.5"},       {1.5, 17, 2, "1.50"}, {1.2345, 2, -3, "1"},
                 {1.0, 2, 1000000, "1.00000"}};
    for (const Case& c : cases)
        EXPECT_EQ(CsgRuler::FormatMeasure(CsgDistanceRuler::ConvertLength(c.length, c.unit), c.decimals),
                  CqvString(c.label))
            << c.unit << " " << c.decimals;
}

TEST(CsgDistanceRuler, CopiesAndClones) {
    CsgGroup group;
    CsgDistanceRuler ruler(Vect(0.0, 1.0, 0.0), Vect(2.0, 1.0, 4.0));
    ruler.SetName(CqvString("Width"));
    ruler.GetTransformParams().SetRotation(Vect(0.0, 0.5, 0.0));
    ruler.SetParent(&group);

    // The unique_ptr owns the clone, and the cast pointer below only borrows it.
    std::unique_ptr<CqvEntity> entity(ruler.Clone());
    auto* clone = dynamic_cast<CsgDistanceRuler*>(entity.get());
    ASSERT_NE(clone, nullptr);
    // A clone takes over the transform and the points but not the name or the parent: it is called
    // "Ruler" again, not "Width".
    EXPECT_EQ(clone->GetName(), CqvString("Ruler"));
    EXPECT_EQ(clone->GetParent(), nullptr);
    EXPECT_TRUE(clone->GetTransformParams() == ruler.GetTransformParams());
    ExpectNear(clone->GetStartPoint(), ruler.GetStartPoint(), 0.0);
    ExpectNear(clone->GetEndPoint(), ruler.GetEndPoint(), 0.0);
    EXPECT_EQ(clone->GetVertexCount(), 2);

    CsgDistanceRuler copy(ruler);
    ExpectNear(copy.LocalToWorld(copy.GetStartPoint()), ruler.LocalToWorld(ruler.GetStartPoint()), 1e-12);
    ExpectNear(copy.LocalToWorld(copy.GetEndPoint()), ruler.LocalToWorld(ruler.GetEndPoint()), 1e-12);
    // Still two vertices and one edge, so the copied geometry replaces the default ends and is not
    // added to them.
    EXPECT_EQ(copy.GetVertexCount(), 2);
    EXPECT_EQ(copy.GetEdgeCount(), 1);

    CsgMesh target;
    ruler.CopyGeometryTo(target);
    EXPECT_EQ(target.GetVertexCount(), 2);
    EXPECT_EQ(target.GetEdgeCount(), 1);
    // Detaches the ruler while the group still exists, before the locals are destroyed.
    ruler.SetParent(nullptr);
}

// Without vertices the getters fall back to the origin and to length 0, and the setters must
// neither touch missing vertices nor create new ones.
TEST(CsgDistanceRuler, EmptiedMeshAnswersWithoutCrashing) {
    CsgDistanceRuler ruler;
    ruler.Clear();
    ExpectNear(ruler.GetStartPoint(), Vect(), 0.0);
    ruler.SetStartX(5.0);
    ruler.SetPoints(Vect(1.0, 0.0, 0.0), Vect(2.0, 0.0, 0.0));
    EXPECT_EQ(ruler.GetVertexCount(), 0);
    EXPECT_EQ(ruler.GetLength(), 0.0);
}

// ---- Angle rulers ----

TEST(CsgAngleRuler, NewRuler) {
    CsgAngleRuler ruler;
    EXPECT_EQ(ruler.GetName(), CqvString("Ruler Angle"));
    EXPECT_EQ(ruler.GetRulerKind(), 2);
    EXPECT_EQ(ruler.GetVertexCount(), 4);
    EXPECT_EQ(ruler.GetEdgeCount(), 2);
    // The arms are (2, 0, 0) and (3, 2, 0), so the cosine is 6 / (2 * sqrt(13)) = 3 / sqrt(13).
    // The angle is in radians; unit 8 turns it into degrees, 0.588 * 180 / pi = 33.69.
    EXPECT_NEAR(ruler.GetAngle(), 0.5880026035475675, 1e-12); // acos(3 / sqrt(13))
    EXPECT_EQ(CsgRuler::FormatMeasure(CsgAngleRuler::ConvertAngle(ruler.GetAngle(), 8), 2),
              CqvString("33.69"));
    ExpectNear(ruler.GetTransformParams().GetTranslation(), Vect(-1.0, 0.0, 0.0), 0.0);
    // Apex, first arm end, second apex, second arm end.
    const Vect want[] = {Vect(0, 0, 0), Vect(2, 0, 0), Vect(0, 0, 0), Vect(3, 2, 0)};
    // Each arm is an edge with its own apex vertex, which makes four vertices for two edges. Code
    // that moves the apex has to move both copies.
    for (int i = 0; i < 4; ++i) {
        const CqvVertex* v = ruler.GetVertex(i);
        ASSERT_NE(v, nullptr);
        ExpectNear(Vect(v->x, v->y, v->z), want[i], 0.0);
    }
    // Start and end both lie at the apex, so neither can be used to find an arm end.
    ExpectNear(ruler.GetStartPoint(), Vect(), 0.0);
    ExpectNear(ruler.GetEndPoint(), Vect(), 0.0);

    // Clone returns null for an angle ruler, unlike for a distance ruler, so a caller has to test
    // the result. The copy constructor does work.
    std::unique_ptr<CqvEntity> clone(ruler.Clone());
    EXPECT_EQ(clone, nullptr);
    CsgAngleRuler copy(ruler);
    EXPECT_NEAR(copy.GetAngle(), ruler.GetAngle(), 1e-15);
    ExpectNear(copy.GetTransformParams().GetTranslation(), Vect(-1.0, 0.0, 0.0), 0.0);
}

TEST(CsgAngleRuler, SetApexKeepsTheArmEnds) {
    CsgAngleRuler ruler(Vect(1.0, 1.0, 1.0), Vect(3.0, 1.0, 0.0), Vect(0.0, 4.0, 2.0));
    CsgTransformParams& t = ruler.GetTransformParams();
    t.SetRotation(Vect(0.3, 0.9, -0.2));
    t.SetScaling(Vect(1.5, 1.5, 1.5));
    // The transform was edited directly, so the pivot is updated before the reference points and
    // the angle are read.
    ruler.UpdatePivot();
    const Vect first = ruler.LocalToWorld(ruler.GetFirstArmEnd());
    const Vect second = ruler.LocalToWorld(ruler.GetSecondArmEnd());
    const double before = ruler.GetAngle();

    // The same apex: the angle stays.
    ruler.SetApex(ruler.GetApex());
    EXPECT_NEAR(ruler.GetAngle(), before, 1e-12);

    const Vect apex = ruler.LocalToWorld(Vect(0.5, -0.5, 0.25));
    // The argument is in the local space that holds before the call. Afterwards the translation
    // sits at the new apex, the apex is the local origin, and the arm ends get new local
    // coordinates to keep their world places.
    ruler.SetApex(Vect(0.5, -0.5, 0.25));
    ExpectNear(t.GetTranslation(), apex, 1e-12);
    ExpectNear(ruler.GetApex(), Vect(), 1e-12);
    const CqvVertex* secondApex = ruler.GetVertex(CsgAngleRuler::kSecondApex);
    ExpectNear(Vect(secondApex->x, secondApex->y, secondApex->z), Vect(), 1e-12);
    ExpectNear(ruler.LocalToWorld(ruler.GetFirstArmEnd()), first, 1e-12);
    ExpectNear(ruler.LocalToWorld(ruler.GetSecondArmEnd()), second, 1e-12);
    const Vect u = first - apex, w = second - apex;
    EXPECT_NEAR(ruler.GetAngle(), std::acos(u.Dot(w) / std::sqrt(u.Dot(u) * w.Dot(w))), 1e-12);

    // The apex is now the local origin, so doubling the first end gives a parallel arm. The
    // tolerance is wider because acos is steep near 1: an error of 1e-16 in the cosine shifts the
    // angle by about 1.5e-8.
    ruler.SetSecondArmEnd(ruler.GetFirstArmEnd() * 2.0);
    EXPECT_NEAR(ruler.GetAngle(), 0.0, 1e-7);
}

TEST(CsgAngleRuler, AnglesAndLabels) {
    struct Case {
        Vect first, second;
        double angle;
    } cases[] = {{Vect(1, 0, 0), Vect(0, 5, 0), kPi / 2},
                 {Vect(1, 0, 0), Vect(3, 0, 0), 0.0},
                 {Vect(1, 0, 0), Vect(-2, 0, 0), kPi},
                 {Vect(0.1, 0.2, 0.3), Vect(0.3, 0.6, 0.9), 0.0},
                 {Vect(0.1, 0.2, 0.3), Vect(-0.7, -1.4, -2.1), kPi},
                 {Vect(1, 0, 0), Vect(0, 0, 0), 0.0}}; // an arm without length
    for (const Case& c : cases) {
        CsgAngleRuler ruler(Vect(), c.first, c.second);
        const double a = ruler.GetAngle();
        // For parallel arms rounding can push the cosine just past 1 or -1, where acos gives NaN,
        // and an arm without length would divide zero by zero. Both must yield a plain number, 0
        // for the missing arm.
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.angle, 1e-7) << c.second.x;
    }
    // The same angle, pi / 2, in several units: 90 for unit 8, 100 for unit 9 and 1.571 for unit
    // 7. The unknown unit 42 gives radians too.
    CsgAngleRuler right(Vect(), Vect(2, 0, 0), Vect(0, 0, 3));
    EXPECT_EQ(CsgRuler::FormatMeasure(CsgAngleRuler::ConvertAngle(right.GetAngle(), 8), 2),
              CqvString("90.00"));
    EXPECT_EQ(CsgRuler::FormatMeasure(CsgAngleRuler::ConvertAngle(right.GetAngle(), 9), 1),
              CqvString("100.0"));
    EXPECT_EQ(CsgRuler::FormatMeasure(CsgAngleRuler::ConvertAngle(right.GetAngle(), 7), 3),
              CqvString("1.571"));
    EXPECT_EQ(CsgRuler::FormatMeasure(CsgAngleRuler::ConvertAngle(right.GetAngle(), 42), 3),
              CqvString("1.571"));
}

} // namespace
