/*
 * Hands out one shared prompter through a bare pointer, so a bound prompter must stay alive until
 * another or null is bound.
 */
#include "toolkit/CqvMessagePrompter.h"

namespace {

CqvMessagePrompter* g_bound = nullptr;

} // namespace

CqvMessagePrompter::~CqvMessagePrompter() = default;

int CqvMessagePrompter::Prompt(const CqvString&, int, int) {
    return 0;
}

CqvMessagePrompter* CqvMessagePrompter::GetInstance() {
    static CqvMessagePrompter silent;
    return g_bound ? g_bound : &silent;
}

void CqvMessagePrompter::SetInstance(CqvMessagePrompter* prompter) {
    g_bound = prompter;
}
