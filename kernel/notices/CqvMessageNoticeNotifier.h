// A message for the user that asks for nothing (a calibration made while the
// user goes on clicking): the shell shows it without stopping the user, and
// Publish returns at once.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvMessageNoticeNotifier : public CqvNotifier {
public:
    // A prompt's class, a sub id of its own: whoever hears prompts hears notices.
    static constexpr std::int32_t kClassId = CqvMessagePromptNotifier::kClassId;
    static constexpr std::int32_t kSubId = 1;

    explicit CqvMessageNoticeNotifier(const CqvString& message)
        : CqvNotifier(kClassId, kSubId), m_message(message) {}
    const CqvString& GetMessage() const { return m_message; }

private:
    CqvString m_message;
};
