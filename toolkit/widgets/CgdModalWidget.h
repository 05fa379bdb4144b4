// The content of a modal dialog: edits the data of one owner object, with the
// standard OK, Cancel and Apply buttons, default and cancel buttons for Enter
// and Escape, and validation and commit through the widget server.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

#include <functional>

class CgdModalWidget : public CgdWidget {
public:
    static constexpr int kOkId = 10004;
    static constexpr int kCancelId = 10005;
    static constexpr int kApplyId = 10006;

    CgdModalWidget();
    ~CgdModalWidget() override;
    const char* GetClassName() const override { return "CgdModalWidget"; }

    virtual bool CreateWindow(std::uint32_t style, CpfWnd* parent, const CqvRect& rect, int id);
    virtual bool CanOk() { return true; }
    virtual bool CanCancel() { return true; }
    virtual bool CanApply() { return true; }

    // The owner object's group key with the widget server.
    void SetOwnerGroup(std::int32_t group) { ownerGroup = group; }
    std::int32_t GetOwnerGroup() const { return ownerGroup; }
    void SetDefaultButton(int buttonId) { defaultButton = buttonId; }
    int GetDefaultButton() const { return defaultButton; }
    void SetCancelButton(int buttonId) { cancelButton = buttonId; }
    int GetCancelButton() const { return cancelButton; }
    void SetCommitOnHide(bool on) { commitOnHide = on; }

    // Adds the standard button with that id at the bottom right.
    bool AddDialogButton(int buttonId);
    void OnOk();
    void OnCancel();
    void OnApply();
    bool RunDefaultButton();
    bool RunCancelButton();

    // How the dialog around the widget is ended (result 1 OK, 0 cancel).
    void SetEndDialog(std::function<void(int)> end) { endDialog = std::move(end); }

    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void OnCreated() override;
    void AfterCreate() override;
    void OnShow(bool shown) override;

    // Caption text without its mnemonic ampersands ("&&" leaves one).
    static CqvString StripMnemonics(const CqvString& text);

private:
    void EndDialog(int result);
    bool ValidateAndCommit();
    void CommitNested(CgdWidget* widget);

    std::int32_t ownerGroup;
    int defaultButton = -1;
    int cancelButton = -1;
    bool commitOnHide = false;
    std::function<void(int)> endDialog;
};
