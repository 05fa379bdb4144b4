// Shows an owner-drawn modal widget as a modal dialog without a dialog
// resource: the template is built in memory from a style, a rectangle in
// dialog units and a caption, the dialog window is made from it, the modal
// widget fills its client area, and a nested event loop runs until the widget
// (or a key or close command) ends the dialog.
#pragma once

#include "foundation/geometry/CqvRect.h"
#include "foundation/text/CqvString.h"
#include "platform/win/CpfWndTarget.h"

#include <cstdint>
#include <memory>
#include <vector>

class CgdModalWidget;
class CpfWnd;
class QEventLoop;

class CtkDialog : public CpfWndTarget {
public:
    static constexpr std::uint32_t kDefaultStyle = 0x90C80080u;
    static constexpr std::uint32_t kStyleWithoutSystemMenu = 0x90C00080u;
    // Dialog base units of the fixed metrics: a dialog unit is a quarter of
    // the first horizontally and an eighth of the second vertically.
    static constexpr int kBaseUnitX = 6;
    static constexpr int kBaseUnitY = 13;

    // The modal widget is owned from here on; group -1 keeps its own.
    CtkDialog(std::int32_t group, CgdModalWidget* widget, CpfWnd* parent);
    // The rectangle in pixels; style 0 is the default style.
    CtkDialog(std::int32_t group, CgdModalWidget* widget, const CqvRect& rect, std::uint32_t style,
              CpfWnd* parent);
    ~CtkDialog() override;
    CtkDialog(const CtkDialog&) = delete;
    CtkDialog& operator=(const CtkDialog&) = delete;

    void SetIconId(int iconId) { m_iconId = iconId; }
    void SetIconFile(const CqvString& path) { m_iconFile = path; }
    CgdModalWidget* GetModalWidget() const { return m_widget.get(); }
    CpfWnd* GetWnd() const { return m_wnd.get(); }

    // The in-memory template: style, extended style, item count, x, y, cx,
    // cy, menu 0, class 0, then the caption in UTF-16 with its terminator.
    std::vector<std::uint8_t> BuildTemplate(const CqvString& caption) const;
    std::int16_t GetX() const { return m_x; }
    std::int16_t GetY() const { return m_y; }
    std::int16_t GetCx() const { return m_cx; }
    std::int16_t GetCy() const { return m_cy; }
    std::uint32_t GetTemplateStyle() const { return m_style; }
    const CqvString& GetCaption() const { return m_caption; }

    // Builds the template, disables the parent and makes the dialog; non-zero
    // when it exists. A dialog that cannot be made enables the parent again.
    int DoModal(const CqvString& caption);
    // Runs until the dialog ends; true when it ended with anything but OK.
    bool RunModalLoop();
    void EndDialog(bool ok);
    int GetResult() const { return m_result; }
    // The system menu's close item: greyed when the widget has no cancel button.
    bool IsCloseItemEnabled() const { return m_closeEnabled; }
    void DestroyWindow();

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    bool CreateFromTemplate(const std::vector<std::uint8_t>& block);
    bool OnInitDialog();
    void IdleStep();
    // The focus into the content unless it is inside the dialog already.
    void FocusContent();

    std::unique_ptr<CgdModalWidget> m_widget;
    std::uint32_t m_style = kStyleWithoutSystemMenu;
    std::uint32_t m_exStyle = 1;
    std::uint16_t m_count = 0;
    std::int16_t m_x = 0, m_y = 0, m_cx = 300, m_cy = 300;
    CpfWnd* m_parent = nullptr;
    int m_iconId = -1;
    CqvString m_iconFile;
    bool m_parentDisabled = false;
    bool m_closeEnabled = true;
    bool m_continueModal = false;
    bool m_enteredIdle = false;
    int m_result = -1;
    CqvString m_caption;
    std::unique_ptr<CpfWnd> m_wnd;
    QEventLoop* m_loop = nullptr;
};
