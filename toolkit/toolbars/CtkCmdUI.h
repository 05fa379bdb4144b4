// The command-update record of an owner-drawn widget: the frame's handlers
// enable and check the widget itself. One record serves a whole update pass
// of a tool bar, the command and widget set anew for each button.
#pragma once

#include "platform/win/CpfCmdUI.h"

class CgdWidget;

class CtkCmdUI : public CpfCmdUI {
public:
    CtkCmdUI();
    ~CtkCmdUI() override;

    void SetCommand(UINT id, CgdWidget* widget);
    CgdWidget* GetWidget() const { return m_widget; }

    // Repaints the widget only when its state changes.
    void Enable(bool on) override;
    // Sets the held-down state of a button; other widgets have none.
    void SetCheck(int state) override;
    void SetRadio(bool on) override;
    // Owner-drawn widgets keep their own text.
    void SetText(const std::string& text) override;

private:
    CgdWidget* m_widget = nullptr;
};
