// What the application base asks of a window's object before it lets the
// platform pre-process a key: which kind of owner-drawn control it is and
// whether it is a control bar. The widget classes answer; other windows
// are of no kind.
#pragma once

class CpfWnd;

class CtkWindowKind {
public:
    enum Kind { kOther, kTree, kEdit, kButton, kSlider, kList, kCombo };

    virtual ~CtkWindowKind();
    virtual Kind GetWindowKind() const { return kOther; }
    virtual bool IsControlBar() const { return false; }

    // The kind of the window's object; kOther for a null window or an object
    // that does not say.
    static Kind KindOf(const CpfWnd* wnd);
    // Whether some ancestor of the window (at any depth) is a control bar.
    static bool IsInsideControlBar(const CpfWnd* wnd);
};
