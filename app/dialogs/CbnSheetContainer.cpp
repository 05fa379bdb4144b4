/*
 * Keeps the sheets in a map of owning pointers and switches between them by key. ShowSheet hides
 * the old sheet, makes the new one a plain child of the container's window, sizes it through
 * Layout and then shows it. Later size changes come in through OnSized and end in the same Layout.
 * OnDestroy frees the sheets before the base class ends the window.
 */
#include "app/dialogs/CbnSheetContainer.h"

#include "platform/qt/CpfQtBackend.h"
#include "toolkit/dialogs/CbnPage.h"
#include "toolkit/dialogs/CbnPageContainer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>

CbnSheetContainer::CbnSheetContainer() = default;

CbnSheetContainer::~CbnSheetContainer() {
    RemoveAllSheets();
}

void CbnSheetContainer::AddSheet(std::int32_t key, CbnPageContainer* sheet) {
    if (sheet == nullptr)
        return;
    // The old sheet is destroyed before the new one is stored, so adding the same pointer again
    // under its key would leave a dead sheet in the map.
    RemoveSheet(key);
    sheet->hide();
    m_sheets[key].reset(sheet);
}

void CbnSheetContainer::RemoveSheet(std::int32_t key) {
    const auto it = m_sheets.find(key);
    if (it == m_sheets.end())
        return;
    // Moving the map entry out first: the sheet's end may call back.
    std::unique_ptr<CbnPageContainer> gone = std::move(it->second);
    m_sheets.erase(it);
}

void CbnSheetContainer::RemoveAllSheets() {
    // Swapped into a local map first, so a call back from a dying sheet finds the container
    // already empty.
    std::map<std::int32_t, std::unique_ptr<CbnPageContainer>> gone;
    gone.swap(m_sheets);
    gone.clear();
}

CbnPageContainer* CbnSheetContainer::GetSheet(std::int32_t key) const {
    const auto it = m_sheets.find(key);
    return it == m_sheets.end() ? nullptr : it->second.get();
}

QWidget* CbnSheetContainer::GetSheetParent() const {
    // A parent set by hand wins; otherwise the result is null until the backend has started and
    // the container has a window.
    if (m_sheetParent != nullptr)
        return m_sheetParent;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    return backend.IsStarted() && GetWnd() != nullptr ? backend.WidgetOf(GetWnd()) : nullptr;
}

void CbnSheetContainer::CreateSheetWindow(CbnPageContainer* sheet) {
    QWidget* host = GetSheetParent();
    if (host != nullptr && sheet->parentWidget() != host) {
        // Qt::Widget replaces the dialog's window flags, so the sheet becomes an embedded child.
        // setParent also hides it, which is why ShowSheet calls show afterwards.
        sheet->setParent(host, Qt::Widget);
        // Keyboard navigation enters the sheet as a part of the container.
        sheet->setFocusPolicy(Qt::TabFocus);
    }
    sheet->setModal(false);
    sheet->GetButtons()->hide();
}

void CbnSheetContainer::ShowSheet(std::int32_t key) {
    // Hiding or showing a sheet can move the focus. QPointer turns null if the focused widget is
    // deleted meanwhile.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (key != m_currentKey) {
        if (CbnPageContainer* shown = GetCurrentSheet())
            shown->hide();
        // Set before the lookup: a key without a sheet still becomes current, and nothing is
        // shown.
        m_currentKey = key;
        if (CbnPageContainer* sheet = GetCurrentSheet()) {
            CreateSheetWindow(sheet);
            Layout();
            sheet->show();
        }
    }
    if (focus && QApplication::focusWidget() != focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

void CbnSheetContainer::Layout() {
    CbnPageContainer* sheet = GetCurrentSheet();
    if (sheet == nullptr)
        return;
    const CqvSize size = GetSize();
    // While the container has no area yet, the sheet keeps its former geometry.
    if (size.width > 0 && size.height > 0)
        sheet->setGeometry(0, 0, size.width, size.height);
    // The active page fills the new tab area again.
    if (CbnPage* page = sheet->GetActiveCbnPage())
        page->updateGeometry();
}

void CbnSheetContainer::RefreshCurrentSheet() {
    if (CbnPageContainer* sheet = GetCurrentSheet())
        if (CbnPage* page = sheet->GetActiveCbnPage())
            page->RefreshChildren(31, 0);
}

void CbnSheetContainer::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    Layout();
}

void CbnSheetContainer::OnDestroy() {
    // Qt deletes child widgets with their parent, so the map must let go of the sheets first, or
    // it would own pointers to deleted ones.
    RemoveAllSheets();
    m_currentKey = -1;
    CgdWidget::OnDestroy();
}
