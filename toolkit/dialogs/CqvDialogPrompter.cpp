#include "toolkit/dialogs/CqvDialogPrompter.h"

#include "toolkit/dialogs/CqvMessagePrompterWidget.h"
#include "toolkit/dialogs/CtkDialog.h"

#include "platform/files/pfRegularFile.h"

#include <QTimer>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <unistd.h>

namespace {

CqvDialogPrompter::ShownHook& BoundHook() {
    static CqvDialogPrompter::ShownHook hook;
    return hook;
}

// One decimal integer as "%d" reads it: blanks skipped, then an optional sign
// and digits; false when none or out of range.
bool ReadInt(const char*& at, int& value) {
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(at, &end, 10);
    if (end == at || errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    value = static_cast<int>(read);
    at = end;
    return true;
}

} // namespace

CqvDialogPrompter::CqvDialogPrompter(std::string answersFile) : file(std::move(answersFile)) {
    LoadRememberedAnswers();
}

CqvDialogPrompter::~CqvDialogPrompter() {
    SaveRememberedAnswers();
}

void CqvDialogPrompter::SetShownHook(ShownHook hook) {
    BoundHook() = std::move(hook);
}

std::map<int, int> CqvDialogPrompter::ParseAnswers(const std::string& text) {
    std::map<int, int> answers;
    const char* at = text.c_str();
    int count = 0;
    if (!ReadInt(at, count))
        return answers;
    // A huge count reads no further than the pairs that are there.
    for (int n = 0; n < count; ++n) {
        int id = 0, answer = 0;
        if (!ReadInt(at, id) || !ReadInt(at, answer))
            break;
        answers[id] = answer;
    }
    return answers;
}

std::string CqvDialogPrompter::FormatAnswers(const std::map<int, int>& answers) {
    std::string text = std::to_string(answers.size()) + "\n";
    for (const auto& [id, answer] : answers)
        text += std::to_string(id) + " " + std::to_string(answer) + "\n";
    return text;
}

void CqvDialogPrompter::LoadRememberedAnswers() {
    // Only a regular file: a FIFO would wait for a writer, a device never end.
    std::string text, why;
    if (!pf::ReadRegularFile(file, text, why))
        return;
    for (const auto& [id, answer] : ParseAnswers(text))
        remembered[id] = answer;
}

bool CqvDialogPrompter::SaveRememberedAnswers() const {
    if (file.empty())
        return false;
    // Written beside the file and renamed over it: a crash mid-write leaves
    // the old file whole. A link's target is replaced; a FIFO or a device
    // under that name is left alone.
    std::string target, why;
    if (!pf::ReplaceTarget(file, target, why))
        return false;
    const std::string temporary = target + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return false;
    const std::string text = FormatAnswers(remembered);
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void CqvDialogPrompter::ResetRememberedAnswers() {
    remembered.clear();
    SaveRememberedAnswers();
}

void CqvDialogPrompter::RememberAnswer(int promptId, int answer) {
    remembered[promptId] = answer;
    SaveRememberedAnswers();
}

int CqvDialogPrompter::Prompt(const char* text, int icon, int buttons, int promptId, int pictureId,
                              int defaultAnswer, int) {
    if (promptId != -1) {
        const auto found = remembered.find(promptId);
        if (found != remembered.end())
            return found->second;
    }
    if (defaultAnswer == kAnswerNone) {
        if (buttons == kButtonsOk || buttons == kButtonsOkCancel)
            defaultAnswer = kAnswerOk;
        else if (buttons == kButtonsRetryCancel)
            defaultAnswer = kAnswerRetry;
    }
    auto* widget = new CqvMessagePrompterWidget(icon, buttons, defaultAnswer, CqvString(text ? text : ""),
                                                pictureId, promptId != -1);
    // The dialog owns the widget.
    CtkDialog dialog(-1, widget, CqvRect(0, 0, 500, 400), 0, nullptr);
    int answer = CqvMessagePrompterWidget::ClosedAnswer(buttons);
    if (dialog.DoModal(title)) {
        if (const ShownHook& hook = BoundHook())
            QTimer::singleShot(0, [widget, &dialog, hook] { hook(*widget, dialog); });
        const bool notOk = dialog.RunModalLoop();
        if (!notOk)
            answer = widget->GetAnswer();
        if (promptId != -1 && answer != kAnswerNone && widget->IsDoNotAskAgainChecked())
            RememberAnswer(promptId, answer);
    }
    return answer;
}
