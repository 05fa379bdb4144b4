// The one message prompter of the program: shows a modal prompt and answers
// the button pressed. The program binds the dialog prompter at start-up; the
// base shows nothing and answers 0.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>

class CqvMessagePrompter {
public:
    // Icon kinds.
    static constexpr int kIconError = 0;
    static constexpr int kIconWarning = 1;
    static constexpr int kIconInformation = 2;
    static constexpr int kIconQuestion = 3;
    // Button sets.
    static constexpr int kButtonsOk = 0;
    static constexpr int kButtonsOkCancel = 1;
    static constexpr int kButtonsYesNo = 2;
    static constexpr int kButtonsYesNoCancel = 3;
    static constexpr int kButtonsRetryCancel = 4;
    static constexpr int kButtonsAbortRetryIgnore = 5;
    // Answer codes: the program's own values, also those of "prompts.ini".
    static constexpr int kAnswerNone = 0;
    static constexpr int kAnswerOk = 1;
    static constexpr int kAnswerCancel = 2;
    static constexpr int kAnswerYes = 3;
    static constexpr int kAnswerNo = 4;
    static constexpr int kAnswerAbort = 5;
    static constexpr int kAnswerRetry = 6;
    static constexpr int kAnswerIgnore = 7;

    virtual ~CqvMessagePrompter();

    // The full prompt. Prompt id -1: never remembered; picture -1: none;
    // default answer 0: the set's own default; the last argument is unused.
    virtual int Prompt(const char* text, int icon, int buttons, int promptId, int pictureId, int defaultAnswer,
                       int reserved);
    int Prompt(const CqvString& text, int icon, int buttons, int promptId, int pictureId, int defaultAnswer,
               int reserved);
    // The text of a catalogue message (empty when it has none).
    int Prompt(std::int32_t messageId, int icon, int buttons, int promptId, int pictureId, int defaultAnswer,
               int reserved);
    // The short form: a warning.
    virtual int Prompt(const CqvString& text, int buttonKind, int promptId);

    virtual void SetTitle(const CqvString&) {}
    virtual bool HasRememberedAnswers() const { return false; }
    virtual void ResetRememberedAnswers() {}

    // The bound prompter, else a silent one.
    static CqvMessagePrompter* GetInstance();
    // Binds a prompter the caller keeps; null restores the silent one.
    static void SetInstance(CqvMessagePrompter* prompter);
};
