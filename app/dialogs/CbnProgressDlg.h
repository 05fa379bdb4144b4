// The general part of the progress dialogs: while long work runs on the
// user-interface thread, each progress notice pumps the pending window events
// (input to every other window but a prompt shown over it is swallowed,
// paints pass), refreshes the elapsed and remaining times at most once a
// second, and hands a pressed Cancel back to the work as the notice's answer.
#pragma once

#include "toolkit/dialogs/CbnDialog.h"

#include "kernel/data/CqvSubscriber.h"

class CbnProgressDlg : public CbnDialog, public CqvSubscriber {
public:
    static constexpr int kElapsedTextId = 20004;
    static constexpr int kTimeLeftTextId = 20005;

    explicit CbnProgressDlg(int templateId, QWidget* parent = nullptr);
    ~CbnProgressDlg() override;

    // Dispatches every pending event, the swallowed ones aside.
    void PumpMessages();
    // True when the time texts were refreshed.
    bool UpdateClock();
    void SetElapsedText(double milliseconds);
    void SetTimeLeftText(double milliseconds);
    // Does not close: the next progress notice stops the work.
    virtual void OnCancel();
    bool IsCancelled() const { return cancelled; }

    void Notify(CqvNotifier& notifier) override;

    // "%H:%M:%S" of whole seconds as a time of day: the hours wrap after 23.
    static CqvString FormatTime(double milliseconds);
    // Whether the event, on its way to that object, is input the filter swallows.
    bool Swallows(QObject* target, QEvent* event) const;

protected:
    void reject() override { OnCancel(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetItemText(int controlId, const CqvString& text);
    CqvString GetItemText(int controlId);
    void RepaintNow();

    CqvString caption;

private:
    bool cancelled = false;
    double lastClockUpdate = 0.0;
};
