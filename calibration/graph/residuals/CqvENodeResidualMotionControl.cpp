/*
 * Sums the squared distances of camera parameters from the middle of their allowed ranges, in
 * units of half the range. ForEachTerm looks up one shot, reads its parameters and bounds, and
 * hands each term to a callback; Evaluate adds the terms up, while ComputeConstraintJacobian
 * writes their derivatives. Sharing that walk keeps the value and the Jacobian on the same set of
 * parameters. An id listed twice counts twice in the value and gets two blocks.
 */
#include "calibration/graph/residuals/CqvENodeResidualMotionControl.h"

#include "calibration/engine/CqvCalibEngine.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "foundation/geometry/RotationParameters.h"

#include <algorithm>
#include <cmath>

namespace {

double LeafValue(CqvENode* node) {
    const auto* leaf = dynamic_cast<CqvENodeLeaf<double>*>(node);
    return leaf ? *leaf->GetData() : 0.0;
}

} // namespace

CqvENodeResidualMotionControl<CqvENode*>::CqvENodeResidualMotionControl(CqvENodeCompositeMap* shots,
                                                                        CqvCalibEngine* engine,
                                                                        const std::list<int>& shotIds)
    : m_shotIds(shotIds), m_shots(shots), m_engine(engine) {
    m_value = 0.0;
}

CqvENode* CqvENodeResidualMotionControl<CqvENode*>::Clone() const {
    return new CqvENodeResidualMotionControl<CqvENode*>(m_shots, m_engine, m_shotIds);
}

bool CqvENodeResidualMotionControl<CqvENode*>::CanCompute() const {
    return !m_shotIds.empty() && m_engine && m_shots;
}

template <class Term> bool CqvENodeResidualMotionControl<CqvENode*>::ForEachTerm(int id, Term term) const {
    auto* shot = dynamic_cast<CqvNodeShot*>(m_shots->GetSon(id));
    if (!shot || !shot->IsInitialized())
        return false;
    // GetOpticalCenter returns a stored value, so the shot has to be current before it is read.
    shot->Evaluate();
    CqvShotOptions& options = m_engine->m_lockTable.shots[id];

    double values[11] = {};
    bool known[11] = {};
    const CqvVect3<double> centre = shot->GetOpticalCenter();
    values[0] = centre.x, values[1] = centre.y, values[2] = centre.z;
    known[0] = known[1] = known[2] = true;
    if (auto* rotation = dynamic_cast<CqvENodeGeneral3Rotation*>(shot->GetSon(CqvENodeCamera::kRotation));
        rotation && rotation->GetKind() == 1) {
        rotation->Evaluate();
        // The angles come from the evaluated matrix, not from the leaves, so they include the
        // reference of a relative rotation. With another kind, columns 3 to 5 stay unknown and
        // take no part.
        const CqvVect3<double> angles = EulerAnglesFromRotation1(*rotation->GetData());
        values[3] = angles.x, values[4] = angles.y, values[5] = angles.z;
        known[3] = known[4] = known[5] = true;
    }
    if (auto* principal = dynamic_cast<CqvENode_s<CqvVect2<double>, CqvVect2<double>>*>(
            shot->GetSon(CqvENodeCamera::kPrincipalPoint))) {
        values[6] = *principal->GetComponentLeaf(0)->GetData();
        values[7] = *principal->GetComponentLeaf(1)->GetData();
        known[6] = known[7] = true;
    }
    values[8] = LeafValue(shot->GetSon(CqvENodeCamera::kAspectRatio));
    values[9] = LeafValue(shot->GetSon(CqvENodeCamera::kFocalLength));
    values[10] = LeafValue(shot->GetSon(CqvENodeCamera::kDistortion));
    known[8] = known[9] = known[10] = true;

    // Parameter bit of each local column.
    static constexpr int kBits[11] = {1, 2, 4, 8, 16, 32, 256, 512, 128, 64, 1024};
    // The bits do not rise with the columns: the aspect ratio in column 8 has bit 128 and the
    // focal length in column 9 has bit 64, after 256 and 512 for the principal point.
    for (int column = 0; column < 11; ++column) {
        const int bit = kBits[column];
        if (!known[column] || !options.IsParameterBounded(bit))
            continue;
        double low = 0.0, high = 0.0;
        options.GetParameterBounds(bit, low, high);
        const double c = (low + high) / 2.0;
        double h = (high - low) / 2.0;
        // NaN compares unequal to 0, so it needs its own test. A range of 10 to 20 with v = 18
        // gives c = 15 and h = 5, hence a term of 0.36 and a derivative of 2 * 3 / 25 = 0.24.
        if (!(h != 0.0) || std::isnan(h))
            h = 1.0;
        term(column, values[column], c, h);
    }
    return true;
}

void CqvENodeResidualMotionControl<CqvENode*>::Evaluate() {
    m_value = 0.0;
    if (CanCompute())
        for (int id : m_shotIds)
            ForEachTerm(id,
                        [&](int, double v, double c, double h) { m_value += ((v - c) / h) * ((v - c) / h); });
    SetValid();
}

void CqvENodeResidualMotionControl<CqvENode*>::ComputeConstraintJacobian(double* output) {
    if (!CanCompute())
        return;
    std::fill(output, output + kBlockSize * m_shotIds.size(), 0.0);
    int block = 0;
    for (int id : m_shotIds) {
        // The block advances even for a shot that adds nothing, which keeps the blocks in step
        // with the id list. Columns 11 to 13 have no term and stay zero.
        double* row = output + kBlockSize * block++;
        ForEachTerm(id,
                    [&](int column, double v, double c, double h) { row[column] = 2.0 * (v - c) / (h * h); });
    }
}
