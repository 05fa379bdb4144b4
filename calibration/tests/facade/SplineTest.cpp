/*
 * Checks the scalar, vector and quaternion splines, then the functions that use them to fill in
 * missing shot parameters from neighbouring shots. The first tests work on bare splines: AddKey
 * stores a value and refreshes the tangents around it, and Evaluate is compared with curves known
 * in closed form. The SplineShots tests build a ShotMap, initialise a few shots as keys, with the
 * shot id as key time, and let the spline functions write to target shots. What matters there is
 * which targets are written and what the call returns, besides the interpolated value.
 */
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/CqvFuncObjInitShotRotQuaternionSpline.h"
#include "calibration/engine/CqvParamSpline.h"
#include "calibration/engine/CqvQuaternionSpline.h"
#include "calibration/engine/ShotSplines.h"
#include "calibration/tests/GraphTestSupport.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

#ifdef TF_HAVE_EIGEN
#include <Eigen/Geometry>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The value has to be stored before the tangents are updated, because they are computed from the
// values of the key and its neighbours.
template <class T> void AddKey(CqvParamSpline<T>& spline, double t, const T& value) {
    spline.InsertKey(t).value = value;
    spline.UpdateTangentsAround(true, t);
}

void AddKey(CqvQuaternionSpline& spline, double t, const CqvQuaternion& q) {
    spline.InsertKey(t).value = q;
    spline.UpdateTangentsAround(true, t);
}

CqvQuaternion About(const CqvVect3<double>& axis, double angle) {
    return QuaternionFromAxisAngle(axis, angle);
}

// Compares rotation matrices, so q and -q, which are the same rotation, are at angle 0. Comparing
// components would fail after a sign flip.
double AngleBetween(const CqvQuaternion& a, const CqvQuaternion& b) {
    return RotationAngleBetween(a.GetRotationMatrix(), b.GetRotationMatrix());
}

// Shots with scalar parameters in a composite, ids 0 .. count-1; none
// initialised.
class ShotMap {
public:
    // The map is made its own father for as long as this object lives, and the destructor takes
    // that link away again.
    explicit ShotMap(int count) : shots(new CqvENodeCompositeMap()) {
        shots->AddFather(shots);
        for (int i = 0; i < count; ++i) {
            auto* shot = new CqvNodeShot(0, i);
            shot->SetSon(CqvENodeCamera::kOpticalCenter, new Point3Node(true));
            shot->SetSon(CqvENodeCamera::kRotation, new CqvENodeGeneral3Rotation(0, true));
            shot->SetSon(CqvENodeCamera::kPrincipalPoint, new Point2Node(true));
            shot->SetSon(CqvENodeCamera::kAspectRatio, new ScalarLeaf(true));
            shot->SetSon(CqvENodeCamera::kFocalLength, new ScalarLeaf(true));
            shot->SetSon(CqvENodeCamera::kDistortion, new ScalarLeaf(true));
            shots->SetSon(i, shot);
        }
    }
    ~ShotMap() { shots->RemoveFather(shots); }
    // A copy would share the raw pointer, and both destructors would then remove the same father
    // link.
    ShotMap(const ShotMap&) = delete;
    ShotMap& operator=(const ShotMap&) = delete;

    CqvNodeShot* Shot(int id) const { return dynamic_cast<CqvNodeShot*>(shots->GetSon(id)); }
    CqvMatrix33 Rotation(int id) const {
        // The node is evaluated before its matrix is read, so that the matrix reflects the current
        // parameters.
        auto* r = RotationOf(Shot(id));
        r->Evaluate();
        return *r->CqvEDataHolder<CqvEMatrixRot3>::GetData();
    }

    CqvENodeCompositeMap* shots;
};

} // namespace

TEST(Spline, EmptyAndSingleKey) {
    CqvParamSpline<double> empty;
    EXPECT_EQ(empty.Evaluate(3.0), 0.0);
    // With no key there is no time to return, and the largest double stands for none, both for the
    // first key and for a previous one.
    EXPECT_EQ(empty.FirstKeyTime(), 1.7976931348623157e308);
    EXPECT_EQ(empty.PreviousKeyTime(1.0), 1.7976931348623157e308);

    CqvParamSpline<CqvVect3<double>> one;
    AddKey(one, 4.0, CqvVect3<double>(1, 2, 3));
    // A single key makes the spline constant: its value is returned before, at and after its time.
    for (double t : {-10.0, 4.0, 4.5, 100.0}) {
        const CqvVect3<double> v = one.Evaluate(t);
        EXPECT_EQ(v.x, 1.0);
        EXPECT_EQ(v.z, 3.0);
    }
    CqvQuaternionSpline rotation;
    // An empty rotation spline yields w = 1, the identity, as the counterpart of 0 for numbers.
    EXPECT_EQ(rotation.Evaluate(1.0).w, 1.0);
    const CqvQuaternion q = About(CqvVect3<double>(1, 1, 0), 0.7);
    AddKey(rotation, 2.0, q);
    EXPECT_LT(AngleBetween(rotation.Evaluate(-5.0), q), 1e-12);
    EXPECT_LT(AngleBetween(rotation.Evaluate(9.0), q), 1e-12);
}

// With two keys there is no curvature to fit, so numbers follow the straight line and rotations
// turn about one fixed axis at constant speed.
TEST(Spline, TwoKeysAreLinearAndRotationsSlerp) {
    CqvParamSpline<double> s;
    AddKey(s, 2.0, 10.0);
    AddKey(s, 6.0, 30.0);
    // The slope is (30 - 10) / (6 - 2) = 5 per unit of time, so t = 4 gives 20.
    for (double t : {2.5, 3.0, 4.0, 5.9})
        EXPECT_NEAR(s.Evaluate(t), 10.0 + 5.0 * (t - 2.0), 1e-12);

    const CqvQuaternion q0 = About(CqvVect3<double>(0.2, -1.0, 0.5), 0.4);
    const CqvQuaternion q1 = About(CqvVect3<double>(1.0, 0.3, -0.2), 1.9);
    CqvQuaternionSpline r;
    AddKey(r, 10.0, q0);
    AddKey(r, 20.0, q1);
    for (double u : {0.1, 0.25, 0.5, 0.8}) {
        const CqvQuaternion q = r.Evaluate(10.0 + 10.0 * u);
#ifdef TF_HAVE_EIGEN
        // Eigen's constructor takes w first, whereas CqvQuaternion takes x, y, z, w; hence the
        // reordering here and on the way back.
        const Eigen::Quaterniond e0(q0.w, q0.x, q0.y, q0.z), e1(q1.w, q1.x, q1.y, q1.z);
        const Eigen::Quaterniond e = e0.slerp(u, e1);
        const CqvQuaternion expected(e.x(), e.y(), e.z(), e.w());
#else
        // Constant angular velocity about the fixed axis of q1 q0^-1.
        const CqvQuaternion step = q1.Multiply(CqvQuaternion::Conjugate(q0));
        // The step carries q0 to q1. Its power u = 0 would leave q0 and u = 1 would give q1, with
        // the angle growing in proportion in between.
        const CqvQuaternion expected = step.Power(u).Multiply(q0);
#endif
        EXPECT_LT(AngleBetween(q, expected), 1e-12) << u;
    }
}

TEST(Spline, KeysOnALineGiveTheLineAndValuesBeyondAreHeld) {
    CqvParamSpline<CqvVect2<double>> s;
    // The spacing is uneven on purpose of the check: tangents that ignored the lengths of the
    // intervals would bend the curve away from the line.
    const double times[] = {0.0, 1.0, 4.0, 5.0, 9.0};
    auto line = [](double t) { return CqvVect2<double>(3.0 + 2.0 * t, -1.0 - 0.5 * t); };
    for (double t : times)
        AddKey(s, t, line(t));
    // The step of 0.37 falls mostly between keys, where the tangents matter; at a key the stored
    // value alone would pass.
    for (double t = 0.0; t <= 9.0; t += 0.37) {
        EXPECT_NEAR(s.Evaluate(t).x, line(t).x, 1e-12) << t;
        EXPECT_NEAR(s.Evaluate(t).y, line(t).y, 1e-12) << t;
    }
    // Keys at 0, 10 and 20: a query at 30 holds the value of 20.
    CqvParamSpline<double> held;
    AddKey(held, 0.0, 1.0);
    AddKey(held, 10.0, 5.0);
    AddKey(held, 20.0, -2.0);
    // Exact equality is meant: outside the keys the end value itself is returned, not an extension
    // of the last segment.
    EXPECT_EQ(held.Evaluate(30.0), -2.0);
    EXPECT_EQ(held.Evaluate(-4.0), 1.0);
    EXPECT_EQ(held.NextKeyTime(10.0), 20.0);
    EXPECT_EQ(held.PreviousKeyTime(10.0), 0.0);
    EXPECT_EQ(held.LastKeyTime(), 20.0);
}

TEST(Spline, MiddleTangentIsTheParabolaSlope) {
    // Parabola p(t) = 2 t^2 - 3 t + 1 through keys at 0, 1 and 3.
    auto p = [](double t) { return 2.0 * t * t - 3.0 * t + 1.0; };
    CqvParamSpline<double> s;
    // Inserting the last key first makes the final tangents depend on updates made when neighbours
    // arrive later.
    for (double t : {3.0, 0.0, 1.0})
        AddKey(s, t, p(t));
    CqvParamSplineKey<double> middle;
    ASSERT_TRUE(s.FindKey(1.0, middle));
    // The values at 0, 1 and 3 are 1, 0 and 10, so the two chords have slopes -1 and 5. Each is
    // weighted by the length of the other interval: (2 * -1 + 1 * 5) / 3 = 1, which is p'(1).
    EXPECT_NEAR(middle.inTangent, 4.0 * 1.0 - 3.0, 1e-12);
    EXPECT_NEAR(middle.outTangent, 1.0, 1e-12);
    EXPECT_FALSE(s.FindKey(2.0, middle));
    // Natural ends: zero second derivative at the end keys.
    CqvParamSplineKey<double> first, last;
    ASSERT_TRUE(s.FindKey(0.0, first));
    ASSERT_TRUE(s.FindKey(3.0, last));
    // A zero second derivative at the end gives 1.5 times the chord slope minus half the inner
    // tangent: 1.5 * -1 - 0.5 * 1 = -2 here and 1.5 * 5 - 0.5 * 1 = 7 at the last key.
    EXPECT_NEAR(first.outTangent, 1.5 * (p(1.0) - p(0.0)) - 0.5 * middle.inTangent, 1e-12);
    EXPECT_NEAR(last.inTangent, 1.5 * (p(3.0) - p(1.0)) / 2.0 - 0.5 * middle.outTangent, 1e-12);
    // No segment lies outside the end keys, and the tangents facing that way stay 0.
    EXPECT_EQ(first.inTangent, 0.0);
    EXPECT_EQ(last.outTangent, 0.0);
}

// Each insertion refreshes tangents only around the new key, so every order of the six keys must
// arrive at the tangents of the ascending one.
TEST(Spline, TangentsDoNotDependOnInsertionOrder) {
    const std::array<double, 6> times = {0.0, 2.0, 3.0, 7.0, 8.5, 12.0};
    auto value = [](double t) { return std::sin(t) * 4.0 + 0.3 * t * t; };
    auto rot = [](double t) { return About(CqvVect3<double>(std::cos(t), 1.0, 0.2 * t), 0.15 * t); };
    // Has to start ascending: next_permutation stops when it wraps round to the sorted order, so
    // any other start would skip some orders.
    std::array<int, 6> order = {0, 1, 2, 3, 4, 5};
    CqvParamSpline<double> reference;
    CqvQuaternionSpline referenceRotation;
    for (int i : order) {
        AddKey(reference, times[static_cast<std::size_t>(i)], value(times[static_cast<std::size_t>(i)]));
        AddKey(referenceRotation, times[static_cast<std::size_t>(i)],
               rot(times[static_cast<std::size_t>(i)]));
    }
    int permutations = 0;
    while (std::next_permutation(order.begin(), order.end())) {
        ++permutations;
        CqvParamSpline<double> s;
        CqvQuaternionSpline r;
        for (int i : order) {
            const double t = times[static_cast<std::size_t>(i)];
            AddKey(s, t, value(t));
            AddKey(r, t, rot(t));
        }
        for (double t : times) {
            CqvParamSplineKey<double> a, b;
            ASSERT_TRUE(s.FindKey(t, a));
            ASSERT_TRUE(reference.FindKey(t, b));
            ASSERT_NEAR(a.inTangent, b.inTangent, 1e-12);
            ASSERT_NEAR(a.outTangent, b.outTangent, 1e-12);
            CqvQuaternionSplineKey qa, qb;
            ASSERT_TRUE(r.FindKey(t, qa));
            ASSERT_TRUE(referenceRotation.FindKey(t, qb));
            ASSERT_LT(Distance(qa.inTangent, qb.inTangent), 1e-12);
            ASSERT_LT(Distance(qa.outTangent, qb.outTangent), 1e-12);
        }
    }
    // Six keys have 6! = 720 orders, and the ascending one is the reference. The count shows that
    // the loop really ran.
    EXPECT_EQ(permutations, 719);
}

// Quaternions q and -q are one rotation, but interpolating between two of opposite sign goes the
// long way round. The keys at +100 and -100 degrees are 200 degrees apart one way and 160 the
// other, and the spline has to take the 160.
TEST(SplineShots, HemisphereFlipTakesTheShortWay) {
    ShotMap map(11);
    const CqvVect3<double> z(0.0, 0.0, 1.0);
    RotationOf(map.Shot(0))->ApplyRotation(CqvEMatrixRot3(RotationAbout(z, 100.0 * kPi / 180.0)));
    RotationOf(map.Shot(10))->ApplyRotation(CqvEMatrixRot3(RotationAbout(z, -100.0 * kPi / 180.0)));
    const CqvQuaternion q0 = QuaternionFromMatrix(map.Rotation(0));
    const CqvQuaternion q10 = QuaternionFromMatrix(map.Rotation(10));
    // Half angles of 50 and -50 degrees give cos² 50 - sin² 50, about -0.17, so the case to be
    // tested is really present.
    ASSERT_LT(q0.Dot(q10), 0.0);

    CqvQuaternionSpline spline;
    ASSERT_TRUE(AddRotationKeys(spline, map.shots, {0, 10}));
    CqvQuaternionSplineKey stored;
    ASSERT_TRUE(spline.FindKey(10.0, stored));
    // The second key is stored negated, which brings it into the hemisphere of the first.
    EXPECT_NEAR(stored.value.w, -q10.w, 1e-15);
    EXPECT_NEAR(stored.value.z, -q10.z, 1e-15);

    ASSERT_TRUE(SplineShotRotations(map.shots, {0, 10}, {5, 7}, CqvCalibDriver::IsUninitialisedShot));
    // Halfway from +100 to +260 degrees about z: 180 degrees.
    EXPECT_LT(RotationAngleBetween(map.Rotation(5), RotationAbout(z, kPi)), 1e-12);
    // Seven tenths of the way: 100 + 0.7 * 160 = 212 degrees.
    EXPECT_LT(RotationAngleBetween(map.Rotation(7), RotationAbout(z, 212.0 * kPi / 180.0)), 1e-9);
}

// Keys are shots 0 and 4, with focal lengths 1 and 5 and centres (0, 0, 1) and (4, 8, 1), so each
// parameter is linear in the shot id.
TEST(SplineShots, OnlyUninitialisedTargetsAreSet) {
    ShotMap map(6);
    for (int id : {0, 4}) {
        SetVector(CenterOf(map.Shot(id)), CqvVect3<double>(id, 2.0 * id, 1.0));
        ScalarOf(map.Shot(id), CqvENodeCamera::kFocalLength)->SetData(1.0 + id);
    }
    // Shot 2 already has a focal length: it keeps it and does not count.
    ScalarOf(map.Shot(2), CqvENodeCamera::kFocalLength)->SetData(9.0);
    // The result says whether a target was set. Shot 2 is the sole target and already has a value,
    // so the answer is false.
    EXPECT_FALSE(SplineShotParameter(map.shots, CqvENodeCamera::kFocalLength, {0, 4}, {2},
                                     CqvCalibDriver::IsUninitialisedShot));
    EXPECT_EQ(*ScalarOf(map.Shot(2), CqvENodeCamera::kFocalLength)->GetData(), 9.0);
    // One initialised shot among the targets does not spoil the call; shots 1 and 3 are still
    // filled.
    EXPECT_TRUE(SplineShotParameter(map.shots, CqvENodeCamera::kFocalLength, {0, 4}, {1, 2, 3},
                                    CqvCalibDriver::IsUninitialisedShot));
    // One quarter of the range per shot id: 1 + 3 * (5 - 1) / 4 = 4.
    EXPECT_NEAR(*ScalarOf(map.Shot(3), CqvENodeCamera::kFocalLength)->GetData(), 4.0, 1e-12);
    EXPECT_TRUE(SplineShotParameter(map.shots, CqvENodeCamera::kOpticalCenter, {0, 4}, {1},
                                    CqvCalibDriver::IsUninitialisedShot));
    auto* centre = CenterOf(map.Shot(1));
    centre->Evaluate();
    EXPECT_NEAR(centre->GetData()->y, 2.0, 1e-12);
    // Keys without rotations: nothing is added and no target changes.
    EXPECT_FALSE(SplineShotRotations(map.shots, {0, 4}, {1, 5}, CqvCalibDriver::IsUninitialisedShot));
    EXPECT_FALSE(RotationOf(map.Shot(5))->IsInitialized());
    // ShotMap sets no kModifier son on its shots, so there is nothing to take keys from and the
    // call reports false.
    EXPECT_FALSE(SplineShotParameter(map.shots, CqvENodeCamera::kModifier, {0, 4}, {1},
                                     CqvCalibDriver::IsUninitialisedShot));
}
