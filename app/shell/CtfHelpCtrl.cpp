/*
 * Keeps and paints the Assistant's three texts: the tool's help in name, the key hints and the
 * instruction. The setters only store a text and mark the layout stale; the next idle pass through
 * RefreshToolHelp sees the mark, fetches the help again and invalidates the widget. UpdateLayout
 * measures the line height that PaintContent later uses to place the two lines, so it has to run
 * before the painting can space them properly.
 */
#include "app/shell/CtfHelpCtrl.h"

#include "app/shell/CtfDoc.h"
#include "foundation/text/CqvMessageServer.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "tools/manipulators/CtfToolController.h"

CtfHelpCtrl::CtfHelpCtrl() {
    SetBackColor(CqvColor(255, 255, 225));
}

void CtfHelpCtrl::SetInstruction(const CqvString& text) {
    if (text.IsEmpty()) {
        m_instruction = CqvString();
    } else {
        m_instruction = CqvString("> ");
        m_instruction += text;
    }
    m_layoutStale = true;
}

void CtfHelpCtrl::SetKeyHints(const CqvString& text) {
    m_keyHints = text;
    m_layoutStale = true;
}

void CtfHelpCtrl::RefreshToolHelp() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CqvTool* tool = doc->GetToolController().GetToolForHelp();
    if (tool == nullptr)
        return;
    const std::int32_t id = tool->GetHelpMessageId();
    // A stale layout gets past this test even with an unchanged id, which is how a new hint or
    // instruction reaches the screen.
    if (id == m_shownHelpId && !m_layoutStale)
        return;
    CqvString text;
    // An id without a message clears the help text, so the previous tool's text does not linger.
    if (!CqvMessageServer::GetInstance().FindMessage(id, text))
        text = CqvString();
    m_shownHelpId = id;
    m_layoutStale = false;
    // Left to the idle pass, which paints the text and puts it on the
    // screen: a paint here would leave nothing for that pass to show.
    SetName(text);
    if (GetWnd() != nullptr)
        Invalidate();
}

void CtfHelpCtrl::UpdateLayout(bool redraw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (GetWnd() == nullptr || look == nullptr)
        return;
    CqvString composed = name;
    composed += CqvString("\n");
    composed += m_keyHints;
    composed += CqvString("\n");
    composed += m_instruction;
    Cqv2DDraw* draw = BeginDirectDraw();
    if (draw == nullptr)
        return;
    ApplyFont(draw);
    // "Ag" has both a tall letter and a descender, so it stands for a full line.
    lineHeight = look->GetTextSize(draw, CqvString("Ag")).height;
    CqvRect rect;
    GetClientRect(rect);
    rect.left += margin;
    rect.top += margin;
    rect.right -= margin;
    rect.bottom -= margin;
    const CqvSize laid = LayOutText(draw, composed, rect, lineSpacing, false, CqvColor(0, 0, 0));
    EndDirectDraw();
    SetExtent(laid.width, laid.height + 2 * margin);
    if (redraw)
        Invalidate();
}

void CtfHelpCtrl::PaintContent(Cqv2DDraw* draw) {
    if (draw == nullptr)
        return;
    CgdExtendedStatic::PaintContent(draw);
    CqvRect rect;
    GetClientRect(rect);
    rect.left += margin;
    rect.top += margin;
    rect.right -= margin;
    rect.bottom -= margin;
    // The lines start below the help text, the key hints first.
    const int step = lineHeight + lineSpacing;
    int below = name.IsEmpty() ? 0
                               : LayOutText(draw, name, CqvRect(rect.left, 0, rect.right, lineHeight),
                                            lineSpacing, false, CqvColor(0, 0, 0))
                                         .height +
                                     lineSpacing;
    // Without help text one blank line is left on top. With a line height of 14 and spacing of 2,
    // step and below are both 16: the hints move down by 14 and the instruction by 30.
    if (name.IsEmpty())
        below = step;
    ApplyFont(draw);
    draw->OffsetOrigin(0, below - 2);
    CqvRect line(rect.left, rect.top, rect.right, rect.top + step);
    if (!m_keyHints.IsEmpty())
        LayOutText(draw, m_keyHints, line, lineSpacing, true, m_keyHintColor);
    draw->OffsetOrigin(0, step);
    if (!m_instruction.IsEmpty())
        LayOutText(draw, m_instruction, line, lineSpacing, true, m_instructionColor);
    // Takes back both offsets, 30 in that example, so later drawing starts from the old origin.
    draw->OffsetOrigin(0, -(below - 2) - step);
}
