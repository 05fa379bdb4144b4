/*
 * Copies the four pictures into objects the command owns, in the fixed order normal, disabled,
 * hot, pressed. CgdMultiChoiceBitmapButton passes images[0] to images[3] on by position, so the
 * order must not change.
 */
#include "toolkit/toolbars/CgdCommandBitmapButton.h"

CgdCommandBitmapButton::CgdCommandBitmapButton(std::int32_t commandId, const CqvBitmapInfo& normal,
                                               const CqvBitmapInfo& disabled, const CqvBitmapInfo& hot,
                                               const CqvBitmapInfo& pressed, std::int32_t messageId)
    : CgdCommandBaseButton(commandId, messageId) {
    images[0] = std::make_unique<CqvBitmapInfo>(normal);
    images[1] = std::make_unique<CqvBitmapInfo>(disabled);
    images[2] = std::make_unique<CqvBitmapInfo>(hot);
    images[3] = std::make_unique<CqvBitmapInfo>(pressed);
}

CgdCommandBitmapButton::~CgdCommandBitmapButton() = default;
