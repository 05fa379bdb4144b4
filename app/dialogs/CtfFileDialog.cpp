#include "app/dialogs/CtfFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

QString ToQString(const CqvString& text) {
    return QString::fromUtf8(text.ToCharString());
}

} // namespace

bool CtfFileDialog::DoModal(bool open) {
    if (GetFilters().empty())
        AddAllFilesFilter();
    QFileDialog dialog(QApplication::activeWindow(), ToQString(GetTitle()), ToQString(GetInitialFolder()));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const CqvString& row : BuildNameFilters())
        filters << ToQString(row);
    dialog.setNameFilters(filters);
    if (!GetFileNameSetting().IsEmpty())
        dialog.selectFile(ToQString(GetFileNameSetting()));
    chosen.clear();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (const QString& file : dialog.selectedFiles())
        chosen.emplace_back(file.toUtf8().constData());
    return !chosen.empty();
}
