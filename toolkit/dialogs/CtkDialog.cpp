/*
 * Runs an owner-drawn widget as a modal dialog in two calls: DoModal disables the parent and makes
 * a hidden window from an in-memory template, then RunModalLoop shows it and blocks in a nested
 * QEventLoop. The widget reports its end through a callback into EndDialog, which stores the
 * result and stops the loop; close commands reach the same point by way of OnWndMsg.
 * m_continueModal is true between a successful creation and the end of the dialog, and
 * m_parentDisabled records that the parent was disabled here and has to be enabled again.
 */
#include "toolkit/dialogs/CtkDialog.h"

#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/core/tkWindowHelpers.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWindow.h"
#include "platform/win/CpfWnd.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QWidget>

namespace {

constexpr UINT kWmClose = 0x0010;
constexpr UINT kWmSysCommand = 0x0112;
constexpr UINT kWmEnterIdle = 0x0121;
constexpr WPARAM kScClose = 0xF060;
constexpr int kVkCancel = 0x03;
constexpr std::uint32_t kWsDisabled = 0x08000000u;

// Little-endian, low byte first, into a block that is already long enough: nothing here grows it.
// Through Put32 the style 0x90C80080 is stored as 80 00 C8 90.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return Get16(b, at) | (static_cast<std::uint32_t>(Get16(b, at + 2)) << 16);
}

// The window is the ancestor or the window itself.
bool IsWithin(const CpfWnd* wnd, const CpfWnd* ancestor) {
    // A null window gives false, so when nothing has the focus it counts as outside the dialog.
    for (const CpfWnd* w = wnd; w; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

// The window lies in a pop-up (a menu, a drop-down list), not in a dialog.
bool InPopup(const CpfWnd* wnd) {
    const CpfWnd* top = wnd;
    while (top && top->GetParent())
        top = top->GetParent();
    // The style of the outermost window decides; a null window is in no pop-up.
    return top && pfWindowKindOf(top->GetStyle(), false) == CpfWindowKind::kPopup;
}

// The window still exists somewhere in the window tree.
bool Exists(const CpfWnd* wnd, const std::vector<CpfWnd*>& windows) {
    // Only addresses are compared, so wnd may point to a window that is already deleted. It must
    // not be dereferenced here.
    for (const CpfWnd* w : windows)
        if (w == wnd || Exists(wnd, w->GetChildren()))
            return true;
    return false;
}

} // namespace

CtkDialog::CtkDialog(std::int32_t group, CgdModalWidget* widget, CpfWnd* parent)
    : m_widget(widget), m_parent(parent) {
    if (m_widget && group != -1)
        m_widget->SetOwnerGroup(group);
}

CtkDialog::CtkDialog(std::int32_t group, CgdModalWidget* widget, const CqvRect& rect, std::uint32_t style,
                     CpfWnd* parent)
    : CtkDialog(group, widget, parent) {
    m_style = style ? style : kDefaultStyle;
    // Pixels to dialog units, the reverse of the step in CreateFromTemplate; the + 1 makes up for
    // the truncation of both divisions. A width of 301 gives 302 * 2 / 3 = 201 units and comes
    // back as 201 * 6 / 4 = 301; without it 200 units would come back as 300.
    m_x = static_cast<std::int16_t>((rect.left + 1) * 2 / 3);
    m_y = static_cast<std::int16_t>((rect.top + 1) * 8 / 13);
    m_cx = static_cast<std::int16_t>((rect.Width() + 1) * 2 / 3);
    m_cy = static_cast<std::int16_t>((rect.Height() + 1) * 8 / 13);
}

CtkDialog::~CtkDialog() {
    DestroyWindow();
    // Still set when DoModal succeeded but RunModalLoop never ran. The parent is not owned, so it
    // has to outlive a dialog that holds it disabled.
    if (m_parentDisabled && m_parent)
        m_parent->Enable(true);
}

std::vector<std::uint8_t> CtkDialog::BuildTemplate(const CqvString& caption) const {
    const std::u16string text(reinterpret_cast<const char16_t*>(caption.GetData()),
                              static_cast<std::size_t>(caption.GetLength()));
    // The fixed part takes 22 bytes, the zeroed menu and class words at 18 and 20 included; the
    // rest is the caption with its terminator. "OK" makes 22 + 2 * 3 = 28 bytes.
    std::vector<std::uint8_t> block(22 + 2 * (text.size() + 1), 0);
    Put32(block, 0, m_style);
    Put32(block, 4, m_exStyle);
    Put16(block, 8, m_count);
    Put16(block, 10, static_cast<std::uint16_t>(m_x));
    Put16(block, 12, static_cast<std::uint16_t>(m_y));
    Put16(block, 14, static_cast<std::uint16_t>(m_cx));
    Put16(block, 16, static_cast<std::uint16_t>(m_cy));
    for (std::size_t i = 0; i < text.size(); ++i)
        Put16(block, 22 + 2 * i, static_cast<std::uint16_t>(text[i]));
    return block;
}

int CtkDialog::DoModal(const CqvString& caption) {
    // A dialog that is already up is left as it is, its result and its parent included.
    if (m_wnd)
        return 0;
    const std::vector<std::uint8_t> block = BuildTemplate(caption);
    // A parent that someone else has disabled is not marked, so ending this dialog does not enable
    // it behind their back.
    if (m_parent && m_parent->IsEnabled()) {
        m_parent->Enable(false);
        m_parentDisabled = true;
    }
    if (CreateFromTemplate(block))
        return 1;
    // Nothing will run the loop that would enable the parent again.
    if (m_parentDisabled && m_parent) {
        m_parent->Enable(true);
        m_parentDisabled = false;
    }
    // Overwrites a result that an EndDialog during the failed creation may have left.
    m_result = -1;
    return 0;
}

bool CtkDialog::CreateFromTemplate(const std::vector<std::uint8_t>& block) {
    // 22 fixed bytes and the terminator of an empty caption are the least BuildTemplate makes.
    if (block.size() < 24)
        return false;
    const std::uint32_t style = Get32(block, 0);
    // Read back as signed, so that a position left of or above the origin stays negative.
    const auto x = static_cast<std::int16_t>(Get16(block, 10));
    const auto y = static_cast<std::int16_t>(Get16(block, 12));
    const auto cx = static_cast<std::int16_t>(Get16(block, 14));
    const auto cy = static_cast<std::int16_t>(Get16(block, 16));
    std::u16string caption;
    for (std::size_t at = 22; at + 1 < block.size() && Get16(block, at) != 0; at += 2)
        caption.push_back(static_cast<char16_t>(Get16(block, at)));
    m_caption = CqvString(caption);
    const int left = x * kBaseUnitX / 4, top = y * kBaseUnitY / 8;
    const RECT rect{left, top, left + cx * kBaseUnitX / 4, top + cy * kBaseUnitY / 8};
    // The dialog's window starts hidden; the loop shows it.
    m_wnd = std::make_unique<CpfWnd>(nullptr, 0, style & ~(WS_VISIBLE | kWsDisabled), rect, this);
    m_wnd->Show(false);
    m_wnd->SetText(caption);
    m_wnd->SetOwner(m_parent);
    m_result = -1;
    if (!OnInitDialog()) {
        DestroyWindow();
        return false;
    }
    m_continueModal = true;
    return true;
}

bool CtkDialog::OnInitDialog() {
    if (!m_widget)
        return true;
    const RECT client = m_wnd->GetClientRect();
    if (!m_widget->CreateWindow(0x5, m_wnd.get(),
                                CqvRect(client.left, client.top, client.right, client.bottom), 0))
        return false;
    m_closeEnabled = m_widget->GetCancelButton() != -1;
    // Only 1 counts as OK, any other result as cancel. The callback holds this; the widget is
    // owned by the dialog and so does not outlive it through this object.
    m_widget->SetEndDialog([this](int result) { EndDialog(result == 1); });
    return true;
}

void CtkDialog::IdleStep() {
    // The parent hears of idling once until the dispatcher wakes and clears the flag; the hover
    // tracking runs on each step.
    if (!m_enteredIdle && m_parent) {
        m_enteredIdle = true;
        m_parent->SendMessage(kWmEnterIdle, 0, 0);
    }
    TrackHover();
}

bool CtkDialog::RunModalLoop() {
    // Without a window, or when EndDialog came before this call, the loop is skipped and only the
    // clean-up at the end runs.
    if (m_wnd && m_continueModal) {
        m_wnd->Show(true);
        CpfQtBackend& backend = CpfQtBackend::GetInstance();
        QWidget* widget = nullptr;
        if (backend.IsStarted()) {
            backend.SetModal(m_wnd.get(), true);
            widget = backend.Realise(m_wnd.get());
            backend.Sync();
        }
        // The keys go to the content, as a dialog takes the focus to its
        // controls when it comes up; the window that had it gets it back.
        CpfWnd* focusBefore = CpfWnd::GetFocus();
        FocusContent();
        QEventLoop loop;
        // EndDialog stops the loop through this pointer. An exit before exec has no effect on a
        // QEventLoop, so an end that comes while the dialog is being shown or focused is caught by
        // testing m_continueModal once more before exec.
        m_loop = &loop;
        // The idle step runs each time the loop is about to wait.
        const QMetaObject::Connection idle =
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                             &loop, [this] { IdleStep(); });
        const QMetaObject::Connection awake =
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &loop,
                             [this] { m_enteredIdle = false; });
        // A window taken away under the loop (its widget destroyed) ends
        // the dialog as cancelled.
        QMetaObject::Connection gone;
        if (widget)
            gone = QObject::connect(widget, &QObject::destroyed, &loop, [this] {
                if (m_continueModal)
                    EndDialog(false);
            });
        // The loop also ends when the application is told to quit: nothing
        // runs on after the program's main window is gone.
        if (m_continueModal)
            loop.exec();
        // The clean-up below destroys the window, so the handlers are cut first.
        QObject::disconnect(idle);
        QObject::disconnect(awake);
        QObject::disconnect(gone);
        // The loop is a local object; an EndDialog after this point must not reach it.
        m_loop = nullptr;
        // The loop stopped without EndDialog, as on quitting the application: this counts as
        // cancelled.
        if (m_continueModal) {
            m_continueModal = false;
            m_result = 0;
        }
        if (m_wnd) {
            m_wnd->Show(false);
            backend.SetModal(m_wnd.get(), false);
        }
        // The parent is enabled before the dialog's window goes, the usual Win32 order, so that it
        // can take the activation back.
        if (m_parentDisabled && m_parent) {
            m_parent->Enable(true);
            m_parentDisabled = false;
        }
        // Asked before DestroyWindow, after which the dialog's window is no longer there to
        // compare with. If the focus has moved outside the dialog meanwhile, it stays there.
        const bool focusInside = m_wnd && IsWithin(CpfWnd::GetFocus(), m_wnd.get());
        DestroyWindow();
        if (focusInside && focusBefore && Exists(focusBefore, CpfWnd::GetTopLevelWindows())) {
            focusBefore->SetFocus();
            backend.Sync();
        }
        return m_result != 1;
    }
    if (m_parentDisabled && m_parent) {
        m_parent->Enable(true);
        m_parentDisabled = false;
    }
    DestroyWindow();
    return m_result != 1;
}

void CtkDialog::FocusContent() {
    // A focus already inside is kept, so coming back to the dialog does not move the user out of
    // the control in use.
    if (!m_widget || !m_widget->GetWnd() || IsWithin(CpfWnd::GetFocus(), m_wnd.get()))
        return;
    m_widget->GetWnd()->SetFocus();
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (backend.IsStarted())
        backend.Sync();
}

void CtkDialog::EndDialog(bool ok) {
    // Only records the end: the window lives on until RunModalLoop has left its loop and tears it
    // down. Without a running loop the cleared flag is enough to keep it from starting.
    m_result = ok ? 1 : 0;
    m_continueModal = false;
    if (m_loop)
        m_loop->exit();
}

void CtkDialog::DestroyWindow() {
    // The widget goes first because its window lies in m_wnd. RunModalLoop and the destructor both
    // come through here, so DestroyWidget has to bear being called again.
    if (m_widget)
        m_widget->DestroyWidget();
    if (m_wnd) {
        // Cut off first, so that messages sent while the window is destroyed no longer arrive in
        // OnWndMsg.
        m_wnd->SetTarget(nullptr);
        m_wnd.reset();
    }
}

bool CtkDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
    switch (message) {
    case kWmSysCommand:
        // Windows uses the low four bits of a system command itself: 0xF063 is still the close
        // command 0xF060.
        if ((wParam & 0xFFF0) != kScClose)
            return false;
        [[fallthrough]];
    case kWmClose:
        // A built widget gets the cancel and ends the dialog through its callback; a bare dialog
        // ends at once.
        if (m_widget && m_widget->GetWnd())
            m_widget->OnCancel();
        else
            EndDialog(false);
        return true;
    case WM_SIZE:
        // The new client width is in the low word, the height in the high word; the widget follows
        // to keep filling the dialog.
        if (m_widget && m_widget->GetWnd())
            m_widget->SetSize(static_cast<std::int16_t>(pfLoWord(static_cast<std::uintptr_t>(lParam))),
                              static_cast<std::int16_t>(pfHiWord(static_cast<std::uintptr_t>(lParam))),
                              false);
        return false;
    case WM_ACTIVATE:
        if (pfLoWord(static_cast<std::uintptr_t>(wParam)) != WA_INACTIVE && m_widget) {
            m_widget->Invalidate();
            // Back to the dialog: the keys go to its content again, unless a
            // pop-up of the content (a drop-down list) holds them.
            if (m_continueModal && !InPopup(CpfWnd::GetFocus()))
                FocusContent();
        }
        return false;
    case WM_KEYDOWN:
        // With a widget the keys are the widgets' to act on.
        if (m_widget && m_widget->GetWnd())
            return false;
        // A dialog without a built widget still has to be closable by keyboard: Escape or Cancel
        // ends it as cancelled, Return as OK.
        if (static_cast<int>(wParam) == VK_ESCAPE || static_cast<int>(wParam) == kVkCancel) {
            EndDialog(false);
            return true;
        }
        if (static_cast<int>(wParam) == VK_RETURN) {
            EndDialog(true);
            return true;
        }
        return false;
    default:
        return false;
    }
}
