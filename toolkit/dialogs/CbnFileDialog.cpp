#include "toolkit/dialogs/CbnFileDialog.h"

#include "toolkit/core/tkQtText.h"

#include "foundation/text/CqvMessageServer.h"
#include "platform/qt/CpfQtBackend.h"

#include <QFileDialog>

namespace {

CbnFileDialog::Runner& BoundRunner() {
    static CbnFileDialog::Runner runner;
    return runner;
}

bool IsSpecial(const CqvString& pattern) {
    return pattern == CqvString(CbnFileDialog::kAllKnown) || pattern == CqvString(CbnFileDialog::kSpecific);
}

// "*.jpg; *.jpeg" as Qt wants it: blank-separated.
QString QtPatterns(const CqvString& pattern) {
    QString text = tkToQString(pattern);
    text.replace(';', ' ');
    return text.simplified();
}

// A pattern that matches exactly the file of that name. Qt splits a filter
// at its blanks and reads "*", "?" and "[" as wildcards, and takes the
// filter whole when it holds other signs: each of those becomes a class of
// its own ("[ ]"), or "?" where Qt allows no sign of it.
QString ExactPattern(const QString& name) {
    static const QString kPlain = QStringLiteral("_.,+;#-]@{}/!<>$%&=^~:|");
    QString pattern;
    for (const QChar c : name) {
        if (c == ' ' || c == '*' || c == '?' || c == '[')
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else if ((c.unicode() < 128 && c.isLetterOrNumber()) || kPlain.contains(c))
            pattern += c;
        else
            pattern += QLatin1Char('?');
    }
    return pattern;
}

} // namespace

CbnFileDialog::~CbnFileDialog() = default;

void CbnFileDialog::SetRunner(Runner runner) {
    BoundRunner() = std::move(runner);
}

void CbnFileDialog::AddAllFilesFilter() {
    CqvString name = CqvMessageServer::GetInstance().GetMessage(200002);
    if (name.IsEmpty())
        name = CqvString("All Files");
    AddFilter(name, CqvString("*.*"));
}

std::string CbnFileDialog::BuildFilterString() const {
    std::string rows;
    for (const auto& [name, pattern] : filters) {
        const std::string description = name.ToCharString();
        if (pattern == CqvString(kAllKnown)) {
            rows += description + "|";
            for (const auto& [otherName, other] : filters)
                if (!(other == CqvString("*.*")) && !IsSpecial(other))
                    rows += std::string(other.ToCharString()) + ";";
            rows += "|";
        } else if (pattern == CqvString(kSpecific)) {
            rows += description + "|" + description + "|";
        } else {
            const std::string text = pattern.ToCharString();
            rows += description + " (" + text + ")|" + text + "|";
        }
    }
    for (char& c : rows)
        if (c == '|')
            c = '\0';
    return rows;
}

std::vector<CqvString> CbnFileDialog::BuildNameFilters() const {
    std::vector<CqvString> rows;
    for (const auto& [name, pattern] : filters) {
        QString patterns;
        if (pattern == CqvString(kAllKnown)) {
            for (const auto& [otherName, other] : filters)
                if (!(other == CqvString("*.*")) && !IsSpecial(other))
                    patterns += (patterns.isEmpty() ? "" : " ") + QtPatterns(other);
        } else if (pattern == CqvString(kSpecific)) {
            patterns = ExactPattern(tkToQString(name));
        } else {
            patterns = QtPatterns(pattern);
        }
        rows.push_back(tkFromQString(tkToQString(name) + " (" + patterns + ")"));
    }
    return rows;
}

CqvString CbnFileDialog::GetEffectiveFileName() const {
    for (const auto& [name, pattern] : filters)
        if (pattern == CqvString(kSpecific))
            return name;
    return fileName;
}

bool CbnFileDialog::DoModal(bool open) {
    if (filters.empty())
        AddAllFilesFilter();
    chosen.clear();

    // Over the window it was opened from (a dialog, else the main window):
    // transient for it, centred on it, and never a reason for Qt to close it.
    QFileDialog dialog(CpfQtBackend::GetInstance().OwnerWidgetOf(nullptr));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (open)
        dialog.setFileMode(multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (flags & kOverwritePrompt) == 0);
    dialog.setOption(QFileDialog::ReadOnly, false);
    QStringList names;
    for (const CqvString& row : BuildNameFilters())
        names << tkToQString(row);
    dialog.setNameFilters(names);
    if (!initialFolder.IsEmpty())
        dialog.setDirectory(tkToQString(initialFolder));
    const CqvString initialName = GetEffectiveFileName();
    if (!initialName.IsEmpty())
        dialog.selectFile(tkToQString(initialName));
    if (!title.IsEmpty())
        dialog.setWindowTitle(tkToQString(title));
    if (!defaultExtension.IsEmpty())
        dialog.setDefaultSuffix(tkToQString(defaultExtension));
    PrepareDialog(dialog);

    const Runner& runner = BoundRunner();
    const bool ok = runner ? runner(*this, dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok)
        return false;
    for (const QString& file : dialog.selectedFiles()) {
        chosen.push_back(tkFromQString(file));
        if (!multipleSelection)
            break;
    }
    return true;
}

CqvString CbnFileDialog::GetFileName(int n) const {
    if (n < 0 || n >= static_cast<int>(chosen.size()))
        return CqvString();
    return chosen[static_cast<std::size_t>(n)];
}
