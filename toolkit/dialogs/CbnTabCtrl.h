// A modeless page container: a tool window over its parent, without OK and
// Cancel. Closing it only hides it; showing it refreshes the active page.
#pragma once

#include "toolkit/dialogs/CbnPageContainer.h"

class CbnTabCtrl : public CbnPageContainer {
public:
    using CbnPageContainer::CbnPageContainer;

    // Makes the sheet a tool window of the parent; false without a parent.
    virtual bool Create(QWidget* parent);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Escape closes the sheet as its close button does.
    void reject() override { CloseToHide(); }
    // Runs after closing hid the sheet.
    virtual void OnClosed() {}

private:
    void CloseToHide();
};
