/*
 * Adapts the multi-choice template to flat buttons with one picture per command. Commands filed by
 * AddCommand come back through ShowCommand, which changes the picture but not the text, and
 * through CreateToolBarButton, which passes on both.
 */
#include "toolkit/toolbars/CgdMultiChoiceButton.h"

#include "toolkit/toolbars/CgdToolBarCtrl.h"

CgdMultiChoiceButton::CgdMultiChoiceButton() {
    SetFlat(true);
}

CgdMultiChoiceButton::~CgdMultiChoiceButton() {
    Detach();
}

void CgdMultiChoiceButton::AddCommand(std::int32_t key, std::int32_t commandId, const CqvBitmapInfo& image,
                                      const CqvString& text, std::int32_t messageId) {
    FileCommand(key, std::make_unique<CgdCommandButton>(commandId, image, text, messageId));
}

CgdWidget* CgdMultiChoiceButton::CreateToolBarButton(CgdToolBarCtrl* toolBar, const CgdCommandButton& command,
                                                     int position) {
    if (!toolBar)
        return nullptr;
    // Without a picture a default one is passed, so the button still gets its text.
    const CqvBitmapInfo image = command.image ? *command.image : CqvBitmapInfo();
    return toolBar->AddButton(command.commandId, image, command.text, command.messageId, position);
}

void CgdMultiChoiceButton::ShowCommand(const CgdCommandButton& command) {
    if (command.image)
        SetImage(*command.image);
}
