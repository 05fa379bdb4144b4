#include "toolkit/inputs/CgdEdit.h"

#include "toolkit/inputs/CgdEditButton.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvPen.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/controls/CqvValidator.h"

#include "kernel/data/CqvDataControl.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"

#include <algorithm>

namespace {

constexpr int kKeyBackspace = 1;
constexpr int kKeyDelete = 2;
constexpr int kKeyInsert = 3;
constexpr int kKeyEnter = 10;
constexpr int kKeyPageUp = 14;
constexpr int kKeyPageDown = 15;
constexpr int kKeyEnd = 16;
constexpr int kKeyHome = 17;
constexpr int kKeyLeft = 18;
constexpr int kKeyUp = 19;
constexpr int kKeyRight = 20;
constexpr int kKeyDown = 21;
constexpr int kKeyExecute = 23;

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

CgdEdit::CgdEdit() {
    SetTabStop(true);
    CommandHook();
}

CgdEdit::~CgdEdit() {
    Detach();
}

void CgdEdit::SetValue(double) {}

double CgdEdit::GetValue() {
    return 0.0;
}

bool CgdEdit::Validate() {
    return true;
}

CgdWidget* CgdEdit::CreateSpinButton() {
    return new CgdEditButton;
}

void CgdEdit::OnTextChanged() {
    if (editFlags & 1u)
        Commit();
}

void CgdEdit::SetValidator(CqvValidator* newValidator) {
    validator.reset(newValidator);
}

void CgdEdit::SetRange(double min, double max) {
    minimum = min;
    maximum = max;
    if (validator)
        validator->SetRange(min, max);
}

void CgdEdit::SetMinimum(double min) {
    minimum = min;
    if (validator)
        validator->SetMin(min);
}

void CgdEdit::SetMaximum(double max) {
    maximum = max;
    if (validator)
        validator->SetMax(max);
}

bool CgdEdit::ClampToRange(double& value) const {
    if (!HasRange())
        return true;
    if (!(value >= minimum)) {
        value = minimum;
        return false;
    }
    if (value > maximum) {
        value = maximum;
        return false;
    }
    return true;
}

void CgdEdit::Increment() {
    SetValue(GetValue() + step);
}

void CgdEdit::Decrement() {
    SetValue(GetValue() - step);
}

void CgdEdit::SetReadOnly(bool on) {
    ModifyStyle(on ? 0 : kReadOnly, on ? kReadOnly : 0);
    if (spinButton)
        spinButton->ShowWidget(!on);
    if (GetWnd())
        Invalidate();
}

void CgdEdit::SetLocked(bool on) {
    ModifyStyle(on ? 0 : kLocked, on ? kLocked : 0);
    if (spinButton)
        spinButton->ShowWidget(!on);
    if (GetWnd())
        Invalidate();
}

int CgdEdit::Boundary(int index) const {
    index = std::clamp(index, 0, name.GetLength());
    if (index > 0 && index < name.GetLength() && IsHigh(name.GetAt(index - 1)) && IsLow(name.GetAt(index)))
        --index;
    return index;
}

int CgdEdit::PreviousBoundary(int index) const {
    return index <= 0 ? 0 : Boundary(index - 1);
}

int CgdEdit::NextBoundary(int index) const {
    const int length = name.GetLength();
    if (index >= length)
        return length;
    if (index + 1 < length && IsHigh(name.GetAt(index)) && IsLow(name.GetAt(index + 1)))
        return index + 2;
    return index + 1;
}

void CgdEdit::SetSelection(int anchor, int end) {
    selectionAnchor = Boundary(anchor);
    selectionEnd = caret = Boundary(end);
    ScrollCaretIntoView();
    RedrawWithCaret();
}

void CgdEdit::SelectAll() {
    selectionAnchor = 0;
    selectionEnd = caret = name.GetLength();
    ScrollCaretIntoView();
    RedrawWithCaret();
}

void CgdEdit::SelectNone() {
    selectionAnchor = selectionEnd = 0;
    ScrollCaretIntoView();
    RedrawWithCaret();
}

bool CgdEdit::DeleteSelection() {
    if (selectionAnchor == selectionEnd)
        return false;
    const int low = std::min(selectionAnchor, selectionEnd), high = std::max(selectionAnchor, selectionEnd);
    CqvString text = name.Left(low);
    text += name.Mid(high);
    name = text;
    selectionAnchor = selectionEnd = 0;
    caret = low;
    OnTextChanged();
    UpdateTextExtent();
    RedrawWithCaret();
    return true;
}

void CgdEdit::Backspace() {
    if (DeleteSelection() || caret <= 0)
        return;
    const int from = PreviousBoundary(caret);
    name.Delete(from, caret - from);
    caret = from;
    selectionAnchor = selectionEnd = 0;
    OnTextChanged();
    UpdateTextExtent();
    ScrollCaretIntoView();
    RedrawWithCaret();
}

void CgdEdit::ForwardDelete() {
    if (DeleteSelection() || caret >= name.GetLength())
        return;
    name.Delete(caret, NextBoundary(caret) - caret);
    selectionAnchor = selectionEnd = 0;
    OnTextChanged();
    UpdateTextExtent();
    RedrawWithCaret();
}

void CgdEdit::Cut() {
    if (IsReadOnly())
        return;
    Copy();
    DeleteSelection();
}

void CgdEdit::Copy() {
    if (selectionAnchor == selectionEnd)
        return;
    const int low = std::min(selectionAnchor, selectionEnd), high = std::max(selectionAnchor, selectionEnd);
    const CqvString part = name.Mid(low, high - low);
    CpfQtBackend::GetInstance().SetClipboardText(std::u16string(
        reinterpret_cast<const char16_t*>(part.GetData()), static_cast<std::size_t>(part.GetLength())));
}

void CgdEdit::Paste() {
    if (IsReadOnly())
        return;
    const CqvString pasted(CpfQtBackend::GetInstance().GetClipboardText());
    if (pasted.IsEmpty())
        return;
    DeleteSelection();
    CqvString candidate = name.Left(caret);
    candidate += pasted;
    candidate += name.Mid(caret);
    if (!AcceptText(candidate))
        return;
    caret += pasted.GetLength();
    selectionAnchor = selectionEnd = 0;
    UpdateTextExtent();
    ScrollCaretIntoView();
    RedrawWithCaret();
}

void CgdEdit::Clear() {
    if (IsReadOnly())
        return;
    name.Empty();
    caret = selectionAnchor = selectionEnd = 0;
    OnTextChanged();
    UpdateTextExtent();
    RedrawWithCaret();
}

bool CgdEdit::AcceptText(const CqvString& candidate) {
    if (validator && !validator->Validate(candidate))
        return false;
    name = candidate;
    OnTextChanged();
    return true;
}

void CgdEdit::RedrawWithCaret() {
    if (!GetWnd())
        return;
    caretOnNextPaint = true;
    RedrawNow(nullptr);
    caretOnNextPaint = false;
}

int CgdEdit::CaretToX(int index) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !GetWnd())
        return 0;
    Cqv2DDraw* draw = BeginDirectDraw();
    if (!draw)
        return 0;
    ApplyFont(draw);
    const int x = look->GetTextWidth(draw, name, textMargin, index);
    EndDirectDraw();
    return x;
}

int CgdEdit::XToCaret(int x) {
    const int length = name.GetLength();
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (length == 0 || !look || !GetWnd())
        return 0;
    Cqv2DDraw* draw = BeginDirectDraw();
    if (!draw)
        return 0;
    ApplyFont(draw);
    const int target = x - GetFrameWidth() - textMargin;
    int low = 0, high = length, mid = length / 2;
    while (low < mid) {
        if (look->GetTextWidth(draw, name, textMargin, mid) < target)
            low = mid;
        else
            high = mid;
        mid = (low + high) / 2;
    }
    if (mid < length) {
        const int a = look->GetTextWidth(draw, name, textMargin, mid);
        const int b = look->GetTextWidth(draw, name, textMargin, mid + 1);
        if ((a + b) / 2 < target)
            ++mid;
    }
    EndDirectDraw();
    // Never between the halves of a surrogate pair: the nearer end of the pair.
    if (mid > 0 && mid < length && IsHigh(name.GetAt(mid - 1)) && IsLow(name.GetAt(mid)))
        return mid + 1;
    return mid;
}

void CgdEdit::UpdateTextExtent() {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !GetWnd())
        return;
    Cqv2DDraw* draw = BeginDirectDraw();
    if (!draw)
        return;
    ApplyFont(draw);
    const int width = draw->GetTextSize(name).width;
    EndDirectDraw();
    SetExtent(textMargin + width + 1, 0);
}

void CgdEdit::ScrollCaretIntoView() {
    if (!GetWnd())
        return;
    const int x = CaretToX(caret);
    CqvRect view;
    GetClientRect(view);
    ClientToLogicalRect(view);
    if (x < view.left)
        SetScrollPos(kHorizontal, scrollPosition.x + x - view.left, false);
    else if (x > view.right)
        SetScrollPos(kHorizontal, scrollPosition.x + x - view.right + 1, false);
}

void CgdEdit::SetName(const CqvString& text) {
    if (text == name)
        return;
    name = text;
    selectionAnchor = selectionEnd = 0;
    caret = name.GetLength();
    UpdateTextExtent();
    ScrollCaretIntoView();
    if (GetWnd())
        RedrawNow(nullptr);
}

void CgdEdit::SetReportsHover(bool on) {
    CgdWidget::SetReportsHover(on);
    if (spinButton)
        spinButton->SetReportsHover(on);
}

void CgdEdit::UpdateLayout() {
    const int height = ClfLookAndFeelHandler::GetMetric(HasStyle(kSmall) ? 43 : 42);
    SetSize(GetSize().width, height, true);
}

void CgdEdit::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (childId == kSpinButtonId && (code == kEventDrag || code == kEventEnter || code == kEventLeave ||
                                     code == kEventUp || code == kEventClick))
        if (parent)
            parent->OnChildEvent(id, code, x, y, data);
    CgdWidget::OnChildEvent(childId, code, x, y, data);
}

bool CgdEdit::GetSpinButtonBox(CqvRect& box) const {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!spinButton || !look)
        return false;
    CqvRect client;
    CgdWidget::GetClientRect(client);
    look->GetEditButtonRect(box, client, static_cast<int>(GetDrawState()));
    return true;
}

void CgdEdit::GetClientRect(CqvRect& rect) const {
    CgdWidget::GetClientRect(rect);
    CqvRect box;
    if (GetSpinButtonBox(box))
        rect.right -= box.Width();
}

void CgdEdit::OnGotFocus(CqvPane* other) {
    CgdWidget::OnGotFocus(other);
    if (GetWnd())
        Invalidate();
}

void CgdEdit::OnLostFocus(CqvPane* other) {
    Commit();
    OnChildEvent(kSpinButtonId, kEventClick, 0, 0, nullptr);
    CgdWidget::OnLostFocus(other);
}

void CgdEdit::OnTimer(std::uint32_t timerId) {
    if (timerId != kBlinkTimer) {
        CgdWidget::OnTimer(timerId);
        return;
    }
    if (!HasFocus() || !IsVisible() || !IsEnabled())
        return;
    Cqv2DDraw* draw = BeginDirectDraw();
    if (!draw)
        return;
    OnPaintPrepare();
    DrawCaret(draw);
    EndDirectDraw();
}

bool CgdEdit::SelectAllText() {
    SelectAll();
    return true;
}

void CgdEdit::BeginRefresh() {
    DeleteSelection();
}

void CgdEdit::UpdateValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    if ((control->GetAspectMask() & 0x10u) && control->HasReadOnly())
        SetReadOnly(control->IsReadOnly());
    committedText.Empty();
    if (!control->IsUnserved())
        ReadControlValue();
    if (control->HasRange()) {
        std::int32_t ilow = 0, ihigh = 0;
        double dlow = 0.0, dhigh = 0.0;
        if (control->HasInt() && control->GetIntRange(ilow, ihigh))
            SetRange(ilow, ihigh);
        else if (control->HasDouble() && control->GetDoubleRange(dlow, dhigh))
            SetRange(dlow, dhigh);
    }
    SetName(committedText);
}

bool CgdEdit::StoreValue() {
    if (IsReadOnly() || name == committedText)
        return false;
    committedText = name;
    WriteControlValue();
    return true;
}

bool CgdEdit::ExecuteCommand(std::int32_t commandId, std::int32_t) {
    switch (commandId) {
    case kCommandCut:
        Cut();
        return true;
    case kCommandCopy:
        Copy();
        return true;
    case kCommandPaste:
        Paste();
        return true;
    case kCommandDelete:
        if (!IsReadOnly())
            ForwardDelete();
        return true;
    case kCommandSelectAll:
        SelectAll();
        return true;
    default:
        return false;
    }
}

bool CgdEdit::UpdateCommand(std::int32_t commandId, std::int32_t) {
    const bool selected = selectionAnchor != selectionEnd;
    switch (commandId) {
    case kCommandCut:
    case kCommandDelete:
        EnableCommand(!IsReadOnly() && selected);
        return true;
    case kCommandCopy:
        EnableCommand(selected);
        return true;
    case kCommandPaste:
        EnableCommand(!IsReadOnly() && !CpfQtBackend::GetInstance().GetClipboardText().empty());
        return true;
    case kCommandSelectAll:
        EnableCommand(true);
        return true;
    default:
        return false;
    }
}

void CgdEdit::CommandHook() {
    for (int command : {kCommandCut, kCommandCopy, kCommandPaste, kCommandDelete, kCommandSelectAll})
        RegisterCommand(command, command, -1);
}

void CgdEdit::OnAttaching() {
    CgdWidget::OnAttaching();
    ModifyStyle(0, 0x10);
}

void CgdEdit::OnAttached() {
    CgdWidget::OnAttached();
    if (wantsSpinButton && !spinButton) {
        if (CgdWidget* button = CreateSpinButton()) {
            const std::uint32_t shown = IsReadOnly() ? kChild : (kChild | kVisible);
            if (button->CreateWidget(shown, this, CqvString(), CqvRect(0, 0, 0, 0), kSpinButtonId))
                spinButton = button;
            else
                delete button;
        }
    }
    SetTimer(kBlinkTimer, 500);
    UpdateTextExtent();
}

void CgdEdit::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    CqvRect box;
    if (GetSpinButtonBox(box))
        spinButton->SetRect(box, false);
}

void CgdEdit::OnDestroying() {
    KillTimer(kBlinkTimer);
    CgdWidget::OnDestroying();
}

void CgdEdit::OnPaintPrepare() {
    const bool plain = !IsReadOnly() && (GetDrawState() & kEnabledInHierarchy);
    CqvColor back(255, 255, 255);
    ClfLookAndFeelHandler::GetSysColor(plain ? 0 : 12, back);
    GetDraw()->SetBackColor(back);
}

void CgdEdit::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !draw)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ApplyFont(draw);
    look->DrawEditText(draw, rect, name, textMargin, static_cast<int>(GetDrawState()), selectionAnchor,
                       selectionEnd, 0);
    if (caretOnNextPaint)
        DrawCaret(draw);
}

void CgdEdit::DrawCaret(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    ApplyFont(draw);
    const int x = look->GetTextWidth(draw, name, textMargin, caret);
    CqvRect rect;
    GetClientRect(rect);
    const CqvColor back = draw->GetBackColor();
    draw->SetPen(CqvPen(1, (static_cast<std::uint32_t>(back.red) << 16) |
                               (static_cast<std::uint32_t>(back.green) << 8) | back.blue));
    const int previous = draw->SetRasterMode(1);
    draw->MoveTo(x, rect.top + 1);
    draw->LineTo(x, rect.bottom - 2);
    draw->SetRasterMode(previous);
}

std::int32_t CgdEdit::GetCursor(const CqvToolEvent& event) {
    const std::uint32_t held = CqvToolEvent::kAlt | CqvToolEvent::kLeft;
    if ((event.GetFlags() & held) == held && (scrollPosition.x != 0 || scrollPosition.y != 0))
        return 10001;
    CqvRect rect;
    GetClientRect(rect);
    const int f = GetFrameWidth();
    rect.left += f;
    rect.top += f;
    rect.right -= f;
    rect.bottom -= f;
    const CqvPoint p = event.GetPosition();
    if (p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom)
        return 1000002;
    return -1;
}

void CgdEdit::OnButtonDown(const CqvToolEvent& event) {
    CqvPoint p = event.GetPosition();
    ClientToLogical(p);
    pressCaret = caret = XToCaret(p.x);
    SelectNone();
}

void CgdEdit::OnDoubleClick(const CqvToolEvent&) {
    SelectAll();
}

void CgdEdit::OnMouseDrag(const CqvToolEvent& event) {
    const std::uint32_t flags = event.GetFlags();
    if ((flags & CqvToolEvent::kAlt) && (flags & CqvToolEvent::kLeft)) {
        CgdWidget::OnMouseDrag(event);
        return;
    }
    if (!(flags & CqvToolEvent::kLeft))
        return;
    CqvPoint p = event.GetPosition();
    ClientToLogical(p);
    caret = XToCaret(p.x);
    selectionAnchor = pressCaret;
    selectionEnd = caret;
    ScrollCaretIntoView();
    RedrawWithCaret();
}

void CgdEdit::OnKeyDown(const CqvToolEvent& event) {
    const std::uint32_t flags = event.GetFlags();
    const int length = name.GetLength();
    const bool readOnly = IsReadOnly();
    if (flags & CqvToolEvent::kShift) {
        const bool empty = selectionAnchor == selectionEnd;
        if (event.IsLogicalKey(kKeyHome)) {
            SetSelection(empty ? caret : selectionAnchor, 0);
        } else if (event.IsLogicalKey(kKeyEnd)) {
            SetSelection(empty ? caret : selectionAnchor, length);
        } else if (event.IsLogicalKey(kKeyLeft) || event.IsLogicalKey(kKeyUp)) {
            if (empty)
                selectionAnchor = selectionEnd = caret;
            SetSelection(selectionAnchor, selectionEnd > 0 ? PreviousBoundary(selectionEnd) : 0);
        } else if (event.IsLogicalKey(kKeyRight) || event.IsLogicalKey(kKeyDown)) {
            if (empty)
                selectionAnchor = selectionEnd = caret;
            SetSelection(selectionAnchor, NextBoundary(selectionEnd));
        } else if (event.IsLogicalKey(kKeyDelete)) {
            Cut();
        } else if (event.IsLogicalKey(kKeyInsert)) {
            Paste();
        }
        return;
    }
    if (flags & CqvToolEvent::kCtrl) {
        if (event.IsCharKey('a', false))
            SelectAll();
        else if (event.IsCharKey('x', false))
            Cut();
        else if (event.IsCharKey('c', false))
            Copy();
        else if (event.IsCharKey('v', false))
            Paste();
        if (event.IsCharKey('a', false) || event.IsCharKey('x', false) || event.IsCharKey('c', false) ||
            event.IsCharKey('v', false))
            return;
    }
    if (event.IsLogicalKey(kKeyEnter) || event.IsLogicalKey(kKeyExecute)) {
        Commit();
        SelectAll();
    } else if (event.IsLogicalKey(kKeyBackspace)) {
        if (!readOnly)
            Backspace();
    } else if (event.IsLogicalKey(kKeyDelete)) {
        if (!readOnly)
            ForwardDelete();
    } else if (event.IsLogicalKey(kKeyHome)) {
        selectionAnchor = selectionEnd = caret = 0;
        SetScrollPos(kHorizontal, 0, false);
        RedrawWithCaret();
    } else if (event.IsLogicalKey(kKeyEnd)) {
        selectionAnchor = selectionEnd = 0;
        caret = length;
        ScrollCaretIntoView();
        RedrawWithCaret();
    } else if (event.IsLogicalKey(kKeyLeft)) {
        if (caret == 0) {
            if (selectionAnchor != selectionEnd)
                SelectNone();
            return;
        }
        caret = PreviousBoundary(caret);
        selectionAnchor = selectionEnd = 0;
        ScrollCaretIntoView();
        RedrawWithCaret();
    } else if (event.IsLogicalKey(kKeyRight)) {
        if (caret < length)
            caret = NextBoundary(caret);
        selectionAnchor = selectionEnd = 0;
        ScrollCaretIntoView();
        RedrawWithCaret();
    } else if (event.IsLogicalKey(kKeyUp)) {
        if (!readOnly) {
            Increment();
            Commit();
        }
    } else if (event.IsLogicalKey(kKeyDown)) {
        if (!readOnly) {
            Decrement();
            Commit();
        }
    } else if (event.IsLogicalKey(kKeyPageUp)) {
        if (!readOnly && HasRange()) {
            SetValue(maximum);
            Commit();
        }
    } else if (event.IsLogicalKey(kKeyPageDown)) {
        if (!readOnly && HasRange()) {
            SetValue(minimum);
            Commit();
        }
    }
}

void CgdEdit::OnChar(const CqvToolEvent& event) {
    if (IsReadOnly())
        return;
    const std::int32_t code = event.GetKeyCode();
    if (code < 32 || code == 127 || code > 0xFFFF)
        return;
    const char16_t unit = static_cast<char16_t>(code);
    CqvString typed;
    if (IsHigh(unit)) {
        // The rest of the character follows in the next message.
        pendingHighSurrogate = unit;
        return;
    }
    if (IsLow(unit)) {
        if (!pendingHighSurrogate)
            return;
        typed += pendingHighSurrogate;
    }
    pendingHighSurrogate = 0;
    typed += unit;
    DeleteSelection();
    CqvString candidate = name.Left(caret);
    candidate += typed;
    candidate += name.Mid(caret);
    if (!AcceptText(candidate))
        return;
    caret += typed.GetLength();
    selectionAnchor = selectionEnd = 0;
    UpdateTextExtent();
    ScrollCaretIntoView();
    RedrawWithCaret();
}
