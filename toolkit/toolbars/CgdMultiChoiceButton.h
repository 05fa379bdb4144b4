// The multi-choice button over a plain flat button: each command has one
// picture and a text.
#pragma once

#include "toolkit/widgets/CgdButton.h"
#include "toolkit/toolbars/CgdCommandButton.h"
#include "toolkit/toolbars/CgdMultiChoiceButtonT.h"

class CgdMultiChoiceButton : public CgdMultiChoiceButtonT<CgdButton, CgdCommandButton> {
public:
    CgdMultiChoiceButton();
    ~CgdMultiChoiceButton() override;
    const char* GetClassName() const override { return "CgdMultiChoiceButton"; }

    // The key is the value the bound data id answers for the command.
    void AddCommand(std::int32_t key, std::int32_t commandId, const CqvBitmapInfo& image,
                    const CqvString& text, std::int32_t messageId);

    CgdWidget* CreateToolBarButton(CgdToolBarCtrl* toolBar, const CgdCommandButton& command,
                                   int position) override;
    void ShowCommand(const CgdCommandButton& command) override;
};
