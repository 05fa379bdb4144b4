// One tab of the owner-drawn tab strip: a button whose id is the tab id, drawn
// by the look and feel as a tab on the strip's side, that hands every key
// press but Enter to the strip for navigation.
#pragma once

#include "toolkit/widgets/CgdButton.h"

class CgdTabCtrlButton : public CgdButton {
public:
    // Bits of the tab flags, as the look and feel reads them in a draw state.
    static constexpr std::uint32_t kCurrentTab = 0x8;
    static constexpr std::uint32_t kPreviousTab = 0x200000;
    static constexpr std::uint32_t kFollowingTab = 0x400000;
    static constexpr int kEventKey = 4;

    CgdTabCtrlButton();
    ~CgdTabCtrlButton() override;
    const char* GetClassName() const override { return "CgdTabCtrlButton"; }

    void SetSide(int value) { side = value; }
    int GetSide() const { return side; }
    void SetPreferredWidth(int value) { preferredWidth = value; }
    int GetPreferredWidth() const { return preferredWidth; }
    void SetWidth(int value) { width = value; }
    int GetWidth() const { return width; }
    // Space between the text and either end of the tab.
    int GetPadding() const { return padding; }
    std::uint32_t GetTabFlags() const { return tabFlags; }
    bool IsCurrent() const { return (tabFlags & kCurrentTab) != 0; }
    void SetCurrentFlag(bool on) { SetTabFlag(kCurrentTab, on); }
    void SetFollowingFlag(bool on) { SetTabFlag(kFollowingTab, on); }
    void SetPreviousFlag(bool on) { SetTabFlag(kPreviousTab, on); }

    int GetButtonKind() const override { return 9; }
    std::uint32_t GetDrawState() const override;
    std::uint32_t ModifyStyle(std::uint32_t clear, std::uint32_t set) override;
    void OnCreated() override;
    void PaintContent(Cqv2DDraw* draw) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyRepeat(const CqvToolEvent& event) override;

private:
    void SetTabFlag(std::uint32_t flag, bool on);
    void TakePadding();
    void SendKey(const CqvToolEvent& event);

    int side = 1;
    std::uint32_t tabFlags = 0;
    int preferredWidth = 0;
    int width = 0;
    int padding = 6;
};
