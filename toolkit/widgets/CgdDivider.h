// A grip with two small arrow buttons at its start, which the parent uses to
// fold the pane on one side or the other away. Orientation 0 is a vertical
// bar (left-right cursor, buttons at the top), 1 a horizontal one (up-down
// cursor, buttons at the left).
#pragma once

#include "toolkit/widgets/CgdGrip.h"

class CgdBitmapButton;

class CgdDivider : public CgdGrip {
public:
    // Codes the divider sends its parent when a button is clicked.
    static constexpr int kEventFirstButton = 30;
    static constexpr int kEventSecondButton = 31;

    CgdDivider();
    ~CgdDivider() override;
    const char* GetClassName() const override { return "CgdDivider"; }

    // Gives the buttons the pictures of the current orientation.
    virtual void SetBitmaps();

    // 0 and 1 pick the cursor; other values keep it. The second value is unused.
    void SetOrientation(int newOrientation, int unused = 0);
    int GetOrientation() const { return orientation; }
    void ShowButtons(bool on);
    void SetButtonsShown(bool on) { ShowButtons(on); }
    bool AreButtonsShown() const { return buttonsShown; }
    CgdBitmapButton* GetFirstButton() const { return firstButton; }
    CgdBitmapButton* GetSecondButton() const { return secondButton; }

    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void OnCreated() override;
    void OnAttached() override;
    void OnSized(int width, int height) override;
    void PaintContent(Cqv2DDraw* draw) override;

protected:
    void PlaceButtons();

    bool buttonsShown = false;
    CgdBitmapButton* firstButton = nullptr;
    CgdBitmapButton* secondButton = nullptr;
    int orientation = 0;
};
