/*
 * Builds three child widgets and lays them out in one row. Creation measures the standard toolbar
 * once and keeps its size; each later resize reuses that size, so the tabs alone absorb a change
 * in width. Children are looked up by id every time instead of being held in members, so layout
 * copes with one that is absent.
 */
#include "app/toolbars/CtfMainToolbar.h"

#include "app/toolbars/CtfStandardToolbar.h"
#include "app/toolbars/CtfWorkflowCtrl.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdSeparator.h"

namespace {
// A vertical line between the tabs and the standard toolbar.
constexpr int kSeparatorWidth = 6;
constexpr int kSeparatorHeight = 20;
} // namespace

CtfMainToolbar::CtfMainToolbar() = default;

// Detaches in this destructor's body, while the object is still a complete CtfMainToolbar and its
// base part has not yet been destroyed.
CtfMainToolbar::~CtfMainToolbar() {
    Detach();
}

void CtfMainToolbar::OnCreated() {
    CgdWidget::OnCreated();
    auto* workflow = new CtfWorkflowCtrl;
    // A child whose creation fails is deleted here and its id then finds nothing; a missing tab
    // control or separator does not stop the rest.
    if (!workflow->Create(this, CqvString(), CqvRect(0, 0, 0, 0), kWorkflowId))
        delete workflow;
    auto* separator = new CgdSeparator;
    if (!separator->Create(this, CqvString(), CqvRect(0, 0, kSeparatorWidth, kSeparatorHeight), kSeparatorId))
        delete separator;
    auto* standard = new CtfStandardToolbar;
    if (!standard->Create(this, CqvString(), CqvRect(0, 0, 0, 0), kStandardId)) {
        delete standard;
        return;
    }
    // The first pass only measures. Its result must be stored before LayoutChildren runs, which
    // reserves the width and centres by the height.
    if (CgdLayout* box = standard->GetLayout()) {
        const CqvSize asked = box->Flow(kStandardOfferedWidth, false);
        m_standardWidth = asked.width;
        m_standardHeight = asked.height;
        standard->SetSize(m_standardWidth, m_standardHeight, false);
        // The buttons take the rows measured.
        box->Flow(kStandardOfferedWidth, true);
    }
    LayoutChildren();
}

void CtfMainToolbar::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    LayoutChildren();
}

CtfWorkflowCtrl* CtfMainToolbar::GetWorkflowCtrl() const {
    return dynamic_cast<CtfWorkflowCtrl*>(FindChild(kWorkflowId));
}

CgdSeparator* CtfMainToolbar::GetSeparator() const {
    return dynamic_cast<CgdSeparator*>(FindChild(kSeparatorId));
}

CtfStandardToolbar* CtfMainToolbar::GetStandardToolbar() const {
    return dynamic_cast<CtfStandardToolbar*>(FindChild(kStandardId));
}

void CtfMainToolbar::LayoutChildren() {
    if (!GetWnd())
        return;
    CqvRect client;
    GetClientRect(client);
    const int m = m_margin, s = m_spacing;
    const int height = client.bottom - client.top;
    CgdSeparator* separator = GetSeparator();
    const int separatorWidth = separator != nullptr ? separator->GetSize().width : 0;
    // Worked out from the right edge inwards. With a client width of 800, margin 5, spacing 8, a
    // standard toolbar 100 wide and a separator of 6, the tabs end at 800 - 16 - 5 - 100 - 6 =
    // 673, the separator spans 681 to 687 and the toolbar starts at 695.
    const int right = client.right - 2 * s - m - m_standardWidth - separatorWidth;
    if (CtfWorkflowCtrl* workflow = GetWorkflowCtrl())
        workflow->SetWindowRect(CqvRect(client.left + m, client.top + m, right, client.bottom - m), true);
    if (separator != nullptr)
        separator->SetWindowRect(
            CqvRect(right + s, client.top + m, right + s + separatorWidth, client.bottom - m), true);
    if (CtfStandardToolbar* standard = GetStandardToolbar()) {
        const CqvSize size = standard->GetSize();
        const int left = client.right - m_standardWidth - m;
        // Centred in the full height, margins not counted: 50 high with a 24 high toolbar gives
        // 13. A toolbar taller than the bar gets a negative offset and overhangs evenly.
        const int top = client.top + (height - m_standardHeight) / 2;
        standard->SetWindowRect(CqvRect(left, top, left + size.width, top + size.height), true);
    }
}
