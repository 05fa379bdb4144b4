// The base of every owner-drawn widget: a child window that paints through the
// look and feel, is its own tool, keeps its child widgets by id, scrolls its
// content with scroll-bar widgets, walks the tab order of its siblings and
// binds to data ids of the widget server.
#pragma once

#include "toolkit/widgets/Cbn2DWnd.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/drawing/CqvRegion.h"
#include "toolkit/core/CqvTool.h"

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CgdLayout;
class CgdPopup;
class CgdScrollBar;
class CbnToolTip;
class CqvBitmap;

class CgdWidget : public Cbn2DWnd, public CqvTool, public CgdWidgetGroup {
public:
    // Style word.
    static constexpr std::uint32_t kChild = 0x1;
    static constexpr std::uint32_t kHidden = 0x2;
    static constexpr std::uint32_t kVisible = 0x4;
    static constexpr std::uint32_t kDisabled = 0x8;
    static constexpr std::uint32_t kFrameMask = 0x70;
    static constexpr std::uint32_t kSmall = 0x80;
    static constexpr std::uint32_t kHorzScroll = 0x100;
    static constexpr std::uint32_t kVertScroll = 0x200;
    static constexpr std::uint32_t kSmallBars = 0x800;
    static constexpr std::uint32_t kClipChildren = 0x1000;
    static constexpr std::uint32_t kToolTip = 0x2000;
    static constexpr std::uint32_t kLookBit = 0x4000;

    // Draw state.
    static constexpr std::uint32_t kFocused = 0x1;
    static constexpr std::uint32_t kEnabledInHierarchy = 0x2;
    static constexpr std::uint32_t kShown = 0x4;
    static constexpr std::uint32_t kOwnEnabled = 0x10;
    static constexpr std::uint32_t kMouseInside = 0x20;

    // Reserved ids and child-event codes.
    static constexpr int kHorzScrollBarId = 10000;
    static constexpr int kVertScrollBarId = 10001;
    static constexpr int kEventDrag = 0;
    static constexpr int kEventEnter = 1;
    static constexpr int kEventLeave = 2;
    static constexpr int kEventDown = 6;
    static constexpr int kEventRepeat = 7;
    static constexpr int kEventUp = 8;
    static constexpr int kEventClick = 9;
    static constexpr int kEventPopupOpening = 25;
    static constexpr int kEventPopupClosed = 26;

    CgdWidget();
    ~CgdWidget() override;

    // The framework window.
    bool HasFrame() const override;
    int GetFrameWidth() const override;
    int GetPlacementOffset() const override;
    int DrawFrame(Cqv2DDraw* draw) override;
    bool HasScrollBar(int axis) const override;
    int GetFrameDecoration() const override;
    int SetScrollPos(int axis, int position, bool redraw) override;

    // Creation; the rectangle is in the parent's coordinates inside its frame.
    virtual bool CreateWidget(std::uint32_t style, CbnWnd* parent, const CqvString& name, const CqvRect& rect,
                              int id);
    // The same under a parent window that is no framework window (a dialog).
    bool CreateWidgetIn(std::uint32_t style, CpfWnd* parentWindow, const CqvString& name, const CqvRect& rect,
                        int id);
    virtual bool Create(CbnWnd* parent, const CqvString& name, const CqvRect& rect, int id);
    virtual bool Create(CbnWnd* parent, const CqvRect& rect, int id);
    virtual bool Create(CbnWnd* parent, const CqvString& name, int id);
    virtual bool Create(CbnWnd* parent, int id);
    virtual void OnBeforeClose() {}
    virtual void OnAfterClose() {}
    virtual void SetReportsHover(bool on) { reportsHover = on; }
    virtual void OnPopupOpening() {}
    virtual void OnPopupClosed() {}
    virtual CgdScrollBar* GetScrollBar(int axis) const;
    virtual void NotifyChange(std::uint32_t mask, bool recursive, bool onlyIfVisible);
    virtual void ApplyFont(Cqv2DDraw* draw);
    virtual void OnPageShown() {}
    virtual void OnPageHidden() {}
    virtual void UpdateLayout() {}
    virtual bool HasMargin() const { return marginFlag; }
    // The frame style times 64, as the look and feel reads it in a draw state.
    virtual int GetFrameStyle() const { return static_cast<int>((style & kFrameMask) << 2); }
    virtual void SetName(const CqvString& text) { name = text; }
    virtual std::uint32_t ModifyStyle(std::uint32_t clear, std::uint32_t set);
    virtual std::uint32_t GetDrawState() const;
    virtual void OnChildEvent(int childId, int code, int x, int y, void* data);
    virtual bool IsScrollBar() const { return id == kHorzScrollBarId || id == kVertScrollBarId; }

    // The pane and view.
    void GetViewportRect(CqvRect& rect) const;
    void SetExtent(int width, int height) override;
    CqvPoint ScrollToPoint(CqvPoint point) override;
    void SetScrollPosition(CqvPoint point) override;
    void OnGotFocus(CqvPane* other) override;
    void OnLostFocus(CqvPane* other) override;
    void OnMouseEnter(CqvPoint point) override;
    void OnMouseLeave() override;

    // The tool handler: a widget is its own tool.
    CqvTool* GetTool() override { return this; }

    // The widget interface.
    std::int32_t GetContext() const override;
    bool IsVisible() override;
    bool IsEnabled() override;
    void SetEnabled(bool on) override { Enable(on); }
    void SetVisible(bool on) override { ShowWidget(on); }
    // A registered command's state through the command bridge, the handler's
    // data ids through the handler; any other answer as a plain widget takes
    // it: enabled and visible as answered, then the value.
    void Refresh(std::uint32_t mask) override;
    void Enable(bool on);
    void ShowWidget(bool on);
    void CommandHook() override {}

    // The 2-D area.
    void OnAttached() override;
    void OnCreated() override;
    void PaintBackground(const CqvRect& rect) override;
    CqvRegion GetPaintRegion(const CqvRect& rect) override;
    void OnPaintPrepare() override;
    void PaintContent(Cqv2DDraw*) override {}
    // Overridden to measure against the viewport, so content under a bar can be reached.
    int GetScrollRange(int axis) const override;
    void OnSized(int width, int height) override;
    void OnShow(bool shown) override;

    // The tool.
    const char* GetClassName() const override { return "CgdWidget"; }
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnRawKeyDown(const CqvToolEvent& event) override;
    void OnRawKeyRepeat(const CqvToolEvent& event) override;
    bool GetCapturesMouse() const override { return true; }
    void Paint(Cqv2DDraw*) override {}
    using Cbn2DArea::Paint;

    const CqvString& GetName() const { return name; }
    std::uint32_t GetStyle() const { return style; }
    bool HasStyle(std::uint32_t mask) const { return (style & mask) != 0; }
    CgdWidget* GetParent() const { return parent; }
    int GetId() const { return id; }
    CgdWidget* GetRootWidget();
    CgdWidget* FindChild(int childId) const;
    const std::map<std::int32_t, CgdWidget*>* GetChildren() const { return children.get(); }
    const std::vector<std::int32_t>* GetTabOrder() const { return tabOrder.get(); }
    void SetChildrenSmall(bool on);
    bool AddChild(CgdWidget* child);
    bool RemoveChild(CgdWidget* child);
    CgdWidget* GetPreviousSibling() const;
    CgdWidget* GetNextSibling() const;
    CgdWidget* GetPreviousTabStop();
    CgdWidget* GetNextTabStop();
    void SetTabStop(bool on) { tabStop = on; }
    bool IsTabStop() const { return tabStop; }
    void SetBackgroundBitmap(int resourceId);
    void SetOptionFlag(bool on) { optionFlag = on; }
    bool GetOptionFlag() const { return optionFlag; }
    const CqvRegion& GetRegion() const { return region; }
    void SetWindowRegion(const CqvRegion& shape);
    void EnableToolTips() { ModifyStyle(0, kToolTip); }
    CbnToolTip* GetToolTip() const { return toolTip.get(); }
    void BindData(std::int32_t dataId, std::int32_t parameter);
    void BindDataIds(std::int32_t dataId, std::int32_t secondDataId, std::int32_t parameter);
    CqvSize GetSize() const;
    CqvSize GetClientSize() const { return GetSize(); }
    void SetSize(int width, int height, bool redraw);
    CqvSize GetPreferredSize();
    void UpdateScrollBars();
    void UpdateChildLayouts();
    // Replaces and owns the widget's box layout.
    void SetLayout(CgdLayout* newLayout);
    CgdLayout* GetLayout() const { return layout.get(); }
    bool IsEnabledInHierarchy() const;
    bool HasFocus() const;
    bool HasPopup() const { return popup != nullptr; }
    CgdPopup* GetPopup() const { return popup; }
    // Shows this widget as a popup placed by the owner; the popup's answer.
    bool OpenPopup(CgdWidget* owner, int placement, bool layoutFirst);
    void ClosePopup();
    bool IsPopupRunning() const { return popupRunning; }
    // Opens the widget's popup while the button is pressed and ends the press.
    static bool RunPopupFromButton(CgdWidget* button, CgdWidget* widget, CgdWidget* owner, int placement,
                                   bool layoutFirst);
    // The popup alias of the older name.
    bool ShowAsPopup(CgdWidget* owner, int placement, bool layoutFirst) {
        return OpenPopup(owner, placement, layoutFirst);
    }
    bool IsInLayout() const { return inLayout; }
    void SetInLayout(bool on) { inLayout = on; }
    void SetStretch(bool on, int position) {
        stretch = on;
        stretchPosition = position;
    }
    bool GetStretch() const { return stretch; }
    int GetStretchPosition() const { return stretchPosition; }
    // The child-event alias of the older name.
    void OnChildNotify(int childId, int code, int x, int y, void* data) {
        OnChildEvent(childId, code, x, y, data);
    }
    // Takes the place of the dialog's item with that id: the item goes and the
    // widget is created in its rectangle under the same id.
    bool CreateFromDialogItem(int itemId, CpfWnd* dialog);
    // Destroys the windows of the children (depth first, in id order), then its own.
    void DestroyWidget();

    // The widget of a window, when it is one.
    static CgdWidget* FromWnd(CpfWnd* wnd);

protected:
    // Sends the parent a child event, when there is a parent.
    void NotifyParent(int code, int x = 0, int y = 0, void* data = nullptr);
    bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CgdPopup* popup = nullptr;
    std::unique_ptr<std::vector<std::int32_t>> tabOrder;
    bool tabStop = false;
    CqvString name;
    std::unique_ptr<std::map<std::int32_t, CgdWidget*>> children;
    bool optionFlag = true;
    bool marginFlag = false;
    bool reportsHover = false;
    CgdWidget* parent = nullptr;
    std::int32_t id = -1;
    std::uint32_t style = kClipChildren;
    CqvRegion region;
    std::int32_t backgroundBitmapId = -1;
    std::unique_ptr<CqvBitmap> backgroundBitmap;
    CgdScrollBar* scrollBars[2] = {nullptr, nullptr};
    std::unique_ptr<CbnToolTip> toolTip;
    bool inLayout = true;
    bool stretch = false;
    int stretchPosition = 0;
    bool popupRunning = false;
    std::unique_ptr<CgdLayout> layout;

private:
    void MoveChildren(int dx, int dy);
    bool backgroundTried = false;
};
