// The framework window under every owner-drawn widget and view: a window
// record of the window layer with its pane, tool handler, command bridge and
// message dispatcher. It keeps a scrollable extent and scroll position, paints
// into the window's persistent image and scrolls that image's pixels.
#pragma once

#include "toolkit/core/CbnMultidataCommander.h"
#include "toolkit/core/CqvToolHandler.h"
#include "toolkit/core/CqvView.h"
#include "toolkit/core/CtkDispatchMessage.h"

#include "foundation/geometry/CqvSize.h"
#include "platform/win/CpfWndTarget.h"

#include <memory>

class Cqv2DDraw;
class CpfWnd;

class CbnWnd : public CpfWndTarget,
               public CqvView,
               public CqvToolHandler,
               public CbnMultidataCommander,
               public CtkDispatchMessage {
public:
    // Axis numbers of the scroll operations.
    static constexpr int kVertical = 0;
    static constexpr int kHorizontal = 1;

    CbnWnd();
    ~CbnWnd() override;

    // Makes the window record (rect in the parent's client coordinates) and
    // sends it WM_CREATE; false, with no window left, when creation fails.
    bool Create(CpfWnd* parent, int id, std::uint32_t style, const CqvRect& rect);
    // WM_DESTROY, then the record goes.
    void DestroyWindow();
    CpfWnd* GetWnd() const { return wnd.get(); }
    bool IsCreated() const { return created; }

    // The tool the window's owner installed; asked only once created.
    void SetTool(CqvTool* tool) { installedTool = tool; }
    CqvTool* GetTool() override { return installedTool; }

    virtual bool HasFrame() const { return false; }
    virtual int GetFrameWidth() const { return 0; }
    virtual int GetPlacementOffset() const { return 0; }
    // Draws the frame; answers its width.
    virtual int DrawFrame(Cqv2DDraw*) { return 0; }
    virtual bool HasScrollBar(int) const { return false; }
    virtual int GetFrameDecoration() const { return 0; }
    virtual int GetExtent(int axis) const;
    // Clamps the position to the axis' range and keeps it; answers old minus new.
    virtual int SetScrollPos(int axis, int position, bool redraw);
    // Extent minus client size, never below 0; 0 for an unknown axis.
    virtual int GetScrollRange(int axis) const;
    // Moves the window's pixels and paints the uncovered strip at once.
    virtual void ScrollWindowBy(CqvPoint delta);

    // The pane.
    void GetClientRect(CqvRect& rect) const override;
    void GetClientArea(CqvRect& rect) const override { GetClientRect(rect); }
    void Invalidate() override;
    void InvalidateRect(const CqvRect& rect) override;
    void ValidateRect(const CqvRect& rect) override;
    void RedrawNow(const CqvRect* rect) override;
    void GetCursorPos(CqvPoint& point) const override;
    CqvPane* PaneFromScreenPoint(CqvPoint point) override;
    void ClientToScreen(CqvPoint& point) const override;
    void ScreenToClient(CqvPoint& point) const override;
    void ScrollBy(CqvPoint delta) override;
    void SetScrollArea(const CqvRect&, std::int32_t) override {}
    void GetScrollOrigin(CqvPoint& point) const override { point = scrollPosition; }
    // Clamped, horizontal first; the pixels move and the change (old minus new) is answered.
    void ScrollTo(CqvPoint point) override { lastScrollChange = ScrollToPoint(point); }
    virtual CqvPoint ScrollToPoint(CqvPoint point);
    void SetScrollPositions(CqvPoint point) override { SetScrollPosition(point); }
    virtual void SetScrollPosition(CqvPoint point);
    virtual void SetExtent(int width, int height);
    CqvSize GetExtentSize() const { return extent; }
    CqvPoint GetLastScrollChange() const { return lastScrollChange; }
    void SetFocus() override;
    void SetRect(const CqvRect& rect, bool redraw) override;
    void MoveTo(std::int32_t x, std::int32_t y, bool redraw) override;
    void GetPositionInParent(CqvPoint& point) const override;
    void SetCursor(std::int32_t cursorId) override;
    CqvPane* GetParentPane() const override;
    void SetTimer(std::uint32_t id, std::uint32_t milliseconds) override;
    void KillTimer(std::uint32_t id) override;

    // The dispatcher.
    void CaptureMouse() override;
    void ReleaseMouse() override;

    // The multidata handler: changed values repaint the window.
    void OnValuesChanged() override { Invalidate(); }
    void Answer(std::int32_t, std::int32_t) override {}

    // Messages: the dispatcher first, then the window's own handling.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The command bridge; the window layer's routing has nothing more.
    bool OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

protected:
    // WM_CREATE: 0, or -1 to refuse the window.
    virtual LRESULT OnCreate() { return 0; }
    virtual void OnSize(int cx, int cy);
    virtual void OnShowWindow(bool) {}
    virtual void OnDestroy() {}
    // The window's own handling of messages the dispatcher left.
    virtual bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void Place(int x, int y, int width, int height, bool redraw);

    CqvSize extent{0, 0};
    bool created = false;
    CqvPoint scrollPosition{0, 0};

private:
    std::unique_ptr<CpfWnd> wnd;
    CqvTool* installedTool = nullptr;
    CqvPoint lastScrollChange{0, 0};
};
