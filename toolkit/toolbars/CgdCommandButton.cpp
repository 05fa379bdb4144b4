/*
 * Builds a command around its own heap copy of the picture, so the image pointer is set from the
 * start.
 */
#include "toolkit/toolbars/CgdCommandButton.h"

CgdCommandButton::CgdCommandButton(std::int32_t commandId, const CqvBitmapInfo& picture,
                                   const CqvString& text, std::int32_t messageId)
    : CgdCommandBaseButton(commandId, messageId), image(std::make_unique<CqvBitmapInfo>(picture)),
      text(text) {}

CgdCommandButton::~CgdCommandButton() = default;
