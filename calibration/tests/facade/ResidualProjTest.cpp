// The reprojection residual node: its value against the pinhole model and
// the foundation's residual functions, and its analytic Jacobian against
// central differences of its own value.
#include "GraphTestSupport.h"

#include "calibration/graph/residuals/CqvENodeResidualProj.h"
#include "calibration/graph/residuals/CqvENode_ext.h"
#include "calibration/graph/residuals/CqvObservationTable.h"
#include "foundation/cameras/CameraGeometry.h"
#include "foundation/geometry/CqvQuaternion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>

namespace {

// A residual over a camera (or shot) whose every parameter is a scalar
// leaf, with the fourteen leaves in Jacobian column order.
struct Problem {
    // Builds the whole node graph behind one residual. The camera keeps a pointer to the device
    // member, which is initialised before this body runs and destroyed only after the destructor
    // body has finished.
    Problem(bool shot, int transposed, int kind, bool relative)
        : device(V2(1.25, 0.8), V2(0.1, -0.05), 640, 480) {
        if (shot) {
            auto* s = new CqvNodeShot(transposed, 1);
            s->SetScanDevice(&device);
            camera = s;
        } else {
            camera = new CqvENodeCamera(transposed, 1);
        }
        GiveScalarParameters(camera, kind, relative);
        point = new Point3Node(true);
        observation = new CqvENodeLeaf<V2>(V2(0, 0), false);
        residual = new CqvENodeResidualProj(camera, observation, point);
        // The residual is entered as its own father, so it has one father link without a node
        // above it. The destructor takes exactly this link away again.
        residual->AddFather(residual);
        // Column order is centre 0-2, rotation 3-5, principal point 6-7, aspect ratio 8, focal
        // length 9, distortion 10, point 11-13. The Jacobian test indexes both the leaves and the
        // matrix by it, so the two must change together.
        for (int i = 0; i < 3; ++i)
            leaves[i] = CenterOf(camera)->GetComponentLeaf(i);
        // A son that is not a scalar leaf gives a null pointer here, which the Jacobian test
        // asserts against. The pointers are taken once, so the rotation node has to keep these
        // sons while the leaves are in use.
        for (int i = 0; i < 3; ++i)
            leaves[3 + i] = dynamic_cast<ScalarLeaf*>(RotationOf(camera)->GetSon(i));
        leaves[6] = PrincipalPointOf(camera)->GetComponentLeaf(0);
        leaves[7] = PrincipalPointOf(camera)->GetComponentLeaf(1);
        leaves[8] = ScalarOf(camera, CqvENodeCamera::kAspectRatio);
        leaves[9] = ScalarOf(camera, CqvENodeCamera::kFocalLength);
        leaves[10] = ScalarOf(camera, CqvENodeCamera::kDistortion);
        for (int i = 0; i < 3; ++i)
            leaves[11 + i] = point->GetComponentLeaf(i);
    }
    ~Problem() { residual->RemoveFather(residual); }
    // A copy would remove the same father link a second time, and its camera would still point at
    // the first Problem's device.
    Problem(const Problem&) = delete;
    Problem& operator=(const Problem&) = delete;

    // Evaluates first, so a leaf changed just before is taken in. The result is returned by value,
    // which lets a caller hold the errors of two different states side by side.
    V2 Value() {
        residual->Evaluate();
        return *residual->GetData();
    }

    FakeScanDevice device;
    CqvENodeCamera* camera;
    Point3Node* point;
    CqvENodeLeaf<V2>* observation;
    CqvENodeResidualProj* residual;
    std::array<ScalarLeaf*, 14> leaves{};
};

// Places the point in front of the camera at camera coordinates (x, y, z)
// and observes it near its image.
void PlacePoint(Problem& p, double x, double y, double z, const V2& observed) {
    // The camera's leaves may just have been set, so it is evaluated before its rotation and
    // centre are read.
    p.camera->Evaluate();
    // Inverts q = R(X - C): the transpose of a rotation is its inverse, so X = C + R^T q lands on
    // the requested camera coordinates for every rotation. z must not be zero, since the model
    // divides by it.
    const CqvMatrix33 rt = Transpose3x3(p.camera->GetRotation());
    SetVector(p.point, p.camera->GetOpticalCenter() + rt.Transform(V3(x, y, z)));
    p.observation->SetData(observed);
}

// The model written out independently of the foundation.
V2 Pinhole(const CqvMatrix33& r, const V3& c, double f, double a, double k, const V2& pp, const V2& o,
           const V3& x) {
    // The distortion correction is applied to the observed position, not to the projection, and
    // the aspect ratio divides the observed y only. With o = (0.9, 0.6), pp = (0.1, -0.2), a = 2,
    // f = 3 and k = 0.7, u is 0.8, v is 0.4 and kappa is 0.7 * 0.8 / 9, about 0.062.
    const double u = o.x - pp.x;
    const double v = (o.y - pp.y) / a;
    const double kappa = k * (u * u + v * v) / (f * f);
    const V3 q = r.Transform(x - c);
    return V2(u * (1 + kappa) - f * q.x / q.z, v * (1 + kappa) - f * q.y / q.z);
}

TEST(ResidualProj, WorkedCases) {
    // R = I, C = 0, f = 1, a = 1, p = 0, k = 0, X = (1, 2, 4), o = (0.25, 0.5).
    Problem p(false, 0, 1, false);
    // Only rotation, principal point, point and observation are set for this case. The other
    // values named above are those a new Problem starts with, so the case depends on them too.
    p.camera->SetRotation(CqvEMatrixRot3(), 1, false);
    SetVector(PrincipalPointOf(p.camera), V2(0, 0));
    SetVector(p.point, V3(1, 2, 4));
    p.observation->SetData(V2(0.25, 0.5));
    const V2 e = p.Value();
    // Exact comparison works because 1/4 and 2/4 have no rounding error in binary.
    EXPECT_EQ(e.x, 0.0);
    EXPECT_EQ(e.y, 0.0);

    // Distortion vanishes at the principal point.
    ScalarOf(p.camera, CqvENodeCamera::kFocalLength)->SetData(3.0);
    // With u = v = 0, kappa is zero whatever k is, so only the projected part, -0.75 and -1.5, is
    // left.
    ScalarOf(p.camera, CqvENodeCamera::kDistortion)->SetData(0.7);
    SetVector(PrincipalPointOf(p.camera), V2(0.1, -0.2));
    p.observation->SetData(V2(0.1, -0.2));
    const V2 atCentre = p.Value();
    EXPECT_DOUBLE_EQ(atCentre.x, -3.0 * 1 / 4);
    EXPECT_DOUBLE_EQ(atCentre.y, -3.0 * 2 / 4);

    // Doubling the aspect ratio halves v and changes kappa, not the
    // projected part of ey.
    p.observation->SetData(V2(0.9, 0.6));
    const double u = 0.8;
    // For a = 1, kappa is 0.7 * 1.28 / 9, about 0.0996, and for a = 2 about 0.0622. So ex moves as
    // well, from about 0.130 to 0.100, although a divides only the y part.
    for (double a : {1.0, 2.0}) {
        ScalarOf(p.camera, CqvENodeCamera::kAspectRatio)->SetData(a);
        const double v = 0.8 / a;
        const double kappa = 0.7 * (u * u + v * v) / 9.0;
        const V2 e2 = p.Value();
        EXPECT_NEAR(e2.x, u * (1 + kappa) - 0.75, 1e-15);
        EXPECT_NEAR(e2.y, v * (1 + kappa) - 1.5, 1e-15);
    }
}

TEST(ResidualProj, MatchesThePinholeModelAndTheFoundation) {
    std::mt19937 random(28);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int trial = 0; trial < 50; ++trial) {
        // The remainders mix the variants without running every combination. Relative trials are
        // multiples of 4 and therefore plain cameras; relative shots come up in the Jacobian test.
        const bool shot = trial % 2 == 1;
        Problem p(shot, trial % 3 == 0, trial % 7, trial % 4 == 0);
        const CqvEMatrixRot3 r(
            QuaternionFromRotationVector(V3(unit(random), unit(random), unit(random)) * 2.0)
                .GetRotationMatrix());
        // Kind and relative flag repeat those given to the constructor, so the rotation keeps the
        // parametrisation the Problem was built with.
        p.camera->SetRotation(r, trial % 7, trial % 4 == 0);
        SetVector(CenterOf(p.camera), V3(unit(random), unit(random), unit(random)) * 10.0);
        // A shot takes principal point and focal length in the scan device's units, a plain camera
        // in pixels. The observation is in pixels for both.
        SetVector(PrincipalPointOf(p.camera), shot ? V2(0.6 + 0.1 * unit(random), 0.3 + 0.1 * unit(random))
                                                   : V2(320 + 20 * unit(random), 240 + 20 * unit(random)));
        ScalarOf(p.camera, CqvENodeCamera::kFocalLength)
            ->SetData(shot ? 1.5 + 0.2 * unit(random) : 900 + 100 * unit(random));
        ScalarOf(p.camera, CqvENodeCamera::kAspectRatio)->SetData(1.0 + 0.1 * unit(random));
        ScalarOf(p.camera, CqvENodeCamera::kDistortion)->SetData(0.3 * unit(random));
        // Depths run from 2 to 6, so the point stays in front of the camera and the division by
        // depth is well conditioned.
        PlacePoint(p, unit(random), unit(random), 4.0 + 2.0 * unit(random),
                   V2(320 + 200 * unit(random), 240 + 200 * unit(random)));
        const V2 e = p.Value();

        // These getters give pixel values for a shot too, which is why one model call serves both
        // kinds of camera. They are read after Value() has evaluated the graph.
        CqvENodeCamera& c = *p.camera;
        const V2 pp = c.GetPrincipalPoint();
        const V2 o = *p.observation->GetData();
        const V3 x = *p.point->GetData();
        const V2 model = Pinhole(c.GetRotation(), c.GetOpticalCenter(), c.GetFocalLength(),
                                 c.GetAspectRatio(), c.GetDistortion(), pp, o, x);
        // The bound is absolute for errors near zero and relative for errors of hundreds of
        // pixels.
        EXPECT_NEAR(e.x, model.x, 1e-9 * (1 + std::fabs(model.x)));
        EXPECT_NEAR(e.y, model.y, 1e-9 * (1 + std::fabs(model.y)));

        const CqvPoint2d foundation =
            ProjectWithJacobian(c.GetRotation(), c.GetOpticalCenter(), c.GetFocalLength(), c.GetAspectRatio(),
                                c.GetDistortion(), CqvPoint2d(pp.x, pp.y), CqvPoint2d(o.x, o.y), x);
        // Equality is exact here: the node has to give the same bits as ProjectWithJacobian, so
        // even a reordering of the arithmetic on one side can fail this.
        EXPECT_EQ(e.x, foundation.x);
        EXPECT_EQ(e.y, foundation.y);

        CqvDisto1Camera model2;
        ASSERT_TRUE(c.GetDisto1Camera(model2));
        // This route passes the camera as one CqvDisto1Camera instead of separate parameters, and
        // is allowed ten times the rounding of the model comparison.
        const CqvPoint2d pose = CameraPoseParameters(model2, CqvPoint2d(o.x, o.y), x);
        EXPECT_NEAR(e.x, pose.x, 1e-8 * (1 + std::fabs(e.x)));
        EXPECT_NEAR(e.y, pose.y, 1e-8 * (1 + std::fabs(e.y)));
    }
}

// The middle factor of each Euler kind, whose angle near a quarter turn
// puts the kind near gimbal lock.
constexpr int kMiddleAngle[7] = {-1, 1, 2, 0, 2, 0, 1};

// One combination of settings; the loops below form the full product, 7 kinds times 2^5, or 224
// cases.
struct JacobianCase {
    int kind;
    bool relative;
    int transposed;
    bool shot;
    double k;
    bool special; // near gimbal lock (Euler kinds) or the zero rotation vector (kind 0)
};

// Labels a failure with its case, for example "kind 3 relative shot k=0.3 special".
std::string Describe(const JacobianCase& c) {
    std::ostringstream s;
    s << "kind " << c.kind << (c.relative ? " relative" : " absolute") << (c.transposed ? " transposed" : "")
      << (c.shot ? " shot" : " camera") << " k=" << c.k << (c.special ? " special" : "");
    return s.str();
}

// Each of the 14 leaves is moved a little both ways, and the change of the error is compared with
// the matching column of the analytic Jacobian.
TEST(ResidualProj, JacobianMatchesCentralDifferences) {
    std::vector<JacobianCase> cases;
    for (int kind = 0; kind <= 6; ++kind)
        for (bool relative : {false, true})
            for (int transposed : {0, 1})
                for (bool shot : {false, true})
                    for (double k : {0.0, 0.3})
                        for (bool special : {false, true})
                            cases.push_back({kind, relative, transposed, shot, k, special});

    std::mt19937 random(14);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const JacobianCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        Problem p(c.shot, c.transposed, c.kind, c.relative);
        const CqvEMatrixRot3 r(
            QuaternionFromRotationVector(V3(0.4, -0.7, 0.9) + V3(unit(random), unit(random), 0.0) * 0.1)
                .GetRotationMatrix());
        p.camera->SetRotation(r, c.kind, c.relative);
        if (c.special) {
            if (c.kind == 0) {
                // A zero rotation vector has no axis, so a derivative that divides by its length
                // would break down here.
                RotationOf(p.camera)->SetAngles(0.0, 0.0, 0.0);
            } else {
                double angles[3] = {0.3, -0.4, 0.2};
                // Close to the quarter turn but not on it. For kind 3 the angles become about
                // (1.5698, -0.4, 0.2). Kind 0 has the index -1 and must not get here; the branch
                // above takes it.
                angles[kMiddleAngle[c.kind]] = M_PI / 2.0 - 1e-3;
                RotationOf(p.camera)->SetAngles(angles[0], angles[1], angles[2]);
            }
        }
        SetVector(CenterOf(p.camera), V3(1.0, -2.0, 0.5));
        if (c.shot) {
            SetVector(PrincipalPointOf(p.camera), V2(0.7, 0.35));
            ScalarOf(p.camera, CqvENodeCamera::kFocalLength)->SetData(1.5);
            ScalarOf(p.camera, CqvENodeCamera::kAspectRatio)->SetData(0.95);
        } else {
            SetVector(PrincipalPointOf(p.camera), V2(330, 250));
            ScalarOf(p.camera, CqvENodeCamera::kFocalLength)->SetData(800);
            ScalarOf(p.camera, CqvENodeCamera::kAspectRatio)->SetData(1.1);
        }
        ScalarOf(p.camera, CqvENodeCamera::kDistortion)->SetData(c.k);
        // The observation is deliberately off the projection and the principal point. For the
        // plain camera with k = 0, u is 90 and the projection 128, so the error in x is -38, and
        // the aspect and distortion columns are not trivially zero.
        PlacePoint(p, 0.8, -0.6, 5.0, V2(420, 170));

        double jacobian[28];
        // No Value() comes before this call, so the Jacobian must not depend on an earlier
        // evaluation of the residual.
        p.residual->ComputeJacobian(jacobian);
        for (int column = 0; column < 14; ++column) {
            ScalarLeaf* leaf = p.leaves[column];
            ASSERT_NE(leaf, nullptr);
            const double x0 = *leaf->GetData();
            // The step grows with the parameter, 8e-4 for a focal length of 800, so that it is not
            // lost in rounding. The floor of 1 keeps it from being zero for a parameter that is
            // zero.
            const double h = 1e-6 * std::max(1.0, std::fabs(x0));
            leaf->SetData(x0 + h);
            const V2 plus = p.Value();
            leaf->SetData(x0 - h);
            const V2 minus = p.Value();
            // Restored so that the next column is differentiated at the same state the analytic
            // Jacobian was computed for.
            leaf->SetData(x0);
            const double numeric[2] = {(plus.x - minus.x) / (2 * h), (plus.y - minus.y) / (2 * h)};
            for (int row = 0; row < 2; ++row) {
                // Rows are stored one after the other: the focal length derivatives of ex and ey
                // are entries 9 and 23.
                const double analytic = jacobian[14 * row + column];
                EXPECT_NEAR(analytic, numeric[row], 2e-6 * std::max(1.0, std::fabs(analytic)))
                    << "row " << row << " column " << column;
            }
        }
    }
}

TEST(ResidualProj, ShotColumnsAreScaledPixelDerivatives) {
    // Column 9 of a shot is the plain-camera derivative with respect to the
    // pixel focal length times the pixel scale in x; 6 to 8 alike.
    Problem shot(true, 0, 1, false);
    shot.camera->SetRotation(CqvEMatrixRot3(), 1, false);
    SetVector(PrincipalPointOf(shot.camera), V2(0.7, 0.35));
    ScalarOf(shot.camera, CqvENodeCamera::kFocalLength)->SetData(1.5);
    ScalarOf(shot.camera, CqvENodeCamera::kAspectRatio)->SetData(0.95);
    ScalarOf(shot.camera, CqvENodeCamera::kDistortion)->SetData(0.2);
    PlacePoint(shot, 0.3, 0.2, 4.0, V2(400, 300));
    shot.camera->Evaluate();

    Problem plain(false, 0, 1, false);
    plain.camera->SetRotation(CqvEMatrixRot3(), 1, false);
    // The plain camera takes over the shot's values in pixels. Distortion is copied as it is,
    // because kappa divides by f squared and so has no unit.
    SetVector(PrincipalPointOf(plain.camera), shot.camera->GetPrincipalPoint());
    ScalarOf(plain.camera, CqvENodeCamera::kFocalLength)->SetData(shot.camera->GetFocalLength());
    ScalarOf(plain.camera, CqvENodeCamera::kAspectRatio)->SetData(shot.camera->GetAspectRatio());
    ScalarOf(plain.camera, CqvENodeCamera::kDistortion)->SetData(0.2);
    PlacePoint(plain, 0.3, 0.2, 4.0, V2(400, 300));

    // Both must give the same error first, or comparing their derivatives would mean nothing.
    EXPECT_NEAR(shot.Value().x, plain.Value().x, 1e-9);
    double js[28], jp[28];
    shot.residual->ComputeJacobian(js);
    plain.residual->ComputeJacobian(jp);
    // The factors follow from the device: 640 / 1.25 = 512 pixels per unit in x and 480 / 0.8 =
    // 600 in y. The aspect ratio scales with their quotient, the focal length with x.
    const double scale[4] = {512.0, 600.0, 600.0 / 512.0, 512.0};
    for (int row = 0; row < 2; ++row)
        for (int column = 6; column <= 9; ++column)
            EXPECT_NEAR(js[14 * row + column], jp[14 * row + column] * scale[column - 6],
                        1e-9 * (1 + std::fabs(js[14 * row + column])));
}

TEST(ResidualProj, ObservationNodeAndAccessors) {
    CqvObservationTable table;
    // Shot 5 comes first here and feature 8 second, while the observation node below looks up by
    // feature and so takes 8 before 5. The table is declared before the holders, so it outlives
    // the node that points into it.
    table.AddObservation(5, 8, V2(0.25, 0.5));
    auto* camera = new CqvENodeCamera(0, 5);
    GiveScalarParameters(camera, 1, false);
    camera->SetRotation(CqvEMatrixRot3(), 1, false);
    SetVector(PrincipalPointOf(camera), V2(0, 0));
    auto* point = new Point3Node(true);
    SetVector(point, V3(1, 2, 4));
    auto* observation = new CqvENode_ext<CqvEExtMapMapAccessor<V2, int>>(&table.GetByFeature(), 8, 5);
    auto* residual = new CqvENodeResidualProj(camera, observation, point);
    RootHolder hold(residual);
    residual->Evaluate();
    EXPECT_EQ(residual->GetData()->x, 0.0);
    EXPECT_EQ(residual->GetCamera(), camera);
    EXPECT_EQ(residual->GetPoint(), point);
    EXPECT_EQ(residual->GetObservedData()[1], 0.5);
    EXPECT_EQ(residual->GetPointData()[2], 4.0);
    EXPECT_EQ(residual->GetRowCount(), 2);
    EXPECT_EQ(residual->GetDataSize(), 2);

    // A clone works on clones of all three sons and gives the same error.
    auto* clone = dynamic_cast<CqvENodeResidualProj*>(residual->Clone());
    ASSERT_NE(clone, nullptr);
    RootHolder holdClone(clone);
    EXPECT_NE(clone->GetCamera(), camera);
    EXPECT_NE(clone->GetPoint(), point);
    // Moves only the original's point: its ex becomes 0.25 - 1.5 / 4 = -0.125, while the clone
    // must stay at 0. The change must also reach the residual as a lost validity before anything
    // is evaluated again.
    point->GetComponentLeaf(0)->SetData(1.5);
    EXPECT_FALSE(residual->IsValid());
    residual->Evaluate();
    clone->Evaluate();
    EXPECT_EQ(clone->GetData()->x, 0.0);
    EXPECT_NE(residual->GetData()->x, 0.0);

    // A replaced son is seen at the next evaluation.
    auto* other = new Point3Node(true);
    SetVector(other, V3(1, 2, 4));
    // Son 2 is the point, after the camera and the observation, in the order of the constructor's
    // arguments. The error returning from -0.125 to 0 shows that the new son is read.
    residual->SetSon(2, other);
    EXPECT_EQ(residual->GetPoint(), other);
    residual->Evaluate();
    EXPECT_EQ(residual->GetData()->x, 0.0);

    // Without a point the error stays as it was and the Jacobian is zero.
    residual->SetSon(2, nullptr);
    residual->Evaluate();
    EXPECT_EQ(residual->GetPointData(), nullptr);
    // The array is left uninitialised, so the zeros checked below must be written by
    // ComputeJacobian itself.
    double jacobian[28];
    residual->ComputeJacobian(jacobian);
    for (double value : jacobian)
        EXPECT_EQ(value, 0.0);

    std::ostringstream out;
    residual->Print(out, 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The value printed after it is the 0 0 kept from the last evaluation that had a point.
    EXPECT_EQ(out.str().rfind("CqvENodeResidualProj (", 0), 0u);
    EXPECT_NE(out.str().find("\nValue: 0 0\n"), std::string::npos);
}

} // namespace
