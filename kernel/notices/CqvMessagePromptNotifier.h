// A message or a question for the user. The shell answers it before Publish
// returns: the answer field then holds the code of the button pressed.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvMessagePromptNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000003;
    static constexpr std::int32_t kSubId = 0;

    // Answer codes.
    static constexpr std::int32_t kOk = 1;
    static constexpr std::int32_t kCancel = 2;
    static constexpr std::int32_t kYes = 3;
    static constexpr std::int32_t kNo = 4;
    // Button sets.
    static constexpr std::int32_t kButtonsOk = 0;
    static constexpr std::int32_t kButtonsOkCancel = 1;
    static constexpr std::int32_t kButtonsYesNo = 2;
    static constexpr std::int32_t kButtonsYesNoCancel = 3;
    static constexpr std::int32_t kButtonsRetryCancel = 4;
    static constexpr std::int32_t kButtonsAbortRetryIgnore = 5;
    // Icon kinds.
    static constexpr std::int32_t kIconError = 0;
    static constexpr std::int32_t kIconWarning = 1;
    static constexpr std::int32_t kIconInformation = 2;
    static constexpr std::int32_t kIconQuestion = 3;

    CqvMessagePromptNotifier(const CqvString& message, std::int32_t iconKind, std::int32_t buttonSet,
                             std::int32_t defaultAnswer = 0)
        : CqvNotifier(kClassId, kSubId), m_message(message), m_iconKind(iconKind), m_buttonSet(buttonSet),
          m_answer(defaultAnswer) {}

    const CqvString& GetMessage() const { return m_message; }
    std::int32_t GetIconKind() const { return m_iconKind; }
    std::int32_t GetButtonSet() const { return m_buttonSet; }
    // In: the default answer (0 lets the prompter choose); out: the button pressed.
    std::int32_t GetAnswer() const { return m_answer; }
    void SetAnswer(std::int32_t answer) { m_answer = answer; }
    std::int32_t GetOptionKey() const { return m_optionKey; }
    void SetOptionKey(std::int32_t key) { m_optionKey = key; }
    std::int32_t GetRememberKey() const { return m_rememberKey; }
    void SetRememberKey(std::int32_t key) { m_rememberKey = key; }

private:
    CqvString m_message;
    std::int32_t m_iconKind;
    std::int32_t m_buttonSet;
    std::int32_t m_answer;
    std::int32_t m_optionKey = -1;
    std::int32_t m_rememberKey = -1;
};
