/*
 * Builds a docking panel around a scene browser and takes it down in the right order. The
 * constructor asks the class registry for the browser by name, gives it a child window, and only
 * then hands it to the bar. GetBrowser finds it again through the bar's view, and the destructor
 * relies on that to clear the property sheets.
 */
#include "app/browser/CtfSceneBrowserWnd.h"

#include "app/dialogs/CbnSheetContainer.h"
#include "app/browser/CtfSceneBrowser.h"
#include "platform/win/CpfClassRegistry.h"

#include <QMainWindow>

CtfSceneBrowserWnd::CtfSceneBrowserWnd(QMainWindow* parentFrame, const CqvString& title)
    : CtkWndBar(parentFrame) {
    resize(kInitialWidth, kInitialHeight);
    CgdWidget* made = CpfClassRegistry<CgdWidget>::GetInstance().Create("CtfSceneBrowser");
    auto* browser = dynamic_cast<CtfSceneBrowser*>(made);
    // Covers a null answer from the registry as well as an object of another class. Deleting null
    // does nothing, so one branch serves both, and the panel stays without a view.
    if (browser == nullptr) {
        delete made;
        return;
    }
    browser->CreateWidgetIn(CgdWidget::kChild | CgdWidget::kVisible, nullptr, CqvString(),
                            CqvRect(0, 0, kInitialWidth, kInitialHeight), kBarId);
    Create(parentFrame, browser, title, kBarId);
}

CtfSceneBrowserWnd::~CtfSceneBrowserWnd() {
    // Runs while the bar's own part still exists, since base destructors come later, so GetView
    // can still be asked.
    if (CtfSceneBrowser* browser = GetBrowser())
        if (CbnSheetContainer* sheets = browser->GetSheetContainer())
            sheets->RemoveAllSheets();
}

CtfSceneBrowser* CtfSceneBrowserWnd::GetBrowser() const {
    return dynamic_cast<CtfSceneBrowser*>(GetView());
}

void CtfSceneBrowserWnd::Show(bool show) {
    setVisible(show);
}
