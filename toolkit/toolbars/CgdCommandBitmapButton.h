// A command shown with four pictures: normal, disabled, hot and pressed.
#pragma once

#include "toolkit/toolbars/CgdCommandBaseButton.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <memory>

class CgdCommandBitmapButton : public CgdCommandBaseButton {
public:
    CgdCommandBitmapButton(std::int32_t commandId, const CqvBitmapInfo& normal, const CqvBitmapInfo& disabled,
                           const CqvBitmapInfo& hot, const CqvBitmapInfo& pressed, std::int32_t messageId);
    ~CgdCommandBitmapButton() override;

    std::unique_ptr<CqvBitmapInfo> images[4];
};
