/*
 * Checks a transform built from translation, scaling, two rotations, pivots and compensations
 * against a product of ten Eigen matrices. Seeded random transforms feed most of the comparisons,
 * and small cases with hand-made numbers pin down the conventions. The tests also cover which
 * edits must leave the object where it is, how components are recovered from a matrix, and what
 * assignment and comparison leave out. The last ones write transforms to temporary files through
 * the archive and check the bytes, the reload and a truncated load.
 */
#include "scene/graph/CsgTransformParams.h"
#include "image/core/CqvArchive.h"
#include "image/core/CqvFile.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using Vect = CsgTransformParams::Vect;
constexpr double kPi = 3.14159265358979323846;

Eigen::Vector3d E(const Vect& v) {
    return Eigen::Vector3d(v.x, v.y, v.z);
}

// E(a) = Rz(a_z) Ry(a_y) Rx(a_x), x applied first.
Eigen::Matrix3d Euler(const Vect& a) {
    // The order matters: with x and z both a quarter turn, the y axis goes to z and stays there,
    // whereas turning about z first would send it to -x.
    return (Eigen::AngleAxisd(a.z, Eigen::Vector3d::UnitZ()) *
            Eigen::AngleAxisd(a.y, Eigen::Vector3d::UnitY()) *
            Eigen::AngleAxisd(a.x, Eigen::Vector3d::UnitX()))
        .toRotationMatrix();
}

// Puts the offset in the last column, so products act on column vectors and the rightmost factor
// is applied first.
Eigen::Matrix4d T(const Vect& v) {
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topRightCorner<3, 1>() = E(v);
    return m;
}

Eigen::Matrix4d R(const Vect& a) {
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() = Euler(a);
    return m;
}

Eigen::Matrix4d S(const Vect& s) {
    return Eigen::Vector4d(s.x, s.y, s.z, 1.0).asDiagonal();
}

Vect Neg(const Vect& v) {
    return Vect(-v.x, -v.y, -v.z);
}

// The ten factors, composed independently of the code under test.
Eigen::Matrix4d Reference(const Vect& t, const Vect& s, const Vect& r, const Vect& a, const Vect& o_r,
                          const Vect& o_s, const Vect& c_r, const Vect& c_s) {
    // Read from the right: move the scaling pivot to the origin, scale, compensate, move back;
    // then do the same around the rotation pivot, and finally translate. The offsets are negated
    // pivots, which is why o_s enters before the scaling and its negative after. The axis rotation
    // a acts before r.
    return T(t) * T(c_r) * T(Neg(o_r)) * R(r) * R(a) * T(o_r) * T(Neg(o_s)) * T(c_s) * S(s) * T(o_s);
}

// Takes the components from the getters, so it tests how they are combined, not whether the
// setters stored the right values.
Eigen::Matrix4d Reference(const CsgTransformParams& p) {
    return Reference(p.GetTranslation(), p.GetScaling(), p.GetRotation(), p.GetRotationAxis(),
                     p.GetRotationPivotOffset(), p.GetScalingPivotOffset(), p.GetRotationCompensation(),
                     p.GetScalingCompensation());
}

void ExpectMatrix(const CqvMatrix4& got, const Eigen::Matrix4d& want, double tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got(r, c), want(r, c), tol) << "row " << r << " column " << c;
}

void ExpectMatrix(const CqvMatrix4& got, const CqvMatrix4& want, double tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got(r, c), want(r, c), tol) << "row " << r << " column " << c;
}

void ExpectVect(const Vect& got, const Vect& want, double tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// A fixed seed repeats a run on one build, but the standard leaves the distribution's algorithm to
// the library. Checks must therefore hold for any values in the ranges, not for particular draws.
struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
    Vect V(double lo, double hi) { return Vect(U(lo, hi), U(lo, hi), U(lo, hi)); }
    // Stays positive and away from zero, so the matrices can be inverted and scales recovered from
    // a matrix have one possible sign.
    Vect Scaling() { return Vect(U(0.3, 3.0), U(0.3, 3.0), U(0.3, 3.0)); }
};

// Every component set, pivots moved, then scaled again: the order the
// manipulators use and the one the archive must survive.
CsgTransformParams RandomTransform(Rng& rng) {
    CsgTransformParams p;
    p.SetTranslation(rng.V(-5, 5));
    p.SetRotation(rng.V(-3, 3));
    p.SetRotationAxis(rng.V(-1, 1));
    p.SetScaling(rng.Scaling());
    // The pivot setters adjust the compensations to hold the object in place. The compensation
    // setters come afterwards, so the final values are arbitrary instead of the ones that cancel
    // the pivot moves.
    p.SetRotationPivot(rng.V(-2, 2));
    p.SetScalingPivot(rng.V(-2, 2));
    p.SetRotationCompensation(rng.V(-1, 1));
    p.SetScalingCompensation(rng.V(-1, 1));
    p.Scale(rng.Scaling());
    return p;
}

TEST(CsgTransformParams, ComposeMatchesTenFactors) {
    Rng rng(1);
    for (int n = 0; n < 100; ++n) {
        // Angles reach past pi on purpose, since composing must accept values that are not reduced
        // to one turn.
        const Vect t = rng.V(-10, 10), s = rng.Scaling(), r = rng.V(-4, 4), a = rng.V(-4, 4);
        const Vect o_r = rng.V(-3, 3), o_s = rng.V(-3, 3), c_r = rng.V(-3, 3), c_s = rng.V(-3, 3);
        ExpectMatrix(CsgTransformParams::ComposeMatrix(t, s, r, a, o_r, o_s, c_r, c_s),
                     Reference(t, s, r, a, o_r, o_s, c_r, c_s), 1e-12);
    }
    for (int n = 0; n < 50; ++n) {
        const CsgTransformParams p = RandomTransform(rng);
        ExpectMatrix(p.GetMatrix(), Reference(p), 1e-12);
        // The tolerance is wider because scales below 1 become factors above 1 in the inverse and
        // enlarge rounding errors.
        ExpectMatrix(p.GetInverseMatrix(), Reference(p).inverse(), 1e-9);
    }
}

// Sample points are mapped before an edit and again after it. Unchanged images mean that moving a
// pivot altered the compensation by just enough to cancel the move.
TEST(CsgTransformParams, PivotAndScalingSettersKeepTheObject) {
    Rng rng(2);
    for (int n = 0; n < 50; ++n) {
        CsgTransformParams p = RandomTransform(rng);
        std::vector<Vect> points;
        std::vector<Vect> images;
        for (int k = 0; k < 5; ++k) {
            points.push_back(rng.V(-3, 3));
            images.push_back(p.TransformPoint(points.back()));
        }
        const Vect pivot = rng.V(-3, 3);
        p.SetRotationPivot(pivot);
        ExpectVect(p.GetRotationPivot(), pivot, 1e-10);
        for (size_t k = 0; k < points.size(); ++k)
            ExpectVect(p.TransformPoint(points[k]), images[k], 1e-10);

        const Vect scalingPivot = rng.V(-3, 3);
        p.SetScalingPivot(scalingPivot);
        // The scaling offset is stored as the exact negative of the pivot, hence the zero
        // tolerance. The rotation pivot is read back through the scaling part, so it is allowed
        // some rounding.
        ExpectVect(Neg(p.GetScalingPivotOffset()), scalingPivot, 0.0);
        ExpectVect(p.GetRotationPivot(), pivot, 1e-10);
        for (size_t k = 0; k < points.size(); ++k)
            ExpectVect(p.TransformPoint(points[k]), images[k], 1e-10);

        // Scaling moves the object about the scaling pivot; the rotation
        // pivot stays on the same object point.
        const Vect scaledPivotImage = p.TransformPoint(scalingPivot);
        // The scaling pivot sits at the origin when the scale is applied, so its image should not
        // move. The rotation offset is measured after scaling and must change to keep its object
        // point; with a rotation present, that change has to be cancelled elsewhere or the whole
        // object would shift.
        p.Scale(rng.Scaling());
        ExpectVect(p.GetRotationPivot(), pivot, 1e-9);
        ExpectVect(p.TransformPoint(scalingPivot), scaledPivotImage, 1e-9);
        // This compensation acts between scaling and rotation, so the rotation offset must shift
        // with it for the pivot to remain on its object point.
        p.SetScalingCompensation(rng.V(-1, 1));
        ExpectVect(p.GetRotationPivot(), pivot, 1e-9);
    }
}

TEST(CsgTransformParams, RotateComposesAfterTheCurrentRotation) {
    Rng rng(3);
    for (int n = 0; n < 100; ++n) {
        CsgTransformParams p;
        const Vect r0 = rng.V(-3, 3), v = rng.V(-1, 1);
        p.SetRotation(r0);
        p.Rotate(v);
        const Eigen::Matrix3d got = Euler(p.GetRotation());
        // Compares rotation matrices, because different angle triples can describe the same
        // rotation.
        EXPECT_TRUE(got.isApprox(Euler(v) * Euler(r0), 1e-12)) << got << "\n" << Euler(v) * Euler(r0);
        // The chosen angles stay near the plain sum.
        for (int i = 0; i < 3; ++i)
            EXPECT_LT(std::fabs(E(p.GetRotation())(i) - E(r0 + v)(i)), kPi + 1e-9);
    }

    // Forty steps of 0.1 reach 4.0, which is past pi. The angle must keep counting and not wrap to
    // 4 - 2 * pi, about -2.28.
    CsgTransformParams spin;
    for (int k = 0; k < 40; ++k)
        spin.Rotate(Vect(0, 0, 0.1));
    EXPECT_NEAR(spin.GetRotation().z, 4.0, 1e-12);
    EXPECT_NEAR(spin.GetRotation().x, 0.0, 1e-12);
    EXPECT_NEAR(spin.GetRotation().y, 0.0, 1e-12);

    // Gimbal lock: the branch without a second solution.
    CsgTransformParams lock;
    // At y = pi / 2 the x and z turns share one axis, so just their combination is determined. The
    // expected answer keeps both at 0. Angles are recovered less accurately here, hence 1e-7.
    lock.Rotate(Vect(0, kPi / 2, 0));
    ExpectVect(lock.GetRotation(), Vect(0, kPi / 2, 0), 1e-7);
}

// Moves part of the turn from the rotation into the axis while their product stays the same. About
// z the angles simply add: 0.2 + 0 equals -0.3 + 0.5.
TEST(CsgTransformParams, TurnRotationAxisKeepsTheMatrix) {
    CsgTransformParams p;
    p.SetRotation(Vect(0, 0, 0.2));
    const CqvMatrix4 before = p.GetMatrix();
    p.TurnRotationAxis(Vect(0, 0, 0.5));
    ExpectVect(p.GetRotationAxis(), Vect(0, 0, 0.5), 1e-12);
    ExpectVect(p.GetRotation(), Vect(0, 0, -0.3), 1e-12);
    ExpectMatrix(p.GetMatrix(), before, 1e-12);

    Rng rng(4);
    for (int n = 0; n < 30; ++n) {
        CsgTransformParams q = RandomTransform(rng);
        const CqvMatrix4 m = q.GetMatrix();
        q.TurnRotationAxis(rng.V(-1, 1));
        ExpectMatrix(q.GetMatrix(), m, 1e-9);
    }
}

TEST(CsgTransformParams, FromMatrixGivesComponentsBack) {
    Rng rng(5);
    for (int n = 0; n < 50; ++n) {
        CsgTransformParams p;
        p.SetTranslation(rng.V(-5, 5));
        // The y angle stays inside a quarter turn and x and z inside a half turn, so the matrix
        // has one matching triple in the usual range and the components can be compared directly.
        p.SetRotation(Vect(rng.U(-3, 3), rng.U(-1.5, 1.5), rng.U(-3, 3)));
        p.SetScaling(rng.Scaling());
        // A matrix holds no record of pivots. None were set here, so its last column is the
        // translation itself.
        const CsgTransformParams back(p.GetMatrix());
        ExpectVect(back.GetTranslation(), p.GetTranslation(), 1e-12);
        ExpectVect(back.GetScaling(), p.GetScaling(), 1e-12);
        ExpectVect(back.GetRotation(), p.GetRotation(), 1e-10);
        ExpectMatrix(back.GetMatrix(), p.GetMatrix(), 1e-12);
    }

    CsgTransformParams p;
    p.SetTranslation(Vect(5, 0, 0));
    p.SetScaling(Vect(2, 3, 4));
    p.SetRotation(Vect(0.3, -0.2, 0.5));
    const CsgTransformParams back(p.GetMatrix());
    ExpectVect(back.GetTranslation(), Vect(5, 0, 0), 1e-14);
    ExpectVect(back.GetScaling(), Vect(2, 3, 4), 1e-14);
    ExpectVect(back.GetRotation(), Vect(0.3, -0.2, 0.5), 1e-14);

    CqvMatrix4 flat = p.GetMatrix();
    // A zero first column has length 0, so there is no direction to recover a rotation from. The x
    // scale becomes 0, the other scales survive, and the rotation falls back to zero angles.
    flat.a00 = flat.a10 = flat.a20 = 0.0;
    const CsgTransformParams degenerate(flat);
    EXPECT_EQ(degenerate.GetScaling().x, 0.0);
    ExpectVect(degenerate.GetScaling(), Vect(0, 3, 4), 1e-14);
    ExpectVect(degenerate.GetRotation(), Vect(0, 0, 0), 0.0);
}

TEST(CsgTransformParams, Examples) {
    CsgTransformParams identity;
    ExpectMatrix(identity.GetMatrix(), CqvMatrix4::Identity, 0.0);
    ExpectVect(identity.GetRotationPivot(), Vect(0, 0, 0), 0.0);

    CsgTransformParams turned;
    turned.SetTranslation(Vect(1, 2, 3));
    turned.SetRotation(Vect(0, 0, kPi / 2));
    // The quarter turn takes (1, 0, 0) to (0, 1, 0), and the translation makes it (1, 3, 3). The
    // vector versions below skip the translation.
    ExpectVect(turned.TransformPoint(Vect(1, 0, 0)), Vect(1, 3, 3), 1e-15);
    ExpectVect(turned.InverseTransformPoint(Vect(1, 3, 3)), Vect(1, 0, 0), 1e-15);
    ExpectVect(turned.TransformVector(Vect(1, 0, 0)), Vect(0, 1, 0), 1e-15);
    ExpectVect(turned.InverseTransformVector(Vect(0, 1, 0)), Vect(1, 0, 0), 1e-15);
    // The translation is multiplied by the weight: (0, 1, 0) + 2 * (1, 2, 3) = (2, 5, 6), and the
    // weight 2 is passed through without division.
    const CsgTransformParams::Homogeneous h = turned.TransformHomogeneous({1, 0, 0, 2});
    EXPECT_NEAR(h[0], 2, 1e-15);
    EXPECT_NEAR(h[1], 5, 1e-15);
    EXPECT_NEAR(h[2], 6, 1e-15);
    EXPECT_EQ(h[3], 2);
    const CsgTransformParams::Homogeneous back = turned.InverseTransformHomogeneous(h);
    EXPECT_NEAR(back[0], 1, 1e-15);
    EXPECT_NEAR(back[1], 0, 1e-15);

    CsgTransformParams scaled;
    scaled.SetScaling(Vect(2, 2, 2));
    const Vect before = scaled.TransformPoint(Vect(0.5, -1, 3));
    // Scaling by 2 about x = 1 gives 1 + 2 * (x - 1) = 2x - 1, so a compensation of 1 is needed to
    // match the old 2x.
    scaled.SetScalingPivot(Vect(1, 0, 0));
    ExpectVect(scaled.TransformPoint(Vect(0.5, -1, 3)), before, 1e-15);
    ExpectVect(scaled.GetScalingCompensation(), Vect(1, 0, 0), 0.0);
    scaled.SetScaling(Vect(4, 4, 4));
    // The compensation from the scale of 2 remains in force, so the pivot maps to 1 + 1 = 2
    // whatever the new scale is.
    ExpectVect(scaled.TransformPoint(Vect(1, 0, 0)), Vect(2, 0, 0), 1e-15);
}

// The pivot references, mode and orientation belong to the target and survive assignment.
// Comparison ignores the references too, so two transforms with the same components are equal even
// when these differ.
TEST(CsgTransformParams, AssignmentAndComparisonLeaveThePivotToolState) {
    CsgTransformParams target;
    target.SetPivotReferenceA(Vect(1, 2, 3));
    target.SetPivotReferenceB(Vect(4, 5, 6));
    target.SetPivotReferenceMode(7);
    target.SetPivotOrientation(Vect(0.1, 0.2, 0.3));
    Rng rng(6);
    const CsgTransformParams source = RandomTransform(rng);
    target = source;
    EXPECT_TRUE(target == source);
    ExpectMatrix(target.GetMatrix(), source.GetMatrix(), 0.0);
    ExpectVect(target.GetPivotReferenceA(), Vect(1, 2, 3), 0.0);
    ExpectVect(target.GetPivotReferenceB(), Vect(4, 5, 6), 0.0);
    EXPECT_EQ(target.GetPivotReferenceMode(), 7);
    EXPECT_TRUE(target.IsPivotReferenceSet());
    ExpectVect(target.GetPivotOrientation(), Vect(0.1, 0.2, 0.3), 0.0);

    CsgTransformParams other = source;
    other.SetPivotReferenceA(Vect(9, 9, 9));
    EXPECT_FALSE(other != source);
    // The references differed and still compared equal; a change of 1e-6 in a real component must
    // not.
    other.SetScalingCompensation(other.GetScalingCompensation() + Vect(0, 1e-6, 0));
    EXPECT_TRUE(other != source);

    // A copy's cache follows its components.
    CsgTransformParams cached;
    // Reads the matrix first so that an identity matrix may already be cached when the new
    // components arrive.
    cached.GetMatrix();
    cached = source;
    cached.Translate(Vect(1, 0, 0));
    ExpectMatrix(cached.GetMatrix(), Reference(cached), 1e-12);

    // Reset clears the components and the reference points but keeps the mode and the flag that a
    // reference was set.
    target.Reset();
    ExpectMatrix(target.GetMatrix(), CqvMatrix4::Identity, 0.0);
    ExpectVect(target.GetPivotReferenceA(), Vect(0, 0, 0), 0.0);
    EXPECT_EQ(target.GetPivotReferenceMode(), 7);
    EXPECT_TRUE(target.IsPivotReferenceSet());
}

// The unique_ptr does not call its deleter for a null pointer, so a failed tmpfile never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::vector<unsigned char> BytesOf(std::FILE* f) {
    // Moving the position is also required by C between writing and reading one stream. The
    // position is left at the end, so a caller that wants to read again must rewind.
    std::rewind(f);
    std::vector<unsigned char> out;
    // The result is held in an int, which keeps a 0xff byte distinct from EOF.
    for (int c; (c = std::fgetc(f)) != EOF;)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

TEST(CsgTransformParams, ArchiveLayoutOfTheIdentity) {
    // Declared before the wrappers that use the raw pointer, so it is destroyed after them.
    File f(std::tmpfile());
    CqvFile file(f.get());
    CqvArchive out(file, CqvArchive::store);
    out << CsgTransformParams();
    // The archive is still open at this point, so its bytes must already have reached the stream.
    const std::vector<unsigned char> bytes = BytesOf(f.get());
    // Eight vectors of three 8-byte doubles make 192 bytes. It is a fatal check, since the loop
    // below depends on the layout.
    ASSERT_EQ(bytes.size(), 192u);
    // 1.0 as a little-endian IEEE double.
    const unsigned char one[8] = {0, 0, 0, 0, 0, 0, 0xf0, 0x3f};
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Scaling is the third vector, bytes 48 to 71. As 48 is a multiple of 8, i % 8 is the
        // byte's place within its double.
        const bool scaling = i >= 48 && i < 72;
        EXPECT_EQ(bytes[i], scaling ? one[i % 8] : 0) << "byte " << i;
    }
}

TEST(CsgTransformParams, ArchiveReloadsTheSameMatrix) {
    Rng rng(8);
    for (int n = 0; n < 50; ++n) {
        const CsgTransformParams p = RandomTransform(rng);
        File f(std::tmpfile());
        CqvFile file(f.get());
        CqvArchive out(file, CqvArchive::store);
        out << p;
        std::rewind(f.get());
        CqvArchive in(file, CqvArchive::load);
        // Starts from unrelated values, so a component that loading fails to replace shows up as a
        // mismatch.
        CsgTransformParams back = RandomTransform(rng);
        in >> back;
        ExpectMatrix(back.GetMatrix(), p.GetMatrix(), 1e-10);
        // The compensations must return exactly, while the pivot offset may differ by rounding.
        ExpectVect(back.GetRotationCompensation(), p.GetRotationCompensation(), 0.0);
        ExpectVect(back.GetScalingCompensation(), p.GetScalingCompensation(), 0.0);
        ExpectVect(back.GetRotationPivotOffset(), p.GetRotationPivotOffset(), 1e-10);
    }
}

TEST(CsgTransformParams, ShortArchiveThrowsAndKeepsTheTransform) {
    Rng rng(9);
    File f(std::tmpfile());
    CqvFile file(f.get());
    CqvArchive out(file, CqvArchive::store);
    out << RandomTransform(rng);
    std::vector<unsigned char> bytes = BytesOf(f.get());
    // 100 bytes hold twelve doubles and half of the next, so loading fails after several vectors
    // have been read. Writing them straight into the transform would leave it half changed.
    bytes.resize(100);
    File g(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), g.get());
    std::rewind(g.get());
    CqvFile shortFile(g.get());
    CqvArchive in(shortFile, CqvArchive::load);
    CsgTransformParams kept = RandomTransform(rng);
    const CsgTransformParams before = kept;
    EXPECT_THROW(in >> kept, CqvArchiveException);
    // The components must be as they were before the failed load, so a caller that catches the
    // exception can go on using the transform.
    EXPECT_TRUE(kept == before);
}

} // namespace
