// A list box whose rows are the answered items: every row keeps its item key,
// the selection is answered and sent as keys (one, or an index list when
// several rows may be selected).
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"

#include <QListWidget>

#include <cstdint>
#include <map>

class CbnListBox : public CbnNativeControlT<QListWidget> {
public:
    explicit CbnListBox(QWidget* parent = nullptr);

    // Rebuilds the rows when the current answer has items.
    void FillItems();
    void BeginRefresh() override;
    void UpdateValue() override;
    bool StoreValue() override;
    // The row of an item key, -1 when no row has it.
    int PositionOf(std::int32_t key) const;

private:
    bool IsMultiple() const;

    std::map<std::int32_t, int> m_positions;
};
