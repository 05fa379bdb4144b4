// The owner-drawn drop-down list: a field showing the selected item, a drop
// button at its right end and a list that opens in a pop-up below the field.
// The items and the selection come from the data server through the list;
// the wheel and the arrow keys step the selection without opening it.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CgdComboBoxButton;
class CgdComboBoxListCtrl;
class CgdItem;

class CgdComboBox : public CgdWidget {
public:
    static constexpr int kButtonId = 1;
    static constexpr int kListId = 2;
    // Draw-state bit of the pressed look while the list is open.
    static constexpr std::uint32_t kOpenLook = 0x1000;

    CgdComboBox();
    ~CgdComboBox() override;
    const char* GetClassName() const override { return "CgdComboBox"; }

    CgdComboBoxButton* GetButton() const { return m_button; }
    CgdComboBoxListCtrl* GetList() const { return m_list; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetMaxVisibleRows() const { return m_maxVisibleRows; }

    void SelectItem(CgdItem* item);
    void SelectItemByText(const CqvString& text);
    // Null without a selection or a list.
    CgdItem* GetSelectedItem() const;
    // Opens the list below the field; the pressing widget's press ends.
    void ShowPopup(CgdWidget* pressingWidget);

    // The list's rows.
    int GetCount() const;
    CgdItem* GetFirst() const;
    CgdItem* GetLast() const;
    int IndexOf(const CgdItem* item) const;
    void RemoveItem(CgdItem* item);
    void RemoveAll();
    bool IsEmpty() const;

    // The widget.
    void UpdateLayout() override;
    std::uint32_t ModifyStyle(std::uint32_t clear, std::uint32_t set) override;
    std::uint32_t GetDrawState() const override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void OnPaintPrepare() override;
    void PaintContent(Cqv2DDraw* draw) override;
    void OnCreated() override;
    void OnSized(int width, int height) override;

    // The tool.
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseWheel(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyRepeat(const CqvToolEvent& event) override;

    // The widget server: the list takes the items and the value.
    void Refresh(std::uint32_t mask) override;
    void OnRegistered(CqvWidgetServer* server, std::int32_t group) override;
    void OnUnregistered() override;

protected:
    bool StoreValue() override;
    // After new rows: the field takes the width of the widest and the list
    // the height of the rows it shows.
    void OnItemsAnswered();

private:
    // Height of the open list: the rows shown, each with a one-pixel gap.
    int PopupHeight() const;
    // Sizes the list for the pop-up; false when it has no row to show.
    bool SizeList(bool redraw);
    void StepKey(const CqvToolEvent& event);

    int m_rowHeight;
    int m_maxVisibleRows = 5;
    // Children once the window exists; owned here until then.
    CgdComboBoxButton* m_button;
    CgdComboBoxListCtrl* m_list;
};
