/*
 * Converts the base camera's intrinsic values to image pixels on each call, using the size, extent
 * and origin of the scan device. The principal point, aspect and focal length all draw on
 * GetPixelScale, so they stay consistent with one another. No converted value is stored here, and
 * the device pointer is the only state.
 */
#include "calibration/graph/residuals/CqvNodeShot.h"

CqvNodeShot::CqvNodeShot(int transposed, int label) : CqvENodeCamera(transposed, label) {}

CqvNodeShot::CqvNodeShot(int transposed, int label, bool withSons)
    : CqvENodeCamera(transposed, label, withSons) {}

void CqvNodeShot::PrintBody(std::ostream& out, int indentation) const {
    CqvENodeCamera::PrintBody(out, indentation);
    if (!m_scanDevice) {
        WriteIndent(out, indentation) << "No scan";
        return;
    }
    const CqvVect2<double> d = m_scanDevice->GetDimensions();
    const CqvVect2<double> o = m_scanDevice->GetOrigin();
    WriteIndent(out, indentation) << "Dimensions: " << d.x << " " << d.y << "; Origin: " << o.x << " " << o.y
                                  << "; Img res: " << m_scanDevice->GetImageWidth() << "x"
                                  << m_scanDevice->GetImageHeight() << std::endl;
}

CqvENode* CqvNodeShot::Clone() const {
    auto* clone = new CqvNodeShot(IsRotationTransposed(), -1, false);
    CloneSonsInto(clone);
    return clone;
}

CqvVect2<double> CqvNodeShot::GetPixelScale() const {
    if (!m_scanDevice)
        return CqvVect2<double>(1.0, 1.0);
    const CqvVect2<double> d = m_scanDevice->GetDimensions();
    // An image of 3000 x 1000 pixels over an extent of 30 x 20 gives scales 100 and 50, hence a
    // pixel aspect of 0.5, and a focal length of 35 becomes 3500.
    return CqvVect2<double>(m_scanDevice->GetImageWidth() / d.x, m_scanDevice->GetImageHeight() / d.y);
}

double CqvNodeShot::GetPixelAspect() const {
    const CqvVect2<double> s = GetPixelScale();
    return s.y / s.x;
}

double CqvNodeShot::GetPixelScaleX() const {
    return GetPixelScale().x;
}

CqvVect2<double> CqvNodeShot::GetPrincipalPoint() const {
    const CqvVect2<double> p = CqvENodeCamera::GetPrincipalPoint();
    if (!m_scanDevice)
        return p;
    const CqvVect2<double> o = m_scanDevice->GetOrigin();
    const CqvVect2<double> s = GetPixelScale();
    // The origin is in unscaled units, so it is subtracted before scaling: (16 - 1) * 100 = 1500.
    return CqvVect2<double>((p.x - o.x) * s.x, (p.y - o.y) * s.y);
}

double CqvNodeShot::GetAspectRatio() const {
    return GetRawAspectRatio() * GetPixelAspect();
}

double CqvNodeShot::GetFocalLength() const {
    return CqvENodeCamera::GetFocalLength() * GetPixelScaleX();
}

void CqvNodeShot::SetScanDevice(const CqvScanDevice_Itf* device) {
    // Compared by pointer, so setting the same device again invalidates nothing.
    if (device == m_scanDevice)
        return;
    m_scanDevice = device;
    Invalidate();
}
