/*
 * Takes a picture popup from set-up to hiding. SetBitmaps only stores the picture's number and
 * SetMode(0) puts it to use, so both come before Show, in that order; Show loads the picture,
 * centres the window and starts the timers. Mouse messages pass through PreTranslateMessage before
 * the base class sees them, and timer ticks arrive in OnTimer; these paths lead to Hide or, for
 * the credits, to a redraw of their band. The About box also captures the mouse while active, and
 * both Hide and the destructor give it back.
 */
#include "app/shell/CqvSplashScreen.h"

#include "app/shell/CqvApplication.h"
#include "app/messages/tfMessages.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/pfSystemMetrics.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvFont.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Presses and releases in the window's frame.
constexpr UINT kNcLButtonDown = 0x00A1;
constexpr UINT kNcLButtonUp = 0x00A2;
constexpr UINT kNcRButtonDown = 0x00A4;
constexpr UINT kNcRButtonUp = 0x00A5;
constexpr UINT kNcMButtonDown = 0x00A7;
constexpr UINT kNcMButtonUp = 0x00A8;

// Where the version line starts, in pixels from the picture's top left corner; the notice follows
// one line lower.
constexpr int kTextLeft = 110;
constexpr int kTextTop = 235;

bool IsPress(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case kNcLButtonDown:
    case kNcRButtonDown:
    case kNcMButtonDown:
        return true;
    default:
        return false;
    }
}

bool IsRelease(UINT message) {
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case kNcLButtonUp:
    case kNcRButtonUp:
    case kNcMButtonUp:
        return true;
    default:
        return false;
    }
}

// The range also takes in codes between the six above, so the answer means a press only for a
// message that IsPress has already accepted.
bool IsFrameMessage(UINT message) {
    return message >= kNcLButtonDown && message <= kNcMButtonUp;
}

// Without a Qt application or a primary screen the size comes from the system metrics, with the
// origin at 0, 0.
QRect ScreenRect() {
    if (QGuiApplication::instance() != nullptr)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->geometry();
    return QRect(0, 0, pfGetSystemMetrics(SM_CXSCREEN), pfGetSystemMetrics(SM_CYSCREEN));
}

} // namespace

// Without an application object all four parts of the version are zero, and the line is still
// formed.
CqvString CqvSplashScreen::GetVersionLine() {
    CqvApplication::Version version{0, 0, 0, 0};
    if (const CqvApplication* app = CqvApplication::GetApplication())
        version = app->GetFileVersion();
    const CqvString number =
        tfFormatMessage(kMsgVersionNumber, {std::int64_t{version[0]}, std::int64_t{version[1]},
                                            std::int64_t{version[2]}, std::int64_t{version[3]}});
    return tfFormatMessage(kMsgAboutVersion, {number});
}

CqvSplashScreen::CqvSplashScreen(bool aboutBox) : m_aboutBox(aboutBox), m_creditLines(MakeCreditLines()) {}

CqvSplashScreen::~CqvSplashScreen() {
    if (CpfWnd* wnd = GetWnd())
        wnd->ReleaseCapture();
    DestroyWindow();
}

std::vector<CqvString> CqvSplashScreen::MakeCreditLines() {
    static const char* const kLines[] = {
        "This program uses the following free software.",
        "",
        "Qt 6: GNU Lesser General Public License 3",
        "Eigen: Mozilla Public License 2.0",
        "LAPACK, BLAS and LAPACKE: modified BSD license",
        "MINPACK (cminpack): MINPACK license (BSD style)",
        "libjpeg-turbo: IJG license and modified BSD license",
        "libpng: PNG Reference Library license",
        "LibTIFF: LibTIFF license (BSD style)",
        "zlib: zlib license",
        "libexif: GNU Lesser General Public License 2.1",
        "FFmpeg (libavformat, libavcodec, libswscale, libavutil):",
        "GNU LGPL 2.1 or later; GNU GPL 2 or later as built by Debian",
        "Xerces-C++: Apache License 2.0",
        "OpenSSL (libcrypto): Apache License 2.0",
        "stb_image: public domain or MIT license",
        "FreeType: FreeType License (or GNU GPL 2)",
        "Fontconfig: MIT-style license",
        "Mesa and libglvnd (EGL, OpenGL): MIT-style licenses",
        "GLU: SGI Free Software License B",
        "",
        "The licenses come with each library's",
        "package in /usr/share/doc.",
    };
    std::vector<CqvString> lines;
    for (const char* line : kLines)
        lines.emplace_back(line);
    return lines;
}

// Has no effect on the picture in use until SetMode(0) takes the number over.
void CqvSplashScreen::SetBitmaps(int pictureId) {
    m_storedId = pictureId;
    m_picturesSet = true;
}

// Any mode but 0 is ignored and leaves the earlier settings. Until mode 0 has been set, clicks do
// not close the window.
void CqvSplashScreen::SetMode(int mode) {
    if (mode != 0)
        return;
    m_pictureId = m_storedId;
    m_displayTime = m_aboutBox ? 0 : 5000;
    m_closesOnClick = true;
}

bool CqvSplashScreen::IsShown() const {
    return GetWnd() != nullptr && GetWnd()->IsVisible();
}

bool CqvSplashScreen::Show(QWidget*) {
    if (!m_picturesSet)
        return false;
    // The old picture goes first, so a load that fails leaves none behind, and Draw then skips the
    // bitmap.
    m_picture.reset();
    auto picture = std::make_unique<CqvBitmap>(m_pictureId, false);
    if (picture->GetWidth() <= 0 || picture->GetHeight() <= 0)
        return false;
    m_picture = std::move(picture);
    const int width = m_picture->GetWidth(), height = m_picture->GetHeight();
    m_creditsWidth = width;

    // The window is made once; a later Show shows it again.
    const QRect screen = ScreenRect();
    // The screen's own origin is added because a screen need not begin at 0. A picture 475 wide on
    // a screen 1920 wide that starts at 0 gets left = 722.
    const int left = screen.left() + (screen.width() - width) / 2;
    const int top = screen.top() + (screen.height() - height) / 2;
    if (GetWnd() == nullptr) {
        if (!Create(nullptr, 0, WS_POPUP, CqvRect(left, top, left + width, top + height)))
            return false;
    } else {
        GetWnd()->MoveWindow(RECT{left, top, left + width, top + height});
    }
    CpfWnd* wnd = GetWnd();
    wnd->Show(true);
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (backend.IsStarted()) {
        backend.Realise(wnd);
        backend.Sync();
    }
    // Sends the cursor request that a mouse move over the client area would bring, so the cursor
    // is set before the mouse really moves.
    wnd->SendMessage(WM_SETCURSOR, pfWndParam(wnd), static_cast<LPARAM>(HTCLIENT | (WM_MOUSEMOVE << 16)));
    RedrawNow(nullptr);

    // A display time of 0 means no close timer, which is how the About box stays open.
    if (m_displayTime != 0)
        SetTimer(kCloseTimer, m_displayTime);
    if (m_aboutBox) {
        SetTimer(kScrollTimer, kScrollPeriod);
        // Shown is activated: presses anywhere come here from now on.
        Activate(true);
    }
    return true;
}

// Captures the mouse for a visible About box only, so Show must make the window visible before it
// calls this. Losing activation does nothing here; OnWndMsg deals with that case.
void CqvSplashScreen::Activate(bool active) {
    CpfWnd* wnd = GetWnd();
    if (!m_aboutBox || wnd == nullptr || !active || !wnd->IsVisible())
        return;
    wnd->SetCapture();
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (backend.IsStarted())
        backend.Sync();
}

void CqvSplashScreen::Hide() {
    CpfWnd* wnd = GetWnd();
    if (wnd == nullptr)
        return;
    wnd->ReleaseCapture();
    // A hidden window neither closes nor scrolls.
    KillTimer(kCloseTimer);
    KillTimer(kScrollTimer);
    wnd->Show(false);
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (backend.IsStarted())
        backend.Sync();
}

void CqvSplashScreen::Draw(Cqv2DDraw* draw) {
    if (draw == nullptr)
        return;
    if (m_picture) {
        draw->MoveTo(0, 0);
        draw->DrawBitmap(*m_picture, 0, 0);
    }
    draw->SetFont(CqvFont(CqvString("Verdana"), 8, 0));
    draw->SetTextColor(CqvColor(0, 0, 0));
    // Measured on a capital and a letter with a descender, plus one pixel between lines.
    const int lineHeight = draw->GetTextSize(CqvString("Gg")).height + 1;
    draw->MoveTo(kTextLeft, kTextTop);
    draw->DrawText(GetVersionLine(), 0, 0);
    draw->MoveTo(kTextLeft, kTextTop + lineHeight);
    draw->DrawText(tfFormatMessage(kMsgFreeSoftwareNotice), 0, 0);
    // Made at the first drawing, when Show has already set the width from the picture. A scroll
    // tick that comes earlier finds no clip and redraws nothing.
    if (!m_creditsClip)
        m_creditsClip = std::make_unique<CqvRect>(0, kCreditsBandTop, m_creditsWidth, kCreditsBandBottom);
    if (m_aboutBox)
        DrawCredits(draw);
}

void CqvSplashScreen::DrawCredits(Cqv2DDraw* draw) {
    // The clip and the white text colour last only until RestoreState.
    draw->SaveState();
    draw->SetClipRect(*m_creditsClip);
    m_creditsLineHeight = draw->GetTextSize(CqvString("Gg")).height + 1;
    draw->SetTextColor(CqvColor(255, 255, 255));
    // Starts at the bottom of the band, so at first all lines lie below the clip and rise into
    // view.
    int y = m_creditsTop;
    for (const CqvString& line : m_creditLines) {
        // Centres each line by its own width: a text 200 wide in a picture 475 wide starts at 137.
        m_creditsLeft = (m_creditsWidth - draw->GetTextSize(line).width - 1) / 2;
        draw->MoveTo(m_creditsLeft, y);
        draw->DrawText(line, 0, 0);
        y += m_creditsLineHeight;
    }
    draw->RestoreState();
}

void CqvSplashScreen::OnTimer(std::uint32_t id) {
    if (id == kCloseTimer) {
        KillTimer(kCloseTimer);
        Hide();
    } else if (id == kScrollTimer) {
        // One pixel up per tick. With 23 lines of height 13 the text is 299 high; at a top of -223
        // its end reaches 76, the band's upper edge, and the top returns to 226. Hide does not
        // reset the position, so a later Show scrolls on from there.
        --m_creditsTop;
        const int lines = static_cast<int>(m_creditLines.size());
        // The last line has left the band at the top: the first comes in again at the bottom.
        if (lines * m_creditsLineHeight + m_creditsTop - 1 < kCreditsBandTop)
            m_creditsTop = kCreditsBandBottom;
        if (m_creditsClip)
            InvalidateRect(*m_creditsClip);
    }
}

// Does nothing before SetMode(0) has allowed closing by click; the messages then go on to the
// usual handling.
bool CqvSplashScreen::PreTranslateMessage(UINT message, WPARAM, LPARAM lParam) {
    CpfWnd* wnd = GetWnd();
    if (wnd == nullptr || !m_closesOnClick)
        return false;
    if (IsPress(message)) {
        if (m_aboutBox) {
            // Capture also brings in presses from outside the window, so the position decides.
            // Frame messages carry screen coordinates and must be converted before the comparison.
            POINT at = pfPointFromParam(lParam);
            if (IsFrameMessage(message))
                wnd->ScreenToClient(at);
            const RECT client = wnd->GetClientRect();
            const int width = client.right - client.left, height = client.bottom - client.top;
            // The outermost pixels at 0 do not count as inside. A press outside is swallowed but
            // leaves the box open.
            if (!(at.x > 0 && at.x < width && at.y > 0 && at.y < height))
                return true;
        }
        Hide();
        return true;
    }
    // The release that follows a press is swallowed too, though it hides nothing.
    return IsRelease(message);
}

bool CqvSplashScreen::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (PreTranslateMessage(message, wParam, lParam))
        return true;
    // Escape closes the About box, as it closes any box.
    if (message == WM_KEYDOWN && m_aboutBox && static_cast<int>(wParam) == VK_ESCAPE && IsShown()) {
        Hide();
        return true;
    }
    if (message == WM_ACTIVATE) {
        // Only the low word holds the activation state; the high word tells whether the window is
        // minimised.
        const bool active = pfLoWord(static_cast<std::uintptr_t>(wParam)) != WA_INACTIVE;
        Activate(active);
        // Closed by the platform (Escape on a popup): the mouse goes back too.
        if (!active && GetWnd() != nullptr && !GetWnd()->IsVisible())
            Hide();
    }
    return Cbn2DWnd::OnWndMsg(message, wParam, lParam, result);
}
