/*
 * Checks how CsgIntersectionElement turns pixel observations into a world point, by comparing it
 * with closed-form line geometry. Shots builds cameras around a known point, Pixel projects that
 * point into an image, and Ray goes back from a pixel to a world line without involving the
 * element. The tests feed such pixels to AddObservation, call Triangulate, and compare GetPosition
 * with the known point or with FootOnA. The element's stored values, and the inputs that must
 * leave its position alone, are tested too.
 */
#include "scene/objects/CsgIntersectionElement.h"

#include "CameraFixtures.h"
#include "database/document/CqvDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace camera_fixtures;

// A tolerance of 0.0 makes this an exact comparison, which the tests use to show that a position
// was not touched at all.
void ExpectNear(const Vect& got, const Vect& want, double tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

Vect Unit(const Vect& v) {
    // The vector must not be zero, because its length is the divisor. For (3, 0, 4) the factor is
    // 1/5 and the result (0.6, 0, 0.8).
    return v * (1.0 / std::sqrt(v.Dot(v)));
}

// A document with calibrated shots around a known point.
struct Shots {
    CqvDatabase db{false};
    // Entry i here and entry i of ids describe the same shot. Pixel and Ray take this index, not
    // the shot id, and a shot put into db directly has no entry.
    std::vector<CqvCameraParameters> cameras;
    std::vector<std::int32_t> ids;

    std::int32_t Add(const CqvCameraParameters& p) {
        cameras.push_back(p);
        // release() gives up the local ownership, so the database receives a bare pointer and
        // nothing here deletes the shot.
        ids.push_back(db.AddShot(ShotWithCamera(p).release(), false));
        return ids.back();
    }
    // n shots about the point, each with its own focal length, pixel ratio,
    // principal point and distortion.
    void Around(const Vect& point, int n, Rng& rng) {
        for (int i = 0; i < n; ++i) {
            const Vect centre = point + Unit(rng.V(-1.0, 1.0)) * rng.U(5.0, 15.0);
            // The camera aims up to one unit per axis beside the point, so the point is generally
            // off the viewing axis and the lens parameters matter to its pixel.
            const CqvMatrix33 r = LookingAt(centre, point + rng.V(-1.0, 1.0));
            Add(Parameters(centre, r, rng.U(500.0, 1500.0), rng.U(0.9, 1.1), rng.U(300.0, 500.0),
                           rng.U(200.0, 300.0), rng.U(-0.1, 0.1)));
        }
    }
    CqvPoint2d Pixel(int i, const Vect& world) const {
        const CqvDisto1Camera model = cameras[static_cast<std::size_t>(i)].GetDisto1Camera();
        // World to camera is the 3x4 matrix applied to (x, y, z, 1), one row per component, with
        // the fourth column as the shift. The step to pixels is left to CameraToImage.
        const CqvMatrix34& m = model.GetProjectionMatrix();
        return model.CameraToImage(Vect(m.a00 * world.x + m.a01 * world.y + m.a02 * world.z + m.a03,
                                        m.a10 * world.x + m.a11 * world.y + m.a12 * world.z + m.a13,
                                        m.a20 * world.x + m.a21 * world.y + m.a22 * world.z + m.a23));
    }
    // The viewing ray of a pixel, from the parameters directly.
    void Ray(int i, const CqvPoint2d& pixel, Vect& origin, Vect& direction) const {
        const CqvCameraParameters& p = cameras[static_cast<std::size_t>(i)];
        const CqvDisto1Camera model = p.GetDisto1Camera();
        const std::array<double, 9>& r = p.m_rotation;
        // Taking the nine values in the order 0, 3, 6, 1, 4, 7, 2, 5, 8 gives the transpose, which
        // for a rotation is the inverse, so a camera direction becomes a world direction.
        const CqvMatrix33 rt(r[0], r[3], r[6], r[1], r[4], r[7], r[2], r[5], r[8]);
        origin = p.m_position;
        direction = Unit(rt.Transform(model.ImageToCamera(pixel)));
    }
};

// The point of line A closest to line B (unit directions).
Vect FootOnA(const Vect& a, const Vect& u, const Vect& b, const Vect& v) {
    const Vect w = a - b;
    const double uv = u.Dot(v);
    // Setting the gradient of the squared distance between a + u*s and b + v*t to zero and
    // eliminating t gives this s. With a at the origin, u = (1, 0, 0), b = (2, 1, 5) and v = (0,
    // 1, 0), uv is 0, u.w is -2 and s is 2, so the foot is (2, 0, 0). Parallel lines make the
    // divisor zero and must not be passed.
    const double s = (uv * v.Dot(w) - u.Dot(w)) / (1.0 - uv * uv);
    return a + u * s;
}

double DistanceToLine(const Vect& p, const Vect& origin, const Vect& unit) {
    const Vect d = p - origin;
    // For a unit direction the cross product's length is the distance itself. Point (3, 4, 0) and
    // the x axis give (0, 0, -4), hence 4.
    const Vect c = d.Cross(unit);
    return std::sqrt(c.Dot(c));
}

TEST(CsgIntersectionElement, ValuesSetAndReset) {
    CsgIntersectionElement e;
    EXPECT_EQ(e.GetObjectId(), -1);
    EXPECT_EQ(e.GetElementIndex(), -1);
    EXPECT_EQ(e.GetElementKind(), 0);
    EXPECT_EQ(e.GetSnapKind(), 1);
    ExpectNear(e.GetPosition(), Vect(), 0.0);
    EXPECT_EQ(e.GetDatabase(), nullptr);

    CqvDatabase db(false);
    e.AddObservation(&db, 5, CqvPoint2d(1.0, 2.0));
    e.AddObservation(&db, 5, CqvPoint2d(3.0, 4.0)); // same shot: replaced
    e.AddObservation(&db, 2, CqvPoint2d(5.0, 6.0));
    ASSERT_EQ(e.GetObservations().size(), 2u);
    EXPECT_EQ(e.GetObservations().at(5).x, 3.0);
    // Observations are ordered by shot id and not by arrival: shot 2 was added last and comes
    // first. Triangulate's choice of rays rests on this order.
    EXPECT_EQ(e.GetObservations().begin()->first, 2);

    e.Set(Vect(1.0, 2.0, 3.0), 0x04000007, CsgIntersectionElement::kFace, 12);
    e.SetSnapKind(CsgIntersectionElement::kSnapped);
    // Set runs again after SetSnapKind with unchanged values, so the snap kind of 1 read next is
    // what Set leaves behind, even when nothing else differs.
    e.Set(Vect(1.0, 2.0, 3.0), 0x04000007, CsgIntersectionElement::kFace, 12);
    EXPECT_EQ(e.GetSnapKind(), 1);
    EXPECT_EQ(e.GetDatabase(), &db); // Set keeps the database
    CsgIntersectionElement copy = e;
    // Reset drops the ids, the kind and the database pointer, but the position and both
    // observations stay. The copy was taken before it to show that the two elements share no
    // state.
    e.Reset();
    EXPECT_EQ(e.GetObjectId(), -1);
    EXPECT_EQ(e.GetElementKind(), 0);
    EXPECT_EQ(e.GetDatabase(), nullptr);
    ExpectNear(e.GetPosition(), Vect(1.0, 2.0, 3.0), 0.0);
    EXPECT_EQ(e.GetObservations().size(), 2u);
    // The copy is its own.
    EXPECT_EQ(copy.GetObjectId(), 0x04000007);
    EXPECT_EQ(copy.GetElementIndex(), 12);
    EXPECT_EQ(copy.GetObservations().size(), 2u);

    const CsgIntersectionElement valued(Vect(4.0, 5.0, 6.0), 9, CsgIntersectionElement::kEdge, 3);
    EXPECT_EQ(valued.GetElementKind(), 2);
    EXPECT_EQ(valued.GetSnapKind(), 1);
    EXPECT_TRUE(valued.GetObservations().empty());
    const CsgIntersectionElement point(Vect(4.0, 5.0, 6.0));
    EXPECT_EQ(point.GetObjectId(), -1);
    ExpectNear(point.GetPosition(), Vect(4.0, 5.0, 6.0), 0.0);
}

TEST(CsgIntersectionElement, ObservationsGiveTheKnownPoint) {
    Rng rng(23);
    // The counts 2, 3 and 4 take the three different rules of Triangulate. With exact pixels all
    // rays meet in the point, so each rule has to return it.
    for (int count : {2, 3, 4}) {
        for (int n = 0; n < 10; ++n) {
            Shots shots;
            const Vect point = rng.V(-3.0, 3.0);
            shots.Around(point, count, rng);
            CsgIntersectionElement e;
            for (int i = 0; i < count; ++i)
                e.AddObservation(&shots.db, shots.ids[static_cast<std::size_t>(i)], shots.Pixel(i, point));
            e.Triangulate();
            ExpectNear(e.GetPosition(), point, 1e-9);
        }
    }
}

TEST(CsgIntersectionElement, WhichObservationsAreUsed) {
    Rng rng(29);
    const Vect point(0.5, -1.0, 2.0);
    Shots shots;
    shots.Around(point, 4, rng);
    // Four or more: the two smallest shot ids alone; the others may be wrong.
    CsgIntersectionElement four;
    four.AddObservation(&shots.db, shots.ids[0], shots.Pixel(0, point));
    four.AddObservation(&shots.db, shots.ids[1], shots.Pixel(1, point));
    // This pixel and the next do not show the point, so the result would move if either ray took
    // part.
    four.AddObservation(&shots.db, shots.ids[2], CqvPoint2d(10.0, 10.0));
    four.AddObservation(&shots.db, shots.ids[3], CqvPoint2d(900.0, 20.0));
    four.Triangulate();
    ExpectNear(four.GetPosition(), point, 1e-9);

    // Skew rays, given in descending shot order: the point of the smaller
    // id's ray at the foot of the common perpendicular.
    const CqvPoint2d p0(shots.Pixel(0, point).x + 3.0, shots.Pixel(0, point).y - 2.0);
    // Shifting the two pixels by different amounts pulls the rays apart, so they no longer meet
    // and the result shows which ray it lies on.
    const CqvPoint2d p1(shots.Pixel(1, point).x - 4.0, shots.Pixel(1, point).y + 1.0);
    CsgIntersectionElement skew;
    skew.AddObservation(&shots.db, shots.ids[1], p1);
    skew.AddObservation(&shots.db, shots.ids[0], p0);
    skew.Triangulate();
    Vect a, u, b, v;
    shots.Ray(0, p0, a, u);
    shots.Ray(1, p1, b, v);
    ExpectNear(skew.GetPosition(), FootOnA(a, u, b, v), 1e-9);
    // If the rays still met, the feet on both would coincide and the check above could not tell
    // them apart. This distance proves they are skew.
    EXPECT_GT(DistanceToLine(skew.GetPosition(), b, v), 1e-4);

    // Three: the mean of two points on the largest id's ray.
    const CqvPoint2d p2(shots.Pixel(2, point).x + 2.5, shots.Pixel(2, point).y + 2.5);
    CsgIntersectionElement three;
    three.AddObservation(&shots.db, shots.ids[0], p0);
    three.AddObservation(&shots.db, shots.ids[1], p1);
    three.AddObservation(&shots.db, shots.ids[2], p2);
    three.Triangulate();
    Vect c, w;
    shots.Ray(2, p2, c, w);
    // Both feet lie on the third ray, so their mean does as well, which the last check confirms.
    const Vect mean = (FootOnA(c, w, a, u) + FootOnA(c, w, b, v)) * 0.5;
    ExpectNear(three.GetPosition(), mean, 1e-9);
    EXPECT_LT(DistanceToLine(three.GetPosition(), c, w), 1e-9);
}

TEST(CsgIntersectionElement, UnusableRaysLeaveThePosition) {
    const Vect start(7.0, 8.0, 9.0);
    const CqvMatrix33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
    Shots shots;
    // Two cameras side by side looking the same way: equal pixels give
    // parallel rays.
    const std::int32_t left = shots.Add(Parameters(Vect(0, 0, 0), identity, 800.0, 1.0, 320.0, 240.0, 0.0));
    const std::int32_t right = shots.Add(Parameters(Vect(1, 0, 0), identity, 800.0, 1.0, 320.0, 240.0, 0.0));
    // This shot goes straight into the database and gets no index in shots, so the camera added
    // after it has index 2.
    const std::int32_t frameless = shots.db.AddShot(new CqvShot, false);
    const Vect point(0.3, 0.2, 5.0);

    struct Case {
        const char* what;
        std::vector<std::pair<std::int32_t, CqvPoint2d>> observations;
        bool withDatabase;
    } cases[] = {
        {"parallel rays", {{left, CqvPoint2d(100, 100)}, {right, CqvPoint2d(100, 100)}}, true},
        {"a frameless shot", {{left, shots.Pixel(0, point)}, {frameless, CqvPoint2d(1, 1)}}, true},
        {"a shot not in the document", {{left, shots.Pixel(0, point)}, {0x010000FF, CqvPoint2d(1, 1)}}, true},
        {"a negative shot id", {{-3, CqvPoint2d(1, 1)}, {left, shots.Pixel(0, point)}}, true},
        {"one observation", {{left, shots.Pixel(0, point)}}, true},
        {"no database", {{left, shots.Pixel(0, point)}, {right, shots.Pixel(1, point)}}, false},
        {"three, the third frameless",
         {{left, shots.Pixel(0, point)}, {right, shots.Pixel(1, point)}, {frameless, CqvPoint2d(1, 1)}},
         true},
        {"three, one missing",
         {{left, shots.Pixel(0, point)}, {right, shots.Pixel(1, point)}, {0x010000FF, CqvPoint2d(1, 1)}},
         true},
    };
    // In the two cases with three shots, left and right alone would give a point. The unusable
    // shot is listed last, and both pairs of the three-ray rule run through the last ray, so no
    // pair remains.
    for (const Case& c : cases) {
        CsgIntersectionElement e(start);
        for (const auto& [shot, pixel] : c.observations)
            e.AddObservation(c.withDatabase ? &shots.db : nullptr, shot, pixel);
        e.Triangulate();
        SCOPED_TRACE(c.what);
        ExpectNear(e.GetPosition(), start, 0.0);
        EXPECT_TRUE(std::isfinite(e.GetPosition().x));
    }

    // Three, the frameless one among the first two: the pair that works.
    const std::int32_t third = shots.Add(Parameters(Vect(0, 2, 0), identity, 800.0, 1.0, 320.0, 240.0, 0.0));
    CsgIntersectionElement e(start);
    e.AddObservation(&shots.db, left, shots.Pixel(0, point));
    e.AddObservation(&shots.db, frameless, CqvPoint2d(1, 1));
    e.AddObservation(&shots.db, third, shots.Pixel(2, point));
    // Of the two pairs through the last ray, the one with the frameless shot fails and the one
    // with left remains.
    e.Triangulate();
    ExpectNear(e.GetPosition(), point, 1e-9);

    // Three, the pair with the largest id parallel: the other pair alone.
    CsgIntersectionElement p(start);
    p.AddObservation(&shots.db, left, CqvPoint2d(100, 100));
    p.AddObservation(&shots.db, right, shots.Pixel(1, point));
    p.AddObservation(&shots.db, third, CqvPoint2d(100, 100));
    p.Triangulate();
    Vect a, u, b, v;
    shots.Ray(2, CqvPoint2d(100, 100), a, u);
    shots.Ray(1, shots.Pixel(1, point), b, v);
    // The foot is taken on the ray of the third camera, index 2, since the result lies on the
    // largest id's ray.
    ExpectNear(p.GetPosition(), FootOnA(a, u, b, v), 1e-9);
}

} // namespace
