/*
 * Binds the attributes of an image plane to its fields through one table and adds its child
 * elements. The constructor takes defaults from that table and WriteAttributes writes through it,
 * so one row serves both. Image frames pile up in a list, while just the first equalization
 * function is remembered.
 */
#include "qvml/shots/CqvmlImagePlane.h"

namespace {

// The number after the list is the fall-back for unknown text: k=sph reads as 5, k=? as 1.
const SqvmlWords kProjections{{{"pln", 1}, {"cube", 2}, {"cyl", 3}, {"ccyl", 4}, {"sph", 5}}, 1};
const SqvmlWords kFieldModes{{{"n", 1}, {"e", 2}, {"o", 3}}, 1};

} // namespace

CqvmlImagePlane::CqvmlImagePlane() : CxmlElement(xmlConstantTag<"IPLN">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlImagePlane>& CqvmlImagePlane::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlImagePlane> table{
        {"k", K::Word, W::NotDefault, &CqvmlImagePlane::m_kind, 1, "", 0, false, &kProjections},
        {"img", K::Text, W::NotDefault, &CqvmlImagePlane::m_image},
        {"b", K::Integer, W::NotDefault, &CqvmlImagePlane::m_b},
        {"e", K::Integer, W::NotDefault, &CqvmlImagePlane::m_e},
        {"s", K::Integer, W::NotDefault, &CqvmlImagePlane::m_s, 1},
        {"im", K::Word, W::NotDefault, &CqvmlImagePlane::m_im, 1, "", 0, false, &kFieldModes},
        {"g", K::Real, W::NotDefault, &CqvmlImagePlane::m_g, 1, "", 100, false, nullptr},
    };
    return table;
}

void CqvmlImagePlane::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlImageFrame* CqvmlImagePlane::AddImageFrame()
{
    auto* child = AddTypedChild<CqvmlImageFrame>();
    m_imageFrames.push_back(child);
    return child;
}

CqvmlEqualizationFunction* CqvmlImagePlane::AddEqualizationFunction()
{
    auto* child = AddTypedChild<CqvmlEqualizationFunction>();
    // A later call still creates and returns a child, but the getter keeps giving the first.
    if (!m_equalizationFunction)
        m_equalizationFunction = child;
    return child;
}
