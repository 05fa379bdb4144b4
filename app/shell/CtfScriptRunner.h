// Runs a script of user actions in the running program, one line per idle
// pass: open PATH, save [PATH], command ID, key KEYS, click VIEW X Y [ctrl]
// [image], tab N, answer N, ok, cancel, field ID TEXT, display ID,
// shot VIEW PNG, images PATH..., overview, quit.
// "overview" turns the active view, unlocked, to look down on the placed
// shot cameras and the objects they stand around, all of them in the window.
// "display" clicks the button or check box ID of the Display Properties
// panel (the active view's drawing options).
// "click ... image" takes X Y as a point of the photograph the view shows;
// "images" gives ahead the photographs that the next load-images wizard
// takes before its OK; "field" types TEXT into the field ID of the dialog
// of ours shown on top, or picks the first row of that list starting with it. Blank lines and lines starting with '#' are skipped. A line that is not one of these, or that cannot be
// carried out (a view that does not exist, a picture that cannot be written,
// nothing open to answer), ends the program with exit code 2 and names it.
#pragma once

#include <QObject>

#include <string>
#include <vector>

class CtfApp;
class QTimer;

class CtfScriptRunner : public QObject {
public:
    static constexpr int kBadLineExitCode = 2;

    struct Line {
        int number = 0;
        std::string text;
        std::string verb;
        std::vector<std::string> args; // the words after the verb
        std::string rest;              // everything after the verb, for paths
    };

    explicit CtfScriptRunner(CtfApp& app);
    ~CtfScriptRunner() override;

    // Reads and checks every line; false with the first bad line named in error.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);
    // The same without a runner: the good lines before the first bad one
    // are in lines when it answers false.
    static bool ParseText(const std::string& text, std::vector<Line>& lines, std::string& error);
    // Runs the lines from the next idle pass on.
    void Start();
    bool IsFinished() const { return m_next >= m_lines.size(); }
    const std::vector<Line>& GetLines() const { return m_lines; }

private:
    void Step();
    // False when the line cannot be carried out; why in error.
    bool Execute(const Line& line, std::string& error);
    void Fail(const Line& line, const std::string& why);
    void InstallWizardAnswer();

    CtfApp& m_app;
    std::vector<Line> m_lines;
    std::size_t m_next = 0;
    QTimer* m_timer = nullptr;
    bool m_failed = false;
    // Lines being carried out: more than one while a line's dialog runs.
    int m_running = 0;
    // The photographs of the next load-images wizard.
    std::vector<std::string> m_wizardImages;
    bool m_wizardHooked = false;
};
