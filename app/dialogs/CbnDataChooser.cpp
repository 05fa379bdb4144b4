/*
 * Fills the two panes of the splitter and passes events and calls between the tree, the sheets and
 * the derived chooser's hooks. OnCreated builds the tree inside its margin through CreatePanes,
 * then the sheet container, and hands both to the splitter. Tree events come back through
 * OnChildEvent and end in a hook, where a derived chooser can pick the sheet to show. The sheet
 * calls do nothing until the container exists.
 */
#include "app/dialogs/CbnDataChooser.h"

#include "app/dialogs/CbnSheetContainer.h"
#include "platform/win/CpfWnd.h"
#include "toolkit/lists/CgdItemContainer.h"
#include "toolkit/widgets/CgdMargin.h"
#include "toolkit/lists/CgdTreeCtrl.h"

CbnDataChooser::CbnDataChooser() : CgdSplitter(kStacked) {
    // The tree and the sheets touch the chooser's edges, with a broad bar to drag between them.
    SetPaneInset(0);
    SetDividerThickness(8);
}

CbnDataChooser::~CbnDataChooser() = default;

CgdTreeCtrl* CbnDataChooser::CreateTree() {
    return new CgdTreeCtrl;
}

bool CbnDataChooser::CreatePanes(CbnWnd* parent, const CqvRect& rect) {
    // A second call keeps the panes already made.
    if (m_margin != nullptr)
        return true;
    m_tree = CreateTree();
    m_margin = new CgdMargin;
    if (!m_margin->Create(parent, CqvString("Margin"), rect, kMarginId))
        return false;
    m_margin->SetAll(0, false);
    // CreateTree may give null; the margin then stays empty, and the methods that use the tree
    // test for it.
    if (m_tree != nullptr)
        m_tree->Create(m_margin, CqvString("TREE"), CqvRect(0, 0, rect.Width(), rect.Height()), CgdMargin::kContentId);
    m_margin->Layout(false);
    return true;
}

void CbnDataChooser::OnCreated() {
    CgdSplitter::OnCreated();
    CqvRect client;
    GetClientRect(client);
    // Without panes no sheet container is made either, so GetCurrentKey stays at -1.
    if (!CreatePanes(this, client))
        return;
    if (m_sheets == nullptr) {
        m_sheets = new CbnSheetContainer;
        m_sheets->Create(this, CqvString("SHEETS"), client, kSheetsId);
    }
    SetTopLeftPane(m_margin);
    SetBottomLeftPane(m_sheets);
    Relayout();
    m_sheets->Layout();
}

void CbnDataChooser::OnChildEvent(int childId, int code, int x, int y, void* data) {
    // The tree is the margin's content, so its events are matched under the margin's id, not under
    // an id of its own.
    if (childId == kMarginId && code == kSelectionChanged) {
        OnSelectionChanged();
        // Focus returns to the tree after the hook, which may have shown another sheet.
        if (m_tree != nullptr && m_tree->GetWnd() != nullptr)
            m_tree->GetWnd()->SetFocus();
        return;
    }
    if (childId == kMarginId && code == kItemActivated) {
        OnItemActivated(static_cast<CgdItem*>(data));
        return;
    }
    CgdSplitter::OnChildEvent(childId, code, x, y, data);
}

// With neither a parent nor a tree the item is stored nowhere and stays the caller's.
void CbnDataChooser::AddItem(CgdItem* item, CgdItemContainer* parent) {
    if (item == nullptr)
        return;
    if (parent != nullptr)
        parent->AddItem(item);
    else if (m_tree != nullptr)
        m_tree->AddItem(item);
}

void CbnDataChooser::ClearItems() {
    if (m_tree == nullptr)
        return;
    m_tree->RemoveAll();
    // The hooks run once the rows are gone, so a derived chooser finds an empty tree in both.
    OnItemsCleared();
    OnSelectionCleared();
    m_tree->Invalidate();
}

void CbnDataChooser::AddSheet(std::int32_t key, CbnPageContainer* sheet) {
    if (m_sheets != nullptr)
        m_sheets->AddSheet(key, sheet);
}

void CbnDataChooser::ShowSheet(std::int32_t key) {
    if (m_sheets != nullptr)
        m_sheets->ShowSheet(key);
}

std::int32_t CbnDataChooser::GetCurrentKey() const {
    return m_sheets != nullptr ? m_sheets->GetCurrentKey() : -1;
}

void CbnDataChooser::LayoutSheet() {
    if (m_sheets != nullptr)
        m_sheets->Layout();
}

void CbnDataChooser::RefreshCurrentSheet() {
    if (m_sheets != nullptr)
        m_sheets->RefreshCurrentSheet();
}
