// The folder chooser: Qt's own folder dialog. A folder typed into it that
// does not exist is offered for creation, with every missing level. Tests
// and embedding programs may bind a runner that takes the dialog's place.
#pragma once

#include "foundation/text/CqvString.h"

#include <QFileDialog>

#include <functional>
#include <optional>

class CPathDialog : public QFileDialog {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    // Runs the chooser in place of the dialog; kOk after SetPathName of the chosen folder.
    using Runner = std::function<int(CPathDialog&)>;

    CPathDialog(const CqvString& caption, const CqvString& title, const CqvString& initialFolder,
                QWidget* parent = nullptr);

    // kOk when the user confirmed a folder.
    int DoModal();
    CqvString GetPathName() const;
    void SetPathName(const CqvString& path) { chosen = path; }
    const CqvString& GetCaption() const { return caption; }
    const CqvString& GetPrompt() const { return prompt; }
    const CqvString& GetInitialFolder() const { return initialFolder; }

    // What OK does: a missing folder is made after the user agreed; false,
    // leaving the dialog open, when it was refused or could not be made.
    bool Confirm();
    // Makes the folder and every missing level above it.
    static bool MakeFolder(const QString& path);

    // An empty runner restores the real dialog.
    static void SetRunner(Runner runner);

protected:
    // Asks whether the missing folder is to be made.
    virtual bool ConfirmCreate(const QString& path);
    void accept() override;

private:
    CqvString caption;
    CqvString prompt;
    CqvString initialFolder;
    std::optional<CqvString> chosen;
};
