#include "toolkit/widgets/CgdLayout.h"

#include "toolkit/widgets/CgdMCBCollapseButton.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdWidget.h"

#include <algorithm>
#include <iterator>

CgdLayout::CgdLayout(int margin, int horizontalSpacing, int verticalSpacing, bool centreInRow, bool wraps)
    : margin(margin), horizontalSpacing(horizontalSpacing), verticalSpacing(verticalSpacing),
      centreInRow(centreInRow), wraps(wraps) {
}

CgdLayout::~CgdLayout() = default;

namespace {

bool TakesPart(const CgdWidget* child) {
    return child->IsInLayout() && !child->IsScrollBar() && !child->HasStyle(0x2);
}

int FrameExtra(const CgdWidget* owner) {
    return owner->HasFrame() ? 2 * owner->GetFrameWidth() : 0;
}

CqvSize CollapseSize(const CgdMCBCollapseButton* button, int direction) {
    return direction == 0 ? CqvSize(button->GetThickness(), button->GetLength())
                          : CqvSize(button->GetLength(), button->GetThickness());
}

} // namespace

CqvSize CgdLayout::ComputeSize(int direction) {
    if (!owner || !owner->GetChildren() || !owner->IsInLayout())
        return CqvSize(0, 0);
    const bool row = direction == 1;
    int width = 0, height = 0;
    for (const auto& [childId, child] : *owner->GetChildren()) {
        if (!TakesPart(child))
            continue;
        CqvSize size = child->GetClientSize();
        if (auto* separator = dynamic_cast<CgdSeparator*>(child)) {
            const int thickness = separator->GetThickness();
            if (direction == 0) {
                CgdWidget* across = onePerRow ? owner->GetRootWidget() : owner;
                size = CqvSize(across->GetClientSize().width - horizontalSpacing, thickness);
            } else {
                size = CqvSize(thickness, thickness);
            }
        } else if (auto* collapse = dynamic_cast<CgdMCBCollapseButton*>(child)) {
            size = CollapseSize(collapse, direction);
        }
        if (row) {
            if (child->GetStretch() && width + size.width < child->GetStretchPosition()) {
                size.width = child->GetStretchPosition() - width;
                child->SetSize(size.width, size.height, false);
            }
            width += horizontalSpacing + size.width;
            height = std::max(height, size.height);
        } else {
            width = std::max(width, size.width);
            height += verticalSpacing + size.height;
        }
    }
    const int frame = FrameExtra(owner);
    width += 2 * margin + frame;
    height += 2 * margin + frame;
    if (row)
        width -= horizontalSpacing;
    else
        height -= verticalSpacing;
    return CqvSize(width, height);
}

void CgdLayout::Fit(int direction) {
    if (!owner || !owner->GetChildren())
        return;
    const CqvSize size = ComputeSize(direction);
    owner->SetSize(size.width, size.height, true);
}

CqvSize CgdLayout::Flow(int availableWidth, bool place) {
    if (!owner || !owner->GetChildren())
        return CqvSize(0, 0);
    int x = margin, y = margin, rowHeight = 0, bottom = margin, widest = margin, rows = 1;
    std::vector<Pending> pending;
    const auto& children = *owner->GetChildren();
    for (auto it = children.begin(); it != children.end(); ++it) {
        CgdWidget* child = it->second;
        if (!TakesPart(child))
            continue;
        CqvSize size = child->GetClientSize();
        int extra = 0;
        auto* separator = dynamic_cast<CgdSeparator*>(child);
        if (separator) {
            if (const auto next = std::next(it); next != children.end())
                extra = horizontalSpacing + next->second->GetClientSize().width;
            size = CqvSize(separator->GetThickness(), rowHeight);
        } else if (auto* collapse = dynamic_cast<CgdMCBCollapseButton*>(child)) {
            size = CollapseSize(collapse, availableWidth < 2 * collapse->GetThickness() ? 0 : 1);
        }
        if (x + size.width + extra + margin > availableWidth || onePerRow) {
            if (place)
                PlaceRow(pending, rowHeight);
            y = bottom + verticalSpacing;
            x = margin;
            rowHeight = 0;
            ++rows;
            if (separator)
                size = CqvSize(availableWidth - 2 * margin, separator->GetThickness());
        }
        if (place)
            pending.push_back(Pending{child, x, y, size.width, size.height});
        rowHeight = std::max(rowHeight, size.height);
        bottom = std::max(bottom, y + size.height);
        x += size.width + horizontalSpacing;
        if (!separator)
            widest = std::max(widest, x);
    }
    if (place) {
        if (rows == 1 && stretchSingleRow)
            rowHeight = owner->GetClientSize().height - 2 * margin;
        PlaceRow(pending, rowHeight);
    }
    const int frame = FrameExtra(owner);
    return CqvSize(widest + margin - horizontalSpacing + frame, bottom + margin + frame);
}

CqvSize CgdLayout::FlowToWidth() {
    if (!owner)
        return CqvSize(0, 0);
    const int width = std::max(owner->GetClientSize().width, owner->GetExtent(1));
    return Flow(width, true);
}

void CgdLayout::PlaceRow(std::vector<Pending>& pending, int rowHeight) {
    const CqvPoint origin = owner->GetScrollPosition();
    for (const Pending& p : pending) {
        int y = p.y;
        if (centreInRow && rowHeight > p.h)
            y += (rowHeight - p.h + 1) / 2;
        if (dynamic_cast<CgdSeparator*>(p.child) || dynamic_cast<CgdMCBCollapseButton*>(p.child))
            p.child->SetSize(p.w, p.h, false);
        p.child->MoveWindow(p.x - origin.x, y - origin.y, true);
    }
    pending.clear();
}
