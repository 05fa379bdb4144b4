// The camera and shot queries of the exporter base: lens and film values,
// camera placement, clipping ranges from the scene, and the shots' image planes.
#include "converters/exporter/CGenericTranslator.h"
#include "converters/exporter/cvFiles.h"

#include "converters/exporter/CopyFileOver.h"
#include "foundation/files/PathUtils.h"
#include "foundation/geometry/RotationParameters.h"
#include "image/model/CqvImage.h"
#include "image/files/CqvImageLoader.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlProject.h"

#include <cmath>

namespace {

// Answers questions about a shot, given by index, for the exporter: lens angles, film and image
// size, camera placement, clipping ranges and the background image. GetShot is the range-checked
// access that GetShotCamera and HasImagePlane build on, while several other queries index m_shots
// directly and so need a valid index. Angles are stored in degrees and turned into radians here,
// so the trigonometry and the rotation code work in radians throughout. Placement feeds the
// clipping ranges, which measure the scene from the camera position.
double Distance(const CqvVect3<double>& a, const CqvVect3<double>& b) {
    const CqvVect3<double> d(a.x - b.x, a.y - b.y, a.z - b.z);
    return std::sqrt(d.Dot(d));
}

} // namespace

CqvmlShot* CGenericTranslator::GetShot(int s) const {
    return s >= 0 && s < m_shots.GetCount() ? m_shots[s] : nullptr;
}

std::string CGenericTranslator::GetShotName(int s) const {
    return m_shots[s]->GetName();
}

// Only the first camera frame counts. The result is null for a bad index or a shot without frames,
// and the lens and placement queries dereference it directly, so they need a shot with a frame.
CqvmlCameraFrame* CGenericTranslator::GetShotCamera(int s) const {
    CqvmlShot* shot = GetShot(s);
    return shot && shot->GetCameraFrameCount() > 0 ? shot->GetCameraFrame(0) : nullptr;
}

CqvmlCameraInfo* CGenericTranslator::GetShotCameraInfo(int s) const {
    return m_document->FindCameraInfo(static_cast<std::uint32_t>(m_shots[s]->GetCi()));
}

CqvString CGenericTranslator::GetShotImageFile(int s) const {
    if (!HasImagePlane(s))
        return CqvString();
    return ResolveOutputPath(CqvString(m_shots[s]->GetImagePlane()->GetImage()), true);
}

double CGenericTranslator::GetHorizontalFov(int s) const {
    return DegreesToRadians(GetShotCamera(s)->GetFovx());
}

double CGenericTranslator::GetFocalLengthPixels(int s) const {
    // Half the image width over the tangent of half the angle: 640 pixels at 90 degrees give 320 /
    // 1 = 320.
    return (m_shots[s]->GetW() * 0.5) / std::tan(GetHorizontalFov(s) * 0.5);
}

double CGenericTranslator::GetVerticalFov(int s) const {
    // Going through the pixel focal length keeps both angles on the same lens: height 480 with
    // focal length 320 gives 2 * atan(0.75), about 73.7 degrees.
    return 2 * std::atan((m_shots[s]->GetH() * 0.5) / GetFocalLengthPixels(s));
}

double CGenericTranslator::GetFocalLength(int s) const {
    double width = 0, height = 0;
    GetFilmBack(s, width, height);
    // The result is in the unit of the film width: 32 at 90 degrees gives 16.
    return (width * 0.5) / std::tan(GetHorizontalFov(s) * 0.5);
}

double CGenericTranslator::GetPixelRatio(int s) const {
    return GetShotCamera(s)->GetPr();
}

void CGenericTranslator::GetPrincipalPoint(int s, double& x, double& y) const {
    const CqvmlCameraFrame* camera = GetShotCamera(s);
    x = camera->GetPpx();
    y = camera->GetPpy();
}

void CGenericTranslator::GetImageSize(int s, double& width, double& height) const {
    const CqvmlCameraInfo* info = GetShotCameraInfo(s);
    width = info ? info->GetSw() : 640;
    height = info ? info->GetSh() : 480;
}

void CGenericTranslator::GetFilmBack(int s, double& width, double& height) const {
    const CqvmlCameraInfo* info = GetShotCameraInfo(s);
    // Without camera info the film is 32 by 24, the same 4:3 shape as the 640 by 480 fallback
    // image.
    width = info ? info->GetFbw() : 32;
    height = info ? info->GetFbh() : 24;
}

CqvVect3<double> CGenericTranslator::GetCameraPosition(int s) const {
    const CqvmlTranslation* t = GetShotCamera(s)->GetTranslation();
    return t ? CqvVect3<double>(t->GetX(), t->GetY(), t->GetZ()) : CqvVect3<double>();
}

CqvVect3<double> CGenericTranslator::GetCameraRotation(int s) const {
    const CqvmlRotation* r = GetShotCamera(s)->GetRotation();
    return r ? CqvVect3<double>(DegreesToRadians(r->GetX()), DegreesToRadians(r->GetY()),
                                DegreesToRadians(r->GetZ()))
             : CqvVect3<double>();
}

CqvMatrix44 CGenericTranslator::GetCameraMatrix(int s) const {
    const CqvMatrix33 r = RotationFromEulerAngles1(GetCameraRotation(s));
    const CqvVect3<double> p = GetCameraPosition(s);
    // The position sits in the last column, so the matrix applies to column vectors.
    return cv44::FromRows(
        {{{r.a00, r.a01, r.a02, p.x}, {r.a10, r.a11, r.a12, p.y}, {r.a20, r.a21, r.a22, p.z}, {0, 0, 0, 1}}});
}

int CGenericTranslator::ComputeClippingPlanes(int s, double& nearDepth, double& farDepth) const {
    const CqvVect3<double> p = GetCameraPosition(s);
    const CqvMatrix33 r = GetCameraRotationMatrix(s);
    // The camera looks along its -z axis: depth is positive in front of it.
    const CqvVect3<double> axis(r.a02, r.a12, r.a22);
    auto depth = [&](const CqvVect3<double>& q) {
        // With the camera at the origin and axis (0, 0, 1), the point (0, 0, -5) gets depth 5.
        return CqvVect3<double>(p.x - q.x, p.y - q.y, p.z - q.z).Dot(axis);
    };
    const CqvCollection<CqvVect3<double>> world = GetWorldVertices();
    CqvVect3<double> seed;
    if (GetLocatorCount() > 0) {
        seed = GetLocatorPosition(0);
    } else if (world.GetCount() > 0) {
        seed = world[0];
    } else if (GetShotCount() >= 2) {
        seed = GetCameraPosition(s == 0 ? 1 : 0);
    } else {
        // Nothing to measure against, so a fixed, very wide range is returned.
        nearDepth = 0;
        farDepth = 10000000000.0;
        return 0;
    }
    // Both ends start at a real depth; starting from 0 would pull the camera's own position into
    // the range.
    nearDepth = farDepth = depth(seed);
    auto widen = [&](const CqvVect3<double>& q) {
        const double d = depth(q);
        if (d < nearDepth)
            nearDepth = d;
        if (d > farDepth)
            farDepth = d;
    };
    for (int i = 0; i < GetLocatorCount(); ++i)
        if (GetLocator(i)->GetPosition())
            widen(GetLocatorPosition(i));
    for (int i = 0; i < world.GetCount(); ++i)
        widen(world[i]);
    // This shot's own camera is skipped because its depth is 0.
    for (int i = 0; i < GetShotCount(); ++i)
        if (i != s)
            widen(GetCameraPosition(i));
    // Pads each end by half the span: depths 4 and 10 become 1 and 13, while 2 and 10 become -2
    // and 14, with the near end then raised to 0.
    const double half = (farDepth - nearDepth) * 0.5;
    nearDepth -= half;
    farDepth += half;
    if (nearDepth < 0)
        nearDepth = 0;
    return 0;
}

// Measures straight-line distances to object vertices, without padding, locators or other cameras.
// Both results stay 1.0 when there is no object, shot or vertex.
int CGenericTranslator::ComputeClippingDistances(int s, double& nearDistance, double& farDistance) const {
    nearDistance = farDistance = 1.0;
    if (GetObjectCount() == 0 || !GetShot(s))
        return 0;
    const CqvVect3<double> p = GetCameraPosition(s);
    // Object after object, vertices in mesh order; the first one seeds the
    // range, so an object 0 without vertices simply seeds it later.
    const CqvCollection<CqvVect3<double>> world = GetWorldVertices();
    for (int i = 0; i < world.GetCount(); ++i) {
        const double d = Distance(p, world[i]);
        // The first vertex replaces the 1.0 defaults, which would otherwise hold the near distance
        // at 1 for a scene farther away.
        if (i == 0 || d < nearDistance)
            nearDistance = d;
        if (i == 0 || d > farDistance)
            farDistance = d;
    }
    return 0;
}

bool CGenericTranslator::HasImagePlane(int s) const {
    const CqvmlShot* shot = GetShot(s);
    return shot && shot->GetImagePlane();
}

bool CGenericTranslator::ImagePlaneKindIs(int s, int kind) const {
    return HasImagePlane(s) && m_shots[s]->GetImagePlane()->GetKind() == kind;
}

// A return of 0 with a null image means there is no flat image plane; 3 means loading failed. The
// caller owns the image.
int CGenericTranslator::LoadBackgroundImage(CqvImage*& image) const {
    image = nullptr;
    if (!IsFlatImagePlane(0))
        return 0;
    image = cvFiles::LoadImageFile(GetShotImageFile(0));
    return image ? 0 : 3;
}

int CGenericTranslator::CopyBackgroundImage(CqvString& path) const {
    if (!IsFlatImagePlane(0))
        return 0;
    const CqvString source = GetShotImageFile(0);
    const CqvString folder = GetTextureFolderPath();
    CreateFolder(folder);
    // Only the file name is kept, so the copy lands directly in the texture folder. The path is
    // set even if the copy then fails.
    path = folder + GetFileName(CqvString(m_shots[0]->GetImagePlane()->GetImage()));
    return CopyFileOver(source, path) ? 0 : 3;
}
