// The export command run through its dialog, answered with a file name and
// the position of a format in its list.
#pragma once

#include "app/shell/CMainFrame.h"
#include "app/dialogs/CtfFileExportDialog.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <gtest/gtest.h>

#include <string>

// Runs the export command with nobody at the dialog: a hook set beforehand picks the format,
// enters the name and closes the dialog with OK, or records a test failure and cancels when a
// control is not found.
inline void ExportThroughDialog(CMainFrame& frame, const std::string& name, int format) {
    CtfFileExportDialog::SetShownHook([name, format](CtfFileExportDialog& widget, CtkDialog&) {
        auto* combo = dynamic_cast<CgdComboBox*>(widget.FindChild(15));
        auto* edit = dynamic_cast<CgdEdit*>(widget.FindChild(12));
        if (combo != nullptr && edit != nullptr) {
            combo->GetList()->ClearSelection();
            combo->GetList()->SelectById(format);
            combo->SendToServer();
            edit->SetName(CqvString(name.c_str()));
            edit->SendToServer();
            widget.OnOk();
        } else {
            ADD_FAILURE() << "the export dialog lacks its name or format control";
            // ADD_FAILURE records the failure and carries on, so the dialog still gets its Cancel.
            widget.OnCancel();
        }
    });
    frame.ExportScene();
    // The hook is static and keeps its own copies of name and format; left set, it would answer
    // later export dialogs with them.
    CtfFileExportDialog::SetShownHook(nullptr);
}
