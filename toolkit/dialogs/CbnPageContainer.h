// A property sheet: a dialog with a tab for each page and OK and Cancel
// buttons. Only the system's own pages (CbnPage) are added through the
// framework's calls, and only they are answered: any other tab reads as
// null. The sheet does not own its pages, which leave it when removed or
// when it goes. Leaving the active page asks the page first, and a page that
// refuses stays.
#pragma once

#include "toolkit/core/CqvLabeledWidget.h"
#include "toolkit/dialogs/CqvPageContainer.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>

class CbnPage;
class QDialogButtonBox;
class QTabWidget;

class CbnPageContainer : public QDialog, public CqvPageContainer, public CqvLabeledWidget {
public:
    explicit CbnPageContainer(const CqvString& caption = CqvString(), QWidget* parent = nullptr);
    ~CbnPageContainer() override;

    int GetPageCount() override;
    CqvPage* GetActivePage() override;
    CqvPage* GetPage(int index) override;
    bool SetActivePage(int index) override;
    bool SetActivePage(CqvPage* page) override;
    // Labels the page from the catalogue, then adds its tab; the first page
    // becomes the active one. A page that is no CbnPage, or one already in a
    // container, is not added.
    void AddPage(CqvPage* page) override;
    int GetPageIndex(CqvPage* page) override;
    void RemovePage(int index) override;
    void RemovePage(CqvPage* page) { RemovePage(GetPageIndex(page)); }

    CbnPage* GetActiveCbnPage() const;
    QTabWidget* GetTabs() const { return m_tabs; }
    QDialogButtonBox* GetButtons() const { return m_buttons; }

    // The label is the sheet's title.
    void SetLabelText(const CqvString& text) override;
    std::int32_t GetDefaultLabelId() const override { return -1; }

    // OK: the active page must let itself be left; then every page that
    // registered its widgets takes OK and the sheet closes.
    virtual void OnOK();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void accept() override { OnOK(); }

private:
    // The tab the user picked: the page left may refuse and stay.
    void OnTabChanged(int index);
    // The page becomes the active one: registers its widgets first.
    void Activate(CbnPage* page);

    QTabWidget* m_tabs = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPointer<CbnPage> m_active;
    bool m_switching = false;
};
