/*
 * Creates the title label once the group has its window, lays out the label and the content, and
 * hands child notices upward. The content starts out as the group itself, so members and label
 * then share one layout.
 */
#include "toolkit/toolbars/CgdToolBarGroup.h"

#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdStaticString.h"

#include "platform/win/CpfClassRegistry.h"

namespace {

const bool g_registered =
    CpfClassRegistry<CgdWidget>::GetInstance().Register<CgdToolBarGroup>("CgdToolBarGroup");

} // namespace

CgdToolBarGroup::CgdToolBarGroup() {
    SetLayout(new CgdLayout(1, 1, 1, true, false));
}

CgdToolBarGroup::~CgdToolBarGroup() {
    Detach();
}

void CgdToolBarGroup::OnAttached() {
    CgdWidget::OnAttached();
    // An empty title gets no label, and attaching again keeps the label already made.
    if (title.IsEmpty() || titleLabel)
        return;
    titleLabel = new CgdStaticString;
    if (!titleLabel->Create(this, title, CqvRect(), kTitleLabelId)) {
        // Deleting takes it out of the children again.
        delete titleLabel;
        titleLabel = nullptr;
    }
}

void CgdToolBarGroup::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    // The members follow the new size.
    if (CgdLayout* box = GetLayout(); box && GetChildren())
        box->FlowToWidth();
}

void CgdToolBarGroup::UpdateLayout() {
    if (titleLabel)
        titleLabel->UpdateLayout();
    if (!content)
        return;
    // Children settle their own layouts before the box is fitted around them.
    content->UpdateChildLayouts();
    if (CgdLayout* box = content->GetLayout())
        box->Fit(kOrientation);
}

void CgdToolBarGroup::OnChildEvent(int childId, int code, int x, int y, void* data) {
    CgdWidget::OnChildEvent(childId, code, x, y, data);
    // The id goes up unchanged, so a tool bar above looks it up in its own maps.
    if (CgdWidget* up = GetParent())
        up->OnChildEvent(childId, code, x, y, data);
}
