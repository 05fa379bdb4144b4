// The idle tool of the workflow steps with nothing to do in the 3D views
// (loading images, exporting): it shows the step's texts in the assistant
// panel and reacts to no button. The step toolbars fill its texts before
// they activate it.
#pragma once

#include "foundation/text/CqvString.h"
#include "tools/core/CtfTool.h"

class CtfEmptyTool : public CtfTool {
public:
    static constexpr std::int32_t kDefaultHelpMessage = 8001067;

    const char* GetClassName() const override { return "CtfEmptyTool"; }
    // Shows the texts as the assistant does, then answers the help message.
    std::int32_t GetHelpMessageId() const override;
    void ShowAssistantTexts() override;

    CqvString instructionText;
    CqvString keyHintsText;
    // -1 answers the loading step's help.
    std::int32_t helpMessageId = -1;
};
