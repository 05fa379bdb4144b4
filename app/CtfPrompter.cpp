/*
 * Shows a prompt as a modal message box and returns the number of the chosen answer, or takes the
 * answer from a queue without showing a box. Answer serves both cases: it closes the box that is
 * open, or queues its value for a later Prompt.
 */
#include "app/CtfPrompter.h"

#include "platform/qt/CpfQtBackend.h"

#include <QMessageBox>

namespace {

// Pairs the program's answer numbers with Qt's buttons.
struct ButtonOfAnswer {
    int answer;
    QMessageBox::StandardButton button;
};

constexpr ButtonOfAnswer kButtons[] = {
    {1, QMessageBox::Ok},    {2, QMessageBox::Cancel}, {3, QMessageBox::Yes},    {4, QMessageBox::No},
    {5, QMessageBox::Abort}, {6, QMessageBox::Retry},  {7, QMessageBox::Ignore},
};

QMessageBox::StandardButtons ButtonsOfSet(int set) {
    switch (set) {
    case 1:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case 2:
        return QMessageBox::Yes | QMessageBox::No;
    case 3:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case 4:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case 5:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    default:
        return QMessageBox::Ok;
    }
}

// Closing the prompt without a button.
int ClosedAnswer(int set) {
    // Reached when the box's result matches no entry of kButtons.
    switch (set) {
    case 0:
        return 1;
    case 2:
    case 5:
        return 0;
    default:
        return 2;
    }
}

} // namespace

CtfPrompter::CtfPrompter() = default;

CtfPrompter::~CtfPrompter() = default;

int CtfPrompter::Prompt(const CqvString& text, int buttonSet, int) {
    m_texts.emplace_back(text.ToCharString());
    if (!m_ahead.empty()) {
        // Queued answers go out in order, one per prompt: after Answer(3) and Answer(4), the next
        // two prompts return 3 and 4.
        const int answer = m_ahead.front();
        m_ahead.pop_front();
        return answer;
    }
    // Over the window that asks (a dialog, else the main window): centred on
    // it and kept above it, with or without a window manager.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tessaform"), QString::fromUtf8(text.ToCharString()),
                    ButtonsOfSet(buttonSet), CpfQtBackend::GetInstance().OwnerWidgetOf(nullptr));
    // The box lives on the stack, so m_box may point to it only while exec runs. The event loop
    // inside exec is what lets Answer be called meanwhile.
    m_box = &box;
    m_forced = 0;
    const int result = box.exec();
    m_box = nullptr;
    if (m_forced != 0)
        return m_forced;
    for (const ButtonOfAnswer& b : kButtons)
        if (result == b.button)
            return b.answer;
    return ClosedAnswer(buttonSet);
}

void CtfPrompter::Answer(int answer) {
    if (m_box == nullptr) {
        m_ahead.push_back(answer);
        return;
    }
    m_forced = answer;
    // Ends exec with a result that fits no button. Prompt then returns m_forced, unless that is 0,
    // which counts as closing the box.
    m_box->done(QMessageBox::NoButton);
}
