#include "toolkit/lists/CgdListItem.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvPen.h"
#include "toolkit/drawing/CqvRegion.h"

namespace {

constexpr int kIdCell = 0;
constexpr int kTextCell = 1;

} // namespace

CgdListItem::CgdListItem(const CqvString& text) {
    SetText(text);
}

CgdListItem::CgdListItem(const char* text) : CgdListItem(CqvString(text)) {}

CgdListItem::CgdListItem(std::int32_t id, const CqvString& text) {
    SetId(id);
    SetText(text);
}

CgdListItem::CgdListItem(std::int32_t id, const char* text) : CgdListItem(id, CqvString(text)) {}

void CgdListItem::SetText(const CqvString& text) {
    if (auto* cell = dynamic_cast<CgdSubItemT<CqvString>*>(GetCell(kTextCell)))
        cell->SetValue(text);
    else
        SetCell(kTextCell, new CgdSubItemT<CqvString>(text));
}

CqvString CgdListItem::GetText() const {
    const auto* cell = dynamic_cast<const CgdSubItemT<CqvString>*>(GetCell(kTextCell));
    return cell ? cell->GetValue() : CqvString();
}

bool CgdListItem::HasText() const {
    return dynamic_cast<const CgdSubItemT<CqvString>*>(GetCell(kTextCell)) != nullptr;
}

void CgdListItem::SetId(std::int32_t id) {
    if (auto* cell = dynamic_cast<CgdSubItemT<int>*>(GetCell(kIdCell)))
        cell->SetValue(id);
    else
        SetCell(kIdCell, new CgdSubItemT<int>(id));
}

std::int32_t CgdListItem::GetId() const {
    const auto* cell = dynamic_cast<const CgdSubItemT<int>*>(GetCell(kIdCell));
    return cell ? cell->GetValue() : -1;
}

bool CgdListItem::HasId() const {
    return dynamic_cast<const CgdSubItemT<int>*>(GetCell(kIdCell)) != nullptr;
}

void CgdListItem::Paint(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect&, std::uint32_t drawState,
                        int rowHeight, int, int) {
    const bool selected = IsSelected();
    const bool focused = (drawState & 0x1) != 0;
    if (selected) {
        CqvRect r = draw->GetClip().GetBoundingBox();
        r.right -= 1;
        r.bottom -= 1;
        CqvColor highlight(0, 0, 128);
        ClfLookAndFeelHandler::GetSysColor(3, highlight);
        if (focused) {
            draw->FillRectColor(r, highlight);
        } else {
            draw->SetPen(CqvPen(0, 1,
                                (static_cast<std::uint32_t>(highlight.red) << 16) |
                                    (static_cast<std::uint32_t>(highlight.green) << 8) | highlight.blue));
            draw->DrawRect(CqvRect(r.left, r.top, r.right + 1, r.bottom + 1));
        }
    }
    // Without the focus only the outline shows the selection.
    std::uint32_t state = CellFlags(drawState);
    if (selected && !focused)
        state &= ~0x9u;
    draw->OffsetOrigin(0, -1);
    DrawCells(draw, look, state, rowHeight);
    draw->OffsetOrigin(0, 1);
}

CqvRect CgdListItem::Measure(Cqv2DDraw* draw, ClfLookAndFeel*, const CqvRect&, std::uint32_t, int rowHeight,
                             int width, int) {
    // A plain list's row takes the whole band, so a click beside its text hits it.
    int x = 0, y = 0;
    if (draw)
        draw->GetOrigin(x, y);
    m_rect = CqvRect(x, y, x + width, y + rowHeight);
    return m_rect;
}
