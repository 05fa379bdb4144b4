// The folder chooser: Qt's own folder dialog. A folder typed into it that
// does not exist is offered for creation, with every missing level.
#pragma once

#include "foundation/CqvString.h"

#include <QFileDialog>

class CPathDialog : public QFileDialog {
public:
    CPathDialog(const CqvString& caption, const CqvString& title, const CqvString& initialFolder,
                QWidget* parent = nullptr);

    // 1 when the user confirmed a folder.
    int DoModal();
    CqvString GetPathName() const;

    // What OK does: a missing folder is made after the user agreed; false,
    // leaving the dialog open, when it was refused or could not be made.
    bool Confirm();
    // Makes the folder and every missing level above it.
    static bool MakeFolder(const QString& path);

protected:
    // Asks whether the missing folder is to be made.
    virtual bool ConfirmCreate(const QString& path);
    void accept() override;
};
