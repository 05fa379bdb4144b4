/*
 * Lets the user pick a path in one of four dialogs and exchanges it with the data control:
 * UpdateValue reads the control's string and StoreValue writes it. The BrowseKind methods change
 * the path only when their dialog is confirmed, so a cancelled one leaves it as it was.
 */
#include "toolkit/dialogs/CgdBrowserButton.h"

#include "toolkit/dialogs/CPathDialog.h"

#include "foundation/files/PathUtils.h"
#include "kernel/data/CqvDataControl.h"

CgdBrowserButton::CgdBrowserButton()
    : fileDialog(std::make_unique<CbnFileDialog>()), imageBrowser(std::make_unique<CbnImageBrowser>(true)) {
    imageBrowser->SetMultipleSelection(false);
}

CgdBrowserButton::~CgdBrowserButton() {
    Detach();
}

// Null is ignored, so fileDialog can be used without a check.
void CgdBrowserButton::SetFileDialog(std::unique_ptr<CbnFileDialog> dialog) {
    if (dialog)
        fileDialog = std::move(dialog);
}

void CgdBrowserButton::SetImageBrowser(std::unique_ptr<CbnImageBrowser> browser) {
    if (!browser)
        return;
    imageBrowser = std::move(browser);
    // The constructor's setting belonged to the browser just replaced, and only the first chosen
    // file is read.
    imageBrowser->SetMultipleSelection(false);
}

bool CgdBrowserButton::BrowseKind0(CqvString& path) {
    fileDialog->SetFileName(GetFileName(path));
    if (!path.IsEmpty())
        fileDialog->SetInitialFolder(path);
    if (!fileDialog->DoModal(true))
        return false;
    path = fileDialog->GetFileName(0);
    return true;
}

// Base and extension together form the proposed name, drive and folder the starting place; an
// empty part leaves the dialog's own setting.
bool CgdBrowserButton::BrowseKind1(CqvString& path) {
    CqvString drive, folder, base, extension;
    SplitPath(path, drive, folder, base, extension);
    CqvString name = base;
    name += extension;
    CqvString where = drive;
    where += folder;
    if (!name.IsEmpty())
        fileDialog->SetFileName(name);
    if (!where.IsEmpty())
        fileDialog->SetInitialFolder(where);
    if (!overwritePrompt)
        fileDialog->ModifyFlags(CbnFileDialog::kOverwritePrompt, 0);
    if (!fileDialog->DoModal(false))
        return false;
    path = fileDialog->GetFileName(0);
    return true;
}

bool CgdBrowserButton::BrowseKind2(CqvString& path) {
    imageBrowser->SetFileName(GetFileName(path));
    if (!imageBrowser->DoModalOpen())
        return false;
    path = imageBrowser->GetFileName(0);
    return true;
}

bool CgdBrowserButton::BrowseKind3(CqvString& path) {
    CPathDialog chooser(CqvString("Browse for Folder"), CqvString(), path);
    if (chooser.DoModal() != CPathDialog::kOk)
        return false;
    path = chooser.GetPathName();
    return true;
}

void CgdBrowserButton::Click() {
    if (!IsEnabledInHierarchy())
        return;
    // IsBrowsing stays true until the new path has been sent, not just while the dialog is open.
    browsing = true;
    if (Browse())
        SendToServer();
    browsing = false;
}

void CgdBrowserButton::UpdateValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    // An unserved control clears the path, so no value from an earlier state remains.
    SetPath(control->IsUnserved() ? CqvString() : control->GetString());
}

bool CgdBrowserButton::StoreValue() {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetString(GetPath());
    return true;
}
