// The file dialog of the program on Qt's own (not the desktop's) file
// dialog, so that it behaves the same everywhere and a script can close it.
#pragma once

#include "toolkit/dialogs/CbnFileDialog.h"

class CtfFileDialog : public CbnFileDialog {
public:
    bool DoModal(bool open) override;
};
