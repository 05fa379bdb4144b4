// Dialog items by control id: a window built from a dialog resource marks each
// item with its id, so containers find their children as the platform's
// dialogs do.
#pragma once

#include <cstdint>

#include <QString>
#include <QVariant>
#include <QWidget>

struct CpfResourceControl;
struct CpfResourceDialog;
class CqvWidgetServer;

inline constexpr const char* kTkControlIdProperty = "tfControlId";

inline void tkSetControlId(QWidget* item, int id) {
    if (item)
        item->setProperty(kTkControlIdProperty, id);
}

inline int tkGetControlId(const QWidget* item) {
    const QVariant id = item ? item->property(kTkControlIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : -1;
}

// The first descendant with that id; null when none has it.
inline QWidget* tkFindDialogItem(QWidget* dialog, int id) {
    if (!dialog || id < 0)
        return nullptr;
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (tkGetControlId(child) == id)
            return child;
    return nullptr;
}

// The text a static label shows for a resource text: an ampersand marks a
// mnemonic and is not drawn, a doubled one draws one. (Qt's buttons and group
// boxes read the marks themselves; a plain label would draw them.)
QString tkLabelText(const QString& text);

// The Qt control of a resource control, placed and marked with its id.
QWidget* tkMakeDialogItem(const CpfResourceControl& control, QWidget* parent);
// Every control of the resource, in the parent.
void tkMakeDialogItems(const CpfResourceDialog& dialog, QWidget* parent);
// Puts the wrapper in the place of the item of that id in root (taking its
// geometry, text and id; the item goes) and labels it from the catalogue
// when it is a labeled widget. False when root has no such item.
bool tkBindDialogItem(QWidget* root, int controlId, QWidget* wrapper);
// Refreshes every widget below root that has a data id and is registered
// with the server.
void tkRefreshRegisteredWidgets(QWidget* root, CqvWidgetServer* server, std::uint32_t mask);
