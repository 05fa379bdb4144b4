// The open dialog of the import command: its filters and the chosen filter
// are the import/export sub-kernel's values.
#pragma once

#include "toolkit/dialogs/CbnOptionFileDialog.h"

class CbnImportFileDialog : public CbnOptionFileDialog {
public:
    static constexpr std::int32_t kFilterDataId = 18000014;
    static constexpr std::int32_t kFilterIndexDataId = 18000015;

    // An empty title gives "Import Dialog".
    explicit CbnImportFileDialog(QWidget* parent = nullptr, const CqvString& title = CqvString());
};
