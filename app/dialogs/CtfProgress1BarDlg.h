// The progress dialog the program shows: the two status lines of the work's
// status notices, the first bar (which can be hidden) and the second bar
// with their percentages, the times and Cancel.
#pragma once

#include "app/dialogs/CbnProgressDlg.h"

class CbnProgressCtrl;
class CbnStaticInteger;

class CtfProgress1BarDlg : public CbnProgressDlg {
public:
    static constexpr int kTemplateId = 118;
    static constexpr int kLine1Id = 1153;
    static constexpr int kLine2Id = 1207;
    static constexpr int kFirstPercentId = 20000;
    static constexpr int kSecondPercentId = 20001;
    static constexpr int kFirstPercentSignId = 1311;
    static constexpr int kFirstBarId = 20002;
    static constexpr int kSecondBarId = 20003;

    explicit CtfProgress1BarDlg(QWidget* parent = nullptr);

    void SetShowFirstBar(bool show);
    bool GetShowFirstBar() const { return showFirstBar; }
    void SetTitle(const CqvString& text);
    void ShowNow();
    void Close();

    void Notify(CqvNotifier& notifier) override;

    CqvString GetLine1() { return GetItemText(kLine1Id); }
    CqvString GetLine2() { return GetItemText(kLine2Id); }
    CqvString GetElapsedText() { return GetItemText(kElapsedTextId); }
    CqvString GetTimeLeftText() { return GetItemText(kTimeLeftTextId); }

protected:
    void OnInitDialog() override;

private:
    bool showFirstBar = true;
};
