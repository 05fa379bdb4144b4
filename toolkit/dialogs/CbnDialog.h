// A dialog built from a dialog resource that is also a widget container: its
// native controls and owner-drawn children bind to data ids under the
// dialog's group, are refreshed whenever it is shown, and OK applies the group
// through the widget server, or keeps the dialog open when the group refuses.
#pragma once

#include "toolkit/core/CqvLabeledWidget.h"
#include "toolkit/core/CqvWidgetContainer.h"

#include <QDialog>

#include <cstdint>

class QAbstractButton;
class QTimer;

class CbnDialog : public QDialog, public CqvWidgetContainer, public CqvLabeledWidget {
public:
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kIdleTimerId = 11789;
    static constexpr int kIdlePeriod = 500;

    // The controls of the dialog resource are made at once; an id without a
    // resource gives an empty dialog.
    explicit CbnDialog(int templateId, QWidget* parent = nullptr);
    ~CbnDialog() override;

    int GetTemplateId() const { return m_templateId; }
    // The group the dialog's children register under (-1: none).
    void SetGroup(std::int32_t group) { m_group = group; }
    std::int32_t GetGroup() const { return m_group; }

    // Puts the wrapper in the place of the dialog item (taking its geometry,
    // text and id, the item goes) and labels it from the catalogue when it is
    // a labeled widget. False when the dialog has no such item.
    bool BindControl(int controlId, QWidget* wrapper);
    QWidget* GetItem(int controlId);

    void SetOkTextId(std::int32_t id, bool apply);
    void SetCancelTextId(std::int32_t id, bool apply);
    std::int32_t GetOkTextId() const { return m_okTextId; }
    std::int32_t GetCancelTextId() const { return m_cancelTextId; }
    // Showing refreshes every widget first.
    void Show(bool show);
    // Registers the children (once, before the first showing).
    bool InitDialog();

    // The container.
    void RefreshChildren(std::uint32_t mask, std::int32_t value) override;
    bool IsVisible() override { return isVisible(); }
    bool IsEnabled() override { return isEnabled(); }
    void OnCreated() override {}
    CqvWidgetServer* GetWidgetServer() override;
    CqvWidget* GetChildWidget(std::int32_t controlId) override;

    // The label.
    void SetLabelText(const CqvString& text) override;
    std::int32_t GetDefaultLabelId() const override { return m_templateId; }

    // OK: the focus goes (a focused edit commits), then the group is applied.
    virtual void OnOK();

protected:
    // Derived dialogs bind and register their children here.
    virtual void OnInitDialog() {}
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void accept() override { OnOK(); }

private:
    void ApplyButtonText(int itemId, std::int32_t messageId);
    void IdleUpdate();

    int m_templateId;
    std::int32_t m_group = -1;
    std::int32_t m_okTextId = 100002;
    std::int32_t m_cancelTextId = 100003;
    bool m_initialised = false;
    QTimer* m_idle = nullptr;
};
