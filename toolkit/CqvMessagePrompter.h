// The one message prompter of the program: shows a modal prompt and answers
// the button pressed. The dialogs of the application bind the real one; the
// base shows nothing and answers 0.
#pragma once

#include "foundation/CqvString.h"

class CqvMessagePrompter {
public:
    virtual ~CqvMessagePrompter();
    // With prompt id -1 nothing is remembered.
    virtual int Prompt(const CqvString& text, int buttonKind, int promptId);

    // The bound prompter, else a silent one.
    static CqvMessagePrompter* GetInstance();
    // Binds a prompter the caller keeps; null restores the silent one.
    static void SetInstance(CqvMessagePrompter* prompter);
};
