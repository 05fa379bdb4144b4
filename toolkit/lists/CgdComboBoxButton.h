// The arrow button of a drop-down combo box: it opens the list when pressed,
// repeats while held, and shows pressed while the list is open from it.
#pragma once

#include "toolkit/widgets/CgdButton.h"

class CgdComboBoxButton : public CgdButton {
public:
    CgdComboBoxButton();
    const char* GetClassName() const override { return "CgdComboBoxButton"; }

    // Above zero while the list is open from this button.
    int GetOpenState() const { return m_openState; }
    void SetOpenState(int state) { m_openState = state; }

    std::uint32_t GetDrawState() const override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnAutoRepeat(const CqvToolEvent& event) override;
    void OnMouseLeave() override;
    void PaintContent(Cqv2DDraw* draw) override;

private:
    int m_openState = 0;
};
