/*
 * Runs a tabbed dialog whose pages are told when they become active, when they are about to be
 * left and whether the dialog ended with OK or Cancel. A tab change arrives from the tab widget
 * through OnTabChanged or from code through SetActivePage; in a visible sheet both ask m_active to
 * let go and then call Activate. m_active is null until a page has been activated, and showEvent
 * then activates the current tab. SetActivePage, AddPage and RemovePage block the tab widget's
 * signals, so OnTabChanged does not run for their changes.
 */
#include "toolkit/dialogs/CbnPageContainer.h"

#include "toolkit/dialogs/CbnPage.h"
#include "toolkit/core/tkQtText.h"

#include "foundation/text/CqvMessageServer.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A message missing from the catalogue leaves the button with the text Qt gave it.
void SetButtonText(QDialogButtonBox* box, QDialogButtonBox::StandardButton which, std::int32_t messageId) {
    CqvString text;
    if (QPushButton* button = box->button(which);
        button && CqvMessageServer::GetInstance().FindMessage(messageId, text))
        button->setText(tkToQString(text));
}
} // namespace

CbnPageContainer::CbnPageContainer(const CqvString& caption, QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetButtonText(m_buttons, QDialogButtonBox::Ok, 100002);
    SetButtonText(m_buttons, QDialogButtonBox::Cancel, 100003);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(m_buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
    setWindowTitle(tkToQString(caption));
}

CbnPageContainer::~CbnPageContainer() {
    // The pages belong to their makers.
    m_switching = true;
    // Pages still in the tabs would be deleted by Qt along with the sheet. With m_switching set,
    // RemovePage does not activate a neighbour on the way down.
    while (m_tabs->count() > 0)
        RemovePage(m_tabs->count() - 1);
}

// Differs from GetActivePage before the sheet is first shown: that one reads the current tab, this
// one the page that was really activated.
CbnPage* CbnPageContainer::GetActiveCbnPage() const {
    return m_active;
}

// Counts foreign tabs too, so GetPage can give null for an index below this count.
int CbnPageContainer::GetPageCount() {
    return m_tabs->count();
}

CqvPage* CbnPageContainer::GetActivePage() {
    return dynamic_cast<CbnPage*>(m_tabs->currentWidget());
}

CqvPage* CbnPageContainer::GetPage(int index) {
    return dynamic_cast<CbnPage*>(m_tabs->widget(index));
}

int CbnPageContainer::GetPageIndex(CqvPage* page) {
    auto* own = dynamic_cast<CbnPage*>(page);
    return own ? m_tabs->indexOf(own) : -1;
}

bool CbnPageContainer::SetActivePage(int index) {
    QWidget* target = m_tabs->widget(index);
    if (!target)
        return false;
    auto* page = dynamic_cast<CbnPage*>(target);
    if (!isVisible()) {
        // The page to start with: activated when the sheet shows.
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
        // Null makes showEvent activate the new page; with the old one still here it would
        // activate nothing.
        m_active = nullptr;
        return true;
    }
    if (target == m_tabs->currentWidget()) {
        if (page && m_active != page)
            Activate(page);
        return true;
    }
    // Asked before the tab moves, so a refusal leaves nothing to switch back, unlike in
    // OnTabChanged.
    if (m_active && !m_active->OnKillActive())
        return false;
    {
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    m_active = nullptr;
    if (page)
        Activate(page);
    return true;
}

bool CbnPageContainer::SetActivePage(CqvPage* page) {
    const int index = GetPageIndex(page);
    return index >= 0 && SetActivePage(index);
}

void CbnPageContainer::AddPage(CqvPage* page) {
    auto* own = dynamic_cast<CbnPage*>(page);
    if (!own)
        return;
    // The walk covers all ancestors because the tab widget puts widgets of its own between a page
    // and its sheet.
    for (QWidget* w = own->parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<CbnPageContainer*>(w))
            return;
    own->UpdateLabel();
    own->installEventFilter(this);
    // Qt makes the first tab current by itself, and with its signal blocked the page is activated
    // by hand; in a hidden sheet showEvent does it later.
    const bool first = m_tabs->count() == 0;
    {
        QSignalBlocker block(m_tabs);
        m_tabs->addTab(own, tkToQString(own->GetCaption()));
    }
    if (first && isVisible())
        Activate(own);
}

// The page is not asked through OnKillActive, so it cannot refuse. An index without a tab, such as
// the -1 GetPageIndex gives for an unknown page, changes nothing.
void CbnPageContainer::RemovePage(int index) {
    QWidget* target = m_tabs->widget(index);
    if (!target)
        return;
    auto* page = dynamic_cast<CbnPage*>(target);
    const bool wasActive = page && page == m_active;
    if (wasActive)
        m_active = nullptr;
    {
        QSignalBlocker block(m_tabs);
        m_tabs->removeTab(index);
    }
    if (page) {
        // Our pages belong to their makers; other tabs stay Qt's children.
        page->removeEventFilter(this);
        page->hide();
        page->setParent(nullptr);
    }
    if (wasActive && !m_switching && isVisible())
        if (auto* next = dynamic_cast<CbnPage*>(m_tabs->currentWidget()))
            Activate(next);
}

// m_active is set first, so a page that asks the sheet during these calls finds itself active.
void CbnPageContainer::Activate(CbnPage* page) {
    m_active = page;
    page->InitDialog();
    page->OnSetActive();
}

void CbnPageContainer::OnTabChanged(int index) {
    if (m_switching)
        return;
    auto* page = dynamic_cast<CbnPage*>(m_tabs->widget(index));
    if (page && page == m_active)
        return;
    if (m_active && !m_active->OnKillActive()) {
        // The page refused: its tab comes back.
        m_switching = true;
        // This emits currentChanged again, and m_switching ends that nested call at once.
        m_tabs->setCurrentWidget(m_active);
        m_switching = false;
        return;
    }
    m_active = nullptr;
    if (page)
        Activate(page);
}

void CbnPageContainer::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A sheet shown again keeps its active page and does not activate it twice.
    if (!m_active)
        if (auto* page = dynamic_cast<CbnPage*>(m_tabs->currentWidget()))
            Activate(page);
}

bool CbnPageContainer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange)
        if (auto* page = dynamic_cast<CbnPage*>(watched); page && m_tabs->indexOf(page) >= 0)
            m_tabs->setTabText(m_tabs->indexOf(page), page->windowTitle());
    return QDialog::eventFilter(watched, event);
}

void CbnPageContainer::SetLabelText(const CqvString& text) {
    setWindowTitle(tkToQString(text));
}

void CbnPageContainer::OnOK() {
    if (m_active && !m_active->OnKillActive())
        return;
    // Reached only after the active page agreed, so a refusal leaves every page unapplied.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto* page = dynamic_cast<CbnPage*>(m_tabs->widget(i)); page && page->IsInitialised())
            page->OnOK();
    // The qualified call matters: accept() is overridden to call OnOK and would recurse without
    // end.
    QDialog::accept();
}

// OnKillActive is not asked here, so no page can keep the sheet open on Cancel.
void CbnPageContainer::reject() {
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto* page = dynamic_cast<CbnPage*>(m_tabs->widget(i)); page && page->IsInitialised())
            page->OnCancel();
    QDialog::reject();
}
