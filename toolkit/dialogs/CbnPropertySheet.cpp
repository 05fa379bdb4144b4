/*
 * Adds an auto-hide pin to the tool window by placing a platform window inside the Qt sheet. A
 * click travels from the pin to m_pinParent, whose PinTarget passes the command to OnCommand, and
 * SetAutoHide then updates both the flag and the pin.
 */
#include "toolkit/dialogs/CbnPropertySheet.h"

#include "toolkit/controls/CtkIconButton.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWndHost.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/CpfWndTarget.h"
#include "platform/win/pfWinTypes.h"

#include <QResizeEvent>

// The pin's parent window: passes the pin's command to the sheet.
class CbnPropertySheet::PinTarget : public CpfWndTarget {
public:
    explicit PinTarget(CbnPropertySheet* sheet) : m_sheet(sheet) {}
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM, LRESULT*) override {
        // The low 16 bits of wParam carry the command id: 0x2723 gives 10019, kPinCommand. Other
        // messages and commands are reported as not handled.
        return message == WM_COMMAND && m_sheet->OnCommand(static_cast<int>(wParam & 0xFFFF));
    }

private:
    CbnPropertySheet* m_sheet;
};

CbnPropertySheet::CbnPropertySheet(const CqvString& caption, QWidget* parent) : CbnTabCtrl(caption, parent) {}

CbnPropertySheet::~CbnPropertySheet() {
    // The host is a Qt child and outlives this destructor's body, so it must drop the window
    // before m_pinParent is destroyed.
    if (m_pinHost)
        m_pinHost->SetWnd(nullptr);
    m_pin.reset();
    m_pinParent.reset();
}

bool CbnPropertySheet::Create(QWidget* parent) {
    if (!CbnTabCtrl::Create(parent))
        return false;
    // A second call keeps the existing pin, and without a running backend the sheet works without
    // one.
    if (m_pin || !CpfQtBackend::GetInstance().IsStarted())
        return true;
    m_pinTarget = std::make_unique<PinTarget>(this);
    m_pinParent = std::make_unique<CpfWnd>(nullptr, 0, 0, RECT{0, 0, kPinSize, kPinSize}, m_pinTarget.get());
    m_pin = std::make_unique<CtkIconButton>();
    m_pin->Create(m_pinParent.get(), kPinIcon, kPinnedIcon, 0, 0, kPinSize, kPinSize, kPinCommand);
    m_pin->SetChecked(!m_autoHide);
    m_pinHost = new CpfQtWndHost(this);
    m_pinHost->resize(kPinSize, kPinSize);
    m_pinHost->SetWnd(m_pinParent.get());
    m_pinHost->show();
    PlacePin();
    return true;
}

QWidget* CbnPropertySheet::GetPinHost() const {
    return m_pinHost;
}

void CbnPropertySheet::SetAutoHide(bool on) {
    m_autoHide = on;
    if (m_pin)
        m_pin->SetChecked(!on);
}

bool CbnPropertySheet::OnCommand(int id) {
    if (id != kPinCommand)
        return false;
    SetAutoHide(!m_autoHide);
    return true;
}

void CbnPropertySheet::resizeEvent(QResizeEvent* e) {
    CbnTabCtrl::resizeEvent(e);
    PlacePin();
}

void CbnPropertySheet::PlacePin() {
    if (!m_pinHost)
        return;
    // The pin is outside the layout, so each resize places it again: at width 300 it starts at
    // 279, one pixel from the right edge.
    m_pinHost->move(width() - kPinSize - 1, 1);
    m_pinHost->raise();
}
