// A page of a page container built from a dialog resource, and a widget
// container: its native controls and owner-drawn children bind to data ids
// under the page's group when it is first shown, and are refreshed when it
// is shown again. Leaving the page takes the focus away first, so a focused
// edit sends its value.
#pragma once

#include "toolkit/core/CqvLabeledWidget.h"
#include "toolkit/dialogs/CqvPage.h"
#include "toolkit/core/CqvWidgetContainer.h"

#include "foundation/text/CqvString.h"

#include <QWidget>

#include <cstdint>

class CbnPage : public QWidget, public CqvWidgetContainer, public CqvPage, public CqvLabeledWidget {
public:
    // The controls of the dialog resource are made at once; an id without a
    // resource gives an empty page.
    explicit CbnPage(int templateId, QWidget* parent = nullptr);
    ~CbnPage() override;

    int GetTemplateId() const { return m_templateId; }
    // The group the page's children register under (-1: none).
    void SetGroup(std::int32_t group) { m_group = group; }
    std::int32_t GetGroup() const { return m_group; }
    // The text of the page's tab.
    const CqvString& GetCaption() const { return m_caption; }

    // As the dialog's: the wrapper takes the item's place.
    bool BindControl(int controlId, QWidget* wrapper);
    QWidget* GetItem(int controlId);

    // Registers the children (once, before the page first shows).
    virtual bool InitDialog();
    bool IsInitialised() const { return m_initialised; }

    // The page container's calls: the page becomes the active one; the page
    // is to be left (false keeps it); OK and Cancel of the container.
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive();
    virtual void OnOK() {}
    virtual void OnCancel() {}

    // The container. A value other than 0 refreshes only a visible page.
    void RefreshChildren(std::uint32_t mask, std::int32_t value) override;
    bool IsVisible() override { return isVisible(); }
    bool IsEnabled() override { return isEnabled(); }
    void OnCreated() override {}
    CqvWidgetServer* GetWidgetServer() override;
    CqvWidget* GetChildWidget(std::int32_t controlId) override;

    // The label: the caption and the window title.
    void SetLabelText(const CqvString& text) override;
    std::int32_t GetDefaultLabelId() const override { return m_templateId; }

protected:
    // Derived pages bind and register their children here.
    virtual void OnInitDialog() {}
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int m_templateId;
    std::int32_t m_group = -1;
    CqvString m_caption;
    bool m_initialised = false;
};
