// The camera entries of the document preferences and their QVML form, kept
// with the scene because they hold scene cameras.
#include "database/document/CqvDocumentPreferences.h"

#include "foundation/geometry/RotationParameters.h"
#include "qvml/project/CqvmlPreferences.h"
#include "scene/graph/CsgCamera.h"

#include <cmath>

namespace {
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;

std::string ToText(const CqvString& text) { return std::string(text.ToCharString()); }
} // namespace

// Keeps a copy of its own, so the caller's camera may change or go away afterwards. A camera
// already held under the name is replaced, which the reverse loop in ReadFrom relies on.
bool CqvDocumentPreferences::SetCamera(const CqvString& name, const CsgCamera& camera) {
    m_cameras[name] = std::make_shared<CsgCamera>(camera);
    return true;
}

namespace {
// A view free of near distance and size: the horizontal angle in degrees and the centre of
// projection as fractions of the frame, ppx from its left edge and ppy from its top edge.
struct FrameValues {
    double fovx = 0;
    double ppx = 0.5;
    double ppy = 0.5;
};

// Takes the width from the height and the aspect ratio, not from the right edge. Left -1, bottom
// -0.5, top 0.5, near 1 and aspect 2 give height 1, width 2, fovx 90 and both centre values 0.5.
// Width, height and near are divisors and must not be zero.
FrameValues ValuesOf(const CsgCamera& camera) {
    const CsgCamera::Frustum f = camera.GetFrustum();
    const double height = f[3] - f[2];
    const double width = height * camera.GetAspectRatio();
    FrameValues values;
    values.fovx = 2.0 * std::atan(width / (2.0 * f[4])) * kDegrees;
    values.ppx = -f[0] / width;
    values.ppy = f[3] / height;
    return values;
}

// The inverse of ValuesOf, fitted to the camera's own near, far and aspect ratio. The full width
// is 2 * n * tanH, split by ppx and 1 - ppx; the height is that width over the aspect ratio, split
// by ppy. With fovx 90, ppx 0.25 and near 1, left is -0.5 and right 1.5.
void ApplyValues(const FrameValues& values, CsgCamera& camera) {
    const double n = camera.GetNear();
    const double a = camera.GetAspectRatio();
    const double tanH = std::tan(values.fovx / 2.0 * kRadians);
    camera.SetFrustum(-2.0 * values.ppx * n * tanH, 2.0 * (1.0 - values.ppx) * n * tanH,
                      -2.0 * (1.0 - values.ppy) * n * tanH / a, 2.0 * values.ppy * n * tanH / a, n,
                      camera.GetFar());
}
} // namespace

bool CqvDocumentPreferences::GetCamera(const CqvString& name, CsgCamera& target) const {
    const auto found = m_cameras.find(name);
    if (found == m_cameras.end())
        return false;
    // Going through the frame values lets the target keep its own aspect ratio and clip distances:
    // the horizontal angle and the centre carry over, the vertical extent adapts.
    ApplyValues(ValuesOf(*found->second), target);
    target.GetTransformParams() = found->second->GetTransformParams();
    return true;
}

bool CqvDocumentPreferences::CameraToFrame(const CsgCamera& camera, CqvmlCameraFrame& frame) {
    const FrameValues values = ValuesOf(camera);
    frame.SetFovx(values.fovx);
    frame.SetPpx(values.ppx);
    frame.SetPpy(values.ppy);
    const CqvMatrix4 m = camera.GetTransformParams().GetMatrix();
    CqvmlTranslation* t = frame.AddTranslation();
    if (t == nullptr)
        return false;
    t->SetX(m(0, 3));
    t->SetY(m(1, 3));
    t->SetZ(m(2, 3));
    CqvmlRotation* r = frame.AddRotation();
    if (r == nullptr)
        return false;
    const CqvMatrix33 block(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1),
                            m(2, 2));
    const CqvVect3<double> angles = AnglesFromRotationA(block);
    // The angles change sign here, and FrameToCamera changes only the unit on the way back, so the
    // sign convention spans both methods.
    r->SetX(-angles.x * kDegrees);
    r->SetY(-angles.y * kDegrees);
    r->SetZ(-angles.z * kDegrees);
    return true;
}

void CqvDocumentPreferences::FrameToCamera(const CqvmlCameraFrame& frame, CsgCamera& camera) {
    ApplyValues(FrameValues{frame.GetFovx(), frame.GetPpx(), frame.GetPpy()}, camera);
    if (const CqvmlTranslation* t = frame.GetTranslation())
        camera.GetTransformParams().SetTranslation(CsgCamera::Vect(t->GetX(), t->GetY(), t->GetZ()));
    if (const CqvmlRotation* r = frame.GetRotation())
        camera.GetTransformParams().SetRotation(
            CsgCamera::Vect(r->GetX() * kRadians, r->GetY() * kRadians, r->GetZ() * kRadians));
}

// An entry that cannot be added is skipped and turns the result false, but the rest are still
// written, so false can come with a partly filled element.
bool CqvDocumentPreferences::WriteTo(CqvmlPreferences& element) const {
    bool ok = true;
    for (const auto& [name, value] : m_integers) {
        CqvmlIntegerValue* child = element.AddIntegerValue();
        if (child == nullptr) {
            ok = false;
            continue;
        }
        child->SetName(ToText(name));
        child->SetValue(value);
    }
    for (const auto& [name, value] : m_booleans) {
        CqvmlBooleanValue* child = element.AddBooleanValue();
        if (child == nullptr) {
            ok = false;
            continue;
        }
        child->SetName(ToText(name));
        child->SetValue(value);
    }
    for (const auto& [name, value] : m_reals) {
        CqvmlRealValue* child = element.AddRealValue();
        if (child == nullptr) {
            ok = false;
            continue;
        }
        child->SetName(ToText(name));
        child->SetValue(value);
    }
    for (const auto& [name, value] : m_texts) {
        CqvmlStringValue* child = element.AddStringValue();
        if (child == nullptr) {
            ok = false;
            continue;
        }
        child->SetName(ToText(name));
        child->SetValue(ToText(value));
    }
    for (const auto& [name, camera] : m_cameras) {
        CqvmlCameraFrame* child = element.AddCameraFrame();
        if (child == nullptr) {
            ok = false;
            continue;
        }
        child->SetName(ToText(name));
        if (!CameraToFrame(*camera, *child))
            ok = false;
    }
    return ok;
}

// Entries already held are not cleared here. Each setter is called before "&& ok" is looked at, so
// an earlier failure does not stop later entries; an entry that reads as null is passed over
// without making the result false.
bool CqvDocumentPreferences::ReadFrom(const CqvmlPreferences& element) {
    bool ok = true;
    // Last to first, so that of equal names the first in the file stays.
    for (int i = element.GetIntegerValueCount() - 1; i >= 0; --i)
        if (const CqvmlIntegerValue* v = element.GetIntegerValue(i))
            ok = SetInteger(CqvString(v->GetName()), v->GetValue()) && ok;
    for (int i = element.GetBooleanValueCount() - 1; i >= 0; --i)
        if (const CqvmlBooleanValue* v = element.GetBooleanValue(i))
            ok = SetBoolean(CqvString(v->GetName()), v->GetValue()) && ok;
    for (int i = element.GetRealValueCount() - 1; i >= 0; --i)
        if (const CqvmlRealValue* v = element.GetRealValue(i))
            ok = SetReal(CqvString(v->GetName()), v->GetValue()) && ok;
    for (int i = element.GetStringValueCount() - 1; i >= 0; --i)
        if (const CqvmlStringValue* v = element.GetStringValue(i))
            ok = SetString(CqvString(v->GetName()), CqvString(v->GetValue())) && ok;
    for (int i = element.GetCameraFrameCount() - 1; i >= 0; --i) {
        if (const CqvmlCameraFrame* frame = element.GetCameraFrame(i)) {
            // A fresh camera for each frame supplies the near, far and aspect ratio that a frame
            // lacks, and stands in for an absent translation or rotation.
            CsgCamera camera;
            FrameToCamera(*frame, camera);
            ok = SetCamera(CqvString(frame->GetName()), camera) && ok;
        }
    }
    return ok;
}
