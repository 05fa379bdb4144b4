// The program's message prompter on Qt's message box. Answers can be given
// ahead (a script's "answer N"): the next prompt then takes the first of them
// without showing anything. A prompt on screen can be answered from outside
// (Answer), which closes it.
#pragma once

#include "toolkit/controls/CqvMessagePrompter.h"

#include <deque>
#include <string>
#include <vector>

class QMessageBox;

class CtfPrompter : public CqvMessagePrompter {
public:
    CtfPrompter();
    ~CtfPrompter() override;

    // Every form of prompt ends here. Answers 1 OK, 2 Cancel, 3 Yes, 4 No,
    // 5 Abort, 6 Retry, 7 Ignore; 0 when closed where the set has no answer.
    using CqvMessagePrompter::Prompt;
    int Prompt(const char* text, int icon, int buttons, int promptId, int pictureId, int defaultAnswer,
               int reserved) override;

    // The prompt on screen takes the answer at once; without one it waits
    // for the next prompt.
    void Answer(int answer);
    bool IsShowing() const { return m_box != nullptr; }
    // Forgets the answers given ahead that no prompt took.
    void ClearAhead() { m_ahead.clear(); }
    // Every prompt's text, in order.
    const std::vector<std::string>& GetTexts() const { return m_texts; }

private:
    std::deque<int> m_ahead;
    QMessageBox* m_box = nullptr;
    int m_forced = 0;
    std::vector<std::string> m_texts;
};
