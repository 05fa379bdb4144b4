// A command shown with one picture and a text.
#pragma once

#include "toolkit/toolbars/CgdCommandBaseButton.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include "foundation/text/CqvString.h"

#include <memory>

class CgdCommandButton : public CgdCommandBaseButton {
public:
    CgdCommandButton(std::int32_t commandId, const CqvBitmapInfo& picture, const CqvString& text,
                     std::int32_t messageId);
    ~CgdCommandButton() override;

    // The constructor fills it, yet it is public and can be reset, so CgdMultiChoiceButton tests
    // it for null before each use.
    std::unique_ptr<CqvBitmapInfo> image;
    CqvString text;
};
