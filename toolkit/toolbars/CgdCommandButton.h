// A command shown with one picture and a text.
#pragma once

#include "toolkit/CgdCommandBaseButton.h"
#include "toolkit/CqvBitmapInfo.h"

#include "foundation/CqvString.h"

#include <memory>

class CgdCommandButton : public CgdCommandBaseButton {
public:
    CgdCommandButton(std::int32_t commandId, const CqvBitmapInfo& picture, const CqvString& text,
                     std::int32_t messageId);
    ~CgdCommandButton() override;

    std::unique_ptr<CqvBitmapInfo> image;
    CqvString text;
};
