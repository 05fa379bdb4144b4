#include "toolkit/widgets/CgdSeparator.h"

#include "toolkit/widgets/Cbn2DDraw.h"
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include <algorithm>

CgdSeparator::CgdSeparator() {
    SetTakesFocusOnClick(false);
}

CgdSeparator::~CgdSeparator() {
    Detach();
}

CgdWidget* CgdSeparator::CreateLabelWidget() {
    auto* text = new CgdExtendedStatic;
    text->ModifyStyle(0xa10, 0);
    CqvColor face(192, 192, 192);
    ClfLookAndFeelHandler::GetSysColor(12, face);
    text->SetBackColor(face);
    return text;
}

void CgdSeparator::CreateLabel() {
    label = CreateLabelWidget();
    if (!label)
        return;
    label->Create(this, CqvString(name), CqvRect(0, 0, 0, 0), kLabelId);
    if (auto* text = dynamic_cast<CgdExtendedStatic*>(label)) {
        text->SetMargin(0);
        text->SetFont(&font);
        text->SetAlignment(labelAlignment);
    }
    if (HasStyle(kSmall))
        label->ModifyStyle(0, kSmall);
}

void CgdSeparator::SetFont(const CqvFont& value) {
    font.SetFace(value.GetFace());
    font.SetSize(value.GetSize());
    font.SetStyle(value.GetStyle());
}

void CgdSeparator::SetLabelAlignment(int value) {
    labelAlignment = value;
    PlaceLabel();
}

void CgdSeparator::SetLabel(CgdWidget* widget) {
    label = widget;
    PlaceLabel();
}

bool CgdSeparator::IsHorizontal() const {
    const CqvSize size = GetSize();
    return size.width >= size.height;
}

void CgdSeparator::PlaceLabel() {
    if (!label)
        return;
    CqvSize text = label->GetSize();
    if (auto* extended = dynamic_cast<CgdExtendedStatic*>(label)) {
        ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
        Cbn2DDraw* draw = GetWnd() ? BeginDirectDraw() : nullptr;
        if (look && draw) {
            draw->SetFont(font);
            text = look->MeasureText(draw, label->GetName());
        }
        if (draw)
            EndDirectDraw();
        extended->SetAlignment(labelAlignment);
    }
    CqvRect client;
    GetClientRect(client);
    CqvRect at;
    at.top = client.top + (client.Height() - text.height) / 2;
    at.bottom = at.top + text.height;
    switch (labelAlignment) {
    case 0:
        at.left = client.left;
        at.right = client.left + text.width + 3;
        break;
    case 2:
        at.right = client.right;
        at.left = client.right - text.width - 3;
        break;
    default: // centred; the top and bottom codes have no place on a line
        at.left = (client.left + client.right - text.width) / 2 - 3;
        at.right = (client.left + client.right + text.width) / 2 + 3;
        break;
    }
    if (label->GetWnd())
        label->SetWindowRect(at, true);
}

std::uint32_t CgdSeparator::ModifyStyle(std::uint32_t clear, std::uint32_t set) {
    if (label) {
        if (clear & kSmall)
            label->ModifyStyle(kSmall, 0);
        else if (set & kSmall)
            label->ModifyStyle(0, kSmall);
    }
    return CgdWidget::ModifyStyle(clear, set);
}

void CgdSeparator::UpdateLayout() {
    if (!label || !IsHorizontal())
        return;
    const CqvSize size = GetSize();
    int height = size.height;
    if (auto* text = dynamic_cast<CgdExtendedStatic*>(label)) {
        height = text->GetHeightForWidth(size.width);
    } else {
        label->UpdateLayout();
        height = std::max(height, label->GetSize().height);
    }
    SetSize(size.width, height, true);
    PlaceLabel();
}

void CgdSeparator::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (childId == kLabelId)
        return;
    if (CgdWidget* up = GetParent())
        up->OnChildEvent(childId, code, x, y, data);
}

void CgdSeparator::OnCreated() {
    CgdWidget::OnCreated();
    if (!name.IsEmpty())
        CreateLabel();
}

void CgdSeparator::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    PlaceLabel();
}

void CgdSeparator::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !draw)
        return;
    CqvRect client;
    GetClientRect(client);
    look->DrawSeparator(draw, client, static_cast<int>(GetDrawState()), IsHorizontal() ? 1 : 0);
}
