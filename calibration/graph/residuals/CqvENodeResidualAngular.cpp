/*
 * Measures how far the angle at the middle one of three points is from a right angle, and
 * differentiates that measure. Evaluate and ComputeConstraintJacobian both ask CanCompute first,
 * then fetch the points through ReadPoints, which looks the ids up and evaluates the nodes. Clones
 * share the feature composite, so it has to outlive them too.
 */
#include "calibration/graph/residuals/CqvENodeResidualAngular.h"

#include <cmath>

CqvENodeResidualAngular<CqvENode*>::CqvENodeResidualAngular(CqvENodeCompositeMap* features,
                                                            const std::list<int>& pointIds)
    : m_features(features), m_pointIds(pointIds) {
    m_value = 0.0;
}

CqvENode* CqvENodeResidualAngular<CqvENode*>::Clone() const {
    return new CqvENodeResidualAngular<CqvENode*>(m_features, m_pointIds);
}

bool CqvENodeResidualAngular<CqvENode*>::ReadPoints(CqvVect3<double> points[3]) const {
    if (!m_features || m_pointIds.size() != 3)
        return false;
    int i = 0;
    for (int id : m_pointIds) {
        auto* node = dynamic_cast<PointNode*>(m_features->GetSon(id));
        if (!node || !node->IsInitialized())
            return false;
        node->Evaluate();
        points[i++] = *node->GetData();
    }
    return true;
}

bool CqvENodeResidualAngular<CqvENode*>::CanCompute() const {
    CqvVect3<double> p[3];
    if (!ReadPoints(p))
        return false;
    const CqvVect3<double> a = p[0] - p[1], b = p[2] - p[1];
    // Both squared lengths become divisors. The test also fails for NaN coordinates and when an
    // outer id equals the middle one.
    return a.Dot(a) > 0.0 && b.Dot(b) > 0.0;
}

void CqvENodeResidualAngular<CqvENode*>::Evaluate() {
    m_value = 0.0;
    if (CanCompute()) {
        CqvVect3<double> p[3];
        ReadPoints(p);
        const CqvVect3<double> a = p[0] - p[1], b = p[2] - p[1];
        m_value = 100.0 * std::fabs(a.Dot(b)) / (std::sqrt(a.Dot(a)) * std::sqrt(b.Dot(b)));
    }
    SetValid();
}

void CqvENodeResidualAngular<CqvENode*>::ComputeConstraintJacobian(double* output) {
    if (!CanCompute())
        return;
    CqvVect3<double> p[3];
    ReadPoints(p);
    const CqvVect3<double> a = p[0] - p[1], b = p[2] - p[1];
    const double aa = a.Dot(a), bb = b.Dot(b), c = a.Dot(b);
    const double length = std::sqrt(aa) * std::sqrt(bb);
    // d|c|/L: the sign of the cosine; at a right angle either side will do,
    // the square that is minimised is smooth there.
    const double s = (c < 0.0 ? -100.0 : 100.0) / length;
    // The part of b along a is taken out, because stretching an arm does not change the angle.
    const CqvVect3<double> da = (b - a * (c / aa)) * s;
    const CqvVect3<double> db = (a - b * (c / bb)) * s;
    // Moving P1 shifts both arms the opposite way, so the three blocks sum to zero. For P0 =
    // (1,0,0), P1 = (0,0,0), P2 = (1,1,0), s is 70.71, da = (0, 70.71, 0), db = (35.36, -35.36, 0)
    // and dm = (-35.36, -35.36, 0).
    const CqvVect3<double> dm = (da + db) * -1.0;
    const CqvVect3<double> blocks[3] = {da, dm, db};
    for (int i = 0; i < 3; ++i) {
        output[3 * i] = blocks[i].x;
        output[3 * i + 1] = blocks[i].y;
        output[3 * i + 2] = blocks[i].z;
    }
}
