// What one run of a window of ours needs around it: the widget server its
// controls bind to and the look that draws their labels and buttons. The
// start-up names neither yet, so a run names each one missing for itself and
// takes it back afterwards.
#pragma once

#include <memory>

class ClfLookAndFeelHandler;
class CqvWidgetServer;

class CtfDialogRun {
public:
    // resetCommand: a command whose edited values go back to the stored ones
    // first, so a run never shows an earlier run's cancelled edits; -1 none.
    explicit CtfDialogRun(int resetCommand = -1);
    ~CtfDialogRun();
    CtfDialogRun(const CtfDialogRun&) = delete;
    CtfDialogRun& operator=(const CtfDialogRun&) = delete;

private:
    CqvWidgetServer* m_previousServer;
    std::unique_ptr<ClfLookAndFeelHandler> m_look;
};
