// A button that browses for a path with the file dialog (open or save), the
// image browser or the folder chooser, and binds the chosen path to its data
// id as a string.
#pragma once

#include "toolkit/dialogs/CbnFileDialog.h"
#include "toolkit/dialogs/CbnImageBrowser.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/controls/CqvBrowserButton.h"

#include <memory>

class CgdBrowserButton : public CgdButton, public CqvBrowserButton {
public:
    CgdBrowserButton();
    ~CgdBrowserButton() override;
    const char* GetClassName() const override { return "CgdBrowserButton"; }
    int GetButtonKind() const override { return 3; }

    void SetPath(const CqvString& path) override { browsedPath = path; }
    void GetPath(CqvString& path) const override { path = browsedPath; }
    CqvString GetPath() const { return browsedPath; }
    bool BrowseKind0(CqvString& path) override;
    bool BrowseKind1(CqvString& path) override;
    bool BrowseKind2(CqvString& path) override;
    bool BrowseKind3(CqvString& path) override;

    void SetDialogTitle(const CqvString& text) { fileDialog->SetTitle(text); }
    void AddFilter(const CqvString& name, const CqvString& pattern) { fileDialog->AddFilter(name, pattern); }
    void AddAllFilesFilter() { fileDialog->AddAllFilesFilter(); }
    void SetDefaultExtension(const CqvString& text) { fileDialog->SetDefaultExtension(text); }
    void SetOverwritePrompt(bool on) { overwritePrompt = on; }
    bool IsBrowsing() const { return browsing; }
    // The dialogs the button runs; the application's, or a test's.
    void SetFileDialog(std::unique_ptr<CbnFileDialog> dialog);
    void SetImageBrowser(std::unique_ptr<CbnImageBrowser> browser);
    CbnFileDialog* GetFileDialog() const { return fileDialog.get(); }
    CbnImageBrowser* GetImageBrowser() const { return imageBrowser.get(); }

    void Click() override;
    void UpdateValue() override;
    // An unserved answer reaches the widget here: it shows the empty value.
    void BeginRefresh() override { UpdateValue(); }

protected:
    bool StoreValue() override;

private:
    CqvString browsedPath;
    bool browsing = false;
    bool overwritePrompt = true;
    std::unique_ptr<CbnFileDialog> fileDialog;
    std::unique_ptr<CbnImageBrowser> imageBrowser;
};
