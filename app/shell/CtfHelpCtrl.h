// The text of the Assistant panel: the active tool's help text, then a line of
// the keys the tool takes (red) and the instruction of its current step
// (blue, after "> "), on a light yellow ground. The help text follows the
// active tool at each idle pass; the two lines come from the tools.
#pragma once

#include "toolkit/widgets/CgdExtendedStatic.h"

#include <cstdint>

class CtfHelpCtrl : public CgdExtendedStatic {
public:
    CtfHelpCtrl();
    const char* GetClassName() const override { return "CtfHelpCtrl"; }

    // An empty text clears the line; any other shows as "> " and the text.
    void SetInstruction(const CqvString& text);
    void SetKeyHints(const CqvString& text);
    // Red, green, blue.
    void SetInstructionColor(const CqvColor& color) { m_instructionColor = color; }
    void SetKeyHintColor(const CqvColor& color) { m_keyHintColor = color; }

    const CqvString& GetInstruction() const { return m_instruction; }
    const CqvString& GetKeyHints() const { return m_keyHints; }
    std::int32_t GetShownHelpId() const { return m_shownHelpId; }
    const CqvColor& GetInstructionColor() const { return m_instructionColor; }
    const CqvColor& GetKeyHintColor() const { return m_keyHintColor; }

    // The help text of the tool that the controller names for help, fetched
    // again when that tool's help id changed or a line was set since.
    void RefreshToolHelp();
    // The composed text measured in the client area; the widget takes its size.
    void UpdateLayout(bool redraw);

    void Relayout(bool redraw) override { UpdateLayout(redraw); }
    void PaintContent(Cqv2DDraw* draw) override;
    void OnIdleUpdate() override { RefreshToolHelp(); }

private:
    std::int32_t m_shownHelpId = -1;
    CqvString m_instruction;
    CqvString m_keyHints;
    bool m_layoutStale = false;
    CqvColor m_instructionColor{0, 0, 255};
    CqvColor m_keyHintColor{255, 0, 0};
};
