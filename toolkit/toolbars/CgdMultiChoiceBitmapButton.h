// The multi-choice button over a picture button: each command has four
// pictures (normal, disabled, hot, pressed).
#pragma once

#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/toolbars/CgdCommandBitmapButton.h"
#include "toolkit/toolbars/CgdMultiChoiceButtonT.h"

class CgdMultiChoiceBitmapButton : public CgdMultiChoiceButtonT<CgdBitmapButton, CgdCommandBitmapButton> {
public:
    CgdMultiChoiceBitmapButton();
    ~CgdMultiChoiceBitmapButton() override;
    const char* GetClassName() const override { return "CgdMultiChoiceBitmapButton"; }

    // The key is the value the bound data id answers for the command.
    void AddCommand(std::int32_t key, std::int32_t commandId, const CqvBitmapInfo& normal,
                    const CqvBitmapInfo& disabled, const CqvBitmapInfo& hot, const CqvBitmapInfo& pressed,
                    std::int32_t messageId);

    CgdWidget* CreateToolBarButton(CgdToolBarCtrl* toolBar, const CgdCommandBitmapButton& command,
                                   int position) override;
    void ShowCommand(const CgdCommandBitmapButton& command) override;
};
