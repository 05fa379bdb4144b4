/*
 * Keeps a progress dialog alive while work blocks the user-interface thread. The constructor
 * subscribes to progress notices and puts an event filter on the whole application. Each notice
 * enters Notify, which pumps pending events through that filter, lets UpdateClock refresh the
 * times, and then answers the work if Cancel was pressed. OnCancel itself stops nothing: it sets a
 * flag that stays set for the life of the dialog, and the work learns of it from a progress
 * notice.
 */
#include "app/dialogs/CbnProgressDlg.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvProgressKernel.h"
#include "kernel/notices/CqvProgressNotifier.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/tkDialogItems.h"
#include "toolkit/core/tkQtText.h"

#include "foundation/text/CqvMessageServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstdio>

namespace {

// The fallback is shown when the catalogue gives an empty text for the id.
CqvString CatalogueText(std::int32_t id, const char* fallback) {
    CqvString text = CqvMessageServer::GetInstance().GetMessage(id);
    return text.IsEmpty() ? CqvString(fallback) : text;
}

// Types not listed here, such as paint, resize and timer events, are not input, so windows behind
// the dialog still redraw while their clicks and keys are held back.
bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

CbnProgressDlg::CbnProgressDlg(int templateId, QWidget* parent) : CbnDialog(templateId, parent) {
    Subscribe(CqvProgressNotifier::kClassId);
    // Input to the rest of the program waits while the work runs.
    qApp->installEventFilter(this);
}

CbnProgressDlg::~CbnProgressDlg() {
    qApp->removeEventFilter(this);
    UnsubscribeAll();
}

bool CbnProgressDlg::Swallows(QObject* target, QEvent* event) const {
    if (!IsInput(event->type()))
        return false;
    // Windows pass their input on to their widgets, which are judged here.
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget == nullptr)
        return false;
    // A prompt the work shows runs modal over this dialog: its input, and
    // that of its popups, is the user's answer. Qt keeps it from the other
    // windows while it runs.
    const QWidget* modal = QApplication::activeModalWidget();
    // The walk goes from the target up through its parents. A button of this dialog reaches the
    // dialog and passes; an editor in the main window runs out of parents and is swallowed. With
    // no modal window, modal is null and the second test matches nothing.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (w == this || (w == modal && w->isWindow()))
            return false;
    return true;
}

// Returning true ends the event here, before its target sees it.
bool CbnProgressDlg::eventFilter(QObject* watched, QEvent* event) {
    if (Swallows(watched, event))
        return true;
    return CbnDialog::eventFilter(watched, event);
}

// Runs handlers from inside the work's own call stack: a click on Cancel reaches OnCancel before
// this returns. OnCancel pumps too, so calls can nest.
void CbnProgressDlg::PumpMessages() {
    QApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::AllEvents);
}

CqvString CbnProgressDlg::FormatTime(double milliseconds) {
    double seconds = std::trunc(milliseconds * 0.001);
    // Written as a negated test so that NaN, which fails every comparison, becomes zero along with
    // negative times.
    if (!(seconds >= 0.0))
        seconds = 0.0;
    // Beyond this bound, infinity included, the time reads as zero, because converting a double
    // that does not fit into long long is undefined.
    const long long whole = seconds > 9.0e15 ? 0 : static_cast<long long>(seconds);
    // Hours go on past a day: a long run reads "25:01:01", never a small time.
    char text[32];
    // 3725999 ms is cut to 3725 s: 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5
    // seconds, giving "01:02:05".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, (whole / 60) % 60, whole % 60);
    return CqvString(text);
}

// Picks the setter by the kind of widget found; an item of another kind gets the text as its
// window title, and a missing item is ignored.
void CbnProgressDlg::SetItemText(int controlId, const CqvString& text) {
    QWidget* item = GetItem(controlId);
    if (auto* label = qobject_cast<QLabel*>(item))
        label->setText(tkToQString(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(item))
        button->setText(tkToQString(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(item))
        edit->setText(tkToQString(text));
    else if (item)
        item->setWindowTitle(tkToQString(text));
}

// Reads labels; any other item, or none, gives an empty text.
CqvString CbnProgressDlg::GetItemText(int controlId) {
    QWidget* item = GetItem(controlId);
    if (auto* label = qobject_cast<QLabel*>(item))
        return tkFromQString(label->text());
    return CqvString();
}

void CbnProgressDlg::SetElapsedText(double milliseconds) {
    SetItemText(kElapsedTextId, FormatTime(milliseconds));
}

void CbnProgressDlg::SetTimeLeftText(double milliseconds) {
    // Exactly -1 stands for an unknown time left; other negative values go to FormatTime and read
    // "00:00:00".
    if (milliseconds == -1.0) {
        const CqvString none = CatalogueText(212000, "N/A");
        // Set only when it differs: no flicker.
        if (!(GetItemText(kTimeLeftTextId) == none))
            SetItemText(kTimeLeftTextId, none);
        return;
    }
    SetItemText(kTimeLeftTextId, FormatTime(milliseconds));
}

bool CbnProgressDlg::UpdateClock() {
    CqvWidgetServer* widgets = GetWidgetServer();
    CqvDataServer* data = widgets ? widgets->GetDataServer() : nullptr;
    if (!data)
        return false;
    CqvDataControl elapsedRequest;
    elapsedRequest.Init(CqvProgressKernel::kElapsedId);
    data->GetValue(elapsedRequest);
    const double elapsed = elapsedRequest.GetDouble();
    // After a refresh at 1200 ms, a notice at 2199 ms changes nothing and one at 2200 ms
    // refreshes. The remaining time is requested after this test, so frequent notices cost one
    // lookup each.
    if (elapsed - lastClockUpdate < 1000.0)
        return false;
    lastClockUpdate = elapsed;
    CqvDataControl leftRequest;
    leftRequest.Init(CqvProgressKernel::kRemainingId);
    data->GetValue(leftRequest);
    SetElapsedText(elapsed);
    SetTimeLeftText(leftRequest.GetDouble());
    return true;
}

// repaint draws at once, without waiting for the event loop that the running work holds up.
void CbnProgressDlg::RepaintNow() {
    update();
    repaint();
}

void CbnProgressDlg::OnCancel() {
    // Disabled first, so that the pump below cannot deliver a second click on the button.
    if (QWidget* cancel = GetItem(kCancelId))
        cancel->setEnabled(false);
    cancelled = true;
    CqvStatusNotifier status;
    status.SetTitle(CatalogueText(212001, "Cancelling..."));
    status.ClearMessage();
    CqvPublisher::Publish(status);
    RepaintNow();
    PumpMessages();
}

void CbnProgressDlg::Notify(CqvNotifier& notifier) {
    if (notifier.GetClassId() != CqvProgressNotifier::kClassId)
        return;
    // Pumped before the flag is tested, so a Cancel clicked since the last notice is answered in
    // this one.
    PumpMessages();
    UpdateClock();
    // Notices of another sub id still pump and refresh the clock, but carry no answer to the work.
    if (notifier.GetSubId() == CqvProgressNotifier::kSubId && cancelled) {
        if (auto* progress = dynamic_cast<CqvProgressNotifier*>(&notifier))
            progress->SetContinue(false);
        if (QWidget* cancel = GetItem(kCancelId))
            cancel->setEnabled(false);
        update();
    }
}
