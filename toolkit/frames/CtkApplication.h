// The toolkit's base of the application object: it owns the look and feel,
// starts the Qt backend, and keeps keys typed into owner-drawn controls from
// being eaten by the platform's accelerators and dialog navigation.
#pragma once

#include "toolkit/controls/CbnIconChooser.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "platform/win/pfMsg.h"

class CtkApplication : public ClfLookAndFeelHandler, public CbnIconChooser {
public:
    CtkApplication();
    ~CtkApplication() override;

    // Starts the backend, hooks the key pre-processing and the relabelling
    // of menus into it and fills in the standard commands' texts; true.
    virtual bool InitInstance();
    // Unhooks and stops the backend; answers the exit code, 0.
    virtual int ExitInstance();

    // False when the key goes straight to an owner-drawn edit, button,
    // slider, list or combo box; otherwise the platform's pre-translation.
    virtual bool PreTranslateMessage(MSG& msg);
    // Outside menus, navigation keys and characters aimed at a pane inside
    // a control bar go straight to it (true); otherwise the platform's filter.
    virtual bool ProcessMessageFilter(int code, MSG& msg);

    // The application object, null when there is none.
    static CtkApplication* GetApplication();

    void BeginWaitCursor();
    void EndWaitCursor();

protected:
    // What the platform does with a message before dispatching it
    // (accelerators, dialog keys); nothing of ours yet.
    virtual bool PlatformPreTranslateMessage(MSG&) { return false; }
    virtual bool PlatformMessageFilter(int, MSG&) { return false; }
};
