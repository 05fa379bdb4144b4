/*
 * Builds a section whose header holds two toggle buttons and which shows or hides one content
 * widget. Attaching the window builds the header; SetContent then creates the content as a further
 * child, and a click on either button arrives in OnChildEvent, which calls Toggle. Child ids come
 * from one rising counter, and each toggle ends in a new layout and a notice to the parent.
 */
#include "toolkit/toolbars/CgdExpandableWidget.h"

#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include "platform/win/CpfClassRegistry.h"
#include "platform/win/CpfWnd.h"

namespace {

const bool g_registered =
    CpfClassRegistry<CgdWidget>::GetInstance().Register<CgdExpandableWidget>("CgdExpandableWidget");

// Strips of two 16-pixel glyphs: expand, then collapse.
constexpr int kNormalStrip = 10047;
constexpr int kHotStrip = 10048;
constexpr int kDisabledStrip = 10049;
constexpr int kGlyphWidth = 16;
const CqvColor kTransparent(255, 0, 255);

// The layout reads the shown flag; the window follows it.
void SetShown(CgdWidget* widget, bool on) {
    widget->SetInLayout(on);
    widget->ShowWidget(on);
}

// Content without a window counts as hidden, so the next toggle tries to show it.
bool IsShown(const CgdWidget* widget) {
    return widget->IsInLayout() && widget->GetWnd() && widget->GetWnd()->IsVisible();
}

// Creates the child's window; a child that gets none is deleted.
template <class T> T* Made(T* child, bool created) {
    if (created)
        return child;
    delete child;
    return nullptr;
}

} // namespace

CgdExpandableWidget::CgdExpandableWidget() = default;

CgdExpandableWidget::~CgdExpandableWidget() {
    Detach();
}

void CgdExpandableWidget::OnAttached() {
    CgdWidget::OnAttached();
    BuildHeader();
}

void CgdExpandableWidget::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    // The header, the line and the content follow the new size.
    if (CgdLayout* box = GetLayout(); box && GetChildren())
        box->FlowToWidth();
}

void CgdExpandableWidget::BuildHeader() {
    // A repeated attach keeps the header already built; after a failed creation the pointer is
    // still null and the next attach tries again.
    if (header)
        return;
    SetLayout(new CgdLayout(1, 1, 1, true, false));
    auto* group = new CgdToolBarGroup;
    header = Made(group, group->Create(this, CqvString(), nextChildId++));
    if (!header)
        return;
    // Set after creation: the header's own title label would repeat the one below.
    header->SetTitle(title);

    CqvBitmapInfo normal(kNormalStrip, kTransparent, kGlyphWidth, 0);
    CqvBitmapInfo disabled(kDisabledStrip, kTransparent, kGlyphWidth, 0);
    CqvBitmapInfo hot(kHotStrip, kTransparent, kGlyphWidth, 0);
    const CqvBitmapInfo pressed(kNormalStrip, kTransparent, kGlyphWidth, 0);
    const CqvString buttonName(u"Title");
    const CqvRect buttonRect(0, 0, kGlyphWidth, kGlyphWidth);

    // The collapse button must take the very next id, because OnChildEvent knows the pair as
    // firstButtonId and firstButtonId + 1. Counting from 0, the header gets 0, expand 1 and
    // collapse 2.
    firstButtonId = nextChildId++;
    auto* expand = new CgdBitmapButton;
    expandButton = Made(expand, expand->Create(header, buttonName, buttonRect, firstButtonId));
    if (expandButton) {
        expandButton->SetBitmaps(normal, disabled, hot, pressed);
        // The section starts open, so only the collapse button is on show.
        SetShown(expandButton, false);
    }

    normal.index = disabled.index = hot.index = 1;
    auto* collapse = new CgdBitmapButton;
    collapseButton = Made(collapse, collapse->Create(header, buttonName, buttonRect, nextChildId++));
    if (collapseButton)
        collapseButton->SetBitmaps(normal, disabled, hot, pressed);

    auto* label = new CgdStaticString;
    Made(label, label->Create(header, title, CqvRect(0, 0, 70, 27), nextChildId++));
    header->UpdateLayout();

    auto* separator = new CgdSeparator;
    Made(separator, separator->Create(this, CqvString(), CqvRect(0, 0, 100, 3), nextChildId++));

    UpdateChildLayouts();
    UpdateLayout();
}

bool CgdExpandableWidget::SetContent(CgdWidget* widget, const CqvRect& rect) {
    // Without the section's window the content would become a window of its own.
    if (!widget || !GetWnd() || widget->GetWnd())
        return false;
    // On failure nothing is deleted here and any earlier content stays recorded; the id drawn from
    // the counter is simply skipped.
    if (!widget->Create(this, CqvString(u"Container"), rect, nextChildId++))
        return false;
    content = widget;
    // Kept beside the pointer so that FindChild can tell whether the content is still a child
    // without touching an object that may be gone.
    contentId = widget->GetId();
    Relayout();
    return true;
}

void CgdExpandableWidget::Relayout() {
    UpdateChildLayouts();
    UpdateLayout();
    if (CgdLayout* box = GetLayout())
        box->Fit(0);
}

// Needs content to be set, which OnChildEvent checks first. With the content visible, show becomes
// false: the content and the collapse button are hidden and the expand button appears.
void CgdExpandableWidget::Toggle(int buttonId) {
    const bool show = !IsShown(content);
    SetShown(content, show);
    if (expandButton)
        SetShown(expandButton, !show);
    if (collapseButton)
        SetShown(collapseButton, show);
    UpdateChildLayouts();
    if (CgdLayout* box = GetLayout())
        box->Fit(0);
    // Sent after Fit, so the parent hears of the toggle once the section has been laid out again.
    if (CgdWidget* up = GetParent())
        up->OnChildEvent(buttonId, kEventToggled, 0, 0, nullptr);
    NotifyChange(31, true, true);
    RedrawNow(nullptr);
}

void CgdExpandableWidget::OnChildEvent(int childId, int code, int x, int y, void* data) {
    const bool ourButton = firstButtonId >= 0 && (childId == firstButtonId || childId == firstButtonId + 1);
    // Content deleted by its owner has left the children.
    if (content && FindChild(contentId) != content)
        content = nullptr;
    if (code == kEventClick && ourButton && content)
        Toggle(childId);
    // The base class gets the event too, even when it has just caused a toggle.
    CgdWidget::OnChildEvent(childId, code, x, y, data);
}
