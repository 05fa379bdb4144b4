// A command of a multi-choice button: the command it runs and the catalogue
// message whose third line is its tool tip.
#pragma once

#include <cstdint>

class CgdCommandBaseButton {
public:
    CgdCommandBaseButton() = default;
    CgdCommandBaseButton(std::int32_t commandId, std::int32_t messageId)
        : commandId(commandId), messageId(messageId) {}
    virtual ~CgdCommandBaseButton();

    std::int32_t commandId = -1;
    std::int32_t messageId = -1;
};
