// A drop-down whose rows come from a list id of a sub-kernel while its value,
// the picked row's key, is another id: an integer, or a key carried as a
// pointer value.
#pragma once

#include "toolkit/lists/CgdComboBox.h"

#include <cstdint>

class tfListCombo : public CgdComboBox {
public:
    tfListCombo(std::int32_t listId, bool pointerValue) : m_listId(listId), m_pointerValue(pointerValue) {}
    void Refresh(std::uint32_t mask) override;
    bool StoreValue() override;

private:
    std::int32_t m_listId;
    bool m_pointerValue;
};
