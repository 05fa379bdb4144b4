/*
 * Fills the drop-down and moves its choice to and from the data server. A refresh makes two
 * lookups: the control's own value gives the key, and a second request under the list id gives the
 * rows, whose ids are those same keys. Storing goes the other way, from the selected row's id into
 * the control.
 */
#include "app/dialogs/tfListCombo.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <cstdint>

void tfListCombo::Refresh(std::uint32_t mask) {
    CgdWidget::Refresh(mask);
    CqvDataControl* control = GetCurrentControl();
    CgdComboBoxListCtrl* rows = GetList();
    CqvWidgetServer* server = GetWidgetServer();
    CqvDataServer* data = server ? server->GetDataServer() : nullptr;
    if (!control || !rows || !data || !(mask & CqvDataControl::kAspectValue))
        return;
    // An unserved value still takes the list: a sub-kernel that offers no
    // choice empties it, and the drop-down must not keep the former rows.
    CqvDataControl list;
    list.Init(m_listId, -1, -1, GetContext());
    data->GetValue(list);
    rows->RemoveAll();
    if (!list.IsUnserved())
        for (auto it = list.ItemsBegin(); it != list.ItemsEnd(); ++it)
            rows->AddItem(new CgdListItem(it->first, list.GetItemString(it->first)));
    // Cleared before the lookup, so a key that has no row, or an unserved value, leaves no row
    // selected.
    rows->ClearSelection();
    if (!control->IsUnserved()) {
        // A pointer value is only a carrier for the number: key 3 arrives as the pointer value 3
        // and is never dereferenced.
        const std::int32_t key =
            m_pointerValue ? static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(control->GetPointer()))
                           : control->GetInt();
        if (CgdListItem* row = rows->SelectById(key))
            rows->SetCurrent(row);
    }
    OnItemsAnswered();
    RedrawNow(nullptr);
}

// Returns false, with the control untouched, when no row is selected.
bool tfListCombo::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    auto* row = dynamic_cast<CgdListItem*>(GetSelectedItem());
    if (!control || !row)
        return false;
    if (m_pointerValue)
        control->SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(row->GetId())));
    else
        control->SetInt(row->GetId());
    return true;
}
