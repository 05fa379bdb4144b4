// The invisible child of the main frame that runs the hover step on every
// idle command update. One per process, made on first use.
#pragma once

#include "platform/win/CpfWndTarget.h"

#include <memory>

class CpfWnd;

class CtkMouseTracker : public CpfWndTarget {
public:
    static CtkMouseTracker& GetInstance();
    // Destroys the process-wide tracker's window (at exit, or between tests).
    static void Destroy();

    // Makes the tracker's window, id 1, a child of the frame; false without
    // a frame or when it exists.
    bool Create(CpfWnd* frame);
    CpfWnd* GetWnd() const { return m_wnd.get(); }

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CtkMouseTracker() = default;
    std::unique_ptr<CpfWnd> m_wnd;
};
