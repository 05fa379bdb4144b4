#include "toolkit/lists/CgdSubItemT.h"

#include "toolkit/drawing/ClfLookAndFeel.h"

template <> bool CgdSubItemT<CqvString>::Compare(const CgdSubItem* other, bool ascending) const {
    const auto* same = dynamic_cast<const CgdSubItemT*>(other);
    if (!same)
        return true;
    return ascending ? m_value < same->m_value : same->m_value < m_value;
}

template <> bool CgdSubItemT<CgdIcon>::Compare(const CgdSubItem* other, bool ascending) const {
    return !other || ascending;
}

template <>
void CgdSubItemT<CqvString>::Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags, int rowHeight) {
    if (look)
        look->DrawListText(draw, m_value, static_cast<int>(flags), rowHeight);
}

template <>
CqvRect CgdSubItemT<CqvString>::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags,
                                        int rowHeight) {
    CqvRect out;
    if (look)
        look->GetListTextRect(out, draw, m_value, static_cast<int>(flags), rowHeight);
    return out;
}

template <>
void CgdSubItemT<CgdIcon>::Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags, int rowHeight) {
    if (look)
        look->DrawListIcon(draw, (flags & 0x8000) ? m_value.expanded : m_value.normal,
                           static_cast<int>(flags), rowHeight);
}

template <>
CqvRect CgdSubItemT<CgdIcon>::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags,
                                      int rowHeight) {
    CqvRect out;
    if (look)
        look->GetListIconRect(out, draw, (flags & 0x8000) ? m_value.expanded : m_value.normal,
                              static_cast<int>(flags), rowHeight);
    return out;
}
