// The frame's floating property sheet: a modeless tool window with a pin at
// its top right. While auto-hide is on (the pin up) the frame hides the sheet
// as soon as the frame is activated from it; the pin toggles auto-hide, and
// closing the sheet hides it and turns auto-hide back on.
#pragma once

#include "toolkit/dialogs/CbnTabCtrl.h"

#include <memory>

class CpfQtWndHost;
class CpfWnd;
class CtkIconButton;

class CbnPropertySheet : public CbnTabCtrl {
public:
    static constexpr int kPinCommand = 10019;
    static constexpr int kPinIcon = 10007;
    static constexpr int kPinnedIcon = 10008;
    static constexpr int kPinSize = 20;

    explicit CbnPropertySheet(const CqvString& caption = CqvString(), QWidget* parent = nullptr);
    ~CbnPropertySheet() override;

    // The tool window and its pin (the pin needs the running backend).
    bool Create(QWidget* parent) override;

    bool GetAutoHide() const { return m_autoHide; }
    // The pin shows pressed while auto-hide is off.
    void SetAutoHide(bool on);
    // The pin's command toggles auto-hide; false for any other command.
    bool OnCommand(int id);
    CtkIconButton* GetPinButton() const { return m_pin.get(); }
    QWidget* GetPinHost() const;

protected:
    void OnClosed() override { SetAutoHide(true); }
    void resizeEvent(QResizeEvent* e) override;

private:
    class PinTarget;
    void PlacePin();

    bool m_autoHide = true;
    std::unique_ptr<PinTarget> m_pinTarget;
    std::unique_ptr<CpfWnd> m_pinParent;
    std::unique_ptr<CtkIconButton> m_pin;
    CpfQtWndHost* m_pinHost = nullptr;
};
