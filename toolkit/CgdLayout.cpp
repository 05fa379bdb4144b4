/*
 * Computes a box size from the current sizes of the owner's children and moves them into one row
 * or column. Measuring and placing both walk the children through ForLaidOut, so they agree on
 * which ones count and in what order. The public calls measure first and hand the resulting width
 * to PlaceChildren. Without an owner nothing is moved.
 */
#include "toolkit/CgdLayout.h"

#include "toolkit/CgdWidget.h"

#include <algorithm>

CgdLayout::CgdLayout(int orientation, int margin, int spacing, bool fitFlag, bool stretchFlag)
    : orientation(orientation), margin(margin), spacing(spacing), fitFlag(fitFlag), stretchFlag(stretchFlag) {
}

CgdLayout::~CgdLayout() = default;

namespace {

// The children a layout places: shown, and not the owner's scroll bars.
template <typename F> void ForLaidOut(const CgdWidget* owner, F f) {
    if (!owner || !owner->GetChildren())
        return;
    // A tab order, when there is one, decides the sequence, and its ids that match no child are
    // skipped. Otherwise the children come in the order of their own collection.
    const std::vector<std::int32_t>* order = owner->GetTabOrder();
    if (order) {
        for (std::int32_t childId : *order)
            if (CgdWidget* child = owner->FindChild(childId);
                child && !child->IsScrollBar() && child->IsVisible())
                f(child);
        return;
    }
    for (const auto& [childId, child] : *owner->GetChildren())
        if (!child->IsScrollBar() && child->IsVisible())
            f(child);
}

} // namespace

// Across, with margin 4, spacing 2, no frame and children of 30x10 and 50x20: along is 80 + 2 = 82
// and across is 20, which gives 90x28.
CqvSize CgdLayout::GetPreferredSize() const {
    int along = 0, across = 0, count = 0;
    ForLaidOut(owner, [&](CgdWidget* child) {
        const CqvSize size = child->GetSize();
        along += orientation == 0 ? size.width : size.height;
        across = std::max(across, orientation == 0 ? size.height : size.width);
        ++count;
    });
    if (count > 1)
        along += spacing * (count - 1);
    const int frame = owner ? 2 * owner->GetFrameWidth() : 0;
    const int w = (orientation == 0 ? along : across) + 2 * margin + frame;
    const int h = (orientation == 0 ? across : along) + 2 * margin + frame;
    return CqvSize(w, h);
}

// The width matters only to stretched children laid downwards: with width 100 and margin 4 each
// becomes 92 wide, or keeps its own width if that is larger.
void CgdLayout::PlaceChildren(int width) const {
    int position = margin;
    ForLaidOut(owner, [&](CgdWidget* child) {
        const CqvSize size = child->GetSize();
        if (orientation == 0) {
            child->SetRect(CqvRect(position, margin, position + size.width, margin + size.height), false);
            position += size.width + spacing;
        } else {
            // Stretched children take the whole width inside the margins.
            const int w = stretchFlag ? std::max(size.width, width - 2 * margin) : size.width;
            child->SetRect(CqvRect(margin, position, margin + w, position + size.height), false);
            position += size.height + spacing;
        }
    });
}

void CgdLayout::ResizeToPreferred(bool redraw) {
    if (!owner)
        return;
    const CqvSize size = GetPreferredSize();
    PlaceChildren(size.width);
    owner->SetSize(size.width, size.height, redraw);
}

void CgdLayout::FitToWidth() {
    if (!owner)
        return;
    const CqvSize size = GetPreferredSize();
    const int width = std::max(size.width, owner->GetSize().width);
    PlaceChildren(width);
}
