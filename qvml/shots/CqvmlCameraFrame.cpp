/*
 * Describes the CFRM element through its attribute table and makes its translation and rotation
 * children. The table supplies the defaults of a new camera and drives the output of an existing
 * one. Both adders make a child on every call but record just the first for the getter.
 */
#include "qvml/shots/CqvmlCameraFrame.h"

CqvmlCameraFrame::CqvmlCameraFrame() : CxmlElement(xmlConstantTag<"CFRM">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlCameraFrame>& CqvmlCameraFrame::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // fovx is the one row marked W::Always. Defaults other than zero are stated as the fifth
    // value, such as 0.5 for ppx.
    static const TqvmlAttributeTable<CqvmlCameraFrame> table{
        {"n", K::Text, W::NotDefault, &CqvmlCameraFrame::m_cameraName},
        {"t", K::SignedInteger, W::NotDefault, &CqvmlCameraFrame::m_t},
        {"cf", K::Boolean, W::NotDefault, &CqvmlCameraFrame::m_cf},
        {"fovx", K::Real, W::Always, &CqvmlCameraFrame::m_fovx},
        {"rd", K::Real, W::NotDefault, &CqvmlCameraFrame::m_rd},
        {"hd", K::Real, W::NotDefault, &CqvmlCameraFrame::m_hd, -1},
        {"pr", K::Real, W::NotDefault, &CqvmlCameraFrame::m_pr, 1},
        {"ppx", K::Real, W::NotDefault, &CqvmlCameraFrame::m_ppx, 0.5},
        {"ppy", K::Real, W::NotDefault, &CqvmlCameraFrame::m_ppy, 0.5},
    };
    return table;
}

void CqvmlCameraFrame::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlTranslation* CqvmlCameraFrame::AddTranslation()
{
    auto* child = AddTypedChild<CqvmlTranslation>();
    // With two T children, GetTranslation keeps returning the first; the second is not recorded in
    // this member.
    if (!m_translation)
        m_translation = child;
    return child;
}

CqvmlRotation* CqvmlCameraFrame::AddRotation()
{
    auto* child = AddTypedChild<CqvmlRotation>();
    if (!m_rotation)
        m_rotation = child;
    return child;
}
