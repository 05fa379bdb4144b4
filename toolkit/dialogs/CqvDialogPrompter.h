// The prompter the program binds: shows each prompt in a modal dialog and
// remembers the answers the user asked not to be asked for again, in a small
// text file ("prompts.ini" in the settings folder). A new answer is written at
// once, through a temporary file, so a crash keeps it.
#pragma once

#include "toolkit/controls/CqvMessagePrompter.h"

#include <functional>
#include <map>
#include <string>

class CqvMessagePrompterWidget;
class CtkDialog;

class CqvDialogPrompter : public CqvMessagePrompter {
public:
    // Reads the remembered answers from that file (none when it cannot be read).
    explicit CqvDialogPrompter(std::string answersFile);
    ~CqvDialogPrompter() override;

    using CqvMessagePrompter::Prompt;
    int Prompt(const char* text, int icon, int buttons, int promptId, int pictureId, int defaultAnswer,
               int reserved) override;

    void SetTitle(const CqvString& caption) override { title = caption; }
    const CqvString& GetTitle() const { return title; }
    bool HasRememberedAnswers() const override { return !remembered.empty(); }
    void ResetRememberedAnswers() override;
    const std::map<int, int>& GetRememberedAnswers() const { return remembered; }

    // Stores an answer and writes the file at once.
    void RememberAnswer(int promptId, int answer);

    // The answers of a file's text: a count, then "id answer" pairs; reading
    // stops at the first pair that is not two integers.
    static std::map<int, int> ParseAnswers(const std::string& text);
    static std::string FormatAnswers(const std::map<int, int>& answers);
    // False when the file could not be written; the old one then stays.
    bool SaveRememberedAnswers() const;
    void LoadRememberedAnswers();

    // Called once each prompt dialog runs (tests answer it from here).
    using ShownHook = std::function<void(CqvMessagePrompterWidget&, CtkDialog&)>;
    static void SetShownHook(ShownHook hook);

private:
    std::string file;
    CqvString title;
    std::map<int, int> remembered;
};
