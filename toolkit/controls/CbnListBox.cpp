/*
 * Mirrors the answered items in a list widget, with m_positions mapping each item key to its row.
 * FillItems rebuilds rows and map together, UpdateValue turns answered keys into selected rows,
 * and StoreValue reads keys back from the rows' user data. Signals are blocked during refreshes,
 * because a selection change would otherwise call SendToServer.
 */
#include "toolkit/controls/CbnListBox.h"

#include "toolkit/core/tkQtText.h"

#include "kernel/data/CqvDataControl.h"

#include <QScrollBar>
#include <QSignalBlocker>

CbnListBox::CbnListBox(QWidget* parent) : CbnNativeControlT<QListWidget>(parent) {
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { SendToServer(); });
}

bool CbnListBox::IsMultiple() const {
    return selectionMode() == QAbstractItemView::MultiSelection ||
           selectionMode() == QAbstractItemView::ExtendedSelection;
}

int CbnListBox::PositionOf(std::int32_t key) const {
    const auto it = m_positions.find(key);
    return it == m_positions.end() ? -1 : it->second;
}

void CbnListBox::FillItems() {
    const CqvDataControl* control = GetCurrentControl();
    // Without answered items the present rows and map stay, so an answer that carries just a
    // selection still finds its rows.
    if (!control || !(control->GetAnswerFlags() & CqvDataControl::kItemsAnswered))
        return;
    QSignalBlocker block(this);
    clear();
    m_positions.clear();
    for (auto it = control->ItemsBegin(); it != control->ItemsEnd(); ++it) {
        auto* row = new QListWidgetItem(tkToQString(control->GetItemString(it->first)));
        row->setData(Qt::UserRole, it->first);
        // count() is read before addItem, so the first key maps to row 0; addItem then gives the
        // list ownership of the row.
        m_positions[it->first] = count();
        addItem(row);
    }
}

void CbnListBox::BeginRefresh() {
    FillItems(); // an answer of no items alone counts as not served
    QSignalBlocker block(this);
    clearSelection();
    setCurrentRow(-1);
}

void CbnListBox::UpdateValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    FillItems();
    QSignalBlocker block(this);
    if (IsMultiple()) {
        const int top = verticalScrollBar()->value();
        clearSelection();
        for (std::int32_t key : control->GetIndexList())
            if (const int row = PositionOf(key); row >= 0)
                item(row)->setSelected(true);
        verticalScrollBar()->setValue(top);
        return;
    }
    // A key without a row gives -1, the same as an unserved answer: no current row and nothing
    // selected.
    const int row = control->IsUnserved() ? -1 : PositionOf(control->GetChoice());
    setCurrentRow(row);
    if (row < 0)
        clearSelection();
}

bool CbnListBox::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return false;
    if (IsMultiple()) {
        // Emptied first, so that the keys stored are those of the rows selected now.
        control->ClearIndexList();
        for (int row = 0; row < count(); ++row)
            if (item(row)->isSelected())
                control->AddListIndex(item(row)->data(Qt::UserRole).toInt());
        return true;
    }
    const QListWidgetItem* row = currentItem();
    // With no current row the key is -1, written both as the integer and as the choice.
    const std::int32_t key = row ? row->data(Qt::UserRole).toInt() : -1;
    control->SetInt(key);
    control->SetChoice(key);
    return true;
}
