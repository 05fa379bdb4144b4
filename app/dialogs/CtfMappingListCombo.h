// A drop-down of the mapping editor: a first row that names the empty
// choice, then the rows of a list id of the scene kernel, the value (another
// id) carried as a pointer. Rows are keyed by item index, or, for lists
// whose items are numbers (face groups), by that number.
#pragma once

#include "toolkit/lists/CgdComboBox.h"

#include "foundation/text/CqvString.h"

#include <cstdint>

class CtfMappingListCombo : public CgdComboBox {
public:
    // The key of the first row.
    static constexpr std::int32_t kNoneKey = -1;

    CtfMappingListCombo(std::int32_t listId, const CqvString& noneText, bool numberedItems)
        : m_listId(listId), m_noneText(noneText), m_numbered(numberedItems) {}
    const char* GetClassName() const override { return "CtfMappingListCombo"; }

    void Refresh(std::uint32_t mask) override;
    bool StoreValue() override;
    // The chosen row's key; kNoneKey for the first row or none.
    std::int32_t GetChosenKey() const;

private:
    std::int32_t m_listId;
    CqvString m_noneText;
    bool m_numbered;
};
