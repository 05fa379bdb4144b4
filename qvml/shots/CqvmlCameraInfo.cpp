/*
 * Connects the CINF element with its attributes and its camera constraints. The four state
 * attributes share one list of words, while the values they belong to are separate rows. The table
 * serves the constructor's defaults as well as the output, and constraints are kept in the order
 * they are added.
 */
#include "qvml/shots/CqvmlCameraInfo.h"

namespace {

// These are the numbers that GetFbs, GetFovs, GetDs and GetPps return. By the defaults below, fovs
// is 2, the word c, and the other three are 1, the word k. CqvmlCameraConstraint numbers its own
// states differently, so a state cannot be passed between the two classes unchanged.
const SqvmlWords kStates{{{"k", 1}, {"c", 2}, {"v", 3}, {"i", 4}}, 0};

} // namespace

CqvmlCameraInfo::CqvmlCameraInfo() : CxmlElement(xmlConstantTag<"CINF">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlCameraInfo>& CqvmlCameraInfo::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // sw and sh are marked W::Always, so the image size does not depend on a comparison with a
    // default.
    static const TqvmlAttributeTable<CqvmlCameraInfo> table{
        {"i", K::Integer, W::NotDefault, &CqvmlCameraInfo::m_id},
        {"n", K::Text, W::NotDefault, &CqvmlCameraInfo::m_deviceName},
        {"sw", K::Integer, W::Always, &CqvmlCameraInfo::m_sw},
        {"sh", K::Integer, W::Always, &CqvmlCameraInfo::m_sh},
        {"fbs", K::Word, W::NotDefault, &CqvmlCameraInfo::m_fbs, 1, "", 0, false, &kStates},
        {"fbw", K::Real, W::NotDefault, &CqvmlCameraInfo::m_fbw, 32},
        {"fbh", K::Real, W::NotDefault, &CqvmlCameraInfo::m_fbh, 24},
        {"fovs", K::Word, W::NotDefault, &CqvmlCameraInfo::m_fovs, 2, "", 0, false, &kStates},
        {"fovx", K::Real, W::NotDefault, &CqvmlCameraInfo::m_fovx, 50},
        {"ds", K::Word, W::NotDefault, &CqvmlCameraInfo::m_ds, 1, "", 0, false, &kStates},
        {"rd", K::Real, W::NotDefault, &CqvmlCameraInfo::m_rd},
        {"hd", K::Real, W::NotDefault, &CqvmlCameraInfo::m_hd, -1},
        {"pps", K::Word, W::NotDefault, &CqvmlCameraInfo::m_pps, 1, "", 0, false, &kStates},
        {"ppx", K::Real, W::NotDefault, &CqvmlCameraInfo::m_ppx, 0.5},
        {"ppy", K::Real, W::NotDefault, &CqvmlCameraInfo::m_ppy, 0.5},
        {"a", K::Real, W::NotDefault, &CqvmlCameraInfo::m_a, 1},
    };
    return table;
}

void CqvmlCameraInfo::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlCameraConstraint* CqvmlCameraInfo::AddCameraConstraint()
{
    auto* child = AddTypedChild<CqvmlCameraConstraint>();
    m_cameraConstraints.push_back(child);
    return child;
}
