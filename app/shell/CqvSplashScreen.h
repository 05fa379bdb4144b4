// The product picture with the version line, in two roles: the splash screen
// of the start-up, which hides itself after five seconds or at a click, and
// the About box, which stays until a click inside it and scrolls the credits
// of the free software the program uses over the photograph band. Both are
// borderless popups the size of the picture, centred on the screen.
#pragma once

#include "foundation/geometry/CqvRect.h"
#include "foundation/text/CqvString.h"
#include "toolkit/widgets/Cbn2DWnd.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/core/CqvTool.h"

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

class CqvSplashScreen : public Cbn2DWnd, public CqvTool {
public:
    static constexpr UINT kCloseTimer = 1;
    static constexpr UINT kScrollTimer = 2;
    static constexpr std::uint32_t kScrollPeriod = 30;
    static constexpr int kCreditsBandTop = 76;
    static constexpr int kCreditsBandBottom = 226;

    explicit CqvSplashScreen(bool aboutBox);
    ~CqvSplashScreen() override;
    CqvSplashScreen(const CqvSplashScreen&) = delete;
    CqvSplashScreen& operator=(const CqvSplashScreen&) = delete;

    // The bitmap resource of the picture.
    void SetBitmaps(int pictureId);
    // Mode 0: the given picture, hidden by a click; the splash also after
    // 5000 ms, the About box never by time.
    void SetMode(int mode);
    // Loads the picture and shows the window centred on the screen; false,
    // showing nothing, without a picture. The owner may be null.
    bool Show(QWidget* owner);
    using Cbn2DArea::Show;
    // Lets the mouse go and hides the window; the window stays for later.
    void Hide();
    bool IsAboutBox() const { return m_aboutBox; }
    bool IsShown() const;
    void Draw(Cqv2DDraw* draw);
    void OnTimer(std::uint32_t id) override;
    // Mouse presses hide the window (the About box only for presses inside
    // it); presses and releases never go further. True when swallowed.
    bool PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // "Tessaform® version" with the running program's version.
    static CqvString GetVersionLine();
    // The lines that scroll in the About box: the free libraries the program
    // uses, each with its licence.
    static std::vector<CqvString> MakeCreditLines();
    const std::vector<CqvString>& GetCreditLines() const { return m_creditLines; }
    void SetCreditLines(std::vector<CqvString> lines) { m_creditLines = std::move(lines); }
    int GetCreditsTop() const { return m_creditsTop; }
    int GetCreditsLineHeight() const { return m_creditsLineHeight; }
    std::uint32_t GetDisplayTime() const { return m_displayTime; }
    bool ClosesOnClick() const { return m_closesOnClick; }

    // The tool's paint draws the window.
    const char* GetClassName() const override { return "CqvSplashScreen"; }
    void Paint(Cqv2DDraw* draw) override { Draw(draw); }
    using Cbn2DArea::Paint;
    void PaintContent(Cqv2DDraw* draw) override { Draw(draw); }

    // The mouse filter and the activation come before the window's own handling.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void DrawCredits(Cqv2DDraw* draw);
    void Activate(bool active);

    bool m_aboutBox;
    bool m_picturesSet = false;
    int m_storedId = 0;
    int m_pictureId = 0;
    std::uint32_t m_displayTime = 5000;
    bool m_closesOnClick = false;
    std::unique_ptr<CqvBitmap> m_picture;
    int m_creditsLeft = 20;
    int m_creditsTop = kCreditsBandBottom;
    int m_creditsWidth = 475;
    int m_creditsLineHeight = 0;
    std::unique_ptr<CqvRect> m_creditsClip;
    std::vector<CqvString> m_creditLines;
};
