/*
 * Keeps two maps of parameter nodes, one of feature points and one of shots, and reaches their
 * values, locks and initialised marks by id. A shot is put together from sons for centre,
 * rotation, focal length and so on, and may share a son with an earlier shot, so a value or lock
 * set through one then holds for both. Masks name single parameters by bit: SonOfBit finds the
 * son, NodesOfBit the node inside it, and locking, clearing and bounds all go through these two.
 * The lock table adds limits for the shots listed in m_lockTableShots. Methods that return int
 * give 0 on success and 1 when the id, index or node does not fit.
 */
#include "calibration/engine/CqvCalibEngine.h"

#include "calibration/engine/CqvLeafCollector.h"
#include "calibration/engine/ProjectionMatrixEstimation.h"
#include "calibration/graph/nodes/CqvEDataArrayInterface.h"
#include "calibration/graph/nodes/CqvEEditable.h"
#include "calibration/graph/residuals/CqvEMinimizer.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/nodes/CqvENodeTransfo3dDefault.h"
#include "calibration/graph/visitors/CqvEVisitorLockSetter.h"
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"
#include "calibration/graph/residuals/CqvNodeShot.h"
#include "calibration/graph/residuals/ShotNodeFunctions.h"
#include "foundation/geometry/RotationParameters.h"

#include <cmath>

namespace {

using Point2Node = CqvENode_s<CqvVect2<double>, CqvVect2<double>>;

// The loops over a mask go through this table one bit at a time, so a mask bit above 1024 is
// ignored.
constexpr int kAllBits[11] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};

// The son of a shot that holds a parameter bit.
int SonOfBit(int bit) {
    // 0x7 covers bits 1, 2 and 4, one for each coordinate of the centre; 0x38 covers 8, 16 and 32,
    // and 0x300 covers 256 and 512. Bit 16, for instance, fails the first test and meets the
    // second, which gives the rotation.
    if (bit & 0x7)
        return CqvENodeCamera::kOpticalCenter;
    if (bit & 0x38)
        return CqvENodeCamera::kRotation;
    if (bit == 64)
        return CqvENodeCamera::kFocalLength;
    if (bit == 128)
        return CqvENodeCamera::kAspectRatio;
    if (bit & 0x300)
        return CqvENodeCamera::kPrincipalPoint;
    // Of the bits in kAllBits only 1024 gets this far. The function expects a single bit: a mixed
    // mask would give the first group that matches.
    return CqvENodeCamera::kDistortion;
}

// Locks or unlocks, and remembers every node it reached.
class RecordingLockSetter : public CqvEVisitorLockSetter {
public:
    explicit RecordingLockSetter(bool locked) : CqvEVisitorLockSetter(true, locked) {}
    bool Visit(CqvENode* node) override {
        // Noted before the base class handles the node, so the list holds every node visited,
        // whatever that call returns.
        reached.push_back(node);
        return CqvEVisitorLockSetter::Visit(node);
    }
    std::vector<CqvENode*> reached;
};

// A new editable son for position index of a shot.
CqvENode* NewShotSon(int index) {
    // The rotation has no case of its own, because shots get theirs from ShareShotRotation. The
    // default serves the scalar sons: focal length, aspect ratio and distortion.
    switch (index) {
    case CqvENodeCamera::kOpticalCenter:
        return new CqvENode_s<CqvVect3<double>, CqvVect3<double>>(true);
    case CqvENodeCamera::kPrincipalPoint:
        return new Point2Node(true);
    default:
        return new CqvENodeLeaf<double>(true);
    }
}

// Son index of the target shares the source shot's son, or gets a new one.
void FillSon(CqvNodeShot* shot, const CqvENodeCompositeMap* shots, int sourceId, int index) {
    // A source id without a shot gives a null cast here, and the target then gets a son of its
    // own. That is how a caller asks for an unshared parameter.
    const auto* source = dynamic_cast<const CqvNodeShot*>(shots->GetSon(sourceId));
    if (source && source->GetSon(index) && ShareSon(shot, source, index))
        return;
    CqvENode* son = NewShotSon(index);
    son->SetName(CqvENodeCamera::s_sonNames[index]);
    shot->SetSon(index, son);
}

} // namespace

CqvCalibEngine::CqvCalibEngine()
    : m_features(new CqvENodeCompositeMap()), m_shots(new CqvENodeCompositeMap()) {
    // Neither map has a parent node, so each is entered as its own father. The destructor takes
    // that entry back.
    m_features->AddFather(m_features);
    m_shots->AddFather(m_shots);
}

CqvCalibEngine::~CqvCalibEngine() {
    // Nothing is deleted by hand here: the release of both maps rests on giving up the father
    // entry made in the constructor.
    m_shots->RemoveFather(m_shots);
    m_features->RemoveFather(m_features);
}

// Works out the root mean square over single residuals, not over markers: residuals 3 and 4 give
// sqrt(25 / 2), about 3.54. In quiet mode nothing is reported and the answer is to go on, so
// ReportRms cannot end such a run.
bool CqvCalibEngine::MinimizerIteration(int, const double*, int residualCount, const double* residuals) {
    if (m_quiet)
        return true;
    double squares = 0.0;
    for (int i = 0; i < residualCount; ++i)
        squares += residuals[i] * residuals[i];
    // No residuals count as an rms of 0, which avoids a division by zero.
    const double rms = residualCount > 0 ? std::sqrt(squares / residualCount) : 0.0;
    const bool goOn = ReportRms(rms);
    // A refusal is passed on twice, as a stop request to the minimiser and as the return value.
    if (!goOn && m_minimizer)
        m_minimizer->RequestStop();
    return goOn;
}

// Null for an id with no shot and for a node of another type. Panoramic shots are found too, since
// their class derives from CqvNodeShot.
CqvNodeShot* CqvCalibEngine::GetShotNode(int id) const {
    return dynamic_cast<CqvNodeShot*>(m_shots->GetSon(id));
}

CqvCalibEngine::PointNode* CqvCalibEngine::GetFeatureNode(int id) const {
    return dynamic_cast<PointNode*>(m_features->GetSon(id));
}

// Each source argument is the id of the shot whose son is to be shared, chosen separately for each
// parameter. An id already in use returns false and leaves the existing shot as it was.
bool CqvCalibEngine::MakeShotNode(int id, const CqvScanDevice_Itf* device, int centreSource,
                                  int rotationSource, int principalSource, int focalSource, int aspectSource,
                                  int distortionSource) {
    if (m_shots->GetSon(id))
        return false;
    auto* shot = new CqvNodeShot(m_cameraMode, id);
    // Held by itself while assembled: a failure part-way deletes it.
    shot->AddFather(shot);
    shot->SetScanDevice(device);
    FillSon(shot, m_shots, centreSource, CqvENodeCamera::kOpticalCenter);
    ShareShotRotation(shot, m_shots, rotationSource, CqvENodeCamera::s_sonNames[CqvENodeCamera::kRotation],
                      m_rotationKind, m_rotationRelative);
    FillSon(shot, m_shots, principalSource, CqvENodeCamera::kPrincipalPoint);
    FillSon(shot, m_shots, focalSource, CqvENodeCamera::kFocalLength);
    FillSon(shot, m_shots, aspectSource, CqvENodeCamera::kAspectRatio);
    FillSon(shot, m_shots, distortionSource, CqvENodeCamera::kDistortion);
    // Entered only once its sons are filled. Until then the id is not in the map, so a source
    // equal to the shot's own id finds nothing and yields a new son.
    m_shots->SetSon(id, shot);
    // Must follow SetSon: by now the map holds the shot, whereas before that its own entry was the
    // only one made here.
    shot->RemoveFather(shot);
    return true;
}

// Shares only the centre and rotation with other shots. The principal point is always its own, set
// to (0.5, 0.5) and locked, and the focal length is set to 1 if the shot has such a leaf.
bool CqvCalibEngine::MakePanoramicShotNode(int id, const CqvScanDevice_Itf* device, int centreSource,
                                           int rotationSource) {
    if (m_shots->GetSon(id))
        return false;
    auto* shot = new CqvNodePanoramicShot(m_cameraMode, id);
    shot->AddFather(shot);
    shot->SetScanDevice(device);
    FillSon(shot, m_shots, centreSource, CqvENodeCamera::kOpticalCenter);
    ShareShotRotation(shot, m_shots, rotationSource, CqvENodeCamera::s_sonNames[CqvENodeCamera::kRotation],
                      m_rotationKind, m_rotationRelative);
    auto* principal = new Point2Node(true);
    principal->SetName(CqvENodeCamera::s_sonNames[CqvENodeCamera::kPrincipalPoint]);
    shot->SetSon(CqvENodeCamera::kPrincipalPoint, principal);
    if (auto* focal = dynamic_cast<CqvENodeLeaf<double>*>(shot->GetSon(CqvENodeCamera::kFocalLength)))
        focal->SetData(1.0);
    principal->GetComponentLeaf(0)->SetData(0.5);
    principal->GetComponentLeaf(1)->SetData(0.5);
    CqvEVisitorLockSetter lock(true, true);
    // The traversal starts at the principal point, so this locks nothing else of the shot; the
    // focal length set above is not locked here.
    lock.Traverse(principal);
    m_shots->SetSon(id, shot);
    shot->RemoveFather(shot);
    return true;
}

CqvCalibEngine::PointNode* CqvCalibEngine::NewFeatureNode() {
    return new PointNode(true);
}

CqvENodeLeaf<double>* CqvCalibEngine::NewScalarLeaf(bool editable) {
    return new CqvENodeLeaf<double>(editable);
}

// Brings one feature's node in line with the observations: a feature that is seen has a node, one
// that is not loses it. With no observations set at all, the feature counts as unseen and its node
// is removed.
void CqvCalibEngine::SyncFeatureNode(int id) {
    bool observed = false;
    if (m_observations) {
        const auto found = m_observations->GetByFeature().find(id);
        observed = found != m_observations->GetByFeature().end() && !found->second.empty();
    }
    if (!observed) {
        m_features->RemoveSon(id);
        return;
    }
    // An existing node is kept, and with it its value and locks; only a missing one is made.
    if (!GetFeatureNode(id))
        m_features->SetSon(id, NewFeatureNode());
}

// Unlike the call for a single id, this does nothing when no observations are set. It visits the
// ids listed in the observations, so a node whose id has no entry there is left alone.
void CqvCalibEngine::SyncFeatureNodes() {
    if (!m_observations)
        return;
    std::vector<int> ids;
    for (const auto& entry : m_observations->GetByFeature())
        ids.push_back(entry.first);
    for (int id : ids)
        SyncFeatureNode(id);
}

int CqvCalibEngine::SetFeatureCoordinate(int id, int index, double value) {
    CqvENodeLeaf<double>* leaf = GetVectorComponentLeaf(GetFeatureNode(id), index);
    if (!leaf || index < 0 || index > 2)
        return 1;
    leaf->SetData(value);
    return 0;
}

int CqvCalibEngine::GetFeatureCoordinate(int id, int index, double& value) {
    if (index < 0 || index > 2)
        return 1;
    // The tree is evaluated before the leaf is read. A coordinate not initialised after that gives
    // 1 and leaves value unchanged.
    m_features->Evaluate();
    CqvENodeLeaf<double>* leaf = GetVectorComponentLeaf(GetFeatureNode(id), index);
    if (!leaf || !leaf->IsInitialized())
        return 1;
    value = *leaf->GetData();
    return 0;
}

int CqvCalibEngine::GetFeaturePoint(int id, double point[3]) {
    // Read into a local array first, so the caller's point changes only when all three coordinates
    // are known. With x and y initialised but not z, it stays as it was.
    double values[3];
    for (int i = 0; i < 3; ++i)
        if (GetFeatureCoordinate(id, i, values[i]) != 0)
            return 1;
    for (int i = 0; i < 3; ++i)
        point[i] = values[i];
    return 0;
}

// The lock sits on the leaf, so for a coordinate shared through ShareFeatureCoordinate it applies
// to every feature that holds that leaf.
int CqvCalibEngine::LockFeatureCoordinate(int id, int index, bool lock) {
    CqvENodeLeaf<double>* leaf =
        index >= 0 && index <= 2 ? GetVectorComponentLeaf(GetFeatureNode(id), index) : nullptr;
    if (!leaf)
        return 1;
    CqvEVisitorLockSetter setter(true, lock);
    setter.Traverse(leaf);
    return 0;
}

int CqvCalibEngine::ClearFeatureCoordinateInit(int id, int index) {
    CqvENodeLeaf<double>* leaf =
        index >= 0 && index <= 2 ? GetVectorComponentLeaf(GetFeatureNode(id), index) : nullptr;
    if (!leaf)
        return 1;
    leaf->ClearInitialized();
    return 0;
}

// Makes the features hold the master's own leaf, not a copy of its value, so they keep that
// coordinate in common from then on. With ids 3, 5 and 7, master 5 and index 2, features 3 and 7
// take the third coordinate leaf of 5.
int CqvCalibEngine::ShareFeatureCoordinate(const std::set<int>& ids, int master, int index) {
    PointNode* masterNode = GetFeatureNode(master);
    if (!masterNode || index < 0 || index > 2 || !masterNode->GetSon(index))
        return 1;
    // All ids are checked before any son is replaced, so an unknown id leaves no group half
    // shared.
    for (int id : ids)
        if (!GetFeatureNode(id))
            return 1;
    CqvENode* leaf = masterNode->GetSon(index);
    for (int id : ids)
        if (id != master)
            GetFeatureNode(id)->SetSon(index, leaf);
    return 0;
}

// Includes points without a value yet, unlike the three collectors below. All of them add to the
// container they are given and do not empty it first.
void CqvCalibEngine::CollectFeatureIds(std::set<int>& ids) const {
    for (const auto& [id, node] : m_features->GetSons())
        if (dynamic_cast<PointNode*>(node))
            ids.insert(id);
}

void CqvCalibEngine::CollectInitializedFeatureIds(std::set<int>& ids) const {
    for (const auto& [id, node] : m_features->GetSons())
        if (auto* point = dynamic_cast<PointNode*>(node); point && point->IsInitialized())
            ids.insert(id);
}

// Hands out the nodes themselves; they still belong to the feature map, so the pointers are good
// only while the features stay in it.
void CqvCalibEngine::CollectFeatureNodes(std::map<int, PointNode*>& nodes) const {
    for (const auto& [id, node] : m_features->GetSons())
        if (auto* point = dynamic_cast<PointNode*>(node); point && point->IsInitialized())
            nodes[id] = point;
}

void CqvCalibEngine::CollectFeaturePositions(std::map<int, CqvVect3<double>>& positions) const {
    for (const auto& [id, node] : m_features->GetSons())
        if (auto* point = dynamic_cast<PointNode*>(node); point && point->IsInitialized()) {
            point->Evaluate();
            positions[id] = *point->GetData();
        }
}

void CqvCalibEngine::RemoveAllFeatures() {
    m_features->RemoveAllSons();
}

void CqvCalibEngine::CollectInitializedShotIds(std::set<int>& ids) const {
    for (const auto& [id, node] : m_shots->GetSons())
        if (auto* shot = dynamic_cast<CqvNodeShot*>(node); shot && shot->IsInitialized())
            ids.insert(id);
}

void CqvCalibEngine::CollectShotCameras(std::map<int, CqvDisto1Camera>& cameras) const {
    for (const auto& [id, node] : m_shots->GetSons())
        if (auto* shot = dynamic_cast<CqvNodeShot*>(node); shot && shot->IsInitialized()) {
            // Evaluated first, so that the camera is built from the current values of the sons.
            shot->Evaluate();
            Disto1CameraFromNode(*shot, cameras[id]);
        }
}

int CqvCalibEngine::GetShotCamera(int id, CqvDisto1Camera& camera) const {
    CqvNodeShot* shot = GetShotNode(id);
    if (!shot || !shot->IsInitialized())
        return 1;
    shot->Evaluate();
    Disto1CameraFromNode(*shot, camera);
    return 0;
}

// Rotation takes three parameters and is turned into a matrix; any other son is filled leaf by
// leaf from values. The array must hold as many numbers as the son's leaves take together, since
// its length is not checked.
int CqvCalibEngine::SetShotParameter(int id, int son, const double* values) {
    CqvNodeShot* shot = GetShotNode(id);
    if (!shot || son < 0 || son >= shot->GetSonCount() || !shot->GetSon(son))
        return 1;
    if (son == CqvENodeCamera::kRotation) {
        auto* rotation = dynamic_cast<CqvENodeGeneral3Rotation*>(shot->GetSon(son));
        if (!rotation)
            return 1;
        CqvMatrix33 r;
        ParametersToRotation(0, CqvVect3<double>(values[0], values[1], values[2]), r);
        // In camera mode the node is given the transposed matrix, which for a rotation is its
        // inverse.
        if (m_cameraMode)
            r = Transpose3x3(r);
        rotation->ApplyRotation(CqvEMatrixRot3(r));
        return 0;
    }
    CqvLeafCollector leaves;
    leaves.Traverse(shot->GetSon(son));
    // Moves on by the size of each leaf: three leaves of one number each read values[0], values[1]
    // and values[2].
    int offset = 0;
    for (CqvENode* leaf : leaves.m_nodes)
        if (auto* data = dynamic_cast<CqvEDataArrayInterface*>(leaf)) {
            data->SetFromArray(values, offset);
            offset += data->GetDataSize();
        }
    return 0;
}

int CqvCalibEngine::GetShotParameter(int id, int son, double* values) const {
    CqvNodeShot* shot = GetShotNode(id);
    if (!shot || son < 0 || son >= shot->GetSonCount() || !shot->GetSon(son))
        return 1;
    // The rotation is read from the evaluated camera, not from the node's leaves, so it needs an
    // initialised shot. The other sons are copied without that check.
    if (son == CqvENodeCamera::kRotation) {
        CqvDisto1Camera camera;
        if (GetShotCamera(id, camera) != 0)
            return 1;
        CqvVect3<double> v;
        // Uses the same parameter kind, 0, as SetShotParameter, so both methods speak of the
        // rotation in the same terms.
        RotationToParameters(0, CqvMatrix33::FromMatrix34(camera.GetProjectionMatrix()), v);
        values[0] = v.x, values[1] = v.y, values[2] = v.z;
        return 0;
    }
    CqvLeafCollector leaves;
    leaves.Traverse(shot->GetSon(son));
    int offset = 0;
    for (CqvENode* leaf : leaves.m_nodes)
        if (auto* data = dynamic_cast<CqvEDataArrayInterface*>(leaf)) {
            data->CopyToArray(values, offset);
            offset += data->GetDataSize();
        }
    return 0;
}

// The first leaf collected answers for the whole son. A centre with only some coordinates locked
// is therefore reported by that one leaf.
int CqvCalibEngine::IsShotParameterLocked(int id, int son, bool& locked) const {
    CqvNodeShot* shot = GetShotNode(id);
    if (!shot || son < 0 || son >= shot->GetSonCount() || !shot->GetSon(son))
        return 1;
    CqvLeafCollector leaves;
    leaves.Traverse(shot->GetSon(son));
    if (leaves.m_nodes.empty())
        return 1;
    locked = dynamic_cast<CqvEEditable*>(leaves.m_nodes.front())->IsLocked();
    return 0;
}

// Expects a single bit and gives at most one node. The list is empty when the son is missing or of
// another type, so callers simply loop over it.
std::vector<CqvENode*> CqvCalibEngine::NodesOfBit(CqvNodeShot* shot, int bit) const {
    std::vector<CqvENode*> nodes;
    const int son = SonOfBit(bit);
    CqvENode* node = shot->GetSon(son);
    if (!node)
        return nodes;
    if (bit & 0x7) {
        const int index = bit == 1 ? 0 : bit == 2 ? 1 : 2;
        if (CqvENode* leaf = GetVectorComponentLeaf(node, index))
            nodes.push_back(leaf);
    } else if (bit & 0x38) {
        // Turns the bit into a son index: 8, 16 and 32 become 0, 1 and 2. A rotation node of
        // another class yields nothing, so masks do not reach its angles.
        const int index = bit == 8 ? 0 : bit == 16 ? 1 : 2;
        if (auto* rotation = dynamic_cast<CqvENodeGeneral3Rotation*>(node);
            rotation && rotation->GetSon(index))
            nodes.push_back(rotation->GetSon(index));
    } else if (bit & 0x300) {
        if (auto* point = dynamic_cast<Point2Node*>(node))
            if (CqvENode* leaf = point->GetComponentLeaf(bit == 256 ? 0 : 1))
                nodes.push_back(leaf);
    } else if (bit == 64 || bit == 128 || bit == 1024) {
        // These sons hold a single parameter, so the son itself is the node.
        nodes.push_back(node);
    }
    return nodes;
}

// Works bit by bit through the mask. A node shared with other shots is locked or unlocked for them
// as well.
int CqvCalibEngine::LockShotParameters(int id, int mask, bool lock, bool record) {
    CqvNodeShot* shot = GetShotNode(id);
    if (!shot)
        return 1;
    if (!lock && m_lockTableShots.count(id)) {
        // The lock table's own locks survive an unlock.
        const auto entry = m_lockTable.shots.find(id);
        if (entry != m_lockTable.shots.end())
            for (int bit : kAllBits) {
                // For other rotation kinds the table's limits on angles are kept by the clamps set
                // in ApplyLockTableBounds, so these bits stay in the mask.
                if ((bit & 0x38) && m_rotationKind != 1)
                    continue;
                // With mask 7 and a table that fixes bit 2, the mask becomes 5: the first and
                // third coordinates are unlocked, the second stays locked.
                if (entry->second.IsParameterFixed(bit))
                    mask &= ~bit;
            }
    }
    for (int bit : kAllBits) {
        if (!(mask & bit))
            continue;
        for (CqvENode* node : NodesOfBit(shot, bit)) {
            RecordingLockSetter setter(lock);
            setter.Traverse(node);
            // Only locking with record set touches the lock record; an unlock leaves it as it is.
            if (lock && record)
                for (CqvENode* reached : setter.reached)
                    m_lockRecord.SetExcluded(reached, false);
        }
    }
    return 0;
}

int CqvCalibEngine::UninitializeShot(int id, int mask) {
    CqvNodeShot* shot = GetShotNode(id);
    if (!shot)
        return 1;
    std::set<CqvENode*> shared;
    shot->CollectSharedSons(shared);
    for (int bit : kAllBits) {
        // A son shared with another shot keeps its value, because that shot still depends on it.
        if (!(mask & bit) || shared.count(shot->GetSon(SonOfBit(bit))))
            continue;
        for (CqvENode* node : NodesOfBit(shot, bit))
            node->ClearInitialized();
    }
    // The shot is struck from these sets whatever the mask holds, even when just one parameter was
    // cleared. Out of m_lockTableShots, it no longer has its table locks kept on an unlock, and
    // ApplyLockTableBounds passes it over.
    m_initializedShots.erase(id);
    m_lockTableShots.erase(id);
    m_shotStates[id] = 0;
    return 0;
}

void CqvCalibEngine::RemoveAllShots() {
    m_shots->RemoveAllSons();
}

void CqvCalibEngine::ApplyLockTableBounds() {
    // Emptied before the mode is tested, so a call with constrained cameras off leaves no old
    // bounds behind.
    m_bounds.clear();
    if (!m_constrainedCameras)
        return;
    for (auto& [id, options] : m_lockTable.shots) {
        CqvNodeShot* shot = GetShotNode(id);
        if (!m_lockTableShots.count(id) || !shot)
            continue;
        for (int bit : kAllBits) {
            const bool rotationBit = (bit & 0x38) != 0;
            if (rotationBit && m_rotationKind != 1) {
                // A fixed angle is clamped just like a bounded one, since for this rotation kind
                // the limits go to the modifier and not to m_bounds.
                if (!options.IsParameterFixed(bit) && !options.IsParameterBounded(bit))
                    continue;
                double lower = 0.0, upper = 0.0;
                options.GetParameterBounds(bit, lower, upper);
                auto* modifier =
                    dynamic_cast<CqvENodeTransfo3dDefault*>(shot->GetSon(CqvENodeCamera::kModifier));
                // The bit picks the angle: 8, 16 and 32 give 0, 1 and 2. A shot without such a
                // modifier gets no clamp.
                if (modifier)
                    modifier->SetAngleClamp(bit == 8 ? 0 : bit == 16 ? 1 : 2, true, lower, upper);
                continue;
            }
            if (!options.IsParameterBounded(bit))
                continue;
            double lower = 0.0, upper = 0.0;
            options.GetParameterBounds(bit, lower, upper);
            // Bounds are kept by node, so where two shots share one, the shot that comes later in
            // the table decides.
            for (CqvENode* node : NodesOfBit(shot, bit))
                m_bounds[node] = {lower, upper};
        }
    }
}

void CqvCalibEngine::ResetResidualStatistics(const CqvENode* key) {
    // Also creates the entry for a key not seen before.
    m_residualStatistics[key] = ResidualStatistics();
}

void CqvCalibEngine::AccumulateResidual(const CqvENode* key, double length) {
    // The first length for a key starts a new entry. Lengths 0.5 and 1.5 add 2.0 to the sum and 2
    // to the count, from which a mean can be taken.
    ResidualStatistics& s = m_residualStatistics[key];
    s.sum += length;
    ++s.count;
}
