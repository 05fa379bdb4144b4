/*
 * Sets up an option file dialog for opening, without template controls, whose filters come from
 * data ids.
 */
#include "toolkit/dialogs/CbnImportFileDialog.h"

CbnImportFileDialog::CbnImportFileDialog(QWidget* parent, const CqvString& title)
    : CbnOptionFileDialog(true, 0, CqvString(), parent) {
    SetTitle(title.IsEmpty() ? CqvString("Import Dialog") : title);
    SetFilterDataId(kFilterDataId);
    SetFilterIndexDataId(kFilterIndexDataId);
}
