// An owner-drawn icon button used as a pin: a normal and a checked icon, a
// sunken frame while checked or pressed and a raised one while the mouse is
// over it. A click sends its command to the parent window.
#pragma once

#include "platform/win/CpfWndTarget.h"

#include <cstdint>
#include <memory>

class CpfDC;
class CpfWnd;
struct CpfResourcePicture;

class CtkIconButton : public CpfWndTarget {
public:
    // Visible child, owner-drawn icon button.
    static constexpr std::uint32_t kStyle = 0x5000004Bu;

    CtkIconButton();
    ~CtkIconButton() override;

    // Loads both icons from the resources and makes the button; false when
    // it exists already or without a parent.
    bool Create(CpfWnd* parent, int normalIconId, int checkedIconId, int x, int y, int width, int height,
                int commandId);
    CpfWnd* GetWnd() const { return m_wnd.get(); }

    // Repaints at once when the state changes.
    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }
    bool IsHot() const { return m_hot; }
    bool IsPressed() const { return m_pressed; }

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void Draw(CpfDC& dc);
    void Repaint();
    bool Inside(LPARAM lParam) const;

    std::unique_ptr<CpfWnd> m_wnd;
    const CpfResourcePicture* m_normalIcon = nullptr;
    const CpfResourcePicture* m_checkedIcon = nullptr;
    int m_command = 0;
    bool m_checked = false;
    bool m_hot = false;
    bool m_pressed = false;
};
