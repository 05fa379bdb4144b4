/*
 * Builds a page's controls at construction but leaves their registration until the page is first
 * shown. showEvent calls InitDialog, which opens the page's group around OnInitDialog, so what a
 * derived page registers there falls under that group. SetGroup therefore has to come before the
 * first show.
 */
#include "toolkit/dialogs/CbnPage.h"

#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/core/CqvWidget.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/tkDialogItems.h"
#include "toolkit/core/tkQtText.h"

#include "foundation/text/CqvMessageServer.h"
#include "platform/win/CpfResourceTable.h"

#include <QApplication>

CbnPage::CbnPage(int templateId, QWidget* parent) : QWidget(parent), m_templateId(templateId) {
    if (const CpfResourceDialog* resource = CpfResourceTable::FindDialog(templateId)) {
        resize(resource->width, resource->height);
        m_caption = CqvString(resource->caption.c_str());
        setWindowTitle(QString::fromUtf8(resource->caption.c_str()));
        tkMakeDialogItems(*resource, this);
    }
    UpdateLabel();
}

CbnPage::~CbnPage() = default;

QWidget* CbnPage::GetItem(int controlId) {
    return tkFindDialogItem(this, controlId);
}

bool CbnPage::BindControl(int controlId, QWidget* wrapper) {
    return tkBindDialogItem(this, controlId, wrapper);
}

bool CbnPage::InitDialog() {
    if (m_initialised)
        return true;
    // Set before OnInitDialog runs, so a nested call from there returns at once instead of
    // registering the children twice.
    m_initialised = true;
    PushGroup(m_group, 1);
    OnInitDialog();
    PopGroup();
    return true;
}

bool CbnPage::OnKillActive() {
    // A focused edit sends its value when it loses the focus.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    return true;
}

void CbnPage::showEvent(QShowEvent* e) {
    // Comes before the base class handles the event, so the children are bound by then. Later
    // shows pass through without effect.
    InitDialog();
    QWidget::showEvent(e);
}

void CbnPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutChild(width(), height());
}

CqvWidgetServer* CbnPage::GetWidgetServer() {
    return CgdWidgetGroup::GetServer();
}

CqvWidget* CbnPage::GetChildWidget(std::int32_t controlId) {
    return dynamic_cast<CqvWidget*>(GetItem(controlId));
}

void CbnPage::RefreshChildren(std::uint32_t mask, std::int32_t value) {
    if (value != 0 && !isVisible())
        return;
    CqvWidgetServer* server = GetWidgetServer();
    if (!server)
        return;
    // The second pass below takes only direct children with a negative data id, so widgets with an
    // id are left to this call.
    tkRefreshRegisteredWidgets(this, server, mask);
    // Widgets without an id of their own (panes of widgets) refresh themselves.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* widget = dynamic_cast<CqvWidget*>(child); widget && widget->GetDataId() < 0)
            widget->RequestRefresh(mask);
}

void CbnPage::SetLabelText(const CqvString& text) {
    m_caption = text;
    setWindowTitle(tkToQString(text));
}
