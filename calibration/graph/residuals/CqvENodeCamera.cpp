/*
 * Gathers a camera's pose and lens values from son nodes, so that residuals can read them from one
 * evaluated node. Evaluate brings the sons up to date, copies rotation and optical center into the
 * camera's own holders, lets the modifier son adjust both, then fills m_presented from the
 * getters. Rotation is thus read from the camera's own copy, while focal length, aspect ratio,
 * distortion and principal point are read straight from their sons. GetDisto1Camera turns the same
 * getters into a projection camera, and SetRotation writes back to the rotation son.
 */
#include "calibration/graph/residuals/CqvENodeCamera.h"

#include "calibration/graph/nodes/CqvEDataModifier.h"
#include "calibration/graph/nodes/CqvENodeCast.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/nodes/CqvENodeTransfo3dDefault.h"
#include "foundation/cameras/CameraGeometry.h"

const char* const CqvENodeCamera::s_sonNames[kSonCount] = {
    "optical center", "rotation",   "principal point", "aspect ratio",
    "focal length",   "distortion", "modifier"};

CqvENodeCamera::CqvENodeCamera(int transposed, int label) : CqvENodeCamera(transposed, label, true) {}

// With withSons false the son slots are left for the caller to fill, as Clone does, so no default
// leaves are built only to be replaced.
CqvENodeCamera::CqvENodeCamera(int transposed, int label, bool withSons)
    : CqvENodeCompositeVector(kSonCount), CqvELabeled(label), m_transposed(transposed) {
    if (!withSons)
        return;
    SetSon(kOpticalCenter, new CqvENodeLeaf<CqvVect3<double>>(CqvVect3<double>(0.0, 0.0, 0.0), true));
    SetSon(kRotation, new CqvENodeLeaf<CqvVect3<double>>(CqvVect3<double>(0.0, 0.0, 0.0), true));
    SetSon(kPrincipalPoint, new CqvENodeLeaf<CqvVect2<double>>(CqvVect2<double>(0.5, 0.5), true));
    SetSon(kAspectRatio, new CqvENodeLeaf<double>(1.0, true));
    SetSon(kFocalLength, new CqvENodeLeaf<double>(1.0, true));
    SetSon(kDistortion, new CqvENodeLeaf<double>(0.0, true));
    SetSon(kModifier, new CqvENodeTransfo3dDefault());
}

void CqvENodeCamera::PrintBody(std::ostream& out, int indentation) const {
    CqvELabeled::PrintBody(out, indentation);
    out << (IsInitialized() ? 1 : 0) << std::endl;
    CqvENodeCompositeVector::PrintBody(out, indentation);
}

void CqvENodeCamera::CloneSonsInto(CqvENodeCamera* clone) const {
    for (int i = 0; i < kSonCount; ++i) {
        CqvENode* son = GetSon(i);
        clone->SetSon(i, son ? son->Clone() : nullptr);
    }
}

// A deep copy of the sons, with empty slots kept empty. The clone gets label -1 instead of this
// camera's label, and the evaluated pose and m_presented are not copied.
CqvENode* CqvENodeCamera::Clone() const {
    auto* clone = new CqvENodeCamera(m_transposed, -1, false);
    CloneSonsInto(clone);
    return clone;
}

void CqvENodeCamera::Evaluate() {
    if (IsValid())
        return;
    CqvENodeCompositeVector::Evaluate();

    auto& rotation = CqvEDataHolder<CqvEMatrixRot3>::m_value;
    auto& position = CqvEDataHolder<CqvVect3<double>>::m_value;
    auto* rotationSon = dynamic_cast<CqvEDataHolder<CqvEMatrixRot3>*>(GetSon(kRotation));
    const auto* positionSon = dynamic_cast<const CqvEDataHolder<CqvVect3<double>>*>(GetSon(kOpticalCenter));
    // A son that holds no matrix leaves the camera's previous rotation in place; the position
    // below behaves likewise.
    if (rotationSon)
        rotation = *rotationSon->GetData();
    if (positionSon)
        position = *positionSon->GetData();
    CqvENode* modifierSon = GetSon(kModifier);
    if (rotationSon) {
        if (auto* modifier = dynamic_cast<CqvEDataModifier<CqvEMatrixRot3>*>(modifierSon)) {
            const CqvEMatrixRot3 raw = *rotationSon->GetData();
            // An accepted change also goes back into the rotation son, so son and camera agree.
            // The optical center below is treated differently: its son keeps the raw value and
            // only the camera's copy is modified.
            if (modifier->Modify(raw, rotation))
                rotationSon->SetData(rotation);
        }
    }
    if (positionSon) {
        if (auto* modifier = dynamic_cast<CqvEDataModifier<CqvVect3<double>>*>(modifierSon)) {
            const CqvVect3<double> raw = *positionSon->GetData();
            modifier->Modify(raw, position);
        }
    }

    // Must follow the modifier step, because GetRotation reads the matrix that step may have
    // changed.
    m_presented.rotation = GetRotation();
    m_presented.center = GetOpticalCenter();
    m_presented.principalPoint = GetPrincipalPoint();
    m_presented.aspect = GetAspectRatio();
    m_presented.focal = GetFocalLength();
    m_presented.distortion = GetDistortion();
    m_presented.pixelScale = GetPixelScale();
    m_presented.pixelAspect = GetPixelAspect();
    m_presented.pixelScaleX = GetPixelScaleX();
    m_presented.rotationNode = dynamic_cast<CqvENodeGeneral3Rotation*>(GetSon(kRotation));
    SetValid();
}

// Answers false and leaves the output untouched while the camera is not initialized.
bool CqvENodeCamera::GetDisto1Camera(CqvDisto1Camera& camera) const {
    if (!IsInitialized())
        return false;
    const CqvEMatrixRot3 r = GetRotation();
    const double f = GetFocalLength();
    const double a = GetAspectRatio();
    const CqvVect2<double> p = GetPrincipalPoint();
    const double k = GetDistortion();
    const CqvVect3<double> c = GetOpticalCenter();
    // The translation is -R * c: with R the identity and c = (1, 2, 3), t is (-1, -2, -3). It
    // fills the fourth column of the row-major 3x4 pose.
    const CqvVect3<double> t = r.Transform(c) * -1.0;
    const double pose[12] = {r.a00, r.a01, r.a02, t.x, r.a10, r.a11, r.a12, t.y, r.a20, r.a21, r.a22, t.z};
    CqvMatrix34 projection;
    SetMatrix3x4(projection, pose);
    camera = CqvDisto1Camera(projection, CqvPoint2d(p.x, p.y), f, a, k);
    return true;
}

CqvEMatrixRot3 CqvENodeCamera::GetRotation() const {
    const auto& rotation = CqvEDataHolder<CqvEMatrixRot3>::m_value;
    return m_transposed ? CqvEMatrixRot3(Transpose3x3(rotation)) : rotation;
}

// Gives 0.0 when the son is no scalar holder, so a zero focal length or aspect ratio can mean a
// missing son.
double CqvENodeCamera::ScalarSon(int index) const {
    const auto* holder =
        CastExpecting<CqvENodeLeaf<double>, const CqvEDataHolder<double>>(static_cast<const CqvENode*>(GetSon(index)));
    return holder ? *holder->GetData() : 0.0;
}

CqvVect2<double> CqvENodeCamera::GetPrincipalPoint() const {
    const auto* holder = dynamic_cast<const CqvEDataHolder<CqvVect2<double>>*>(GetSon(kPrincipalPoint));
    return holder ? *holder->GetData() : CqvVect2<double>();
}

double CqvENodeCamera::GetAspectRatio() const {
    return ScalarSon(kAspectRatio);
}

double CqvENodeCamera::GetFocalLength() const {
    return ScalarSon(kFocalLength);
}

double CqvENodeCamera::GetDistortion() const {
    return ScalarSon(kDistortion);
}

// Transposes on the way in just as GetRotation does on the way out, so callers use one convention
// whatever m_transposed is. Without a general rotation son the call does nothing.
void CqvENodeCamera::SetRotation(const CqvEMatrixRot3& r, int kind, bool relative) {
    auto* rotation = dynamic_cast<CqvENodeGeneral3Rotation*>(GetSon(kRotation));
    if (!rotation)
        return;
    rotation->SetRotation(m_transposed ? CqvEMatrixRot3(Transpose3x3(r)) : r, kind, relative);
}
