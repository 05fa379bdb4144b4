/*
 * Fills a drop-down from a list held by the data server and keeps its choice in step with a bound
 * value that travels as a pointer. Refresh asks the server for the list, rebuilds the rows and
 * selects the one whose key equals the value; StoreValue sends the chosen key back the same way.
 */
#include "app/dialogs/CtfMappingListCombo.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <cstdint>
#include <string>

namespace {

// The whole text as a decimal number; false for anything else.
bool AsNumber(const CqvString& text, std::int32_t& number) {
    const std::string s = text.ToCharString();
    std::size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    // Eleven characters are enough for -2147483648, and the cap keeps the sum below far inside
    // long long. An empty text stops here, and a lone minus sign fails the digit test.
    if (i == s.size() || s.size() > 11)
        return false;
    long long value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    if (s[0] == '-')
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    number = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

void CtfMappingListCombo::Refresh(std::uint32_t mask) {
    CgdWidget::Refresh(mask);
    CqvDataControl* control = GetCurrentControl();
    CgdComboBoxListCtrl* rows = GetList();
    CqvWidgetServer* server = GetWidgetServer();
    CqvDataServer* data = server ? server->GetDataServer() : nullptr;
    if (!control || control->IsUnserved() || !rows || !data || !(mask & CqvDataControl::kAspectValue))
        return;
    CqvDataControl list;
    list.Init(m_listId, -1, -1, GetContext());
    data->GetValue(list);
    rows->RemoveAll();
    rows->AddItem(new CgdListItem(kNoneKey, m_noneText));
    for (auto it = list.ItemsBegin(); it != list.ItemsEnd(); ++it) {
        const CqvString text = list.GetItemString(it->first);
        std::int32_t key = it->first;
        // In a numbered list the parsed number replaces the item index as key; an item that is not
        // a number gets no row.
        if (m_numbered && !AsNumber(text, key))
            continue;
        rows->AddItem(new CgdListItem(key, text));
    }
    rows->ClearSelection();
    const auto chosen = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(control->GetPointer()));
    CgdListItem* row = rows->SelectById(chosen);
    // A value without a row falls back to the first row.
    if (row == nullptr || rows->GetCount() == 1)
        row = rows->SelectById(kNoneKey);
    if (row != nullptr)
        rows->SetCurrent(row);
    RedrawNow(nullptr);
}

bool CtfMappingListCombo::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    const std::int32_t key = GetChosenKey();
    // The first row is no choice to send.
    if (!control || key == kNoneKey)
        return false;
    // The reverse of the cast in Refresh; going through intptr_t matches the integer to the
    // pointer's width.
    control->SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(key)));
    return true;
}

std::int32_t CtfMappingListCombo::GetChosenKey() const {
    const auto* row = dynamic_cast<const CgdListItem*>(GetSelectedItem());
    return row != nullptr ? row->GetId() : kNoneKey;
}
