// The owner-drawn container of up to four panes, cut by a row split (a y
// position) and a column split (an x position). Each split is a ratio of the
// client extent or a pixel distance anchored to one edge, kept inside minimum
// margins. Dividers between the panes move the splits by dragging, their
// arrow buttons fold a split away and back, and the current pane follows the
// keyboard focus.
#pragma once

#include "toolkit/widgets/CgdGripOwner.h"
#include "toolkit/widgets/CgdWidget.h"

#include <vector>

class CgdDivider;
class CgdGrip;
class CqvView;
class CtkSplitFrame;

class CgdSplitter : public CgdWidget, public CgdGripOwner {
public:
    // Which divisions exist; also the codes of the visible layout.
    static constexpr int kSingle = 0;
    static constexpr int kStacked = 1;
    static constexpr int kSideBySide = 2;
    static constexpr int kFourPanes = 3;

    // Position modes.
    static constexpr unsigned kRowFromBottom = 0x1;
    static constexpr unsigned kRowFromTop = 0x2;
    static constexpr unsigned kColumnFromLeft = 0x4;
    static constexpr unsigned kColumnFromRight = 0x8;

    // Child ids of the handles.
    static constexpr int kGripId = 10;
    static constexpr int kRowDividerId = 11;
    static constexpr int kColumnDividerId = 12;

    // Drag codes passed to the move operations and on to the parent.
    static constexpr int kDragStarted = 27;
    static constexpr int kDragged = 28;
    static constexpr int kDragEnded = 29;

    explicit CgdSplitter(int arrangement = kSideBySide);
    ~CgdSplitter() override;
    const char* GetClassName() const override { return "CgdSplitter"; }

    virtual void SetDividerButtonsShown(bool on);
    virtual bool HasFocusInside() const;
    // Inverts the rectangle on the window's image with the halftone checker;
    // twice restores every pixel.
    virtual void InvertBar(const CqvRect& rect);
    virtual CgdDivider* CreateDivider();
    virtual CgdGrip* CreateGrip();
    void MoveRowDivider(int code, int y) { MoveDividers(code, y, -1); }
    void MoveColumnDivider(int code, int x) { MoveDividers(code, -1, x); }
    virtual void MoveDividers(int code, int y, int x);
    virtual void Relayout();
    virtual void OnRelayout() {}
    virtual void InvertTrackingBars();

    // The grips.
    CgdGrip* GetMainGrip() const override;
    CgdGrip* GetFirstHandle() const override;
    CgdGrip* GetSecondHandle() const override;
    CgdDivider* GetRowDivider() const { return rowDivider; }
    CgdDivider* GetColumnDivider() const { return columnDivider; }
    CgdGrip* GetCentreGrip() const { return centreGrip; }
    void SetDividerButtonsHidden(bool on) { SetDividerButtonsShown(!on); }
    bool AreDividerButtonsShown() const;
    bool AreDividerButtonsHidden() const { return !AreDividerButtonsShown(); }
    void SetDividerGripMarks(bool on);
    bool GetDividerGripMarks() const;
    void SetDividerHoverHighlight(bool on);
    bool GetDividerHoverHighlight() const;

    // Settings.
    int GetArrangement() const { return arrangement; }
    int GetDividerThickness() const { return thickness; }
    void SetDividerThickness(int pixels) { thickness = pixels; }
    int GetPaneInset() const { return paneInset; }
    void SetPaneInset(int pixels) { paneInset = pixels; }
    bool GetHighlightCurrentPane() const { return highlightCurrent; }
    void SetHighlightCurrentPane(bool on) { highlightCurrent = on; }
    unsigned GetPositionModes() const { return positionModes; }
    // The split frame whose client the splitter is; told about pane activation.
    void SetSplitFrame(CtkSplitFrame* frame) { splitFrame = frame; }
    CtkSplitFrame* GetSplitFrame() const { return splitFrame; }

    // Panes and views.
    void SetTopLeftPane(CqvView* view) { SetPaneAt(0, 0, view); }
    void SetTopRightPane(CqvView* view) { SetPaneAt(0, 1, view); }
    void SetBottomLeftPane(CqvView* view) { SetPaneAt(1, 0, view); }
    void SetBottomRightPane(CqvView* view) { SetPaneAt(1, 1, view); }
    void SetLeftPane(CqvView* view) { SetTopLeftPane(view); }
    void SetTopPane(CqvView* view) { SetTopLeftPane(view); }
    void SetRightPane(CqvView* view) { SetTopRightPane(view); }
    void SetBottomPane(CqvView* view) { SetBottomLeftPane(view); }
    CqvView* GetTopLeftPane() const { return panes[0][0]; }
    CqvView* GetTopRightPane() const { return panes[0][1]; }
    CqvView* GetBottomLeftPane() const { return panes[1][0]; }
    CqvView* GetBottomRightPane() const { return panes[1][1]; }
    CqvView* GetLeftPane() const { return panes[0][0]; }
    CqvView* GetTopPane() const { return panes[0][0]; }
    CqvView* GetRightPane() const { return panes[0][1]; }
    CqvView* GetBottomPane() const { return panes[1][0]; }
    void SetPanes(CqvView* topLeft, CqvView* topRight, CqvView* bottomRight, CqvView* bottomLeft);
    CqvView* GetPane(int row, int column) const;
    CqvView* GetCurrentPane() const;
    void SetCurrentPane(CqvView* view);
    void SetCurrentPaneIndex(int row, int column);
    int GetCurrentRow() const { return currentRow; }
    int GetCurrentColumn() const { return currentColumn; }
    int GetViews(std::vector<CqvView*>& list) const;
    int GetVisibleViews(std::vector<CqvView*>& list) const;
    void RedrawPanes();
    void InvalidatePanes();
    void RedrawCurrentPane();

    // Split positions in client pixels; -1 without a window.
    int GetColumnSplit() const { return ReadSplit(0, values[0]); }
    int GetRowSplit() const { return ReadSplit(1, values[1]); }
    int GetSplit(int axis) const;
    int GetSplitPosition() const;
    int GetColumnSplitFromRight() const;
    int GetRowSplitFromBottom() const;
    double GetColumnSplitRatio() const { return ReadRatio(0, values[0]); }
    double GetColumnSplitRatioFromRight() const { return 1.0 - GetColumnSplitRatio(); }
    double GetRowSplitRatio() const { return ReadRatio(1, values[1]); }
    double GetRowSplitRatioFromBottom() const { return 1.0 - GetRowSplitRatio(); }
    void SetColumnSplitRatio(double ratio, bool redraw = true);
    void SetColumnSplitRatioFromRight(double ratio, bool redraw = true);
    void SetColumnSplitFromLeft(int pixels, bool redraw = true);
    void SetColumnSplitFromRight(int pixels, bool redraw = true);
    void SetRowSplitRatio(double ratio, bool redraw = true);
    void SetRowSplitRatioFromBottom(double ratio, bool redraw = true);
    void SetRowSplitFromTop(int pixels, bool redraw = true);
    void SetRowSplitFromBottom(int pixels, bool redraw = true);
    void SetSplit(int value, int axis, bool redraw);
    void SetSplits(const CqvPoint& point, bool redraw);
    void SetSplitPosition(int value, bool redraw);

    // Modes.
    void AnchorColumnSplitLeft() { Anchor(0, false); }
    void AnchorColumnSplitRight() { Anchor(0, true); }
    void AnchorRowSplitTop() { Anchor(1, false); }
    void AnchorRowSplitBottom() { Anchor(1, true); }
    void MakeSplitsProportional();

    // Defaults.
    void SetDefaultColumnSplitRatio(double ratio) { SetDefaultRatio(0, ratio); }
    void SetDefaultColumnSplitRatioFromRight(double ratio) { SetDefaultRatio(0, 1.0 - ratio); }
    void SetDefaultColumnSplitFromLeft(int pixels) { SetDefaultFromStart(0, pixels); }
    void SetDefaultColumnSplitFromRight(int pixels) { SetDefaultFromEnd(0, pixels); }
    void SetDefaultRowSplitRatio(double ratio) { SetDefaultRatio(1, ratio); }
    void SetDefaultRowSplitRatioFromBottom(double ratio) { SetDefaultRatio(1, 1.0 - ratio); }
    void SetDefaultRowSplitFromTop(int pixels) { SetDefaultFromStart(1, pixels); }
    void SetDefaultRowSplitFromBottom(int pixels) { SetDefaultFromEnd(1, pixels); }
    int GetDefaultColumnSplit() const { return ReadDefault(0); }
    int GetDefaultColumnSplitFromRight() const;
    double GetDefaultColumnSplitRatio() const { return ReadDefaultRatio(0); }
    double GetDefaultColumnSplitRatioFromRight() const { return 1.0 - ReadDefaultRatio(0); }
    int GetDefaultRowSplit() const { return ReadDefault(1); }
    int GetDefaultRowSplitFromBottom() const;
    double GetDefaultRowSplitRatio() const { return ReadDefaultRatio(1); }
    double GetDefaultRowSplitRatioFromBottom() const { return 1.0 - ReadDefaultRatio(1); }

    // Minimum margins; zero or negative means the edge itself.
    void SetMinimumMargins(int left, int top, int right, int bottom, bool redraw = true);
    void SetMinimumMargins(const CqvRect& margins, bool redraw = true);
    void SetRowMinimums(int top, int bottom, bool redraw = true);
    void SetColumnMinimums(int left, int right, bool redraw = true);
    void SetMinimumLeft(int pixels, bool redraw = true);
    void SetMinimumTop(int pixels, bool redraw = true);
    void SetMinimumRight(int pixels, bool redraw = true);
    void SetMinimumBottom(int pixels, bool redraw = true);
    int GetMinimumLeft() const { return margins[0][0]; }
    int GetMinimumTop() const { return margins[1][0]; }
    int GetMinimumRight() const { return margins[0][1]; }
    int GetMinimumBottom() const { return margins[1][1]; }
    void GetMinimumMargins(CqvRect& out) const;
    void GetRowMinimums(int& top, int& bottom) const;
    void GetColumnMinimums(int& left, int& right) const;
    int GetColumnSplitMin() const { return SplitMin(0); }
    int GetColumnSplitMax() const { return SplitMax(0); }
    int GetRowSplitMin() const { return SplitMin(1); }
    int GetRowSplitMax() const { return SplitMax(1); }

    // Layouts.
    void ShowSinglePane();
    void ShowSideBySide();
    void ShowStacked();
    void ShowFourPanes();
    void ToggleSinglePane();
    int GetVisibleLayout() const { return visibleLayout; }
    int GetPreviousLayout() const { return previousLayout; }
    bool IsSinglePane() const { return visibleLayout == kSingle; }
    bool IsSideBySide() const { return visibleLayout == kSideBySide; }
    bool IsStacked() const { return visibleLayout == kStacked; }
    bool IsFourPanes() const { return visibleLayout == kFourPanes; }
    void GetLayoutState(int& layout, int& paneIndex) const;
    void SetLayoutState(int layout, int paneIndex);

    // Rectangles of the four cells (row-major) and of the column divider,
    // the row divider and the centre grip.
    struct Rects {
        CqvRect cells[2][2];
        CqvRect columnDivider, rowDivider, grip;
    };
    Rects ComputeRects(bool forPaneWindows) const;

    // The widget.
    std::uint32_t GetDrawState() const override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void OnChildGotFocus(CqvPane* child) override;
    void OnAttached() override;
    void OnSized(int width, int height) override;
    void PaintContent(Cqv2DDraw* draw) override;
    void Paint(Cqv2DDraw* draw) override { PaintContent(draw); }
    using CgdWidget::Paint;
    void OnKeyDown(const CqvToolEvent&) override {}
    void OnKeyRepeat(const CqvToolEvent&) override {}

protected:
    // The data id alone goes to the server at the end of a drag.
    bool StoreValue() override { return true; }
    void OnDestroy() override;
    // Tells the split frame holding the splitter that the current pane changed.
    virtual void NotifyActivePane(CqvView* view);

    void SetPaneAt(int row, int column, CqvView* view);
    // axis 0 columns, 1 rows.
    int Extent(int axis) const;
    unsigned StartBit(int axis) const { return axis == 0 ? kColumnFromLeft : kRowFromTop; }
    unsigned EndBit(int axis) const { return axis == 0 ? kColumnFromRight : kRowFromBottom; }
    bool TakesPart(int axis) const;
    int ReadSplit(int axis, double value) const;
    double ReadRatio(int axis, double value) const;
    int ReadDefault(int axis) const;
    double ReadDefaultRatio(int axis) const;
    void SetRatio(int axis, double ratio, bool redraw);
    void SetFromStart(int axis, int pixels, bool redraw);
    void SetFromEnd(int axis, int pixels, bool redraw);
    void Store(int axis, double value, bool redraw);
    void SetDefaultRatio(int axis, double ratio);
    void SetDefaultFromStart(int axis, int pixels);
    void SetDefaultFromEnd(int axis, int pixels);
    void Anchor(int axis, bool fromEnd);
    int SplitMin(int axis) const;
    int SplitMax(int axis) const;
    void Clamp(int axis);
    void SetMargin(int axis, int side, int pixels, bool redraw);
    bool HasMoved(int axis) const;
    bool AnyMoved() const;
    // Back to the split before a collapse, else to the default.
    void RestoreSplit(int axis);
    // Moves a split to the far side of the current pane's row or column.
    void CollapseTowardsCurrent(int axis);
    void ShowLayout(int layout);

    int arrangement;
    int visibleLayout = kSideBySide;
    int previousLayout = kFourPanes;
    unsigned positionModes = 0;
    // Index 0 the column split, 1 the row split.
    double values[2] = {-1.0, -1.0};
    double previousValues[2] = {-1.0, -1.0};
    double defaultValues[2] = {-1.0, -1.0};
    // [axis][0 start, 1 end]: left, right; top, bottom.
    int margins[2][2] = {{-1, -1}, {-1, -1}};
    int thickness = 2;
    int paneInset = 0;
    bool highlightCurrent = false;
    CqvView* panes[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    int currentRow = -1;
    int currentColumn = -1;
    CgdDivider* rowDivider = nullptr;
    CgdDivider* columnDivider = nullptr;
    CgdGrip* centreGrip = nullptr;
    CqvPoint pressPoint{-1, -1};
    CqvPoint startSplits{-1, -1};
    CtkSplitFrame* splitFrame = nullptr;
};
