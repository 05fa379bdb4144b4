// The workflow bar's content: the workflow tabs on the left, a separator,
// and the standard toolbar at the right, centred in the bar's height.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CgdSeparator;
class CtfStandardToolbar;
class CtfWorkflowCtrl;

class CtfMainToolbar : public CgdWidget {
public:
    static constexpr int kWorkflowId = 0;
    static constexpr int kSeparatorId = 1;
    static constexpr int kStandardId = 2;
    // The standard toolbar's size is what its layout asks for at this width.
    static constexpr int kStandardOfferedWidth = 100;

    CtfMainToolbar();
    ~CtfMainToolbar() override;
    const char* GetClassName() const override { return "CtfMainToolbar"; }

    // Makes the tabs, the separator and the standard toolbar, in that order.
    void OnCreated() override;
    // Places the children in the new size.
    void OnSized(int width, int height) override;

    CtfWorkflowCtrl* GetWorkflowCtrl() const;
    CgdSeparator* GetSeparator() const;
    CtfStandardToolbar* GetStandardToolbar() const;
    int GetMargin() const { return m_margin; }
    int GetSpacing() const { return m_spacing; }
    int GetStandardWidth() const { return m_standardWidth; }
    int GetStandardHeight() const { return m_standardHeight; }

private:
    void LayoutChildren();

    int m_margin = 5;
    int m_spacing = 8;
    int m_standardWidth = kStandardOfferedWidth;
    int m_standardHeight = 0;
};
