/*
 * Turns filter text and data ids into the settings of a Qt file dialog. Titles, ids and filters
 * only take effect in Prepare, which DoModal calls before the dialog runs, so they must be set
 * earlier. Prepare splits the filter text into two parallel lists, name filters and default
 * suffixes, read with the same index. A filter chosen later reaches OnFileTypeChanged, which
 * switches the suffix and sends the choice to the widget server.
 */
#include "toolkit/dialogs/CbnOptionFileDialog.h"

#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/core/CqvWidget.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/tkDialogItems.h"
#include "toolkit/core/tkQtText.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataControl.h"
#include "platform/win/CpfResourceTable.h"

#include <QGridLayout>

CbnOptionFileDialog::CbnOptionFileDialog(bool open, int templateId, const CqvString& initialFolder,
                                         QWidget* parent)
    : QFileDialog(parent), m_initialFolder(initialFolder), m_templateId(templateId) {
    // Qt's own dialog is needed because the template's controls are added to its grid layout
    // below.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (templateId > 0) {
        if (const CpfResourceDialog* resource = CpfResourceTable::FindDialog(templateId)) {
            auto* options = new QWidget(this);
            options->setMinimumSize(resource->width, resource->height);
            tkMakeDialogItems(*resource, options);
            if (auto* grid = qobject_cast<QGridLayout*>(layout()))
                grid->addWidget(options, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    // A filter that is not in the list gives -1 + 1 = 0, which OnFileTypeChanged ignores; the
    // first filter gives 1.
    connect(this, &QFileDialog::filterSelected, this,
            [this](const QString& filter) { OnFileTypeChanged(static_cast<int>(m_nameFilters.indexOf(filter)) + 1); });
}

int CbnOptionFileDialog::AddFilter(const CqvString& text) {
    // The text is joined on as it stands, so it must end in '|' or it would run into the next
    // filter's name.
    m_filterText += text;
    return ++m_filterCount;
}

QStringList CbnOptionFileDialog::NameFilters(const CqvString& filterText, std::vector<QString>* suffixes) {
    const QStringList parts = tkToQString(filterText).split(QLatin1Char('|'));
    QStringList filters;
    // "VRML|*.wrl;*.vrml|" splits into three parts, the last one empty. The pair at 0 gives "VRML
    // (*.wrl *.vrml)" with suffix "wrl", and the loop ends at 2 because no pair is left.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        patterns.removeAll(QString());
        // Skipped before either list grows, so filters and suffixes keep matching indices.
        if (patterns.isEmpty())
            continue;
        filters.append(name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
        if (suffixes) {
            // "*.wrl" gives "wrl"; "*.*" and "*" give none.
            QString suffix = patterns.first();
            const qsizetype dot = suffix.lastIndexOf(QLatin1Char('.'));
            suffix = dot < 0 ? QString() : suffix.mid(dot + 1);
            if (suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
                suffix.clear();
            suffixes->push_back(suffix);
        }
    }
    return filters;
}

void CbnOptionFileDialog::Prepare() {
    CqvWidgetServer* server = GetWidgetServer();
    // The data value replaces whatever AddFilter collected.
    if (m_filterDataId > 0 && server)
        m_filterText = server->AskValue(m_filterDataId, -1).GetString();
    m_suffixes.clear();
    m_nameFilters = NameFilters(m_filterText, &m_suffixes);
    {
        // Signals are held back so that filling the list cannot reach OnFileTypeChanged and
        // overwrite the stored choice before it is read below.
        const QSignalBlocker block(this);
        setNameFilters(m_nameFilters);
    }
    if (!m_title.IsEmpty())
        setWindowTitle(tkToQString(m_title));
    if (!m_initialFolder.IsEmpty())
        setDirectory(tkToQString(m_initialFolder));
    CqvString text;
    if (CqvMessageServer::GetInstance().FindMessage(m_okTextId, text))
        setLabelText(QFileDialog::Accept, tkToQString(text));
    if (CqvMessageServer::GetInstance().FindMessage(m_cancelTextId, text))
        setLabelText(QFileDialog::Reject, tkToQString(text));
    // The first filter stands when there is no data id, no server or no integer answer.
    int index = 1;
    if (m_filterIndexDataId >= 0 && server) {
        const CqvDataControl answer = server->AskValue(m_filterIndexDataId, -1);
        if (!answer.IsUnserved() && answer.HasInt())
            index = answer.GetInt();
    }
    // A stored number can be out of date: 5 with only three filters falls back to 1.
    if (index < 1 || index > m_nameFilters.size())
        index = 1;
    if (!m_nameFilters.isEmpty()) {
        const QSignalBlocker block(this);
        selectNameFilter(m_nameFilters[index - 1]);
    }
    // Set by hand, as the blocked signal did not do it. Without filters the suffix is empty.
    setDefaultSuffix(index - 1 < static_cast<int>(m_suffixes.size()) ? m_suffixes[index - 1] : QString());
}

int CbnOptionFileDialog::DoModal() {
    Prepare();
    return exec() == QDialog::Accepted ? 1 : 2;
}

CqvString CbnOptionFileDialog::GetPathName() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? CqvString() : tkFromQString(files.first());
}

void CbnOptionFileDialog::OnFileTypeChanged(int index) {
    // Done before the server is looked at, so the extension follows the filter even when no data
    // id is set.
    if (index >= 1 && index - 1 < static_cast<int>(m_suffixes.size()))
        setDefaultSuffix(m_suffixes[index - 1]);
    CqvWidgetServer* server = GetWidgetServer();
    if (m_filterIndexDataId < 0 || !server || index < 1)
        return;
    server->PushControl();
    if (CqvDataControl* request = server->GetTopControl()) {
        request->Init(m_filterIndexDataId);
        request->SetInt(index);
        server->SendTopControl();
    }
    // Runs whether or not a control was found, so the push above is matched on both paths.
    server->PopControl();
}

void CbnOptionFileDialog::showEvent(QShowEvent* e) {
    QFileDialog::showEvent(e);
    ShowChildren(true);
}

void CbnOptionFileDialog::RefreshChildren(std::uint32_t mask, std::int32_t) {
    CqvWidgetServer* server = GetWidgetServer();
    if (!server)
        return;
    // The search goes through all depths and also meets Qt's own widgets, hence the cast and the
    // test for registration.
    for (QWidget* child : findChildren<QWidget*>()) {
        auto* widget = dynamic_cast<CqvWidget*>(child);
        if (widget && widget->GetDataId() >= 0 && server->IsRegistered(widget))
            server->RefreshWidget(widget, mask);
    }
}

CqvWidgetServer* CbnOptionFileDialog::GetWidgetServer() {
    return CgdWidgetGroup::GetServer();
}

CqvWidget* CbnOptionFileDialog::GetChildWidget(std::int32_t controlId) {
    return dynamic_cast<CqvWidget*>(tkFindDialogItem(this, controlId));
}
