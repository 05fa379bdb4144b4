/*
 * Computes the two-component error between an observed image point, corrected for distortion, and
 * the projection of a 3-D point, together with its Jacobian. Resolve finds the typed camera,
 * observation and point again only after the sons change; Evaluate then brings stale sons up to
 * date and projects. The camera's presented values hold only while the camera is valid, so they
 * are read after the sons are evaluated, and ComputeJacobian starts with Evaluate for that reason.
 */
#include "calibration/graph/residuals/CqvENodeResidualProj.h"

#include "calibration/graph/nodes/CqvEExtMapMapAccessor.h"
#include "calibration/graph/nodes/CqvENodeCast.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/residuals/CqvENode_ext.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "foundation/cameras/CameraGeometry.h"

CqvENodeResidualProj::CqvENodeResidualProj(CqvENode* camera, CqvENode* observation, CqvENode* point)
    : CqvENodeCompositeVector(3) {
    SetSon(0, camera);
    SetSon(1, observation);
    SetSon(2, point);
}

void CqvENodeResidualProj::PrintBody(std::ostream& out, int indentation) const {
    CqvEDataHolder<CqvVect2<double>>::PrintBody(out, indentation);
    CqvENodeCompositeVector::PrintBody(out, indentation);
}

// A camera shared by several residuals becomes a separate copy in each clone.
CqvENode* CqvENodeResidualProj::Clone() const {
    CqvENode* sons[3];
    for (int i = 0; i < 3; ++i)
        sons[i] = GetSon(i) ? GetSon(i)->Clone() : nullptr;
    return new CqvENodeResidualProj(sons[0], sons[1], sons[2]);
}

namespace {

using ObservationNode = CqvENode_ext<CqvEExtMapMapAccessor<CqvVect2<double>, int>>;
using PointNode = CqvENode_s<CqvVect3<double>, CqvVect3<double>>;

} // namespace

void CqvENodeResidualProj::Resolve() const {
    if (m_resolvedGeneration == GetSonsGeneration())
        return;
    for (int i = 0; i < 3; ++i)
        m_resolvedSons[i] = GetSon(i);
    // The sons a calibration gives, known by their exact type before any
    // cast: minimisations make a residual per observation each time.
    m_camera = CastExpecting<CqvNodeShot, CqvENodeCamera>(GetSon(0));
    const auto* observed = CastExpecting<ObservationNode, CqvEDataHolder<CqvVect2<double>>>(GetSon(1));
    // This is the address of the son's data, not a copy, so values the son later writes there are
    // seen without resolving again.
    m_observed = observed ? observed->GetData() : nullptr;
    m_point = CastExpecting<PointNode, PointNode>(GetSon(2));
    m_pointValue = m_point ? m_point->GetData() : nullptr;
    m_resolvedGeneration = GetSonsGeneration();
}

CqvENodeCamera* CqvENodeResidualProj::GetCamera() const {
    Resolve();
    return m_camera;
}

CqvENode_s<CqvVect3<double>, CqvVect3<double>>* CqvENodeResidualProj::GetPoint() const {
    Resolve();
    return m_point;
}

const double* CqvENodeResidualProj::GetObservedData() const {
    Resolve();
    return m_observed ? &m_observed->x : nullptr;
}

const double* CqvENodeResidualProj::GetPointData() const {
    Resolve();
    return m_pointValue ? &m_pointValue->x : nullptr;
}

void CqvENodeResidualProj::Evaluate() {
    // The inner loop of every minimisation: sons that are valid already are
    // passed over without a call.
    if (m_flags & kValid)
        return;
    Resolve();
    for (CqvENode* son : m_resolvedSons)
        if (son && !(son->GetFlags() & kValid))
            son->Evaluate();
    if (m_camera && m_observed && m_pointValue) {
        const CqvENodeCamera::Presented& c = m_camera->GetPresented();
        const CqvVect3<double>& x = *m_pointValue;
        const CqvPoint2d e = ProjectWithJacobian(c.rotation, c.center, c.focal, c.aspect, c.distortion,
                                                 CqvPoint2d(c.principalPoint.x, c.principalPoint.y),
                                                 CqvPoint2d(m_observed->x, m_observed->y), x);
        m_value.x = e.x;
        m_value.y = e.y;
    }
    m_flags |= kValid;
}

void CqvENodeResidualProj::ComputeJacobian(double* jacobian) {
    // A missing son leaves the whole matrix at zero, and a camera without a rotation node leaves
    // columns 3 to 5 at zero.
    for (int i = 0; i < 2 * kColumnCount; ++i)
        jacobian[i] = 0.0;
    Evaluate();
    // Evaluate returns before resolving when the node is already valid.
    Resolve();
    if (!m_camera || !m_observed || !m_pointValue)
        return;
    const CqvENodeCamera::Presented& c = m_camera->GetPresented();
    const CqvVect3<double>& X = *m_pointValue;
    const CqvEMatrixRot3& R = c.rotation;
    const double f = c.focal;
    const double a = c.aspect;
    const double k = c.distortion;

    // The derivatives below are those of e = (u s - f xn, v s - f yn), where s corrects the
    // observation for distortion. With f = 1000, a = 1, k = 0.1, u = 100 and v = 0, r2 is 10000,
    // kappa is 0.001 and s is 1.001.
    const double u = m_observed->x - c.principalPoint.x;
    const double v = (m_observed->y - c.principalPoint.y) / a;
    const double invF2 = 1.0 / (f * f);
    const double r2 = u * u + v * v;
    const double kappa = k * r2 * invF2;
    const double s = 1.0 + kappa;

    const CqvVect3<double> d = X - c.center;
    const CqvVect3<double> p = R.Transform(d);
    const double iz = 1.0 / p.z;
    const double xn = p.x * iz;
    const double yn = p.y * iz;
    // d e / d (camera point): rows (-f/z)(1, 0, -xn) and (-f/z)(0, 1, -yn).
    const double g = -f * iz;

    double* j0 = jacobian;
    double* j1 = jacobian + kColumnCount;

    // Point columns: (d e / d p) R; the centre enters with the opposite sign.
    for (int col = 0; col < 3; ++col) {
        // R is stored by rows, so these are the entries of its column col: how the camera point
        // moves along with that world axis.
        const double r0 = R[col], r1 = R[3 + col], r2c = R[6 + col];
        const double dx = g * (r0 - xn * r2c);
        const double dy = g * (r1 - yn * r2c);
        j0[11 + col] = dx;
        j1[11 + col] = dy;
        j0[col] = -dx;
        j1[col] = -dy;
    }

    // Rotation columns: (d e / d p) (dR/dt_k) d, through the rotation node's
    // derivatives (transposed with the camera's rotation).
    if (c.rotationNode) {
        double dr[27];
        c.rotationNode->GetRotationDerivatives(dr);
        const bool transposed = m_camera->IsRotationTransposed() != 0;
        const double dv[3] = {d.x, d.y, d.z};
        for (int kk = 0; kk < 3; ++kk) {
            double q[3];
            for (int i = 0; i < 3; ++i) {
                double sum = 0.0;
                for (int j = 0; j < 3; ++j) {
                    // A transposed camera has R[i][j] = V[j][i], V being the rotation node's
                    // matrix, so the derivative entry swaps as well: i = 0, j = 2 reads entry 6
                    // instead of 2.
                    const int e = transposed ? 3 * j + i : 3 * i + j;
                    sum += dr[3 * e + kk] * dv[j];
                }
                q[i] = sum;
            }
            j0[3 + kk] = g * (q[0] - xn * q[2]);
            j1[3 + kk] = g * (q[1] - yn * q[2]);
        }
    }

    // The presented scales multiply columns 6 to 9 on top of the plain derivatives; the scale
    // getters of CqvENodeCamera itself return 1.
    const double sx = c.pixelScale.x;
    const double sy = c.pixelScale.y;
    // Principal point x: u falls by one.
    j0[6] = (-s - 2.0 * k * u * u * invF2) * sx;
    // A shift in x reaches the y error only through r2, so this entry is zero when k is 0. With
    // the numbers above, j0[6] is -1.001 - 0.002 = -1.003 before scaling.
    j1[6] = (-2.0 * k * u * v * invF2) * sx;
    // Principal point y: v falls by 1/a.
    j0[7] = (-2.0 * k * u * v * invF2 / a) * sy;
    j1[7] = ((-s - 2.0 * k * v * v * invF2) / a) * sy;
    // Aspect ratio: v scales by -1/a.
    const double dKappaDa = -2.0 * k * v * v * invF2 / a;
    // u does not contain the aspect ratio, so the x error changes only through kappa, while the y
    // error also changes through v.
    j0[8] = (u * dKappaDa) * c.pixelAspect;
    j1[8] = (-(v / a) * s + v * dKappaDa) * c.pixelAspect;
    // Focal length: kappa scales by -2/f.
    const double dKappaDf = -2.0 * kappa / f;
    // The focal length acts twice: on the observation through kappa, and directly on the
    // projection f xn, which gives the - xn.
    j0[9] = (u * dKappaDf - xn) * c.pixelScaleX;
    j1[9] = (v * dKappaDf - yn) * c.pixelScaleX;
    // Distortion.
    j0[10] = u * r2 * invF2;
    // The error is linear in k, so k itself drops out; the numbers above give j0[10] = 100 * 10000
    // / 1000000 = 1.
    j1[10] = v * r2 * invF2;
}
