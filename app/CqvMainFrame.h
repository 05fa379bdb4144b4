// The answers of the shell to the kernels' questions: a message prompt is
// shown with the message prompter and its answer written back; the question
// whether a file may be overwritten gets Yes or No; a new preferences file
// path goes into the profile.
#pragma once

#include "kernel/CqvSubscriber.h"

class CqvMainFrame : public CqvSubscriber {
public:
    CqvMainFrame();
    ~CqvMainFrame() override;

    void Notify(CqvNotifier& notifier) override;
};
