#include "toolkit/dialogs/CPathDialog.h"

#include "toolkit/core/tkQtText.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

CPathDialog::Runner& BoundRunner() {
    static CPathDialog::Runner runner;
    return runner;
}

} // namespace

CPathDialog::CPathDialog(const CqvString& caption, const CqvString& title, const CqvString& initialFolder,
                         QWidget* parent)
    : QFileDialog(parent), caption(caption), prompt(title), initialFolder(initialFolder) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, true);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(tkToQString(caption));
    if (!title.IsEmpty())
        setLabelText(QFileDialog::FileName, tkToQString(title));
    if (!initialFolder.IsEmpty())
        setDirectory(tkToQString(initialFolder));
}

int CPathDialog::DoModal() {
    if (const Runner& runner = BoundRunner())
        return runner(*this);
    return exec() == QDialog::Accepted ? kOk : kCancel;
}

void CPathDialog::SetRunner(Runner runner) {
    BoundRunner() = std::move(runner);
}

CqvString CPathDialog::GetPathName() const {
    if (chosen)
        return *chosen;
    const QStringList files = selectedFiles();
    return files.isEmpty() ? CqvString() : tkFromQString(QDir::cleanPath(files.first()));
}

bool CPathDialog::MakeFolder(const QString& path) {
    return !path.isEmpty() && QDir().mkpath(path) && QFileInfo(path).isDir();
}

bool CPathDialog::ConfirmCreate(const QString& path) {
    return QMessageBox::question(this, windowTitle(),
                                 tr("The folder \"%1\" does not exist.\nDo you want to create it?").arg(path)) ==
           QMessageBox::Yes;
}

bool CPathDialog::Confirm() {
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return false;
    const QString path = QDir::cleanPath(files.first());
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return false;
    if (!info.exists()) {
        if (!ConfirmCreate(path))
            return false;
        if (!MakeFolder(path)) {
            QMessageBox::warning(this, windowTitle(), tr("The folder \"%1\" could not be created.").arg(path));
            return false;
        }
    }
    QFileDialog::accept();
    return result() == QDialog::Accepted;
}

void CPathDialog::accept() {
    Confirm();
}
