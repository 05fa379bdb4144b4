#include "toolkit/core/tkDialogItems.h"

#include "toolkit/core/CqvLabel.h"
#include "toolkit/core/CqvLabeledWidget.h"
#include "toolkit/core/CqvWidget.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/tkQtText.h"

#include "platform/win/CpfResourceTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

QString tkLabelText(const QString& text) {
    return tkToQString(CqvLabel::StripMnemonics(tkFromQString(text)));
}

QWidget* tkMakeDialogItem(const CpfResourceControl& c, QWidget* parent) {
    const QString text = QString::fromUtf8(c.text.c_str());
    QWidget* item = nullptr;
    if (c.kind == "button" || c.kind == "default") {
        auto* button = new QPushButton(text, parent);
        button->setDefault(c.kind == "default");
        button->setAutoDefault(false);
        item = button;
    } else if (c.kind == "check") {
        item = new QCheckBox(text, parent);
    } else if (c.kind == "radio") {
        item = new QRadioButton(text, parent);
    } else if (c.kind == "edit") {
        item = new QLineEdit(text, parent);
    } else if (c.kind == "combo") {
        item = new QComboBox(parent);
    } else if (c.kind == "list") {
        item = new QListWidget(parent);
    } else if (c.kind == "slider") {
        item = new QSlider(Qt::Horizontal, parent);
    } else if (c.kind == "progress") {
        item = new QProgressBar(parent);
    } else if (c.kind == "group") {
        item = new QGroupBox(text, parent);
    } else {
        item = new QLabel(tkLabelText(text), parent);
    }
    item->setGeometry(c.x, c.y, c.width, c.height);
    tkSetControlId(item, c.id);
    return item;
}

void tkMakeDialogItems(const CpfResourceDialog& dialog, QWidget* parent) {
    for (const CpfResourceControl& c : dialog.controls)
        tkMakeDialogItem(c, parent);
}

bool tkBindDialogItem(QWidget* root, int controlId, QWidget* wrapper) {
    QWidget* item = tkFindDialogItem(root, controlId);
    if (!item || !wrapper || item == wrapper)
        return false;
    wrapper->setParent(item->parentWidget());
    wrapper->setGeometry(item->geometry());
    if (auto* from = qobject_cast<QAbstractButton*>(item))
        if (auto* to = qobject_cast<QAbstractButton*>(wrapper))
            to->setText(from->text());
    if (auto* from = qobject_cast<QLabel*>(item))
        if (auto* to = qobject_cast<QLabel*>(wrapper))
            to->setText(from->text());
    tkSetControlId(wrapper, controlId);
    wrapper->stackUnder(item);
    wrapper->setVisible(!item->isHidden());
    delete item;
    if (auto* labeled = dynamic_cast<CqvLabeledWidget*>(wrapper))
        labeled->UpdateLabel();
    return true;
}

void tkRefreshRegisteredWidgets(QWidget* root, CqvWidgetServer* server, std::uint32_t mask) {
    if (!root || !server)
        return;
    for (QWidget* child : root->findChildren<QWidget*>()) {
        auto* widget = dynamic_cast<CqvWidget*>(child);
        if (widget && widget->GetDataId() >= 0 && server->IsRegistered(widget))
            server->RefreshWidget(widget, mask);
    }
}
