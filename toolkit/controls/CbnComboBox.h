// A combo box whose entries are the answered items. Without a second data id
// the answered value is the entry's position, otherwise it is an item key. An
// empty box is disabled; only a real change of selection is sent.
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"

#include <QComboBox>

#include <cstdint>
#include <map>

class CbnComboBox : public CbnNativeControlT<QComboBox> {
public:
    explicit CbnComboBox(QWidget* parent = nullptr);

    void FillItems();
    void BeginRefresh() override;
    void UpdateValue() override;
    bool StoreValue() override;
    int PositionOf(std::int32_t key) const;

private:
    bool UsesKeys() const { return GetCommandId() != -1; }

    std::map<std::int32_t, int> m_positions;
    int m_lastSelection = -1;
};
