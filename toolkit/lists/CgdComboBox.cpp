#include "toolkit/lists/CgdComboBox.h"

#include "toolkit/lists/CgdComboBoxButton.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/lists/CgdItem.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "platform/win/CpfClassRegistry.h"

#include <algorithm>

namespace {

const bool g_registered = CpfClassRegistry<CgdWidget>::GetInstance().Register<CgdComboBox>("CgdComboBox");

// Logical keys handed to the list.
constexpr int kSteppingKeys[] = {17, 16, 19, 18, 21, 20}; // Home, End, Up, Left, Down, Right

constexpr int kEventTracked = 10;
constexpr int kEventSelectionChanged = 11;

// Style bits the list and the drop button share with the field.
constexpr std::uint32_t kSharedStyle = CgdWidget::kSmall | CgdWidget::kHorzScroll | CgdWidget::kVertScroll;

} // namespace

CgdComboBox::CgdComboBox()
    : m_rowHeight(ClfLookAndFeelHandler::GetMetric(9)), m_button(new CgdComboBoxButton),
      m_list(new CgdComboBoxListCtrl) {
    if (m_rowHeight <= 0)
        m_rowHeight = 14;
    marginFlag = true;
    SetTabStop(true);
    ModifyStyle(0, 0x10);
}

CgdComboBox::~CgdComboBox() {
    // Children that never got a window are not in the child map.
    if (m_button && FindChild(kButtonId) != m_button)
        delete m_button;
    if (m_list && FindChild(kListId) != m_list)
        delete m_list;
    m_button = nullptr;
    m_list = nullptr;
    Detach();
}

void CgdComboBox::OnCreated() {
    CgdWidget::OnCreated();
    if (m_button && !m_button->GetWnd())
        m_button->Create(this, CqvString(), CqvRect(), kButtonId);
    if (m_list && !m_list->GetWnd())
        m_list->CreateWidget(kHidden, this, CqvString(), CqvRect(), kListId);
}

void CgdComboBox::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !m_button || !m_button->GetWnd())
        return;
    CqvRect client;
    GetClientRect(client);
    CqvRect at;
    look->GetComboButtonRect(at, client, static_cast<int>(GetDrawState()));
    m_button->SetWindowRect(at, false);
}

std::uint32_t CgdComboBox::ModifyStyle(std::uint32_t clear, std::uint32_t set) {
    const std::uint32_t off = clear & kSharedStyle;
    const std::uint32_t on = set & kSharedStyle & ~off;
    if (off || on) {
        if (m_list)
            m_list->ModifyStyle(off, on);
        if (m_button)
            m_button->ModifyStyle(off, on);
    }
    return CgdWidget::ModifyStyle(clear, set);
}

std::uint32_t CgdComboBox::GetDrawState() const {
    const std::uint32_t state = CgdWidget::GetDrawState();
    return m_list && m_list->HasPopup() ? state | kOpenLook : state;
}

void CgdComboBox::SelectItem(CgdItem* item) {
    if (!m_list || item == GetSelectedItem())
        return;
    m_list->ClearSelection();
    if (m_list->Select(item))
        // The keys go on from the item shown.
        m_list->SetCurrent(item);
}

void CgdComboBox::SelectItemByText(const CqvString& text) {
    if (!m_list)
        return;
    m_list->ClearSelection();
    for (CgdItem* item : m_list->GetItems()) {
        const auto* row = dynamic_cast<const CgdListItem*>(item);
        if (row && row->GetText() == text) {
            if (m_list->Select(item))
                m_list->SetCurrent(item);
            return;
        }
    }
}

CgdItem* CgdComboBox::GetSelectedItem() const {
    if (!m_list)
        return nullptr;
    const std::vector<CgdItem*> selected = m_list->GetSelection();
    return selected.empty() ? nullptr : selected.front();
}

int CgdComboBox::PopupHeight() const {
    const int rows = std::min(m_maxVisibleRows, m_list ? m_list->GetCount() : 0);
    return rows * (m_rowHeight + 1) - 1;
}

bool CgdComboBox::SizeList(bool redraw) {
    const int height = PopupHeight();
    // An empty list has no height to open with.
    if (!m_list || height <= 0)
        return false;
    const int width = GetSize().width;
    const CqvSize now = m_list->GetSize();
    if (now.width != width || now.height != height) {
        m_list->SetSize(width, height, redraw);
        m_list->SetDirty(true);
    }
    return true;
}

void CgdComboBox::ShowPopup(CgdWidget* pressingWidget) {
    if (!SizeList(false)) {
        // Nothing opens, so the drop button must not stay pushed.
        if (m_button && m_button->GetOpenState() > 0) {
            m_button->SetOpenState(0);
            m_button->Invalidate();
        }
        return;
    }
    m_list->EnsureVisible(GetSelectedItem());
    RunPopupFromButton(pressingWidget ? pressingWidget : this, m_list, this, 0, false);
}

void CgdComboBox::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (childId == kButtonId && code == kEventDown) {
        ShowPopup(m_button);
    } else if (childId == kListId && code == kEventPopupClosed) {
        if (m_button) {
            if (m_button->IsChecked())
                m_button->SetChecked(0);
            if (m_button->GetOpenState() > 0) {
                m_button->SetOpenState(0);
                m_button->Invalidate();
            }
        }
        SetFocus();
        RedrawNow(nullptr);
    } else if (childId == kListId && (code == kEventTracked || code == kEventSelectionChanged)) {
        NotifyParent(code);
    }
    CgdWidget::OnChildEvent(childId, code, x, y, data);
}

void CgdComboBox::OnButtonDown(const CqvToolEvent&) {
    ShowPopup(this);
}

void CgdComboBox::OnMouseWheel(const CqvToolEvent& event) {
    const bool open = m_list && m_list->HasPopup();
    if (m_list && !open && IsEnabledInHierarchy()) {
        CgdItem* selected = GetSelectedItem();
        CgdItem* target = nullptr;
        if (event.GetWheelSteps() < 1)
            target = selected ? m_list->GetNext(selected) : m_list->GetFirst();
        else
            target = selected ? m_list->GetPrevious(selected) : m_list->GetLast();
        if (target && !target->IsSelected()) {
            SelectItem(target);
            RedrawNow(nullptr);
        }
    }
    NotifyParent(kEventSelectionChanged);
    // While open the list holds a tracked item that Escape may still undo.
    if (!open)
        SendToServer();
}

void CgdComboBox::StepKey(const CqvToolEvent& event) {
    if (!m_list || !IsEnabledInHierarchy())
        return;
    for (int key : kSteppingKeys) {
        if (event.IsLogicalKey(key)) {
            m_list->OnKeyRepeat(event);
            RedrawNow(nullptr);
            return;
        }
    }
}

void CgdComboBox::OnKeyDown(const CqvToolEvent& event) {
    StepKey(event);
}

void CgdComboBox::OnKeyRepeat(const CqvToolEvent& event) {
    StepKey(event);
}

void CgdComboBox::OnPaintPrepare() {
    const int id = IsEnabledInHierarchy() ? 0 : 12;
    CqvColor back(255, 255, 255);
    ClfLookAndFeelHandler::GetSysColor(id, back);
    GetDraw()->SetBackColor(back);
}

void CgdComboBox::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !draw)
        return;
    CqvRect client;
    GetClientRect(client);
    ClientToLogicalRect(client);
    const std::uint32_t state = GetDrawState();
    look->DrawComboBox(draw, client, 4, static_cast<int>(state));
    ApplyFont(draw);
    CqvColor text(0, 0, 0);
    ClfLookAndFeelHandler::GetSysColor(1, text);
    draw->SetTextColor(text);
    CgdItem* item = GetSelectedItem();
    if (!item)
        return;
    const int buttonWidth = ClfLookAndFeelHandler::GetMetric(HasStyle(kSmall) ? 20 : 19);
    const int padding = ClfLookAndFeelHandler::GetMetric(21);
    const CqvRect field(client.left + 1, client.top + 1, client.right - buttonWidth - 1, client.bottom - 1);
    const CqvRegion oldClip = draw->GetClip();
    draw->SetClipRect(field);
    const int dx = padding / 2 - 2;
    draw->OffsetOrigin(dx, 1);
    // Without the focus the item shows without its highlight.
    const bool plain = !HasFocus() && item->IsSelected();
    if (plain)
        item->SetSelected(false);
    item->Paint(draw, look, field, state, m_rowHeight - 1, field.Width(), 0);
    if (plain)
        item->SetSelected(true);
    draw->OffsetOrigin(-dx, -1);
    draw->SetClip(oldClip);
}

void CgdComboBox::UpdateLayout() {
    if (!m_list || m_list->IsEmpty() || !GetWnd())
        return;
    Cqv2DDraw* draw = BeginDirectDraw();
    if (!draw)
        return;
    ApplyFont(draw);
    // The list's rows span its whole width; the field needs their text, so
    // each row is measured by its cells, and the list measures its bands again
    // before it next uses them.
    int x0 = 0, y0 = 0;
    draw->GetOrigin(x0, y0);
    draw->SetOrigin(0, 0);
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    const CqvRect view(0, 0, GetSize().width, m_rowHeight);
    const std::uint32_t state = m_list->GetDrawState();
    for (CgdItem* item : m_list->GetItems())
        item->Measure(draw, look, view, state, m_list->GetRowHeight());
    draw->SetOrigin(x0, y0);
    EndDirectDraw();
    CgdItem* widest = m_list->GetWidestItem();
    const int w = widest ? widest->GetRect().Width() : 0;
    m_list->SetDirty(true);
    if (w <= 0)
        return;
    const bool small = HasStyle(kSmall);
    const int padding = ClfLookAndFeelHandler::GetMetric(small ? 23 : 21);
    const int height = ClfLookAndFeelHandler::GetMetric(small ? 24 : 22);
    const int buttonWidth = ClfLookAndFeelHandler::GetMetric(small ? 20 : 19);
    SetSize(padding + buttonWidth + w, height, true);
}

void CgdComboBox::OnItemsAnswered() {
    if (GetChildren())
        UpdateLayout();
    SizeList(false);
}

void CgdComboBox::Refresh(std::uint32_t mask) {
    CgdWidget::Refresh(mask);
    CqvDataControl* control = GetCurrentControl();
    if (!m_list || !control || control->IsUnserved() || !(mask & CqvDataControl::kAspectValue))
        return;
    // Only the rows and the selection: the list's own enabled and visible
    // state stays the pop-up's.
    m_list->Refresh(mask & CqvDataControl::kAspectValue);
    OnItemsAnswered();
    RedrawNow(nullptr);
}

bool CgdComboBox::StoreValue() {
    return m_list ? static_cast<CqvWidget*>(m_list)->StoreValue() : false;
}

void CgdComboBox::OnRegistered(CqvWidgetServer* server, std::int32_t group) {
    CgdWidget::OnRegistered(server, group);
    if (!server)
        return;
    // Attached without data ids of their own: they answer through the field.
    if (m_button)
        server->RegisterWidgetUnbound(m_button);
    if (m_list)
        server->RegisterWidgetUnbound(m_list);
}

void CgdComboBox::OnUnregistered() {
    for (CqvWidget* part : {static_cast<CqvWidget*>(m_button), static_cast<CqvWidget*>(m_list)})
        if (part)
            if (CqvWidgetServer* server = part->GetWidgetServer())
                server->UnregisterWidget(part);
    CgdWidget::OnUnregistered();
}

int CgdComboBox::GetCount() const {
    return m_list ? m_list->GetCount() : 0;
}

CgdItem* CgdComboBox::GetFirst() const {
    return m_list ? m_list->GetFirst() : nullptr;
}

CgdItem* CgdComboBox::GetLast() const {
    return m_list ? m_list->GetLast() : nullptr;
}

int CgdComboBox::IndexOf(const CgdItem* item) const {
    return m_list ? m_list->IndexOf(item) : -1;
}

void CgdComboBox::RemoveItem(CgdItem* item) {
    if (m_list)
        m_list->RemoveItem(item);
}

void CgdComboBox::RemoveAll() {
    if (m_list)
        m_list->RemoveAll();
}

bool CgdComboBox::IsEmpty() const {
    return !m_list || m_list->IsEmpty();
}
