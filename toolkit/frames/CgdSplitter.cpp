#include "toolkit/frames/CgdSplitter.h"

#include "toolkit/widgets/CgdDivider.h"
#include "toolkit/widgets/CgdGrip.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvView.h"
#include "toolkit/frames/CtkSplitFrame.h"

#include "platform/gfx/CpfDC.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/gfx/pfRop.h"
#include "platform/win/CpfClassRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

const bool g_registered = CpfClassRegistry<CgdWidget>::GetInstance().Register<CgdSplitter>("CgdSplitter");

// A pixel turned into a ratio and back must give the same pixel.
constexpr double kRatioSlack = 1e-7;

// Truncated towards zero; values no window can hold are kept within reach.
int Truncate(double value) {
    if (std::isnan(value))
        return 0;
    value = std::clamp(value, -1e9, 1e9);
    return static_cast<int>(value >= 0.0 ? value + kRatioSlack : value);
}

bool IsEmpty(const CqvRect& r) {
    return r.Width() <= 0 || r.Height() <= 0;
}

template <class T> void DeleteChild(T*& child) {
    if (T* gone = child) {
        child = nullptr;
        gone->DestroyWidget();
        delete gone;
    }
}

} // namespace

CgdSplitter::CgdSplitter(int arrangement) : arrangement(arrangement) {
    // Clicking between the panes leaves the focus where it is.
    SetTakesFocusOnClick(false);
    SetAutoRepeat(true);
    SetRepeatPeriod(500);
    SetDoubleBuffered(false);
    // The tracking bars are drawn over the whole image, under the panes too,
    // so every repaint covers all of it.
    ModifyStyle(kClipChildren, 0);
    MakeSplitsProportional();
}

CgdSplitter::~CgdSplitter() {
    DeleteChild(centreGrip);
    DeleteChild(rowDivider);
    DeleteChild(columnDivider);
    Detach();
}

CgdDivider* CgdSplitter::CreateDivider() {
    return new CgdDivider;
}

CgdGrip* CgdSplitter::CreateGrip() {
    return new CgdGrip;
}

CgdGrip* CgdSplitter::GetMainGrip() const {
    return centreGrip;
}

CgdGrip* CgdSplitter::GetFirstHandle() const {
    return rowDivider;
}

CgdGrip* CgdSplitter::GetSecondHandle() const {
    return columnDivider;
}

// ---- Geometry ---------------------------------------------------------------

int CgdSplitter::Extent(int axis) const {
    if (!GetWnd())
        return 0;
    CqvRect client;
    GetClientRect(client);
    return axis == 0 ? client.Width() : client.Height();
}

bool CgdSplitter::TakesPart(int axis) const {
    return axis == 0 ? (arrangement == kSideBySide || arrangement == kFourPanes)
                     : (arrangement == kStacked || arrangement == kFourPanes);
}

int CgdSplitter::ReadSplit(int axis, double value) const {
    if (!GetWnd())
        return -1;
    const int extent = Extent(axis);
    if (positionModes & StartBit(axis))
        return Truncate(value);
    if (positionModes & EndBit(axis))
        return extent - Truncate(value);
    if (positionModes == 0)
        return Truncate(value * extent);
    return -1;
}

double CgdSplitter::ReadRatio(int axis, double value) const {
    if (positionModes == 0)
        return value;
    if (!GetWnd())
        return -1.0;
    const int extent = Extent(axis);
    return extent > 0 ? static_cast<double>(ReadSplit(axis, value)) / extent : 0.0;
}

int CgdSplitter::ReadDefault(int axis) const {
    if (defaultValues[axis] < 0.0) {
        if (!GetWnd())
            return -1;
        if (positionModes == 0)
            return Truncate(0.5 * Extent(axis));
        if (positionModes & (StartBit(axis) | EndBit(axis)))
            return Extent(axis) / 2;
        return -1;
    }
    return ReadSplit(axis, defaultValues[axis]);
}

double CgdSplitter::ReadDefaultRatio(int axis) const {
    return defaultValues[axis] < 0.0 ? 0.5 : ReadRatio(axis, defaultValues[axis]);
}

int CgdSplitter::GetSplit(int axis) const {
    return axis == 0 || axis == 1 ? ReadSplit(axis, values[axis]) : -1;
}

int CgdSplitter::GetSplitPosition() const {
    if (arrangement == kStacked)
        return GetRowSplit();
    if (arrangement == kSideBySide)
        return GetColumnSplit();
    return -1;
}

int CgdSplitter::GetColumnSplitFromRight() const {
    return GetWnd() ? Extent(0) - GetColumnSplit() : -1;
}

int CgdSplitter::GetRowSplitFromBottom() const {
    return GetWnd() ? Extent(1) - GetRowSplit() : -1;
}

int CgdSplitter::GetDefaultColumnSplitFromRight() const {
    return GetWnd() ? Extent(0) - GetDefaultColumnSplit() : -1;
}

int CgdSplitter::GetDefaultRowSplitFromBottom() const {
    return GetWnd() ? Extent(1) - GetDefaultRowSplit() : -1;
}

void CgdSplitter::Store(int axis, double value, bool redraw) {
    previousValues[axis] = values[axis];
    values[axis] = value;
    Clamp(axis);
    if (redraw)
        Relayout();
}

void CgdSplitter::SetRatio(int axis, double ratio, bool redraw) {
    if (!std::isfinite(ratio))
        return;
    if (positionModes != 0) {
        SetFromStart(axis, Truncate(ratio * Extent(axis)), redraw);
        return;
    }
    Store(axis, ratio, redraw);
}

void CgdSplitter::SetFromStart(int axis, int pixels, bool redraw) {
    if (positionModes & StartBit(axis)) {
        Store(axis, pixels, redraw);
    } else if (positionModes & EndBit(axis)) {
        SetFromEnd(axis, Extent(axis) - pixels, redraw);
    } else if (positionModes == 0) {
        // Without an extent a pixel position has no ratio.
        const int extent = Extent(axis);
        if (extent > 0)
            SetRatio(axis, static_cast<double>(pixels) / extent, redraw);
    }
}

void CgdSplitter::SetFromEnd(int axis, int pixels, bool redraw) {
    if (positionModes & EndBit(axis)) {
        Store(axis, pixels, redraw);
    } else if (positionModes & StartBit(axis)) {
        SetFromStart(axis, Extent(axis) - pixels, redraw);
    } else if (positionModes == 0) {
        const int extent = Extent(axis);
        if (extent > 0)
            SetRatio(axis, 1.0 - static_cast<double>(pixels) / extent, redraw);
    }
}

void CgdSplitter::SetColumnSplitRatio(double ratio, bool redraw) {
    SetRatio(0, ratio, redraw);
}

void CgdSplitter::SetColumnSplitRatioFromRight(double ratio, bool redraw) {
    SetRatio(0, 1.0 - ratio, redraw);
}

void CgdSplitter::SetColumnSplitFromLeft(int pixels, bool redraw) {
    SetFromStart(0, pixels, redraw);
}

void CgdSplitter::SetColumnSplitFromRight(int pixels, bool redraw) {
    SetFromEnd(0, pixels, redraw);
}

void CgdSplitter::SetRowSplitRatio(double ratio, bool redraw) {
    SetRatio(1, ratio, redraw);
}

void CgdSplitter::SetRowSplitRatioFromBottom(double ratio, bool redraw) {
    SetRatio(1, 1.0 - ratio, redraw);
}

void CgdSplitter::SetRowSplitFromTop(int pixels, bool redraw) {
    SetFromStart(1, pixels, redraw);
}

void CgdSplitter::SetRowSplitFromBottom(int pixels, bool redraw) {
    SetFromEnd(1, pixels, redraw);
}

void CgdSplitter::SetSplit(int value, int axis, bool redraw) {
    if (axis == 0)
        SetColumnSplitFromLeft(value, redraw);
    else if (axis == 1)
        SetRowSplitFromTop(value, redraw);
}

void CgdSplitter::SetSplits(const CqvPoint& point, bool redraw) {
    SetRowSplitFromTop(point.y, redraw);
    SetColumnSplitFromLeft(point.x, redraw);
}

void CgdSplitter::SetSplitPosition(int value, bool redraw) {
    if (arrangement == kStacked)
        SetRowSplitFromTop(value, redraw);
    else if (arrangement == kSideBySide)
        SetColumnSplitFromLeft(value, redraw);
}

void CgdSplitter::SetDefaultRatio(int axis, double ratio) {
    if (!std::isfinite(ratio))
        return;
    if (positionModes != 0)
        SetDefaultFromStart(axis, Truncate(ratio * Extent(axis)));
    else
        defaultValues[axis] = ratio;
}

void CgdSplitter::SetDefaultFromStart(int axis, int pixels) {
    if (positionModes & StartBit(axis)) {
        defaultValues[axis] = pixels;
    } else if (positionModes & EndBit(axis)) {
        SetDefaultFromEnd(axis, Extent(axis) - pixels);
    } else if (positionModes == 0) {
        const int extent = Extent(axis);
        if (extent > 0)
            defaultValues[axis] = static_cast<double>(pixels) / extent;
    }
}

void CgdSplitter::SetDefaultFromEnd(int axis, int pixels) {
    if (positionModes & EndBit(axis)) {
        defaultValues[axis] = pixels;
    } else if (positionModes & StartBit(axis)) {
        SetDefaultFromStart(axis, Extent(axis) - pixels);
    } else if (positionModes == 0) {
        const int extent = Extent(axis);
        if (extent > 0)
            defaultValues[axis] = 1.0 - static_cast<double>(pixels) / extent;
    }
}

void CgdSplitter::Anchor(int axis, bool fromEnd) {
    // Both axes are read before any mode changes, so the splits stay where
    // they are on screen.
    struct Reading {
        int axis;
        bool fromEnd, hasDefault, hasValue;
        int defaultPixels, valuePixels;
    };
    const auto read = [this](int a, bool end) {
        const int extent = Extent(a);
        const int d = ReadDefault(a), v = ReadSplit(a, values[a]);
        return Reading{a,
                       end,
                       defaultValues[a] >= 0.0,
                       values[a] >= 0.0,
                       end && GetWnd() ? extent - d : d,
                       end && GetWnd() ? extent - v : v};
    };
    std::vector<Reading> readings{read(axis, fromEnd)};
    const int other = 1 - axis;
    if (TakesPart(other) && !(positionModes & (StartBit(other) | EndBit(other))))
        readings.push_back(read(other, false));
    for (const Reading& r : readings)
        positionModes = (positionModes & ~(StartBit(r.axis) | EndBit(r.axis))) |
                        (r.fromEnd ? EndBit(r.axis) : StartBit(r.axis));
    for (const Reading& r : readings) {
        if (r.hasDefault)
            defaultValues[r.axis] = r.defaultPixels;
        if (r.hasValue) {
            if (r.fromEnd)
                SetFromEnd(r.axis, r.valuePixels, true);
            else
                SetFromStart(r.axis, r.valuePixels, true);
        }
    }
}

void CgdSplitter::MakeSplitsProportional() {
    double defaults[2], current[2];
    for (int axis : {0, 1}) {
        defaults[axis] = ReadDefaultRatio(axis);
        current[axis] = ReadRatio(axis, values[axis]);
    }
    const bool hadDefault[2] = {defaultValues[0] >= 0.0, defaultValues[1] >= 0.0};
    const bool hadValue[2] = {values[0] >= 0.0, values[1] >= 0.0};
    positionModes = 0;
    for (int axis : {0, 1}) {
        if (hadDefault[axis])
            defaultValues[axis] = defaults[axis];
        if (hadValue[axis])
            SetRatio(axis, current[axis], true);
    }
}

// ---- Margins and clamping -------------------------------------------------------

int CgdSplitter::SplitMin(int axis) const {
    const int margin = margins[axis][0];
    if (!GetWnd())
        return margin;
    CqvRect client;
    GetClientRect(client);
    const int lo = axis == 0 ? client.left : client.top;
    const int hi = axis == 0 ? client.right : client.bottom;
    const int v = margin > 0 ? lo + margin : lo;
    return v > hi ? (lo + hi) / 2 : v;
}

int CgdSplitter::SplitMax(int axis) const {
    const int margin = margins[axis][1];
    if (!GetWnd())
        return margin;
    CqvRect client;
    GetClientRect(client);
    const int lo = axis == 0 ? client.left : client.top;
    const int hi = axis == 0 ? client.right : client.bottom;
    const int v = margin > 0 ? hi - margin : hi;
    return v < lo ? (lo + hi) / 2 : v;
}

void CgdSplitter::Clamp(int axis) {
    if (!GetWnd())
        return;
    const unsigned bits = StartBit(axis) | EndBit(axis);
    if (positionModes != 0 && !(positionModes & bits))
        return;
    const int p = GetSplit(axis), lo = SplitMin(axis), hi = SplitMax(axis);
    if (p >= lo && p <= hi)
        return;
    const int to = p < lo ? lo : hi;
    const int extent = Extent(axis);
    previousValues[axis] = values[axis];
    if (positionModes & StartBit(axis)) {
        values[axis] = to;
    } else if (positionModes & EndBit(axis)) {
        values[axis] = extent - to;
    } else {
        const double ratio = extent > 0 ? static_cast<double>(to) / extent : -1.0;
        values[axis] = ratio >= 0.0 && ratio <= 1.0 ? ratio : (p < lo ? 0.0 : 1.0);
    }
}

void CgdSplitter::SetMargin(int axis, int side, int pixels, bool redraw) {
    margins[axis][side] = pixels;
    if (pixels < 0)
        return;
    Clamp(axis);
    if (redraw)
        Relayout();
}

void CgdSplitter::SetMinimumLeft(int pixels, bool redraw) {
    SetMargin(0, 0, pixels, redraw);
}

void CgdSplitter::SetMinimumRight(int pixels, bool redraw) {
    SetMargin(0, 1, pixels, redraw);
}

void CgdSplitter::SetMinimumTop(int pixels, bool redraw) {
    SetMargin(1, 0, pixels, redraw);
}

void CgdSplitter::SetMinimumBottom(int pixels, bool redraw) {
    SetMargin(1, 1, pixels, redraw);
}

void CgdSplitter::SetMinimumMargins(int left, int top, int right, int bottom, bool redraw) {
    SetMinimumLeft(left, redraw);
    SetMinimumTop(top, redraw);
    SetMinimumRight(right, redraw);
    SetMinimumBottom(bottom, redraw);
}

void CgdSplitter::SetMinimumMargins(const CqvRect& m, bool redraw) {
    SetMinimumMargins(m.left, m.top, m.right, m.bottom, redraw);
}

void CgdSplitter::SetRowMinimums(int top, int bottom, bool redraw) {
    SetMinimumTop(top, redraw);
    SetMinimumBottom(bottom, redraw);
}

void CgdSplitter::SetColumnMinimums(int left, int right, bool redraw) {
    SetMinimumLeft(left, redraw);
    SetMinimumRight(right, redraw);
}

void CgdSplitter::GetMinimumMargins(CqvRect& out) const {
    out.Set(margins[0][0], margins[1][0], margins[0][1], margins[1][1]);
}

void CgdSplitter::GetRowMinimums(int& top, int& bottom) const {
    top = margins[1][0];
    bottom = margins[1][1];
}

void CgdSplitter::GetColumnMinimums(int& left, int& right) const {
    left = margins[0][0];
    right = margins[0][1];
}

// ---- Rectangles and layout --------------------------------------------------------

CgdSplitter::Rects CgdSplitter::ComputeRects(bool forPaneWindows) const {
    CqvRect client;
    GetClientRect(client);
    Rects out;
    // A single pane has neither division; the two-pane arrangements lack one.
    const bool columns = TakesPart(0), rows = TakesPart(1);
    const int x = columns ? GetColumnSplit() : client.right;
    const int y = rows ? GetRowSplit() : client.bottom;
    const int halfX = columns ? thickness / 2 : 0;
    const int halfY = rows ? thickness / 2 : 0;
    const int colLeft[2] = {client.left, x + halfX + client.left};
    const int colRight[2] = {x - halfX + client.left, client.right};
    const int rowTop[2] = {client.top, y + halfY + client.top};
    const int rowBottom[2] = {y - halfY + client.top, client.bottom};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            CqvRect cell(colLeft[c], rowTop[r], colRight[c], rowBottom[r]);
            if (forPaneWindows && paneInset > 0 && !IsEmpty(cell))
                cell.Set(cell.left + paneInset, cell.top + paneInset, cell.right - paneInset,
                         cell.bottom - paneInset);
            if (IsEmpty(cell))
                cell.Set(0, 0, 0, 0);
            out.cells[r][c] = cell;
        }
    }
    out.columnDivider.Set(x - halfX, client.top, x + halfX, client.bottom);
    out.rowDivider.Set(client.left, y - halfY, client.right, y + halfY);
    out.grip.Set(x - halfX - 1, y - halfY - 1, x + halfX + 1, y + halfY + 1);
    return out;
}

void CgdSplitter::Relayout() {
    if (!GetWnd())
        return;
    const Rects rects = ComputeRects(true);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (panes[r][c])
                panes[r][c]->SetWindowRect(rects.cells[r][c], false);
    if (rowDivider)
        rowDivider->SetWindowRect(rects.rowDivider, false);
    if (columnDivider)
        columnDivider->SetWindowRect(rects.columnDivider, false);
    if (centreGrip)
        centreGrip->SetWindowRect(rects.grip, false);

    const auto shown = [&rects](int r, int c) { return !IsEmpty(rects.cells[r][c]); };
    if (shown(0, 0) && shown(0, 1) && shown(1, 0) && shown(1, 1))
        visibleLayout = kFourPanes;
    else if ((shown(0, 0) && shown(0, 1)) || (shown(1, 0) && shown(1, 1)))
        visibleLayout = kSideBySide;
    else if (shown(0, 0) && shown(1, 0))
        visibleLayout = kStacked;
    else if (!shown(0, 1) || !shown(1, 1))
        visibleLayout = kSingle;
    else
        visibleLayout = kStacked;

    // A current pane that vanished hands over to a visible neighbour.
    if (currentRow >= 0 && currentColumn >= 0 && !shown(currentRow, currentColumn)) {
        static const int order[2][2][3][2] = {
            {{{0, 1}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {1, 0}}},
            {{{1, 1}, {0, 0}, {0, 1}}, {{1, 0}, {0, 1}, {0, 0}}},
        };
        for (const auto& candidate : order[currentRow][currentColumn]) {
            const int r = candidate[0], c = candidate[1];
            if (panes[r][c] && shown(r, c)) {
                currentRow = r;
                currentColumn = c;
                break;
            }
        }
    }
    OnRelayout();
    RedrawNow(nullptr);
}

void CgdSplitter::OnAttached() {
    CgdWidget::OnAttached();
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    const bool direct = !look || look->PrefersDirectPaint();
    const auto make = [this, direct](CgdGrip* made, int childId) -> CgdGrip* {
        if (!made)
            return nullptr;
        if (!direct)
            made->SetDoubleBuffered(false);
        if (!made->Create(this, CqvString(), CqvRect(), childId)) {
            delete made;
            return nullptr;
        }
        return made;
    };
    if (arrangement == kFourPanes && !centreGrip) {
        centreGrip = make(CreateGrip(), kGripId);
        if (centreGrip)
            centreGrip->SetCursorId(10029);
    }
    if (TakesPart(1) && !rowDivider) {
        rowDivider = static_cast<CgdDivider*>(make(CreateDivider(), kRowDividerId));
        if (rowDivider) {
            rowDivider->SetOrientation(1);
            rowDivider->Invalidate();
        }
    }
    if (TakesPart(0) && !columnDivider) {
        columnDivider = static_cast<CgdDivider*>(make(CreateDivider(), kColumnDividerId));
        if (columnDivider) {
            columnDivider->SetOrientation(0);
            columnDivider->Invalidate();
        }
    }
    values[0] = defaultValues[0];
    values[1] = defaultValues[1];
    Clamp(0);
    Clamp(1);
    Relayout();
}

void CgdSplitter::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    if (!GetWnd() || width <= 0 || height <= 0)
        return;
    if (TakesPart(0))
        Clamp(0);
    if (TakesPart(1))
        Clamp(1);
    Relayout();
}

void CgdSplitter::OnDestroy() {
    // The panes go before the window that holds them.
    for (auto& row : panes)
        for (CqvView* view : row)
            if (auto* window = dynamic_cast<CbnWnd*>(view)) {
                if (auto* widget = dynamic_cast<CgdWidget*>(window))
                    widget->DestroyWidget();
                else
                    window->DestroyWindow();
            }
    CgdWidget::OnDestroy();
}

// ---- Layout commands ------------------------------------------------------------

void CgdSplitter::CollapseTowardsCurrent(int axis) {
    const int current = axis == 0 ? currentColumn : currentRow;
    const int extent = Extent(axis);
    if (current == 1)
        SetFromEnd(axis, extent, false);
    else
        SetFromStart(axis, extent, false);
}

void CgdSplitter::RestoreSplit(int axis) {
    const double previous = previousValues[axis];
    const int extent = Extent(axis);
    bool inside;
    if (positionModes == 0) {
        const double lo = extent > 0 ? static_cast<double>(SplitMin(axis)) / extent : 0.0;
        const double hi = extent > 0 ? static_cast<double>(SplitMax(axis)) / extent : 1.0;
        inside = previous > lo && previous < hi;
    } else {
        const int at = ReadSplit(axis, previous);
        inside = at > SplitMin(axis) && at < SplitMax(axis);
    }
    if (!inside) {
        SetFromStart(axis, ReadDefault(axis), false);
        return;
    }
    if (positionModes == 0)
        Store(axis, previous, false);
    else if (positionModes & StartBit(axis))
        SetFromStart(axis, Truncate(previous), false);
    else if (positionModes & EndBit(axis))
        SetFromEnd(axis, Truncate(previous), false);
}

void CgdSplitter::ShowLayout(int layout) {
    if (visibleLayout == layout)
        return;
    previousLayout = visibleLayout;
    visibleLayout = layout;
    Relayout();
}

void CgdSplitter::ShowSinglePane() {
    if (!GetWnd())
        return;
    if (visibleLayout == kSideBySide || visibleLayout == kFourPanes)
        CollapseTowardsCurrent(0);
    if (visibleLayout == kStacked || visibleLayout == kFourPanes)
        CollapseTowardsCurrent(1);
    ShowLayout(kSingle);
}

void CgdSplitter::ShowSideBySide() {
    if (!GetWnd())
        return;
    if (visibleLayout == kSingle || visibleLayout == kStacked)
        RestoreSplit(0);
    if (visibleLayout == kFourPanes || visibleLayout == kStacked)
        CollapseTowardsCurrent(1);
    ShowLayout(kSideBySide);
}

void CgdSplitter::ShowStacked() {
    if (!GetWnd())
        return;
    if (visibleLayout == kSingle || visibleLayout == kSideBySide)
        RestoreSplit(1);
    if (visibleLayout == kSideBySide || visibleLayout == kFourPanes)
        CollapseTowardsCurrent(0);
    ShowLayout(kStacked);
}

void CgdSplitter::ShowFourPanes() {
    if (!GetWnd())
        return;
    if (visibleLayout == kSingle || visibleLayout == kSideBySide)
        RestoreSplit(1);
    if (visibleLayout == kSingle || visibleLayout == kStacked)
        RestoreSplit(0);
    ShowLayout(kFourPanes);
}

void CgdSplitter::ToggleSinglePane() {
    if (visibleLayout == kSingle) {
        if (previousLayout == kStacked)
            ShowStacked();
        else if (previousLayout == kSideBySide)
            ShowSideBySide();
        else
            ShowFourPanes();
        return;
    }
    previousLayout = visibleLayout;
    ShowSinglePane();
}

void CgdSplitter::GetLayoutState(int& layout, int& paneIndex) const {
    layout = visibleLayout;
    paneIndex = currentRow + 2 * currentColumn;
}

void CgdSplitter::SetLayoutState(int layout, int paneIndex) {
    if (TakesPart(1))
        SetRowSplitRatio(0.5, false);
    if (TakesPart(0))
        SetColumnSplitRatio(0.5, false);
    Relayout();
    if (paneIndex >= 0 && paneIndex <= 3)
        SetCurrentPaneIndex(paneIndex % 2, paneIndex / 2);
    switch (layout) {
    case kSingle:
        ShowSinglePane();
        break;
    case kStacked:
        ShowStacked();
        break;
    case kSideBySide:
        ShowSideBySide();
        break;
    case kFourPanes:
        ShowFourPanes();
        break;
    default:
        break;
    }
}

// ---- Panes ---------------------------------------------------------------------

void CgdSplitter::SetPaneAt(int row, int column, CqvView* view) {
    panes[row][column] = view;
    if (view && currentRow < 0) {
        currentRow = row;
        currentColumn = column;
    }
    Relayout();
}

void CgdSplitter::SetPanes(CqvView* topLeft, CqvView* topRight, CqvView* bottomRight, CqvView* bottomLeft) {
    SetTopLeftPane(topLeft);
    SetTopRightPane(topRight);
    SetBottomRightPane(bottomRight);
    SetBottomLeftPane(bottomLeft);
}

CqvView* CgdSplitter::GetPane(int row, int column) const {
    if (row < 0 || row > 1 || column < 0 || column > 1)
        return nullptr;
    return panes[row][column];
}

CqvView* CgdSplitter::GetCurrentPane() const {
    return GetPane(currentRow, currentColumn);
}

void CgdSplitter::SetCurrentPane(CqvView* view) {
    if (!view) {
        currentRow = currentColumn = -1;
        return;
    }
    static const int order[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& cell : order) {
        if (panes[cell[0]][cell[1]] == view) {
            currentRow = cell[0];
            currentColumn = cell[1];
            return;
        }
    }
}

void CgdSplitter::SetCurrentPaneIndex(int row, int column) {
    const bool none = row == -1 && column == -1;
    if (!none && (row < 0 || row > 1 || column < 0 || column > 1))
        return;
    currentRow = row;
    currentColumn = column;
}

namespace {

// Cells in the order of the view lists: top-left, top-right, bottom-left, bottom-right.
void AppendViews(int layout, CqvView* const panes[2][2], std::vector<CqvView*>& list) {
    list.push_back(panes[0][0]);
    if (layout == CgdSplitter::kStacked) {
        list.push_back(panes[1][0]);
    } else if (layout == CgdSplitter::kSideBySide) {
        list.push_back(panes[0][1]);
    } else if (layout == CgdSplitter::kFourPanes) {
        list.push_back(panes[0][1]);
        list.push_back(panes[1][0]);
        list.push_back(panes[1][1]);
    }
}

} // namespace

int CgdSplitter::GetViews(std::vector<CqvView*>& list) const {
    AppendViews(arrangement, panes, list);
    return static_cast<int>(list.size());
}

int CgdSplitter::GetVisibleViews(std::vector<CqvView*>& list) const {
    AppendViews(visibleLayout, panes, list);
    return static_cast<int>(list.size());
}

namespace {

// The current pane first, then the other visible ones.
std::vector<CqvView*> PanesToPaint(int layout, CqvView* current, CqvView* const panes[2][2]) {
    std::vector<CqvView*> order;
    if (current)
        order.push_back(current);
    if (layout == CgdSplitter::kSingle)
        return order;
    std::vector<CqvView*> visible;
    AppendViews(layout, panes, visible);
    for (CqvView* view : visible)
        if (view && view != current)
            order.push_back(view);
    return order;
}

} // namespace

void CgdSplitter::RedrawPanes() {
    for (CqvView* view : PanesToPaint(visibleLayout, GetCurrentPane(), panes))
        view->RedrawNow(nullptr);
}

void CgdSplitter::InvalidatePanes() {
    for (CqvView* view : PanesToPaint(visibleLayout, GetCurrentPane(), panes))
        view->Invalidate();
}

void CgdSplitter::RedrawCurrentPane() {
    CqvView* current = GetCurrentPane();
    for (CqvView* view : PanesToPaint(visibleLayout, current, panes)) {
        if (view == current)
            view->RedrawNow(nullptr);
        else
            view->Invalidate();
    }
}

// ---- Handles and dragging ----------------------------------------------------------

void CgdSplitter::SetDividerButtonsShown(bool on) {
    for (CgdDivider* divider : {rowDivider, columnDivider})
        if (divider)
            divider->SetButtonsShown(on);
}

bool CgdSplitter::AreDividerButtonsShown() const {
    const CgdDivider* divider = rowDivider ? rowDivider : columnDivider;
    return divider && divider->AreButtonsShown();
}

void CgdSplitter::SetDividerGripMarks(bool on) {
    for (CgdGrip* grip :
         {static_cast<CgdGrip*>(rowDivider), static_cast<CgdGrip*>(columnDivider), centreGrip})
        if (grip)
            grip->SetDrawLines(on);
}

bool CgdSplitter::GetDividerGripMarks() const {
    const CgdDivider* divider = rowDivider ? rowDivider : columnDivider;
    return divider && divider->GetDrawLines();
}

void CgdSplitter::SetDividerHoverHighlight(bool on) {
    for (CgdGrip* grip :
         {static_cast<CgdGrip*>(rowDivider), static_cast<CgdGrip*>(columnDivider), centreGrip})
        if (grip)
            grip->SetHotFeedback(on);
}

bool CgdSplitter::GetDividerHoverHighlight() const {
    const CgdDivider* divider = rowDivider ? rowDivider : columnDivider;
    return divider && divider->HasHotFeedback();
}

bool CgdSplitter::HasFocusInside() const {
    if (HasFocus())
        return true;
    for (const CgdGrip* grip :
         {static_cast<CgdGrip*>(rowDivider), static_cast<CgdGrip*>(columnDivider), centreGrip})
        if (grip && grip->HasFocus())
            return true;
    return false;
}

std::uint32_t CgdSplitter::GetDrawState() const {
    std::uint32_t state = CgdWidget::GetDrawState();
    if (HasFocusInside())
        state |= kFocused;
    return state;
}

void CgdSplitter::InvertBar(const CqvRect& rect) {
    if (!GetWnd())
        return;
    std::unique_ptr<CpfDC> dc = CpfWindowSurface::CreateDC(GetWnd());
    if (!dc)
        return;
    // The halftone brush: a checker of black and white.
    dc->SetBrush(CpfDC::kChecker, 0xFF000000u);
    dc->SetTextColor(0xFF000000u);
    dc->SetBkColor(0xFFFFFFFFu);
    dc->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
}

bool CgdSplitter::HasMoved(int axis) const {
    return TakesPart(axis) && ReadSplit(axis, values[axis]) != ReadSplit(axis, previousValues[axis]);
}

bool CgdSplitter::AnyMoved() const {
    return HasMoved(0) || HasMoved(1);
}

void CgdSplitter::InvertTrackingBars() {
    CqvRect client;
    GetClientRect(client);
    if (HasMoved(1)) {
        const int top = GetRowSplit() - thickness / 2;
        InvertBar(CqvRect(client.left, top, client.right, top + thickness));
    }
    if (HasMoved(0)) {
        const int left = GetColumnSplit() - thickness / 2;
        InvertBar(CqvRect(left, client.top, left + thickness, client.bottom));
    }
}

void CgdSplitter::MoveDividers(int code, int y, int x) {
    if (code == kDragged && AnyMoved())
        InvertTrackingBars();
    if (TakesPart(1) && y >= 0)
        SetRowSplitFromTop(y, false);
    if (TakesPart(0) && x >= 0)
        SetColumnSplitFromLeft(x, false);
    if (code == kDragEnded) {
        SendToServer();
        NotifyParent(kDragEnded, GetRowSplit(), GetColumnSplit());
    }
    if (code == kDragged && AnyMoved())
        InvertTrackingBars();
}

void CgdSplitter::OnChildEvent(int childId, int code, int a, int b, void*) {
    CgdGrip* sender = nullptr;
    for (CgdGrip* grip :
         {static_cast<CgdGrip*>(rowDivider), static_cast<CgdGrip*>(columnDivider), centreGrip})
        if (grip && grip->GetId() == childId)
            sender = grip;
    if (!sender)
        return;
    const auto move = [this, sender](int moveCode, int y, int x) {
        if (sender == rowDivider)
            MoveRowDivider(moveCode, y);
        else if (sender == columnDivider)
            MoveColumnDivider(moveCode, x);
        else
            MoveDividers(moveCode, y, x);
    };
    switch (code) {
    case kEventDown:
        startSplits = CqvPoint(GetColumnSplit(), GetRowSplit());
        pressPoint = CqvPoint(a, b);
        move(kDragStarted, startSplits.y, startSplits.x);
        break;
    case kEventDrag: {
        CqvRect client;
        GetClientRect(client);
        const int x = std::clamp(a + startSplits.x - pressPoint.x, client.left, client.right);
        const int y = std::clamp(b + startSplits.y - pressPoint.y, client.top, client.bottom);
        move(kDragged, y, x);
        break;
    }
    case kEventUp:
        move(kDragEnded, GetRowSplit(), GetColumnSplit());
        Relayout();
        break;
    case CgdDivider::kEventFirstButton:
    case CgdDivider::kEventSecondButton: {
        const int axis = sender == rowDivider ? 1 : sender == columnDivider ? 0 : -1;
        if (axis < 0)
            break;
        const int at = GetSplit(axis), lo = SplitMin(axis), hi = SplitMax(axis);
        const int to =
            lo < at && at < hi ? (code == CgdDivider::kEventFirstButton ? lo : hi) : ReadDefault(axis);
        SetSplit(to, axis, true);
        break;
    }
    default:
        break;
    }
}

// ---- Focus and painting ----------------------------------------------------------

void CgdSplitter::OnChildGotFocus(CqvPane* child) {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            if (!child || static_cast<CqvPane*>(panes[r][c]) != child)
                continue;
            const bool changed = currentRow != r || currentColumn != c;
            currentRow = r;
            currentColumn = c;
            if (changed && highlightCurrent) {
                NotifyActivePane(panes[r][c]);
                RedrawNow(nullptr);
            }
            return;
        }
    }
}

void CgdSplitter::NotifyActivePane(CqvView* view) {
    if (splitFrame)
        splitFrame->OnActivePaneChanged(view);
}

void CgdSplitter::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (paneInset == 0 || !GetWnd() || !look)
        return;
    const Rects rects = ComputeRects(false);
    const int state = static_cast<int>(GetDrawState() | 0x40u);
    static const int order[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const CqvRect* remembered = nullptr;
    for (const auto& cell : order) {
        const int r = cell[0], c = cell[1];
        if (!panes[r][c])
            continue;
        const CqvRect& rect = rects.cells[r][c];
        if (highlightCurrent && r == currentRow && c == currentColumn) {
            remembered = &rect;
            continue;
        }
        if (!IsEmpty(rect))
            look->DrawFrame(draw, rect.left, rect.top, rect.Width(), rect.Height(), state);
    }
    if (highlightCurrent && remembered && !IsEmpty(*remembered))
        look->DrawFrame(draw, remembered->left, remembered->top, remembered->Width(), remembered->Height(),
                        (state & ~0x40) | 0x200);
}
