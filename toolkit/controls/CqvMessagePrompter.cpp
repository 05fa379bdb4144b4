/*
 * Reduces the other prompt forms to the virtual one taking a plain char text, so a derived
 * prompter that overrides it also serves the string, message id and short forms. GetInstance picks
 * the prompter that callers use.
 */
#include "toolkit/controls/CqvMessagePrompter.h"

#include "foundation/text/CqvMessageServer.h"

namespace {

// Not owned: a bound prompter must stay alive until another one or null is bound.
CqvMessagePrompter* g_bound = nullptr;

} // namespace

CqvMessagePrompter::~CqvMessagePrompter() = default;

int CqvMessagePrompter::Prompt(const char*, int, int, int, int, int, int) {
    return kAnswerNone;
}

int CqvMessagePrompter::Prompt(const CqvString& text, int icon, int buttons, int promptId, int pictureId,
                               int defaultAnswer, int reserved) {
    return Prompt(text.ToCharString(), icon, buttons, promptId, pictureId, defaultAnswer, reserved);
}

int CqvMessagePrompter::Prompt(std::int32_t messageId, int icon, int buttons, int promptId, int pictureId,
                               int defaultAnswer, int reserved) {
    const CqvString text = CqvMessageServer::GetInstance().GetMessage(messageId);
    return Prompt(text.ToCharString(), icon, buttons, promptId, pictureId, defaultAnswer, reserved);
}

int CqvMessagePrompter::Prompt(const CqvString& text, int buttonKind, int promptId) {
    // The short form shows no picture (-1) and leaves the default answer to the button set (0).
    return Prompt(text, kIconWarning, buttonKind, promptId, -1, 0, -1);
}

CqvMessagePrompter* CqvMessagePrompter::GetInstance() {
    // Built on the first call, so callers get a usable prompter even before one is bound.
    static CqvMessagePrompter silent;
    return g_bound ? g_bound : &silent;
}

void CqvMessagePrompter::SetInstance(CqvMessagePrompter* prompter) {
    g_bound = prompter;
}
