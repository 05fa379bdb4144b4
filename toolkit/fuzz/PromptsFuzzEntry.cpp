/*
 * Checks that remembered answers survive being written and read again, comparing parsed answers
 * because the input text may be in another form.
 */
#include "toolkit/fuzz/PromptsFuzzEntry.h"

#include "toolkit/dialogs/CqvDialogPrompter.h"

#include <string>

bool tkFuzzPromptAnswers(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::map<int, int> answers = CqvDialogPrompter::ParseAnswers(text);
    const std::string written = CqvDialogPrompter::FormatAnswers(answers);
    if (CqvDialogPrompter::ParseAnswers(written) != answers)
        return false;
    // One count line, then one line per answer.
    std::size_t lines = 0;
    for (char c : written)
        if (c == '\n')
            ++lines;
    // Three answers need four newlines, and no answers still need one.
    return lines == answers.size() + 1 && !written.empty() && written.back() == '\n';
}
