/*
 * Adapts the multi-choice template to commands with four pictures. AddCommand packs the pictures
 * into a command object and files it under its key. The template later hands that object to
 * ShowCommand to change this button's face, or to CreateToolBarButton to put a matching button
 * into the popup or the parent tool bar.
 */
#include "toolkit/toolbars/CgdMultiChoiceBitmapButton.h"

#include "toolkit/toolbars/CgdToolBarCtrl.h"

CgdMultiChoiceBitmapButton::CgdMultiChoiceBitmapButton() = default;

CgdMultiChoiceBitmapButton::~CgdMultiChoiceBitmapButton() {
    Detach();
}

void CgdMultiChoiceBitmapButton::AddCommand(std::int32_t key, std::int32_t commandId,
                                            const CqvBitmapInfo& normal, const CqvBitmapInfo& disabled,
                                            const CqvBitmapInfo& hot, const CqvBitmapInfo& pressed,
                                            std::int32_t messageId) {
    FileCommand(
        key, std::make_unique<CgdCommandBitmapButton>(commandId, normal, disabled, hot, pressed, messageId));
}

CgdWidget* CgdMultiChoiceBitmapButton::CreateToolBarButton(CgdToolBarCtrl* toolBar,
                                                           const CgdCommandBitmapButton& command,
                                                           int position) {
    if (!toolBar)
        return nullptr;
    // Dereferences all four pictures unchecked, relying on the command's constructor having filled
    // them.
    return toolBar->AddBitmapButton(command.commandId, *command.images[0], *command.images[1],
                                    *command.images[2], *command.images[3], CqvString(), command.messageId,
                                    position);
}

void CgdMultiChoiceBitmapButton::ShowCommand(const CgdCommandBitmapButton& command) {
    SetBitmaps(*command.images[0], *command.images[1], *command.images[2], *command.images[3]);
}
