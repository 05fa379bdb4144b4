// The docking panel "Scene Browser" that hosts the scene browser. It works
// in any main window; the program's main frame docks it on the left.
#pragma once

#include "toolkit/toolbars/CtkWndBar.h"

class CtfSceneBrowser;

class CtfSceneBrowserWnd : public CtkWndBar {
public:
    static constexpr int kBarId = 59427;
    // Wide enough for the property sheets' pages, whose widest control ends
    // at 318 pixels.
    static constexpr int kInitialWidth = 340;
    static constexpr int kInitialHeight = 600;

    // The panel around a new browser, made by its class name, 250 by 600 at first.
    CtfSceneBrowserWnd(QMainWindow* parentFrame, const CqvString& title);
    // The browser's property sheets go before the browser.
    ~CtfSceneBrowserWnd() override;

    // Null when the panel hosts no scene browser.
    CtfSceneBrowser* GetBrowser() const;
    // Shows or hides the panel at once; the browser and its tree stay.
    void Show(bool show);
};
