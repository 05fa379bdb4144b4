#include "toolkit/dialogs/CbnDialog.h"

#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvWidget.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/tkDialogItems.h"
#include "toolkit/core/tkQtText.h"

#include "foundation/text/CqvMessageServer.h"
#include "platform/qt/CpfQtWndHost.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/CpfWnd.h"

#include <QPushButton>
#include <QTimer>


CbnDialog::CbnDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
    if (const CpfResourceDialog* resource = CpfResourceTable::FindDialog(templateId)) {
        // Its controls sit where the resource puts them: a fixed size.
        setFixedSize(resource->width, resource->height);
        setWindowTitle(QString::fromUtf8(resource->caption.c_str()));
        for (const CpfResourceControl& c : resource->controls) {
            QWidget* item = tkMakeDialogItem(c, this);
            if (auto* button = qobject_cast<QPushButton*>(item)) {
                if (c.id == kOkId)
                    connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
                else if (c.id == kCancelId)
                    connect(button, &QPushButton::clicked, this, [this] { reject(); });
            }
        }
    }
    if (CqvString text; CqvMessageServer::GetInstance().FindMessage(GetLabelId(), text))
        SetLabelText(text);
    m_idle = new QTimer(this);
    m_idle->setInterval(kIdlePeriod);
    connect(m_idle, &QTimer::timeout, this, [this] { IdleUpdate(); });
}

CbnDialog::~CbnDialog() = default;

QWidget* CbnDialog::GetItem(int controlId) {
    return tkFindDialogItem(this, controlId);
}

bool CbnDialog::BindControl(int controlId, QWidget* wrapper) {
    return tkBindDialogItem(this, controlId, wrapper);
}

void CbnDialog::ApplyButtonText(int itemId, std::int32_t messageId) {
    CqvString text;
    auto* button = qobject_cast<QAbstractButton*>(GetItem(itemId));
    if (button && CqvMessageServer::GetInstance().FindMessage(messageId, text))
        button->setText(tkToQString(text));
}

void CbnDialog::SetOkTextId(std::int32_t id, bool apply) {
    m_okTextId = id;
    if (apply)
        ApplyButtonText(kOkId, id);
}

void CbnDialog::SetCancelTextId(std::int32_t id, bool apply) {
    m_cancelTextId = id;
    if (apply)
        ApplyButtonText(kCancelId, id);
}

bool CbnDialog::InitDialog() {
    if (m_initialised)
        return true;
    m_initialised = true;
    PushGroup(m_group, 1);
    OnInitDialog();
    PopGroup();
    SetCancelTextId(m_cancelTextId, true);
    SetOkTextId(m_okTextId, true);
    m_idle->start();
    return true;
}

void CbnDialog::Show(bool show) {
    if (show) {
        InitDialog();
        ShowChildren(true);
    }
    setVisible(show);
}

void CbnDialog::showEvent(QShowEvent* e) {
    InitDialog();
    QDialog::showEvent(e);
    ShowChildren(true);
}

void CbnDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    LayoutChild(width(), height());
}

CqvWidgetServer* CbnDialog::GetWidgetServer() {
    return CgdWidgetGroup::GetServer();
}

CqvWidget* CbnDialog::GetChildWidget(std::int32_t controlId) {
    return dynamic_cast<CqvWidget*>(GetItem(controlId));
}

void CbnDialog::RefreshChildren(std::uint32_t mask, std::int32_t) {
    CqvWidgetServer* server = GetWidgetServer();
    if (!server)
        return;
    tkRefreshRegisteredWidgets(this, server, mask);
}

void CbnDialog::SetLabelText(const CqvString& text) {
    setWindowTitle(tkToQString(text));
}

void CbnDialog::OnOK() {
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    CqvWidgetServer* server = GetWidgetServer();
    if (server && m_group != -1) {
        if (!server->ApproveGroup(m_group))
            return;
        server->CommitGroup(m_group);
    }
    QDialog::accept();
}

void CbnDialog::IdleUpdate() {
    // The host has no meta-object of its own: a search by its Qt type would
    // take every child widget for one.
    for (QWidget* child : findChildren<QWidget*>())
        if (auto* host = dynamic_cast<CpfQtWndHost*>(child))
            if (CpfWnd* wnd = host->GetWnd(); wnd && wnd->GetPane())
                wnd->GetPane()->OnIdleUpdate();
}
