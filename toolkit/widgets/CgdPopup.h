// The pop-up window in which a widget shows itself beside another widget (its
// anchor). The widget is moved into a window of its own above everything else
// and given back to its former parent when the pop-up closes; losing the
// activation or Escape closes it. The widget that opened it owns the object.
#pragma once

#include "platform/win/CpfWndTarget.h"

#include "foundation/geometry/CqvRect.h"

#include <memory>

class CgdWidget;
class CpfWnd;

class CgdPopup : public CpfWndTarget {
public:
    CgdPopup() = default;
    CgdPopup(const CgdPopup&) = delete;
    CgdPopup& operator=(const CgdPopup&) = delete;
    ~CgdPopup() override;

    // 0 below, 1 at the right, 2 over the anchor, 3 centred on it vertically,
    // 4 at the right beside a tall narrow parent and below otherwise.
    void SetPlacementMode(int mode) { m_mode = mode; }
    int GetPlacementMode() const { return m_mode; }
    // The content takes its layout's preferred size before it shows.
    void SetFit(bool on) { m_fit = on; }
    bool GetFit() const { return m_fit; }
    // The older names.
    void SetPlacement(int mode) { SetPlacementMode(mode); }
    int GetPlacement() const { return m_mode; }
    void SetLayoutFirst(bool on) { SetFit(on); }

    // The widget that owns the popup; it stands for the popup in focus notices.
    CgdWidget* GetOwner() const { return m_owner; }
    CgdWidget* GetWidget() const { return m_content; }
    CpfWnd* GetWindow() const { return m_window.get(); }
    bool IsClosing() const { return m_closing; }

    bool Show(CgdWidget* content, CgdWidget* anchor);
    // Gives the content back and destroys the window; runs once.
    void Close();
    // Where the content's top-left corner goes, in screen coordinates; the
    // screen is the look and feel's (metrics 11 and 12).
    CqvPoint ComputePosition(const CqvRect& anchor, const CqvRect& content, int mode) const;
    static CqvPoint ComputePosition(const CqvRect& anchor, const CqvRect& content, int mode,
                                    const CqvRect& screen);
    // Mode 4 for an anchor: 1 beside a parent taller than wide, else 0.
    static int ResolveMode(int mode, const CgdWidget* anchor);

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    int m_mode = 0;
    bool m_fit = false;
    bool m_closing = false;
    CgdWidget* m_content = nullptr;
    CgdWidget* m_owner = nullptr;
    CpfWnd* m_savedParent = nullptr;
    CqvRect m_savedRect;
    std::unique_ptr<CpfWnd> m_window;
};
