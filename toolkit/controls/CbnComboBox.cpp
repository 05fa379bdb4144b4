/*
 * Fills a combo box from a data control's items and translates between list positions and item
 * keys. Each refresh rebuilds the list before selecting, and m_positions gives the position for a
 * key. m_lastSelection holds the last known position, so only a user's change of selection is
 * sent.
 */
#include "toolkit/controls/CbnComboBox.h"

#include "toolkit/core/tkQtText.h"

#include "kernel/data/CqvDataControl.h"

#include <QSignalBlocker>

CbnComboBox::CbnComboBox(QWidget* parent) : CbnNativeControlT<QComboBox>(parent) {
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Qt emits activated even when the user picks the current entry again; such a pick sends
        // nothing.
        if (index == m_lastSelection)
            return;
        m_lastSelection = index;
        SendToServer();
    });
}

int CbnComboBox::PositionOf(std::int32_t key) const {
    const auto it = m_positions.find(key);
    return it == m_positions.end() ? -1 : it->second;
}

void CbnComboBox::FillItems() {
    const CqvDataControl* control = GetCurrentControl();
    // Without an items answer the existing list and its key map stay in place.
    if (!control || !(control->GetAnswerFlags() & CqvDataControl::kItemsAnswered))
        return;
    QSignalBlocker block(this);
    clear();
    m_positions.clear();
    for (auto it = control->ItemsBegin(); it != control->ItemsEnd(); ++it) {
        // The count before adding is the new entry's position: keys 10, 20 and 35 get positions 0,
        // 1 and 2.
        m_positions[it->first] = count();
        addItem(tkToQString(control->GetItemString(it->first)), it->first);
    }
    if (count() == 0)
        setEnabled(false);
}

void CbnComboBox::BeginRefresh() {
    FillItems(); // an answer of no items alone counts as not served
    QSignalBlocker block(this);
    // Qt selects the first entry added to an empty list, so the selection is cleared after
    // filling.
    setCurrentIndex(-1);
    m_lastSelection = -1;
}

void CbnComboBox::UpdateValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    FillItems();
    int position = -1;
    if (!control->IsUnserved())
        position = UsesKeys() ? PositionOf(control->GetInt()) : control->GetInt();
    // A position past the end of the list becomes no selection.
    if (position >= count())
        position = -1;
    QSignalBlocker block(this);
    setCurrentIndex(position);
    m_lastSelection = position;
    if (count() == 0)
        setEnabled(false);
}

bool CbnComboBox::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return false;
    const int position = currentIndex();
    // With keys, the entry's stored key is sent instead of its position; no selection gives -1
    // either way.
    const std::int32_t value = UsesKeys() ? (position >= 0 ? itemData(position).toInt() : -1) : position;
    control->SetInt(value);
    control->SetChoice(value);
    return true;
}
