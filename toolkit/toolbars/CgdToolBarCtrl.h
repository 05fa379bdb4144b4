// The owner-drawn tool bar: a row or column of flat command buttons, picture
// buttons, separators and data-bound widgets in a box layout. Each button
// stands for a command of the main frame: the idle pass lets the frame's
// handlers enable and check it, the pointer over it shows its prompt in the
// frame's status bar, and a click sends the command to the frame.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

#include "foundation/geometry/CqvSize.h"

#include <cstdint>
#include <map>

class CgdBitmapButton;
class CgdButton;
class CgdSeparator;
class CpfCmdTarget;
class CpfWnd;
class CqvBitmapInfo;

class CgdToolBarCtrl : public CgdWidget {
public:
    // A click on a button of this command expands the multi-choice button
    // that owns the bar; one of the other does nothing. Neither takes part
    // in the command update.
    static constexpr std::int32_t kExpandCommand = 1000000;
    static constexpr std::int32_t kInertCommand = 1000001;
    // The frame's idle prompt, "Ready".
    static constexpr UINT kIdlePrompt = 57345;

    CgdToolBarCtrl();
    ~CgdToolBarCtrl() override;
    const char* GetClassName() const override { return "CgdToolBarCtrl"; }

    // childId -1 takes the next automatic id. Null when the child cannot be
    // made (an id already taken, no window).
    CgdButton* AddButton(std::int32_t commandId, const CqvBitmapInfo& picture, const CqvString& name,
                         std::int32_t messageId, int childId = -1);
    // Pictures normal, disabled, hot and pressed.
    CgdBitmapButton* AddBitmapButton(std::int32_t commandId, const CqvBitmapInfo& normal,
                                     const CqvBitmapInfo& disabled, const CqvBitmapInfo& hot,
                                     const CqvBitmapInfo& pressed, const CqvString& name,
                                     std::int32_t messageId, int childId = -1);
    CgdSeparator* AddSeparator(int childId = -1);
    // A widget the caller created as a child of the bar, bound to the data id.
    void AddWidget(std::int32_t dataId, CgdWidget* widget);
    void RegisterCommand(std::int32_t commandId, CgdWidget* widget, std::int32_t messageId);
    // Files the widget under another command and tool tip, without a new layout.
    void ReplaceCommand(std::int32_t commandId, CgdWidget* widget, std::int32_t messageId);
    int NextChildId();
    // The names the multi-choice buttons were written with.
    void SetCommand(std::int32_t commandId, CgdWidget* widget, std::int32_t messageId) {
        ReplaceCommand(commandId, widget, messageId);
    }
    void Relayout() { UpdateLayout(); }

    void SetButtonSize(const CqvSize& size) { buttonSize = size; }
    const CqvSize& GetButtonSize() const { return buttonSize; }
    void SetSeparatorSize(int size) { separatorSize = size; }
    int GetSeparatorSize() const { return separatorSize; }
    // 0 fits the bar to one column, 1 to one row, 2 flows the children
    // within the bar's width.
    void SetLayoutMode(int mode) { layoutMode = mode; }
    int GetLayoutMode() const { return layoutMode; }

    // -1 when the child has none.
    std::int32_t GetCommand(int childId) const;
    std::int32_t GetHelpMessage(int childId) const;

    // The application's main window when it routes commands (a frame), else null.
    virtual CpfWnd* GetMainFrame() const;

    void UpdateLayout() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void OnIdleUpdate() override;

    // A tool bar takes no part in data exchange itself.
    void UpdateValue() override {}
    bool StoreValue() override { return false; }

private:
    void MarkToolBarItem(CgdWidget* widget);
    void SetToolTipOf(CgdWidget* widget, std::int32_t messageId);
    // Whether the id can be given to a new child; -1 picks the next automatic one.
    int ClaimChildId(int childId);

    int layoutMode = 1;
    int separatorSize = 6;
    CqvSize buttonSize{32, 32};
    int nextChildId = 0;
    std::map<std::int32_t, std::int32_t> commands;
    std::map<std::int32_t, std::int32_t> helpMessages;
};
