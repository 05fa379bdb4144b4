// Minimisations over parts of the problem, everything else held still: shot
// by shot, a subset of shots and features, single features. The lock-table
// options of constrained shots are applied here too.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/MinimizeGraph.h"
#include "calibration/graph/visitors/CqvEVisitorLockSetter.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "foundation/geometry/RotationParameters.h"

#include <cmath>
#include <vector>

namespace {

// Every node under the start nodes, each once.
class NodeCollector : public CqvEVisitor {
public:
    explicit NodeCollector(std::vector<CqvENode*>& nodes) : m_nodes(nodes) {}
    bool Visit(CqvENode* node) override {
        m_nodes.push_back(node);
        return true;
    }

private:
    std::vector<CqvENode*>& m_nodes;
};

} // namespace

bool CqvCalibDriver::LockUnderShots(const std::set<int>& shots) {
    // The lock table's options move and lock other shots, and nodes kept
    // out of the record keep the locks they get anywhere.
    if (m_constrainedCameras || !m_lockRecord.GetExcluded().empty())
        return false;
    const auto underShotsOnly = [this](const CqvENode* node) {
        return node->GetFathers().size() == 1 && *node->GetFathers().begin() == m_shots;
    };
    std::vector<CqvENode*> roots, nodes;
    NodeCollector collect(nodes);
    for (int id : shots) {
        CqvENode* shot = m_shots->GetSon(id);
        if (!shot)
            continue;
        if (!underShotsOnly(shot))
            return false;
        roots.push_back(shot);
        collect.Traverse(shot);
    }
    if (roots.empty())
        return false;
    // A node with several fathers must be a son that cameras of the shot
    // map share: then nothing of the features reaches below the shots and
    // these are the shared camera sons that lie under them.
    std::vector<CqvENode*> shared;
    for (CqvENode* node : nodes) {
        if (node->GetFathers().size() < 2)
            continue;
        for (CqvENode* father : node->GetFathers())
            if (!dynamic_cast<CqvENodeCamera*>(father) || !underShotsOnly(father))
                return false;
        shared.push_back(node);
    }
    for (std::size_t i = 0; i < roots.size(); ++i)
        m_lockRecord.PushLevel(roots[i], i == 0);
    for (CqvENode* node : shared) {
        CqvEVisitorLockSetter lock(true, true);
        lock.Traverse(node);
    }
    return true;
}

int CqvCalibDriver::RefineShotsOneByOne(const std::set<int>& shots, const std::set<int>& features,
                                        int freeMask, std::set<int>& failed, bool report, bool weighted) {
    // Only the shots' own parameters are free: the locks that matter lie
    // under them, and saving and setting them over the whole graph for each
    // shot added would cost as much as the graph.
    if (!LockUnderShots(shots)) {
        m_lockRecord.PushLevel(m_shots, true);
        m_lockRecord.PushLevel(m_features, false);
        CqvEVisitorLockSetter lockAll(true, true);
        lockAll.Traverse(m_features);
        LockSharedCameraParameters(true);
    }

    int code = 1;
    bool stopped = false;
    int count = 0;
    const int total = static_cast<int>(shots.size());
    for (int shot : shots) {
        LockShotParameters(shot, 2047 & ~freeMask, true, false);
        const std::set<int> one{shot};
        // The features the shot sees: the others give it no residual.
        std::set<int> seen;
        if (const auto observed = m_observations ? m_observations->GetByShot().find(shot)
                                                 : CqvObservationTable::Index::const_iterator();
            m_observations && observed != m_observations->GetByShot().end())
            for (const auto& [id, position] : observed->second)
                if (features.count(id))
                    seen.insert(id);
        int r = MinimizeGraph(*this, m_itf, one, m_observations ? seen : features, one, {}, m_tolerance,
                              weighted);
        if (r == 0 || r == 3) {
            m_shotStates[shot] = 1;
            if (m_constrainedCameras && ApplyShotOptions())
                r = MinimizeGraph(*this, m_itf, one, m_observations ? seen : features, one, {}, m_tolerance,
                                  weighted);
        }
        if (r == 1) {
            stopped = true;
            break;
        }
        if (r == 0)
            code = 0;
        else
            failed.insert(shot);
        if (report && !ReportCount(count, total)) {
            stopped = true;
            break;
        }
        ++count;
    }

    m_lockRecord.RestoreLevel(-1, true);
    return stopped ? 2 : code;
}

int CqvCalibDriver::RefineShots(const std::set<int>& shots, const std::set<int>& features,
                                std::set<int>& failed, bool report, bool weighted) {
    return RefineShotsOneByOne(shots, features, 2047, failed, report, weighted);
}

int CqvCalibDriver::MinimiseSubset(const std::set<int>& shots, const std::set<int>& features, bool weighted) {
    switch (MinimizeGraph(*this, m_itf, shots, features, shots, features, m_tolerance, weighted)) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 5:
        return 16;
    default:
        return 1;
    }
}

int CqvCalibDriver::RefineFeature(int feature, const std::set<int>& shots) {
    PointNode* node = GetFeatureNode(feature);
    if (!node || !node->IsInitialized())
        return 1;
    const std::set<int> one{feature};
    switch (MinimizeGraph(*this, m_itf, shots, one, {}, one, m_tolerance, false)) {
    case 0:
        return 0;
    case 1:
        return 2;
    default:
        return 1;
    }
}

int CqvCalibDriver::RefineFeatures(const std::set<int>& features, const std::set<int>& shots) {
    std::set<int> initialised;
    for (int id : features)
        if (PointNode* node = GetFeatureNode(id); node && node->IsInitialized())
            initialised.insert(id);
    if (initialised.empty())
        return 1;
    switch (MinimizeGraph(*this, m_itf, shots, initialised, {}, initialised, m_tolerance, false)) {
    case 0:
        return 0;
    case 1:
        return 2;
    default:
        return 1;
    }
}

void CqvCalibDriver::LockSharedCameraParameters(bool lock) {
    std::set<CqvENode*> shared;
    for (const auto& [id, node] : m_shots->GetSons())
        if (auto* shot = dynamic_cast<CqvENodeCamera*>(node))
            shot->CollectSharedSons(shared);
    for (CqvENode* son : shared) {
        CqvEVisitorLockSetter setter(true, lock);
        setter.Traverse(son);
    }
}

bool CqvCalibDriver::ApplyShotOptions() {
    if (!m_constrainedCameras || m_lockTableShots.size() == m_lockTable.shots.size())
        return false;
    bool any = false;
    for (auto& [id, options] : m_lockTable.shots) {
        CqvNodeShot* shot = GetShotNode(id);
        const auto state = m_shotStates.find(id);
        if (!shot || !shot->IsInitialized() || state == m_shotStates.end() || state->second != 1 ||
            m_lockTableShots.count(id))
            continue;
        shot->Evaluate();
        CqvDisto1Camera camera;
        GetShotCamera(id, camera);
        const CqvVect3<double> centre = camera.GetInverseMatrix().GetColumn(3);

        // Fixed angles (Euler angles of kind 1): the whole solution turns
        // about the shot's centre until the shot's rotation has them.
        bool turn = false;
        CqvMatrix33 current = shot->GetRotation();
        CqvVect3<double> angles;
        RotationToParameters(1, current, angles);
        double* angle[3] = {&angles.x, &angles.y, &angles.z};
        for (int i = 0; i < 3; ++i)
            if (options.IsParameterFixed(8 << i)) {
                *angle[i] = options.GetParameterValue(8 << i);
                turn = true;
            }
        if (turn) {
            CqvMatrix33 wanted;
            ParametersToRotation(1, angles, wanted);
            // R A^T = wanted: A = wanted^T R, about the centre.
            const CqvMatrix33 a = Transpose3x3(wanted) * current;
            const CqvVect3<double> shift = centre - a.Transform(centre);
            CqvMthMatrix m(4, 4);
            const double rows[3][3] = {{a.a00, a.a01, a.a02}, {a.a10, a.a11, a.a12}, {a.a20, a.a21, a.a22}};
            const double t[3] = {shift.x, shift.y, shift.z};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c)
                    m.At(r, c) = rows[r][c];
                m.At(r, 3) = t[r];
                m.At(3, r) = 0.0;
            }
            m.At(3, 3) = 1.0;
            ApplyTransform(m);
        }

        // Fixed position coordinates: the whole solution moves until the
        // shot's centre has them.
        bool move = false;
        CqvVect3<double> shift(0.0, 0.0, 0.0);
        double* component[3] = {&shift.x, &shift.y, &shift.z};
        const double now[3] = {centre.x, centre.y, centre.z};
        for (int i = 0; i < 3; ++i)
            if (options.IsParameterFixed(1 << i)) {
                *component[i] = options.GetParameterValue(1 << i) - now[i];
                move = true;
            }
        if (move) {
            CqvMthMatrix m = CqvMthMatrix::MakeScaleMatrix4(1.0);
            m.At(0, 3) = shift.x;
            m.At(1, 3) = shift.y;
            m.At(2, 3) = shift.z;
            ApplyTransform(m);
        }

        // Intrinsic values: the given value enters the leaf; a fixed one is
        // locked, a bounded one is bounded below.
        static constexpr struct {
            int bit;
            int son;
        } kIntrinsics[] = {{64, CqvENodeCamera::kFocalLength},
                           {128, CqvENodeCamera::kAspectRatio},
                           {1024, CqvENodeCamera::kDistortion}};
        for (const auto& entry : kIntrinsics)
            if (options.IsParameterFixed(entry.bit) || options.IsParameterBounded(entry.bit)) {
                const double value = options.GetParameterValue(entry.bit);
                SetShotParameter(id, entry.son, &value);
                if (options.IsParameterFixed(entry.bit))
                    LockShotParameters(id, entry.bit, true, false);
            }
        for (int i = 0; i < 2; ++i) {
            const int bit = 256 << i;
            if (!options.IsParameterFixed(bit) && !options.IsParameterBounded(bit))
                continue;
            double principal[2];
            GetShotParameter(id, CqvENodeCamera::kPrincipalPoint, principal);
            principal[i] = options.GetParameterValue(bit);
            SetShotParameter(id, CqvENodeCamera::kPrincipalPoint, principal);
            if (options.IsParameterFixed(bit))
                LockShotParameters(id, bit, true, false);
        }

        m_lockTableShots.insert(id);
        shot->Evaluate();
        any = true;
    }
    ApplyLockTableBounds();
    m_optionsApplied = any;
    return any;
}
