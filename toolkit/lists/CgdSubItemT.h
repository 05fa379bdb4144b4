// The typed cells of a list or tree row. Each cell draws and measures itself
// through the look and feel and compares itself with the cell of the same
// column in another row. Number cells are data only (keys, ids) and take no
// space on screen.
#pragma once

#include "toolkit/widgets/CgdIcon.h"

#include "foundation/geometry/CqvRect.h"
#include "foundation/text/CqvString.h"

#include <cstdint>
#include <type_traits>

class ClfLookAndFeel;
class Cqv2DDraw;

class CgdSubItem {
public:
    // Type codes.
    static constexpr std::int32_t kString = 1;
    static constexpr std::int32_t kLong = 4;
    static constexpr std::int32_t kIcon = 8;
    static constexpr std::int32_t kInt = 9;

    CgdSubItem() = default;
    CgdSubItem(const CgdSubItem&) = delete;
    CgdSubItem& operator=(const CgdSubItem&) = delete;
    virtual ~CgdSubItem() = default;

    virtual void Draw(Cqv2DDraw*, ClfLookAndFeel*, std::uint32_t /*flags*/, int /*rowHeight*/) {}
    virtual CqvRect Measure(Cqv2DDraw*, ClfLookAndFeel*, std::uint32_t /*flags*/, int /*rowHeight*/) {
        return CqvRect();
    }
    // Whether this cell sorts before the other in the direction; true without
    // another cell.
    virtual bool Compare(const CgdSubItem* other, bool ascending) const = 0;
    // A fresh cell of the same type and value.
    virtual CgdSubItem* Clone() const = 0;

    std::int32_t GetType() const { return m_type; }
    void SetType(std::int32_t type) { m_type = type; }

private:
    std::int32_t m_type = 0;
};

// The type code a value type carries by default.
template <class T> struct CgdSubItemCode;
template <> struct CgdSubItemCode<CqvString> { static constexpr std::int32_t value = CgdSubItem::kString; };
template <> struct CgdSubItemCode<int> { static constexpr std::int32_t value = CgdSubItem::kInt; };
template <> struct CgdSubItemCode<CgdIcon> { static constexpr std::int32_t value = CgdSubItem::kIcon; };

template <class T, std::int32_t Code = CgdSubItemCode<T>::value> class CgdSubItemT : public CgdSubItem {
public:
    CgdSubItemT() : m_value(DefaultValue()) { SetType(Code); }
    explicit CgdSubItemT(const T& value) : m_value(value) { SetType(Code); }
    const T& GetValue() const { return m_value; }
    void SetValue(const T& value) { m_value = value; }

    void Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags, int rowHeight) override;
    CqvRect Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags, int rowHeight) override;
    bool Compare(const CgdSubItem* other, bool ascending) const override;
    CgdSubItem* Clone() const override { return new CgdSubItemT(m_value); }

private:
    static T DefaultValue();
    T m_value;
};

// The 32-bit "long" cell, told apart from the int cell by its type code.
using CgdLongSubItem = CgdSubItemT<std::int32_t, CgdSubItem::kLong>;
using CgdIntSubItem = CgdSubItemT<int>;
using CgdStringSubItem = CgdSubItemT<CqvString>;
using CgdIconSubItem = CgdSubItemT<CgdIcon>;

template <class T, std::int32_t Code> T CgdSubItemT<T, Code>::DefaultValue() {
    if constexpr (std::is_integral_v<T>)
        return T(-1);
    else
        return T();
}

// Numbers draw nothing and measure empty: the base's.
template <class T, std::int32_t Code>
void CgdSubItemT<T, Code>::Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags, int rowHeight) {
    CgdSubItem::Draw(draw, look, flags, rowHeight);
}

template <class T, std::int32_t Code>
CqvRect CgdSubItemT<T, Code>::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags,
                                      int rowHeight) {
    return CgdSubItem::Measure(draw, look, flags, rowHeight);
}

template <class T, std::int32_t Code>
bool CgdSubItemT<T, Code>::Compare(const CgdSubItem* other, bool ascending) const {
    const auto* same = dynamic_cast<const CgdSubItemT*>(other);
    if (!same)
        return true;
    return ascending ? m_value < same->m_value : same->m_value < m_value;
}

// Texts compare by 16-bit code units; a proper prefix is the smaller.
template <> bool CgdSubItemT<CqvString>::Compare(const CgdSubItem* other, bool ascending) const;
// Icons carry no order: ascending answers true, descending false.
template <> bool CgdSubItemT<CgdIcon>::Compare(const CgdSubItem* other, bool ascending) const;
template <>
void CgdSubItemT<CqvString>::Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags, int rowHeight);
template <>
CqvRect CgdSubItemT<CqvString>::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags,
                                        int rowHeight);
template <>
void CgdSubItemT<CgdIcon>::Draw(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags, int rowHeight);
template <>
CqvRect CgdSubItemT<CgdIcon>::Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, std::uint32_t flags,
                                      int rowHeight);
