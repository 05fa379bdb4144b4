/*
 * Binds the attributes of a "PAN" element to the members of CqvmlPanorama through one shared
 * table. The constructor fills a new object from that table and WriteAttributes writes the object
 * back through it, so a new attribute needs a member and a row here, with no other code in this
 * file. The word lists at the top tie the short words of the file to the numbers that the members
 * hold.
 */
#include "qvml/mosaics/CqvmlPanorama.h"

namespace {

// The number after the list repeats the default of the "pf" row below and of m_pf in the header:
// 9, which is "pln". A change of default has to be made in all three places.
const SqvmlWords kOutputs{{{"qt4", 1}, {"qt5", 2}, {"sw3d", 3}, {"vrml", 4}, {"cube", 5}, {"cyl", 6}, {"ccyl", 7}, {"sph", 8}, {"pln", 9}}, 9};
const SqvmlWords kImageFormats{{{"jpg", 1}, {"psd", 2}, {"iff", 3}, {"pic", 4}, {"png", 5}, {"ppm", 6}, {"sgi", 7}, {"tga", 8}, {"tif", 9}}, 1};
const SqvmlWords kLevels{{{"none", 1}, {"normal", 2}, {"more", 3}, {"most", 4}}, 1};
const SqvmlWords kRenderMethods{{{"blnd", 1}, {"warp", 2}}, 2};
const SqvmlWords kFilters{{{"nearest", 1}, {"bilinear", 2}, {"bicubic", 3}, {"mitchell", 4}, {"lanczos3", 5}, {"lanczos4", 6}, {"lanczos5", 7}}, 2};
const SqvmlWords kConventions{{{"num", 1}, {"qv", 2}}, 2};

} // namespace

CqvmlPanorama::CqvmlPanorama() : CxmlElement(xmlConstantTag<"PAN">())
{
    // This runs after the member initializers of the header, so where the two differ the table's
    // default wins.
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlPanorama>& CqvmlPanorama::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // A function-local static is built once, on the first call, and then shared by all panoramas;
    // callers may keep the reference.
    static const TqvmlAttributeTable<CqvmlPanorama> table{
        {"pf", K::Word, W::NotDefault, &CqvmlPanorama::m_pf, 9, "", 0, false, &kOutputs},
        {"if", K::Word, W::NotDefault, &CqvmlPanorama::m_if, 1, "", 0, false, &kImageFormats},
        {"sf", K::Word, W::NotDefault, &CqvmlPanorama::m_sf, 1, "", 0, false, &kLevels},
        {"rm", K::Word, W::NotDefault, &CqvmlPanorama::m_rm, 2, "", 0, false, &kRenderMethods},
        {"int", K::Word, W::NotDefault, &CqvmlPanorama::m_int, 2, "", 0, false, &kFilters},
        {"path", K::Text, W::NotDefault, &CqvmlPanorama::m_path},
        {"fx", K::Boolean, W::NotDefault, &CqvmlPanorama::m_fx, 1},
        {"vw", K::SignedInteger, W::Always, &CqvmlPanorama::m_vw},
        {"vh", K::SignedInteger, W::Always, &CqvmlPanorama::m_vh},
        {"cx", K::Word, W::NotDefault, &CqvmlPanorama::m_cx, 2, "", 0, false, &kConventions},
        {"w", K::SignedInteger, W::NotDefault, &CqvmlPanorama::m_w},
        {"h", K::SignedInteger, W::NotDefault, &CqvmlPanorama::m_h},
        {"br", K::Boolean, W::NotDefault, &CqvmlPanorama::m_br},
        {"ac", K::Boolean, W::NotDefault, &CqvmlPanorama::m_ac},
        {"cam", K::Boolean, W::NotDefault, &CqvmlPanorama::m_cam},
    };
    return table;
}

void CqvmlPanorama::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
