/*
 * Shows the progress of running work in a dialog whose layout comes from the program's resources
 * or, failing that, from a text held here. Initialisation ties the bars and percentages to values
 * of the progress kernel, so no code here sets them. The two text lines arrive by another path, as
 * status notices handled in Notify. Whether the first bar shows is kept in a flag that can be set
 * at any time and is applied again on each ShowNow.
 */
#include "app/dialogs/CtfProgress1BarDlg.h"

#include "kernel/kernels/CqvProgressKernel.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "platform/win/CpfResourceTable.h"
#include "toolkit/controls/CbnProgressCtrl.h"
#include "toolkit/controls/CbnStaticInteger.h"
#include "toolkit/core/tkQtText.h"

namespace {

// The dialog's layout, in pixels, unless the program's resources carry one.
int EnsureTemplate() {
    // A layout already registered under this id wins. The numbers in the text below must agree
    // with the id constants of the class: 20002, for example, is kFirstBarId, which OnInitDialog
    // looks up.
    if (!CpfResourceTable::FindDialog(CtfProgress1BarDlg::kTemplateId)) {
        std::string error;
        CpfResourceTable::Load("dialog 118 424 185 Progress\n"
                               "  control static 1153 88 11 250 16 Line 1\n"
                               "  control static 1207 88 27 230 16 Line 2\n"
                               "  control static 20000 325 27 57 13 0\n"
                               "  control static 1311 391 27 14 13 %\n"
                               "  control progress 20002 88 48 325 13\n"
                               "  control progress 20003 88 86 325 13\n"
                               "  control static 20001 325 105 57 13 0\n"
                               "  control static 1308 391 105 14 13 %\n"
                               "  control static 20007 88 107 105 13 Elapsed Time:\n"
                               "  control static 20004 196 107 90 13 00:00:00\n"
                               "  control static 20008 88 125 105 13 Estimated Time Left:\n"
                               "  control static 20005 196 125 90 13 N/A\n"
                               "  control button 2 195 151 75 22 Cancel\n"
                               "end\n",
                               &error);
    }
    return CtfProgress1BarDlg::kTemplateId;
}

} // namespace

// EnsureTemplate runs while the base's arguments are evaluated, so its lookup and load come before
// the base constructor receives the id.
CtfProgress1BarDlg::CtfProgress1BarDlg(QWidget* parent) : CbnProgressDlg(EnsureTemplate(), parent) {
    SetGroup(kTemplateId);
}

void CtfProgress1BarDlg::OnInitDialog() {
    struct Binding {
        int controlId;
        std::int32_t dataId;
        bool bar;
    } const bindings[] = {
        {kFirstPercentId, CqvProgressKernel::kInnerPercentId, false},
        {kSecondPercentId, CqvProgressKernel::kOuterPercentId, false},
        {kFirstBarId, CqvProgressKernel::kInnerPercentId, true},
        {kSecondBarId, CqvProgressKernel::kOuterPercentId, true},
    };
    // A bar and its percentage share one data id, so both follow the same value: inner for the
    // first pair, outer for the second.
    for (const Binding& b : bindings) {
        // A control the dialog lacks is simply not bound.
        if (!GetItem(b.controlId))
            continue;
        QWidget* wrapper = nullptr;
        if (b.bar) {
            auto* bar = new CbnProgressCtrl;
            bar->SetRange(0, 100);
            wrapper = bar;
        } else {
            wrapper = new CbnStaticInteger;
        }
        // The data binding is made only once the wrapper is attached. A wrapper that was refused
        // still belongs to this loop and is deleted here.
        if (BindControl(b.controlId, wrapper))
            BindChild(b.controlId, b.dataId);
        else
            delete wrapper;
    }
}

// The flag is stored even when the controls don't exist yet. The percent sign is a separate
// control and has to be hidden along with the number.
void CtfProgress1BarDlg::SetShowFirstBar(bool show) {
    showFirstBar = show;
    for (int id : {kFirstBarId, kFirstPercentId, kFirstPercentSignId})
        if (QWidget* item = GetItem(id))
            item->setVisible(show);
}

void CtfProgress1BarDlg::SetTitle(const CqvString& text) {
    caption = text;
    setWindowTitle(tkToQString(text));
}

// The flag is applied after Show and before the repaint, so the first painted state already has
// the chosen bars.
void CtfProgress1BarDlg::ShowNow() {
    Show(true);
    SetShowFirstBar(showFirstBar);
    RepaintNow();
}

// Only hides the window; the object stays and ShowNow can bring it back.
void CtfProgress1BarDlg::Close() {
    hide();
}

void CtfProgress1BarDlg::Notify(CqvNotifier& notifier) {
    if (notifier.GetClassId() == CqvStatusNotifier::kClassId && notifier.GetSubId() == CqvStatusNotifier::kSubId) {
        auto* status = dynamic_cast<CqvStatusNotifier*>(&notifier);
        if (!status)
            return;
        // A notice may carry either text or both; a line whose text is absent keeps what it showed
        // before.
        if (status->HasTitle())
            SetItemText(kLine1Id, status->GetTitle());
        if (status->HasMessage())
            SetItemText(kLine2Id, status->GetMessage());
        if (status->IsNoCancel())
            if (QWidget* cancel = GetItem(kCancelId))
                cancel->setEnabled(false);
        // Status notices end here; all other notices go on to the base class.
        return;
    }
    CbnProgressDlg::Notify(notifier);
}
