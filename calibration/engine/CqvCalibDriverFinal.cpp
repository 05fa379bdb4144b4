// The last pass over the features with every camera held: the features still
// without a position are triangulated, then each group of features tied by
// point relations is refined on its own.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/FisherQuantile.h"
#include "calibration/engine/ObservationResiduals.h"
#include "calibration/facade/CqvCameraInfo_Itf.h"
#include "calibration/graph/visitors/CqvEEditableParamCollector.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvMatrix23.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The tests below ask whether q more unknowns lower the residuals beyond
// what the noise would, on the spare residuals (an F test): with few of
// these their own noise estimate is loose, which the F distribution counts.
// One-sided 99 %: a distortion is kept, and a baseline stands against one
// place, only when markers without would show the drop this rarely.
constexpr double kConfidence = 0.99;
// One-sided 99.9 %: photographs keep a focal length each only when one for
// all would leave residuals this large this rarely. Where the markers leave
// the focal lengths and the depths trading, one each fits their noise
// beyond what a linear model would, and then puts the cameras far off.
constexpr double kFocalConfidence = 0.999;

// Whether the q unknowns more lowered the squares from without to with
// beyond what the noise would, with so many spare residuals left.
bool SignificantDrop(double squaresWith, double squaresWithout, double q, double spare, double confidence) {
    return (squaresWithout - squaresWith) * spare > squaresWith * q * fisher::Quantile(q, spare, confidence);
}

// The free (initialised, unlocked) scalar leaves under the nodes, each once.
std::vector<CqvENodeLeaf<double>*> FreeLeaves(const std::vector<CqvENode*>& nodes) {
    std::list<CqvENode*> found;
    CqvEEditableParamCollector collect(found);
    for (CqvENode* node : nodes)
        if (node)
            collect.Traverse(node);
    std::vector<CqvENodeLeaf<double>*> leaves;
    std::set<CqvENode*> seen;
    for (CqvENode* node : found) {
        auto* leaf = dynamic_cast<CqvENodeLeaf<double>*>(node);
        if (leaf && leaf->IsInitialized() && !leaf->IsLocked() && seen.insert(leaf).second)
            leaves.push_back(leaf);
    }
    return leaves;
}

// The values of the free leaves under some nodes, to come back to.
class SavedLeaves {
public:
    explicit SavedLeaves(const std::vector<CqvENode*>& nodes) {
        for (CqvENodeLeaf<double>* leaf : FreeLeaves(nodes))
            m_values.emplace_back(leaf, *leaf->GetData());
    }
    // How many they are.
    double Count() const { return static_cast<double>(m_values.size()); }
    void Restore() const {
        for (const auto& [leaf, value] : m_values)
            leaf->SetData(value);
    }

private:
    std::vector<std::pair<CqvENodeLeaf<double>*, double>> m_values;
};

// A distortion counts as folding a little before the image's corner
// actually folds: the photograph's own check must never find one that this
// let through.
constexpr double kFoldMargin = 0.05;

} // namespace

bool CqvCalibDriver::DistortionFolds(int shot) const {
    CqvDisto1Camera camera;
    if (GetShotCamera(shot, camera) != 0)
        return false;
    const double k = camera.GetDistortion();
    if (!std::isfinite(k))
        return true;
    if (k >= 0.0)
        return false;
    int sequence = -1, first = 0, last = 0;
    FindSequenceOfShot(shot, sequence, first, last);
    int width = 0, height = 0;
    if (m_itf && sequence >= 0)
        m_itf->GetSequenceImageSize(sequence, width, height);
    if (width <= 0 || height <= 0)
        return false;
    const CqvMatrix23 intrinsic = camera.GetIntrinsic();
    const double det = intrinsic.a00 * intrinsic.a11 - intrinsic.a01 * intrinsic.a10;
    if (!std::isfinite(det) || det == 0.0)
        return true;
    // The farthest corner on the normalised plane, where the distortion acts.
    double far = 0.0;
    for (const double x : {0.0, static_cast<double>(width)})
        for (const double y : {0.0, static_cast<double>(height)}) {
            const double du = x - intrinsic.a02, dv = y - intrinsic.a12;
            const double u = (intrinsic.a11 * du - intrinsic.a01 * dv) / det;
            const double v = (intrinsic.a00 * dv - intrinsic.a10 * du) / det;
            far = std::max(far, u * u + v * v);
        }
    // r (1 + k r^2) grows while 1 + 3 k r^2 > 0.
    return !(1.0 + 3.0 * k * far > kFoldMargin);
}

std::set<int> CqvCalibDriver::FoldingDistortions(const std::set<int>& shots) const {
    std::set<int> folding;
    for (int id : shots) {
        bool locked = true;
        if (IsShotParameterLocked(id, CqvENodeCamera::kDistortion, locked) != 0 || locked)
            continue;
        CqvNodeShot* node = GetShotNode(id);
        CqvENode* son = node ? node->GetSon(CqvENodeCamera::kDistortion) : nullptr;
        const auto* leaf = dynamic_cast<CqvENodeLeaf<double>*>(son);
        if (leaf && leaf->IsInitialized() && !leaf->IsLocked() && DistortionFolds(id))
            folding.insert(id);
    }
    return folding;
}

int CqvCalibDriver::HoldFoldingDistortions(const std::set<int>& shots, const std::set<int>& features) {
    int held = 0;
    for (int round = 0; round < kFoldRounds; ++round) {
        const std::set<int> folding = FoldingDistortions(shots);
        if (folding.empty())
            break;
        for (int id : folding)
            if (auto* leaf = dynamic_cast<CqvENodeLeaf<double>*>(
                    GetShotNode(id)->GetSon(CqvENodeCamera::kDistortion))) {
                leaf->SetData(0.0);
                leaf->SetLocked(true);
            }
        held = 1;
        const int scale = HoldGauge(shots, features);
        const int code = MinimiseWithFallback(shots, features);
        ReleaseGauge(scale);
        if (code == 2 || m_cancelled)
            return 2;
    }
    return held;
}

int CqvCalibDriver::SettleDistortion() {
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    const std::set<int> features = InitialisedFeatures(0);
    std::vector<CqvENode*> shotNodes, featureNodes;
    std::set<CqvENode*> distortions;
    for (int id : shots) {
        CqvNodeShot* node = GetShotNode(id);
        shotNodes.push_back(node);
        bool locked = true;
        if (node && IsShotParameterLocked(id, CqvENodeCamera::kDistortion, locked) == 0 && !locked)
            if (CqvENode* son = node->GetSon(CqvENodeCamera::kDistortion); son && son->IsInitialized())
                distortions.insert(son);
    }
    if (distortions.empty() || !m_observations)
        return 0;
    for (int id : features)
        featureNodes.push_back(GetFeatureNode(id));

    // Held while the shots were added, the distortions are estimated now
    // from every marker.
    if (m_heldDistortion) {
        m_heldDistortion = false;
        const int scale = HoldGauge(shots, features);
        const int code = MinimiseWithFallback(shots, features);
        ReleaseGauge(scale);
        if (code == 2 || m_cancelled)
            return 2;
    }
    // A distortion that folds the image fits the markers' noise, not a lens:
    // held at 0, the others are judged without it.
    if (HoldFoldingDistortions(shots, features) == 2)
        return 2;
    for (auto it = distortions.begin(); it != distortions.end();) {
        const auto* leaf = dynamic_cast<CqvENodeLeaf<double>*>(*it);
        it = leaf && leaf->IsLocked() ? distortions.erase(it) : std::next(it);
    }
    if (distortions.empty())
        return 0;
    // The solution with the distortion estimated, to come back to.
    std::vector<CqvENode*> all = shotNodes;
    all.insert(all.end(), featureNodes.begin(), featureNodes.end());
    const SavedLeaves saved(all);
    const ReprojectionFigures with = MeasureReprojection(shots, features);

    for (CqvENode* son : distortions)
        if (auto* leaf = dynamic_cast<CqvENodeLeaf<double>*>(son)) {
            leaf->SetData(0.0);
            leaf->SetLocked(true);
        }
    const int scale = HoldGauge(shots, features);
    const int code = MinimiseWithFallback(shots, features);
    ReleaseGauge(scale);
    if (code == 2 || m_cancelled)
        return 2;
    const ReprojectionFigures without = MeasureReprojection(shots, features);

    // Residual components and the parameters they fix beyond the
    // similarity (seven directions) and the distortions themselves.
    const double n = 2.0 * with.observations;
    const double parameters = saved.Count() - 7.0;
    const double q = static_cast<double>(distortions.size());
    const double spare = n - parameters;
    const double squaresWith = with.rms * with.rms * with.observations;
    const double squaresWithout = without.rms * without.rms * without.observations;
    // Kept where the distortion lowers the residuals beyond what the noise
    // would (an F test on the spare residuals), else it stays at 0.
    const bool keep = spare > 0.0 && std::isfinite(squaresWith) &&
                      (!std::isfinite(squaresWithout) ||
                       SignificantDrop(squaresWith, squaresWithout, q, spare, kConfidence));
    if (keep) {
        saved.Restore();
        for (CqvENode* son : distortions)
            if (auto* leaf = dynamic_cast<CqvENodeLeaf<double>*>(son))
                leaf->SetLocked(false);
        m_shots->Evaluate();
        m_features->Evaluate();
    }
    return 0;
}

int CqvCalibDriver::SettleFocals() {
    if (!m_itf || !m_observations)
        return 0;
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    const std::set<int> features = InitialisedFeatures(0);
    // The shots of each device that gives every photograph its own
    // estimated focal length, with the sons of their lens that go together:
    // the focal length, and the distortion where it is estimated one each
    // and free. They share these now or have their own.
    struct Group {
        std::vector<int> shots;
        std::vector<int> sons;
        bool tied;
    };
    auto freeLeaf = [&](int shot, int son) -> CqvENodeLeaf<double>* {
        CqvNodeShot* node = GetShotNode(shot);
        bool locked = true;
        if (!node || IsShotParameterLocked(shot, son, locked) != 0 || locked)
            return nullptr;
        auto* leaf = dynamic_cast<CqvENodeLeaf<double>*>(node->GetSon(son));
        return leaf && leaf->IsInitialized() && !leaf->IsLocked() && std::isfinite(*leaf->GetData()) ? leaf
                                                                                                      : nullptr;
    };
    std::vector<Group> groups;
    std::map<int, CqvCameraInfo_Itf*> infos;
    m_itf->GetCameraInfos(infos);
    for (const auto& [id, info] : infos) {
        int state = 2, flag = 0, distortionState = 2, distortionFlag = 0;
        double value = 0.0, distortion = 0.0;
        if (!info)
            continue;
        info->GetFocalLength(state, flag, value);
        info->GetDistortion(distortionState, distortionFlag, distortion);
        if (state != 1 || flag != 1)
            continue;
        std::set<int> of;
        m_itf->CollectShotsOfCameraInfo(id, of);
        Group group;
        for (int shot : of) {
            const CqvENodeLeaf<double>* focal = shots.count(shot) ? freeLeaf(shot, CqvENodeCamera::kFocalLength)
                                                                  : nullptr;
            if (focal && !dynamic_cast<CqvNodePanoramicShot*>(GetShotNode(shot)) && *focal->GetData() > 0.0)
                group.shots.push_back(shot);
        }
        if (group.shots.size() < 2)
            continue;
        group.sons.push_back(CqvENodeCamera::kFocalLength);
        if (distortionState == 1 && distortionFlag == 1 &&
            std::all_of(group.shots.begin(), group.shots.end(),
                        [&](int shot) { return freeLeaf(shot, CqvENodeCamera::kDistortion) != nullptr; }))
            group.sons.push_back(CqvENodeCamera::kDistortion);
        // Tied or apart, each son alike.
        std::set<std::size_t> counts;
        for (int son : group.sons) {
            std::set<const CqvENode*> leaves;
            for (int shot : group.shots)
                leaves.insert(GetShotNode(shot)->GetSon(son));
            counts.insert(leaves.size());
        }
        if (counts.size() != 1 || (*counts.begin() != 1 && *counts.begin() != group.shots.size()))
            continue;
        group.tied = *counts.begin() == 1;
        groups.push_back(group);
    }
    // One way for all: shots are added either way for every device.
    if (groups.empty() ||
        std::any_of(groups.begin(), groups.end(), [&](const Group& g) { return g.tied != groups.front().tied; }))
        return 0;
    const bool fromTied = groups.front().tied;

    // The solution as it is, to come back to.
    std::vector<CqvENode*> nodes;
    for (int id : shots)
        nodes.push_back(GetShotNode(id));
    for (int id : features)
        nodes.push_back(GetFeatureNode(id));
    const SavedLeaves saved(nodes);
    const ReprojectionFigures before = MeasureReprojection(shots, features);

    // The other way: a lens each from the shared one, or one for the
    // device's photographs from their mean (the focal lengths' geometric
    // one). The sons it replaces are held aside.
    std::vector<std::tuple<CqvNodeShot*, int, CqvENode*>> previous;
    double q = 0.0;
    for (const Group& group : groups) {
        CqvNodeShot* first = GetShotNode(group.shots.front());
        for (int son : group.sons) {
            auto* common = dynamic_cast<CqvENodeLeaf<double>*>(first->GetSon(son));
            if (!fromTied) {
                double sum = 0.0;
                for (int shot : group.shots) {
                    const double v = *dynamic_cast<CqvENodeLeaf<double>*>(GetShotNode(shot)->GetSon(son))->GetData();
                    sum += son == CqvENodeCamera::kFocalLength ? std::log(v) : v;
                }
                const double mean = sum / static_cast<double>(group.shots.size());
                common->SetData(son == CqvENodeCamera::kFocalLength ? std::exp(mean) : mean);
            }
            for (std::size_t i = 1; i < group.shots.size(); ++i) {
                CqvNodeShot* node = GetShotNode(group.shots[i]);
                CqvENode* held = node->GetSon(son);
                held->AddFather(held);
                previous.emplace_back(node, son, held);
                if (fromTied) {
                    CqvENodeLeaf<double>* own = NewScalarLeaf(true);
                    own->SetName(CqvENodeCamera::s_sonNames[son]);
                    own->SetData(*common->GetData());
                    node->SetSon(son, own);
                } else {
                    node->SetSon(son, common);
                }
            }
            q += static_cast<double>(group.shots.size() - 1);
        }
    }
    m_shots->Evaluate();
    const int scale = HoldGauge(shots, features);
    const int code = MinimiseWithFallback(shots, features);
    ReleaseGauge(scale);
    const bool cancelled = code == 2 || m_cancelled;
    const ReprojectionFigures after = cancelled ? ReprojectionFigures() : MeasureReprojection(shots, features);

    // Residual components, and the unknowns with a lens each beyond the
    // similarity.
    const ReprojectionFigures& apart = fromTied ? after : before;
    const ReprojectionFigures& tied = fromTied ? before : after;
    const double n = 2.0 * before.observations;
    const double parameters = saved.Count() + (fromTied ? q : 0.0) - 7.0;
    const double spare = n - parameters;
    const double squaresApart = apart.rms * apart.rms * apart.observations;
    const double squaresTied = tied.rms * tied.rms * tied.observations;
    // The photographs have a lens each only where it lowers the residuals
    // beyond what the noise would (an F test on the spare residuals):
    // markers that cannot tell the lenses apart, or that leave no spare
    // number with one each, leave the depths and the focal lengths trading
    // freely, and the cameras loose.
    const bool reached = !cancelled && code == 0 && after.observations == before.observations &&
                         std::isfinite(after.rms);
    const bool own = spare > 0.0 && std::isfinite(squaresApart) &&
                     (!std::isfinite(squaresTied) ||
                      SignificantDrop(squaresApart, squaresTied, q, spare, kFocalConfidence));
    const bool switched = reached && own == fromTied;
    for (const auto& [node, son, held] : previous) {
        if (!switched)
            node->SetSon(son, held);
        held->RemoveFather(held);
    }
    if (!switched)
        saved.Restore();
    m_shots->Evaluate();
    m_features->Evaluate();
    return cancelled ? 2 : 0;
}

int CqvCalibDriver::CheckOnePlace() {
    if (JudgePrecision(m_centreUncertainty, m_turnUncertainty) == Precision::kPrecise ||
        m_constrainedCameras || !m_observations)
        return 0;
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    const std::set<int> features = InitialisedFeatures(3);
    if (shots.size() < 2 || features.empty())
        return 0;
    // Cameras or points the user holds fix the solution their own way.
    CqvVect3<double> middle(0.0, 0.0, 0.0);
    std::vector<CqvENode*> nodes;
    for (int id : shots) {
        bool centre = true, turn = true;
        double c[3];
        CqvNodeShot* node = GetShotNode(id);
        if (!node || IsShotParameterLocked(id, CqvENodeCamera::kOpticalCenter, centre) ||
            IsShotParameterLocked(id, CqvENodeCamera::kRotation, turn) || centre || turn ||
            GetShotParameter(id, CqvENodeCamera::kOpticalCenter, c))
            return 0;
        nodes.push_back(node);
        middle = middle + CqvVect3<double>(c[0], c[1], c[2]);
    }
    middle = middle * (1.0 / static_cast<double>(shots.size()));
    std::vector<std::pair<int, int>> held;
    for (int id : features) {
        PointNode* node = GetFeatureNode(id);
        if (!node)
            return 0;
        for (int i = 0; i < 3; ++i)
            if (CqvENode* leaf = node->GetSon(i); !leaf || (leaf->GetFlags() & CqvENode::kLocked))
                return 0;
        nodes.push_back(node);
        // The point may only turn about the one centre: its coordinate along
        // the axis nearest its ray stays, which takes the depth, that the
        // markers no longer hold, out of the unknowns.
        const CqvVect3<double> ray = *node->GetData() - middle;
        const double along[3] = {std::fabs(ray.x), std::fabs(ray.y), std::fabs(ray.z)};
        const int axis = along[0] >= along[1] && along[0] >= along[2] ? 0 : along[1] >= along[2] ? 1 : 2;
        held.emplace_back(id, axis);
    }

    // The solution with its baseline, to come back to.
    const SavedLeaves saved(nodes);
    const ReprojectionFigures with = MeasureReprojection(shots, features);

    const double centre[3] = {middle.x, middle.y, middle.z};
    for (int id : shots) {
        SetShotParameter(id, CqvENodeCamera::kOpticalCenter, centre);
        LockShotParameters(id, 7, true, false);
    }
    // One camera's turn held: the whole could turn about the centre.
    const int first = *shots.begin();
    LockShotParameters(first, 56, true, false);
    for (const auto& [id, axis] : held)
        LockFeatureCoordinate(id, axis, true);
    m_shots->Evaluate();
    m_features->Evaluate();
    const double onePlace = static_cast<double>(FreeLeaves(nodes).size());
    const int code = MinimiseSubset(shots, features, false);
    const ReprojectionFigures without = MeasureReprojection(shots, features);

    for (const auto& [id, axis] : held)
        LockFeatureCoordinate(id, axis, false);
    LockShotParameters(first, 56, false, false);
    for (int id : shots)
        LockShotParameters(id, 7, false, false);
    saved.Restore();
    m_shots->Evaluate();
    m_features->Evaluate();
    if (code == 2 || m_cancelled)
        return 2;
    if (code != 0 || without.observations != with.observations)
        return 0;

    // Residual components, the unknowns with the baseline beyond the
    // similarity, and those the baseline and the depths add to one place.
    const double n = 2.0 * with.observations;
    const double parameters = saved.Count() - 7.0;
    const double q = parameters - onePlace;
    const double spare = n - parameters;
    const double squaresWith = with.rms * with.rms * with.observations;
    const double squaresWithout = without.rms * without.rms * without.observations;
    // The baseline stands where one place fits the markers worse beyond what
    // their noise would (an F test on the spare residuals).
    const bool baseline = !(q > 0.0) || !(spare > 0.0) || !std::isfinite(squaresWith) ||
                          !std::isfinite(squaresWithout) ||
                          SignificantDrop(squaresWith, squaresWithout, q, spare, kConfidence);
    if (baseline)
        return 0;
    // As CheckBaseline answers: no solution reached the judgement.
    m_runSolution = RunSolution();
    m_centreUncertainty = kNotJudged;
    m_turnUncertainty = kNotJudged;
    return kNoBaseline;
}

int CqvCalibDriver::FinalMinimisation(int filter) {
    std::set<int> shots;
    CollectInitializedShotIds(shots);
    std::set<int> features;
    CollectFeatureIds(features);
    if (m_itf)
        m_itf->RemoveExcludedPoints(features, filter, 0);
    m_progress.m_phase = 6;
    m_progress.m_hasRms = false;

    TriangulateFeatures(features, false);
    if (m_cancelled)
        return 2;
    ApplyFeatureConstraints();
    std::set<int> initialised;
    CollectInitializedFeatureIds(initialised);

    std::vector<std::set<int>> groups;
    if (m_itf) {
        std::map<int, CqvPtRelation_Itf*> relations;
        m_itf->GetPointRelations(relations);
        for (const auto& [id, relation] : relations) {
            std::vector<int> listed;
            if (relation)
                relation->GetPointIds(listed);
            groups.emplace_back(listed.begin(), listed.end());
        }
    }
    for (int id : initialised)
        groups.push_back({id});
    MergeOverlappingGroups(groups);

    auto meanResidual = [&](const std::set<int>& of) {
        return m_observations ? MeanResidual(*m_observations, *m_shots, *m_features, shots, of) : -1.0;
    };
    m_progress.m_hasRms = true;
    m_progress.m_rms = meanResidual(initialised);
    m_progress.m_hasCount = true;
    m_progress.m_remaining = static_cast<int>(initialised.size());
    if (!SendProgress())
        return 2;

    for (const std::set<int>& group : groups) {
        if (group.empty())
            continue;
        if (RefineFeatures(group, shots) == 2)
            return 2;
        m_progress.m_rms = meanResidual(group);
        const int size = static_cast<int>(group.size());
        m_progress.m_done += size;
        m_progress.m_remaining -= size;
        if (!SendProgress())
            return 2;
    }
    return 0;
}

void CqvCalibDriver::MergeOverlappingGroups(std::vector<std::set<int>>& groups) {
    auto shares = [](const std::set<int>& a, const std::set<int>& b) {
        auto i = a.begin();
        auto j = b.begin();
        while (i != a.end() && j != b.end()) {
            if (*i < *j)
                ++i;
            else if (*j < *i)
                ++j;
            else
                return true;
        }
        return false;
    };
    for (;;) {
        bool merged = false;
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t h = g + 1; h < groups.size(); ++h)
                if (!groups[g].empty() && shares(groups[g], groups[h])) {
                    groups[g].insert(groups[h].begin(), groups[h].end());
                    groups[h].clear();
                    merged = true;
                }
        groups.erase(
            std::remove_if(groups.begin(), groups.end(), [](const std::set<int>& g) { return g.empty(); }),
            groups.end());
        if (!merged)
            return;
    }
}
