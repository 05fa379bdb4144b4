/*
 * Implements a button that stands for a group of commands filed by key, one of them current. Data
 * updates choose the current one through SelectCommand. A press on the corner triangle, or a long
 * hold, opens the commands in a popup tool bar, while Expand lays them out as separate buttons in
 * the parent tool bar until Collapse deletes them. Commands should be filed before the popup first
 * opens, because it is filled only when it is built.
 */
#include "toolkit/toolbars/CgdMultiChoiceButtonT.h"

#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/toolbars/CgdCommandBitmapButton.h"
#include "toolkit/toolbars/CgdCommandButton.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdMCBCollapseButton.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/toolbars/CgdToolBarCtrl.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBrush.h"
#include "toolkit/drawing/CqvPen.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/toolbars/CtkControlBar.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataControl.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"

#include <QWidget>

namespace {

// The texts of the expand and collapse buttons, where the catalogue has none.
void RegisterGroupMessages(std::int32_t expand, std::int32_t collapse) {
    CqvMessageServer& catalogue = CqvMessageServer::GetInstance();
    CqvString existing;
    if (!catalogue.FindMessage(expand, existing))
        catalogue.SetMessage(expand, CqvString("#\nExpands this button\nExpand"));
    if (!catalogue.FindMessage(collapse, existing))
        catalogue.SetMessage(collapse, CqvString("#\nCollapses this button\nCollapse"));
}

} // namespace

template <class Button, class Command> CgdMultiChoiceButtonT<Button, Command>::CgdMultiChoiceButtonT() {
    this->SetAutoRepeat(true);
    // The auto-repeat serves as the long-press signal: OnAutoRepeat opens the popup, so this delay
    // is how long the button must be held.
    this->SetRepeatDelay(kHoldDelay);
    RegisterGroupMessages(kExpandMessage, kCollapseMessage);
}

template <class Button, class Command> CgdMultiChoiceButtonT<Button, Command>::~CgdMultiChoiceButtonT() {
    // The collapse button belongs to the tool bar and may outlive the group.
    if (collapseButton) {
        CgdWidget* toolBar = this->GetParent();
        // Looks the button up by id and compares pointers, so one the tool bar has already deleted
        // is not touched.
        if (toolBar && toolBar->FindChild(collapseId) == collapseButton)
            collapseButton->SetOwner(nullptr);
    }
    this->Detach();
}

template <class Button, class Command>
void CgdMultiChoiceButtonT<Button, Command>::FileCommand(std::int32_t key, std::unique_ptr<Command> command) {
    // Filing a key again destroys the earlier command and takes its place. Buttons already made
    // from the old one are not rebuilt.
    commands[key] = std::move(command);
}

// An unknown key leaves the current command in place, except while none is current, which -1
// stands for: then the first command in the map is taken. With only key 3 filed, asking for 9
// selects 3; asking for 9 again changes nothing.
template <class Button, class Command>
void CgdMultiChoiceButtonT<Button, Command>::SelectCommand(std::int32_t key) {
    if (key == currentKey)
        return;
    const auto it = commands.find(key);
    if (it == commands.end()) {
        if (currentKey == -1 && !commands.empty())
            SelectCommand(commands.begin()->first);
        return;
    }
    // Set before the calls below, so a nested request for the same key returns at the first test.
    currentKey = key;
    const Command& command = *it->second;
    // Under any other parent the cast gives null, and only the button's face changes.
    if (auto* toolBar = dynamic_cast<CgdToolBarCtrl*>(this->GetParent()))
        toolBar->SetCommand(command.commandId, this, command.messageId);
    ShowCommand(command);
    this->Invalidate();
}

template <class Button, class Command> void CgdMultiChoiceButtonT<Button, Command>::UpdateValue() {
    const CqvDataControl* control = this->GetCurrentControl();
    if (!control || control->IsUnserved())
        return;
    // A choice wins over an integer when the control has both; with neither, the current command
    // stays.
    if (control->HasChoice())
        SelectCommand(control->GetChoice());
    else if (control->HasInt())
        SelectCommand(control->GetInt());
}

// For a viewport of 28 by 28 the triangle's corners are (26,26), (26,20) and (20,26). The hit area
// runs from 20 up to but not including 30 both ways, so it is larger than the drawn triangle and
// reaches past the viewport's edge.
template <class Button, class Command> void CgdMultiChoiceButtonT<Button, Command>::ComputeTriangle() {
    CqvRect view;
    this->GetViewportRect(view);
    const int w = view.Width(), h = view.Height();
    triangle = {CqvPoint(w - 2, h - 2), CqvPoint(w - 2, h - 8), CqvPoint(w - 8, h - 2)};
    arrowRect = CqvRect(w - 8, h - 8, w + 2, h + 2);
}

template <class Button, class Command>
bool CgdMultiChoiceButtonT<Button, Command>::InArrow(CqvPoint point) const {
    return point.x >= arrowRect.left && point.x < arrowRect.right && point.y >= arrowRect.top &&
           point.y < arrowRect.bottom;
}

template <class Button, class Command> void CgdMultiChoiceButtonT<Button, Command>::OnCreated() {
    Button::OnCreated();
    ComputeTriangle();
}

template <class Button, class Command>
void CgdMultiChoiceButtonT<Button, Command>::OnSized(int width, int height) {
    Button::OnSized(width, height);
    // The corner moves with the size.
    ComputeTriangle();
}

template <class Button, class Command>
void CgdMultiChoiceButtonT<Button, Command>::PaintContent(Cqv2DDraw* draw) {
    Button::PaintContent(draw);
    if (!draw || triangle.size() != 3)
        return;
    std::uint32_t outline = 0xFFFFFF, fill = 0x000000;
    // Disabled is tested first and so wins over the hot colours. The hot case also asks whether
    // the mouse is inside, since arrowHot records only the last position seen.
    if (!this->IsEnabledInHierarchy())
        fill = 0x808080;
    else if (this->IsMouseInside() && arrowHot) {
        outline = 0x606060;
        fill = 0xFF8040;
    }
    draw->SetPen(CqvPen(0, 1, outline));
    draw->SetBrush(CqvBrush(fill));
    draw->FillAndDrawPolygon(triangle.data(), static_cast<int>(triangle.size()));
}

template <class Button, class Command>
void CgdMultiChoiceButtonT<Button, Command>::OnMouseEnter(CqvPoint point) {
    // Set before the base class runs, so a repaint it may start already has the right arrow
    // colours.
    arrowHot = InArrow(point);
    Button::OnMouseEnter(point);
}

template <class Button, class Command>
void CgdMultiChoiceButtonT<Button, Command>::OnMouseHover(CqvPoint point) {
    const bool hot = InArrow(point);
    // Repaints only when the mouse crosses the edge of the arrow area, not on each move.
    if (hot == arrowHot)
        return;
    arrowHot = hot;
    this->Invalidate();
}

template <class Button, class Command>
CgdToolBarCtrl* CgdMultiChoiceButtonT<Button, Command>::MakePopupToolBar() {
    // The tool bar is built once and reused. If its creation fails the pointer stays null, and the
    // next call tries again.
    if (popupToolBar)
        return popupToolBar;
    auto* toolBar = new CgdToolBarCtrl;
    // A hidden child: shown only in its popup, which each click closes.
    if (!toolBar->CreateWidget(0x22, this, CqvString(), CqvRect(), 0)) {
        delete toolBar;
        return nullptr;
    }
    popupToolBar = toolBar;
    // A size of zero by zero means none was asked for, and the tool bar keeps its own.
    if (popupButtonSize.width != 0 || popupButtonSize.height != 0)
        toolBar->SetButtonSize(popupButtonSize);
    // A press on this button released over a popup button runs that one.
    for (const auto& [key, command] : commands)
        if (auto* button = dynamic_cast<CgdButton*>(CreateToolBarButton(toolBar, *command, -1)))
            button->SetReleaseWithoutPress();
    if (IsExpandable()) {
        toolBar->AddSeparator();
        const CqvBitmapInfo normal(kExpandBitmap, 16, 0, kExpandMask);
        const CqvBitmapInfo disabled(kExpandBitmap, 16, 1, kExpandMask);
        const CqvBitmapInfo hot(kExpandBitmap, 16, 2, kExpandMask);
        if (CgdButton* button = toolBar->AddBitmapButton(CgdToolBarCtrl::kExpandCommand, normal, disabled,
                                                         hot, normal, CqvString(), kExpandMessage))
            button->SetReleaseWithoutPress();
    }
    return toolBar;
}

template <class Button, class Command> void CgdMultiChoiceButtonT<Button, Command>::OpenPopupToolBar() {
    if (CgdToolBarCtrl* toolBar = MakePopupToolBar())
        CgdWidget::RunPopupFromButton(this, toolBar, this, 4, true);
}

template <class Button, class Command>
void CgdMultiChoiceButtonT<Button, Command>::OnButtonDown(const CqvToolEvent& event) {
    Button::OnButtonDown(event);
    // Only a press on the arrow opens the popup at once; a press elsewhere has to last until
    // OnAutoRepeat.
    if (InArrow(event.GetPosition()))
        OpenPopupToolBar();
}

template <class Button, class Command>
void CgdMultiChoiceButtonT<Button, Command>::OnAutoRepeat(const CqvToolEvent& event) {
    Button::OnAutoRepeat(event);
    // Repeats can go on while the button is held, so a popup already open is left alone, and a
    // mouse that has moved off the button opens nothing.
    if (this->IsMouseInside() && !(popupToolBar && popupToolBar->HasPopup()))
        OpenPopupToolBar();
}

template <class Button, class Command> void CgdMultiChoiceButtonT<Button, Command>::Click() {
    // A release that ends the popup's run is no click.
    if (this->IsPopupRunning())
        return;
    if (CgdWidget* parent = this->GetParent())
        parent->OnChildEvent(this->GetId(), CgdWidget::kEventClick, 0, 0, nullptr);
}

// Places the new widgets by numbers counted from this button's id. With id 10 and three commands,
// the buttons go to 12, 13 and 14, the collapse button gets 15, and the separators, where needed,
// go to 9 and 16.
template <class Button, class Command> void CgdMultiChoiceButtonT<Button, Command>::Expand() {
    auto* toolBar = dynamic_cast<CgdToolBarCtrl*>(this->GetParent());
    if (expanded || !toolBar)
        return;
    this->ShowWidget(false);
    this->SetInLayout(false);
    const int savedMode = toolBar->GetLayoutMode();
    // Mode 2 holds only while widgets are added. The saved mode must be back before Relayout,
    // which reads it to choose how to fit.
    toolBar->SetLayoutMode(2);
    const int id = this->GetId();
    int n = 2;
    for (const auto& [key, command] : commands) {
        if (CgdWidget* button = CreateToolBarButton(toolBar, *command, id + n))
            expandedWidgets.push_back(button);
        // Counts on even when a button could not be made, so the later positions do not shift.
        ++n;
    }
    // The collapse button is made once, then hidden and shown again. It therefore stays out of
    // expandedWidgets, whose entries Collapse deletes.
    if (collapseButton) {
        collapseButton->ShowWidget(true);
        collapseButton->SetInLayout(true);
    } else {
        auto* button = new CgdMCBCollapseButton;
        button->SetLength(toolBar->GetButtonSize().height);
        if (button->Create(toolBar, CqvString(), CqvRect(), id + n)) {
            collapseButton = button;
            collapseId = id + n;
            toolBar->RegisterCommand(CgdToolBarCtrl::kInertCommand, button, kCollapseMessage);
            // Links the button back to this group; the destructor clears the link if the button is
            // still in the tool bar.
            button->SetOwner(this);
        } else {
            delete button;
        }
    }
    // A separator is added only towards a neighbour that is not one already, so the group gets no
    // doubled lines and none at the end of the bar.
    CgdWidget* previous = this->GetPreviousSibling();
    if (previous && !dynamic_cast<CgdSeparator*>(previous))
        if (CgdSeparator* separator = toolBar->AddSeparator(id - 1))
            expandedWidgets.push_back(separator);
    CgdWidget* next = collapseButton ? collapseButton->GetNextSibling() : nullptr;
    if (next && !dynamic_cast<CgdSeparator*>(next))
        if (CgdSeparator* separator = toolBar->AddSeparator(id + n + 1))
            expandedWidgets.push_back(separator);
    toolBar->SetLayoutMode(savedMode);
    expanded = true;
    Relayout(toolBar);
}

template <class Button, class Command> void CgdMultiChoiceButtonT<Button, Command>::Collapse() {
    if (!expanded)
        return;
    for (CgdWidget* widget : expandedWidgets) {
        widget->DestroyWidget();
        delete widget;
    }
    // The pointers are dangling after the loop, and the next Expand appends to this list.
    expandedWidgets.clear();
    // Also when the group is collapsed from elsewhere than its collapse button.
    if (collapseButton) {
        collapseButton->ShowWidget(false);
        collapseButton->SetInLayout(false);
    }
    this->ShowWidget(true);
    this->SetInLayout(true);
    // Cleared even when the parent is not a tool bar, so that a later Expand is not refused.
    expanded = false;
    if (auto* toolBar = dynamic_cast<CgdToolBarCtrl*>(this->GetParent()))
        Relayout(toolBar);
}

// Passes a changed tool bar size outwards: first the tool bar itself, then the layout of its
// parent, then a surrounding control bar. A wrapping parent layout flows again within its width;
// any other is fitted, with 1 for a nonzero layout mode and 0 otherwise.
template <class Button, class Command>
void CgdMultiChoiceButtonT<Button, Command>::Relayout(CgdToolBarCtrl* toolBar) {
    toolBar->Relayout();
    CgdWidget* holder = toolBar->GetParent();
    if (CgdLayout* layout = holder ? holder->GetLayout() : nullptr) {
        if (layout->GetWraps()) {
            layout->FlowToWidth();
            holder->Redraw();
        } else {
            layout->Fit(toolBar->GetLayoutMode() != 0 ? 1 : 0);
        }
    }
    // A control bar around the tool bar takes the new size.
    CpfWnd* top = toolBar->GetWnd();
    // The control bar is a Qt widget and is not found among the window parents, so the search
    // climbs to the topmost window and goes on from its Qt widget.
    while (top && top->GetParent())
        top = top->GetParent();
    for (QWidget* w = CpfQtBackend::GetInstance().WidgetOf(top); w; w = w->parentWidget()) {
        if (auto* bar = dynamic_cast<CtkControlBar*>(w)) {
            if (bar->GetWidget() && bar->GetWidget()->GetLayout())
                bar->RecalcLayout();
            // Only the nearest control bar is laid out, even if it has no layout to recalculate.
            break;
        }
    }
}

// The template bodies are visible only in this source, so another pairing of button and command
// needs its own line here or fails to link.
template class CgdMultiChoiceButtonT<CgdButton, CgdCommandButton>;
template class CgdMultiChoiceButtonT<CgdBitmapButton, CgdCommandBitmapButton>;
