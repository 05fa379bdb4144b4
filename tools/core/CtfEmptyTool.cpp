/*
 * Registers the idle tool by name during static initialisation and passes its two texts to the
 * assistant panel when there is a main window.
 */
#include "tools/core/CtfEmptyTool.h"

#include "platform/win/CpfClassRegistry.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/core/tfToolHost.h"

namespace {
const bool g_registered = CpfClassRegistry<CqvTool>::GetInstance().Register<CtfEmptyTool>("CtfEmptyTool");
} // namespace

std::int32_t CtfEmptyTool::GetHelpMessageId() const {
    (void)g_registered;
    // The assistant panel belongs to the main window.
    if (HasMainWindow())
        SetAssistantTexts(instructionText, keyHintsText);
    // -1 answers 8001067; other values, 0 included, go out unchanged.
    return helpMessageId == -1 ? kDefaultHelpMessage : helpMessageId;
}

void CtfEmptyTool::ShowAssistantTexts() {
    if (HasMainWindow())
        SetAssistantTexts(instructionText, keyHintsText);
}
