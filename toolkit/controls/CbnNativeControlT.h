// A Qt standard control joined to the widget interface: it finds its
// container among its parents, follows the enabled and visible answers, and
// tells the widget server where the focus went when it loses it.
#pragma once

#include "toolkit/core/CqvWidget.h"
#include "toolkit/core/CqvWidgetContainer.h"
#include "toolkit/core/tkDialogItems.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

template <class Base>
class CbnNativeControlT : public Base, public CqvWidget {
public:
    explicit CbnNativeControlT(QWidget* parent = nullptr) : Base(parent) {}

    // The first parent that is a widget container; null when none is.
    CqvWidgetContainer* GetContainer() override {
        for (QWidget* w = this->parentWidget(); w; w = w->parentWidget())
            if (auto* container = dynamic_cast<CqvWidgetContainer*>(w))
                return container;
        return nullptr;
    }
    void SetEnabled(bool on) override { this->setEnabled(on); }
    void SetVisible(bool on) override { this->setVisible(on); }
    bool TakeFocus() override {
        this->setFocus(Qt::OtherFocusReason);
        return true;
    }

    // The dialog item id of the control; -1 when it has none.
    void SetControlId(int id) { tkSetControlId(this, id); }
    int GetControlId() const { return tkGetControlId(this); }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        Base::focusOutEvent(event);
        OnFocusLost();
        QWidget* next = QApplication::focusWidget();
        CommitGroupOnFocusLoss(next == this ? nullptr : dynamic_cast<CqvWidget*>(next));
    }
    // What the control sends before the focus notification; nothing by default.
    virtual void OnFocusLost() {}
};
