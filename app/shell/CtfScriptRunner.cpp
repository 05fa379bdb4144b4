/*
 * Drives the application from a text script, one verb per line. The whole text is parsed and
 * checked before anything runs, so a bad line stops the script at load and not halfway through. A
 * single-shot timer then calls Step for each line, and Execute carries it out through the same
 * commands, events and dialogs a user would reach. Lines can run nested: while one waits in a
 * dialog, the timer brings the next, which may fill in or close that dialog. The first line that
 * fails ends the application with an exit code.
 */
#include "app/shell/CtfScriptRunner.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CtfApp.h"
#include "app/shell/CtfDoc.h"
#include "app/shell/CtfHelpCtrl.h"
#include "app/shell/CtfHelpWnd.h"
#include "app/dialogs/CtfLoadImageWizard.h"
#include "app/views/CtfDisplayCtrl.h"
#include "app/views/CtfDisplayWnd.h"
#include "app/views/CtfView.h"
#include "app/shell/CtfScene.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/graph/CsgCamera.h"
#include "platform/files/pfRegularFile.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"
#include "scene/graph/CsgDrawContext.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// The overview's camera: 45 degrees above the ground, every point an eighth
// of the half-size inside the window.
constexpr double kOverviewElevation = 45.0, kOverviewMargin = 0.125;

// Takes the text only if all of it is one decimal integer that fits: "12px", "+5", " 5" and an
// empty text are refused, and so is an overflow. The value may be changed even when the result is
// false, so look at the result first.
bool ToInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Same whole-text rule as ToInt. The parser also accepts "inf" and "nan", which no point can use,
// hence the finite test.
bool ToDouble(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// The words after "click VIEW X Y": each of "ctrl" and "image" at most once.
bool ClickOptions(const std::vector<std::string>& args, bool& ctrl, bool& image) {
    ctrl = image = false;
    // Words 0 to 2 are the view and the point, so the options start at index 3.
    for (std::size_t i = 3; i < args.size(); ++i) {
        // Any word other than "ctrl" picks the image flag for the moment; the test that follows
        // throws out the ones that are neither. A flag already set means the word came twice:
        // "ctrl image" passes, "ctrl ctrl" does not.
        bool& flag = args[i] == "ctrl" ? ctrl : image;
        if ((args[i] != "ctrl" && args[i] != "image") || flag)
            return false;
        flag = true;
    }
    return true;
}

// Both bounds are included. Text that is no integer counts as out of range.
bool IntInRange(const std::string& text, int low, int high) {
    int value = 0;
    return ToInt(text, value) && value >= low && value <= high;
}

// The argument count and checks of each verb; empty when the line is fine.
std::string CheckLine(const CtfScriptRunner::Line& line) {
    // Execute converts the arguments again without looking at the results, and indexes them
    // without counting. It relies on these checks, so a verb's rule here and its branch there must
    // change together.
    const std::string& verb = line.verb;
    const std::size_t n = line.args.size();
    if (verb == "open")
        return line.rest.empty() ? "open needs a path" : "";
    if (verb == "save")
        return "";
    // The count is tested before args[0] is read, here and in the branches below; turned around, a
    // verb without arguments would read past the end.
    if (verb == "command")
        return n == 1 && IntInRange(line.args[0], 1, 0xFFFF) ? "" : "command needs one command id";
    if (verb == "key") {
        if (line.rest.empty())
            return "key needs keys";
        const QKeySequence keys = QKeySequence::fromString(QString::fromUtf8(line.rest.c_str()));
        return keys.isEmpty() || keys[0].key() == Qt::Key_unknown ? "unknown keys" : "";
    }
    if (verb == "click") {
        bool ctrl = false, image = false;
        if (n < 3 || !IntInRange(line.args[0], 1, 4) || !ClickOptions(line.args, ctrl, image))
            return "click needs a view 1 to 4, a point and at most ctrl and image";
        int x = 0, y = 0;
        double u = 0.0, v = 0.0;
        // An image point may have fractions, a window point must be whole pixels. So "click 1 10.5
        // 20" is refused, while "click 1 10.5 20 image" is fine.
        const bool point = image ? ToDouble(line.args[1], u) && ToDouble(line.args[2], v)
                                 : ToInt(line.args[1], x) && ToInt(line.args[2], y);
        return point ? "" : "click needs a view 1 to 4, a point and at most ctrl and image";
    }
    if (verb == "images")
        return n >= 1 ? "" : "images needs at least one photograph";
    if (verb == "field")
        return n >= 2 && IntInRange(line.args[0], 1, 0xFFFF) ? "" : "field needs a control id and a text";
    if (verb == "display")
        return n == 1 && IntInRange(line.args[0], 0, 0xFFFF) ? "" : "display needs one control id";
    if (verb == "tab")
        return n == 1 && IntInRange(line.args[0], 1, 6) ? "" : "tab needs a step 1 to 6";
    if (verb == "answer")
        return n == 1 && IntInRange(line.args[0], 1, 7) ? "" : "answer needs a button 1 to 7";
    if (verb == "ok" || verb == "cancel" || verb == "quit" || verb == "overview")
        return n == 0 ? "" : verb + " takes nothing";
    // Only the presence of a second word is checked. The path is taken from the rest of the line,
    // so it may contain blanks.
    if (verb == "shot")
        return n >= 2 && (IntInRange(line.args[0], 1, 4) || line.args[0] == "window")
                   ? ""
                   : "shot needs a view 1 to 4 or window, and a file";
    return "unknown command";
}

// Scripts count views from 1, the frame from 0. Null covers a missing frame, view or window and
// also a view that is hidden, so a caller that gets a widget knows that the frame exists and the
// view is on screen.
QWidget* ViewWidget(CtfApp& app, int number) {
    CMainFrame* frame = app.GetFrame();
    if (frame == nullptr)
        return nullptr;
    CtfView* view = frame->Get3DView(number - 1);
    if (view == nullptr || view->GetWnd() == nullptr)
        return nullptr;
    QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(view->GetWnd());
    return widget != nullptr && widget->isVisible() ? widget : nullptr;
}

// The content of the dialog of ours shown on top, if any.
CgdModalWidget* ShownModalContent() {
    // With several dialogs open, the first visible one is kept until the active window turns up
    // and replaces it. If none is active, the first one found stands.
    CgdModalWidget* content = nullptr;
    const CpfQtBackend& backend = CpfQtBackend::GetInstance();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        CpfWnd* wnd = backend.WindowOf(top);
        auto* dialog = wnd != nullptr ? dynamic_cast<CtkDialog*>(wnd->GetTarget()) : nullptr;
        if (dialog != nullptr && dialog->GetModalWidget() != nullptr &&
            (content == nullptr || top->isActiveWindow()))
            content = dialog->GetModalWidget();
    }
    return content;
}

// Writes the bytes and closes the file; false with the reason when any step fails.
bool WriteWholeFile(const std::string& path, const QByteArray& bytes, std::string& why) {
    // An existing file is emptied on opening, so callers should have all their bytes ready before
    // they come here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        // A write may take only part of the bytes, so the loop goes on from what is done. An
        // interrupted call is repeated; one that writes nothing would loop forever and is turned
        // into an I/O error.
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            error = n == 0 ? EIO : errno;
    }
    // The file is closed after a failed write too, but an earlier error is kept, since it is the
    // real reason. A failure that shows only on closing still counts.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        why = std::strerror(error);
    return error == 0;
}

} // namespace

CtfScriptRunner::CtfScriptRunner(CtfApp& app) : m_app(app) {}

// The hook is static and captures this runner, so it must not outlive it. It is cleared only if
// this runner set it.
CtfScriptRunner::~CtfScriptRunner() {
    if (m_wizardHooked)
        CtfLoadImageWizard::SetShownHook(nullptr);
}

// Reads and parses without running anything; Start does that. The error names the script when
// reading fails, and the line when parsing does.
bool CtfScriptRunner::Load(const std::string& path, std::string& error) {
    // A folder would read as an empty script, a device never end.
    std::string text;
    std::string why;
    if (!pf::ReadRegularFile(path, text, why)) {
        error = "the script " + path + ": cannot be read: " + why;
        return false;
    }
    return Parse(text, error);
}

// Starts the script from its first line again. After false, m_lines holds the lines before the bad
// one, so Start belongs only after true.
bool CtfScriptRunner::Parse(const std::string& text, std::string& error) {
    m_next = 0;
    return ParseText(text, m_lines, error);
}

// Splits the text into checked lines and stops at the first bad one. Blank lines and lines whose
// first visible character is '#' are skipped; a '#' further on is ordinary text.
bool CtfScriptRunner::ParseText(const std::string& text, std::vector<Line>& lines, std::string& error) {
    lines.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before lines are skipped, so the number in a message is the one an editor shows.
        ++number;
        // Scripts with Windows line ends would otherwise carry the '\r' into the last word, and a
        // path or number there would be wrong.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#')
            continue;
        const std::size_t last = raw.find_last_not_of(" \t");
        Line line;
        line.number = number;
        line.text = raw.substr(first, last - first + 1);
        // For "field 120 Hello world" the verb is "field", the rest "120 Hello world" and the
        // words "120", "Hello" and "world". The line was trimmed above, so a blank after the verb
        // is surely followed by another word.
        const std::size_t verbEnd = line.text.find_first_of(" \t");
        line.verb = line.text.substr(0, verbEnd);
        if (verbEnd != std::string::npos) {
            const std::size_t restStart = line.text.find_first_not_of(" \t", verbEnd);
            line.rest = line.text.substr(restStart);
            // Words are parted as the verb is, so that the text after the
            // first word ("field", "shot") starts where the second word does.
            for (std::size_t at = 0; at < line.rest.size();) {
                // The last word has no blank after it; the minimum turns "not found" into the end
                // of the text. The next search then gives npos, which is beyond the size and ends
                // the loop.
                const std::size_t end = std::min(line.rest.find_first_of(" \t", at), line.rest.size());
                line.args.push_back(line.rest.substr(at, end - at));
                at = line.rest.find_first_not_of(" \t", end);
            }
        }
        if (const std::string why = CheckLine(line); !why.empty()) {
            error = "line " + std::to_string(number) + " \"" + line.text + "\": " + why;
            return false;
        }
        lines.push_back(std::move(line));
    }
    return true;
}

// Sets the hook that fills in the image wizard when it is shown: add the files, press OK, and
// cancel if that leaves the dialog undecided. With no images waiting the wizard is left to the
// user.
void CtfScriptRunner::InstallWizardAnswer() {
    CtfLoadImageWizard::SetShownHook([this](CtfLoadImageWizard& wizard, CtkDialog& dialog) {
        if (m_wizardImages.empty())
            return;
        std::vector<CqvString> files;
        for (const std::string& path : m_wizardImages)
            files.emplace_back(path.c_str());
        // Cleared before the wizard is worked, so one "images" line answers one wizard and a
        // wizard shown later does not get the same files again.
        m_wizardImages.clear();
        wizard.AddFiles(files);
        auto* ok = dynamic_cast<CgdButton*>(wizard.FindChild(CgdModalWidget::kOkId));
        if (ok != nullptr)
            ok->Click();
        // A wizard that refused its OK is not left open.
        if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1)
            wizard.OnCancel();
    });
}

// Starts or resumes the stepping. The timer is made once, belongs to this object and fires once
// per start, so Step has to start it again for each further line.
void CtfScriptRunner::Start() {
    if (m_timer == nullptr) {
        m_timer = new QTimer(this);
        // A short pause lets the loop wait, so each line follows an idle
        // pass (paints and command updates done).
        m_timer->setInterval(20);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] { Step(); });
    }
    m_timer->start();
}

// Runs at most one line per timer shot. It can be entered again from within Execute, when a line
// opens a dialog whose event loop lets the timer fire.
void CtfScriptRunner::Step() {
    if (m_failed || m_next >= m_lines.size())
        return;
    // The next line is due even while this one waits in a dialog, which a
    // later line ("answer", "ok", "cancel") closes, and a picture of the
    // window may show it ("shot window"). Any other line waits until the one
    // running is done, as the window takes no input then (a view's picture
    // waits for what the line draws).
    const Line& next = m_lines[m_next];
    const std::string& verb = next.verb;
    const bool windowShot = verb == "shot" && !next.args.empty() && next.args[0] == "window";
    // For example, a "command" that opens a dialog leaves m_running at 1. A following "ok" passes
    // this gate, runs as the second level and closes the dialog, after which both calls return and
    // the count is 0. A following "click" would be put off, 20 ms at a time, until then.
    if (m_running > 0 && verb != "answer" && verb != "ok" && verb != "cancel" && verb != "field" && !windowShot) {
        m_timer->start();
        return;
    }
    // The position moves on before the line runs, so a nested Step takes the next line and not
    // this one again. The copy keeps the line's text for Fail, whatever happens to m_lines
    // meanwhile.
    const Line line = m_lines[m_next++];
    // Must come before Execute: if the line blocks in a dialog, only a timer already running can
    // bring the line that closes it.
    if (m_next < m_lines.size())
        m_timer->start();
    std::string error;
    ++m_running;
    const bool done = Execute(line, error);
    --m_running;
    if (!done)
        Fail(line, error);
}

// Ends the script at a line that could not be carried out. The flag is set first, so a timer shot
// that arrives while the dialogs close runs nothing more.
void CtfScriptRunner::Fail(const Line& line, const std::string& why) {
    m_failed = true;
    std::fprintf(stderr, "Tessaform: script line %d \"%s\": %s\n", line.number, line.text.c_str(),
                 why.c_str());
    // A dialog left open would keep its own loop running past the quit.
    if (CgdModalWidget* content = ShownModalContent())
        content->OnCancel();
    // Plain Qt dialogs have no content of ours to cancel, so they are rejected directly.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    m_app.Quit(kBadLineExitCode);
}

// Carries out one line that CheckLine has accepted. False comes with the reason in error and makes
// Step end the script; the form "(error = ...), false" sets the one and returns the other.
bool CtfScriptRunner::Execute(const Line& line, std::string& error) {
    const std::string& verb = line.verb;
    CMainFrame* frame = m_app.GetFrame();
    CtfDoc* doc = m_app.GetDoc();
    if (verb == "open") {
        m_app.OpenDocumentFile(CqvString(line.rest.c_str()));
        return true;
    }
    if (verb == "save") {
        if (doc == nullptr)
            return (error = "no document"), false;
        // Without a path this is the ordinary Save command; with one the document is written under
        // that name. The whole rest is the path, blanks included.
        if (line.rest.empty())
            m_app.OnFileSave();
        else
            doc->DoSave(CqvString(line.rest.c_str()));
        return true;
    }
    if (verb == "command") {
        int id = 0;
        ToInt(line.args[0], id);
        // An id no one handles fails the script, so a mistyped command does not pass unnoticed.
        if (frame == nullptr || !frame->OnCmdMsg(static_cast<UINT>(id)))
            return (error = "no one carries out the command"), false;
        return true;
    }
    if (verb == "key") {
        const QKeySequence keys = QKeySequence::fromString(QString::fromUtf8(line.rest.c_str()));
        // Keys go where the user's would, to the focused widget. If nothing has the focus, the
        // first view takes them, and failing that the main frame.
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr)
            target = ViewWidget(m_app, 1);
        if (target == nullptr && frame != nullptr)
            target = frame;
        if (target == nullptr)
            return (error = "no window takes keys"), false;
        // A text such as "Ctrl+A, Delete" holds several combinations, sent in order. Each is
        // pressed and released with its modifiers in the event itself; no separate events for Ctrl
        // or Shift are sent. sendEvent returns after delivery, so the events can live on the
        // stack.
        for (int i = 0; i < keys.count(); ++i) {
            const QKeyCombination combination = keys[i];
            QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
            QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
        return true;
    }
    if (verb == "click") {
        int number = 0;
        ToInt(line.args[0], number);
        bool ctrl = false, image = false;
        ClickOptions(line.args, ctrl, image);
        QWidget* widget = ViewWidget(m_app, number);
        if (widget == nullptr)
            return (error = "the view is not shown"), false;
        QPointF at;
        if (image) {
            // The photograph's point where the view shows it now.
            CtfView* view = frame->Get3DView(number - 1);
            CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
            if (context == nullptr || !view->IsViewLocked())
                return (error = "the view shows no photograph"), false;
            double u = 0.0, v = 0.0;
            ToDouble(line.args[1], u);
            ToDouble(line.args[2], v);
            const CqvPoint2d viewport = context->ImageToViewport(CqvPoint2d(u, v));
            // The viewport counts y from the bottom, the widget from the top. In a widget 600
            // high, a viewport y of 150.4 gives 449.6 and is rounded to 450.
            at = QPointF(std::round(viewport.x), std::round(widget->height() - viewport.y));
            if (!widget->rect().contains(at.toPoint()))
                return (error = "the point lies outside the view"), false;
        } else {
            int x = 0, y = 0;
            ToInt(line.args[1], x);
            ToInt(line.args[2], y);
            at = QPointF(x, y);
        }
        const Qt::KeyboardModifiers modifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        const QPointF global = widget->mapToGlobal(at);
        // The move comes first, so the view knows what lies under the pointer before the press. A
        // release no longer lists the left button among those held, which is how Qt reports it.
        QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, modifiers);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, modifiers);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(widget, &move);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        return true;
    }
    if (verb == "field") {
        int id = 0;
        ToInt(line.args[0], id);
        // Taken from the rest of the line and not from the split words, so that blanks inside the
        // text survive: "120 Hello world" gives "Hello world".
        const std::string text = line.rest.substr(line.rest.find_first_of(" \t") + 1);
        CgdModalWidget* content = ShownModalContent();
        CgdWidget* child = content != nullptr ? content->FindChild(id) : nullptr;
        if (child == nullptr)
            return (error = "no dialog shows that field"), false;
        if (auto* combo = dynamic_cast<CgdComboBox*>(child)) {
            // The first row whose text starts with the one given, as if picked.
            CgdItem* picked = nullptr;
            // Collects all the rows, so that a failed pick can say what the list did offer.
            std::string shown;
            if (CgdComboBoxListCtrl* rows = combo->GetList())
                for (CgdItem* item : rows->GetItems()) {
                    const auto* row = dynamic_cast<const CgdListItem*>(item);
                    const std::string rowText = row != nullptr ? row->GetText().ToCharString() : "";
                    shown += (shown.empty() ? "" : ", ") + rowText;
                    // Tests whether the row starts with the text; the first such row wins. With
                    // rows "100 mm" and "10 mm" in this order, "10" picks "100 mm", so a script
                    // should give enough of the row to be clear.
                    if (picked == nullptr && row != nullptr && rowText.rfind(text, 0) == 0)
                        picked = item;
                }
            if (picked == nullptr)
                return (error = "the list has no row " + text + " (it shows: " + shown + ")"), false;
            combo->SelectItem(picked);
            // Selecting alone only changes what the list shows; this call passes the choice on, as
            // it does for the edit field below.
            combo->SendToServer();
            return true;
        }
        if (auto* edit = dynamic_cast<CgdEdit*>(child)) {
            // Typed in and committed.
            edit->SetName(CqvString(text.c_str()));
            edit->SendToServer();
            return true;
        }
        return (error = "the field takes no text"), false;
    }
    if (verb == "display") {
        // A click on the button or check box of the Display Properties
        // panel, which sets the active view's option as the user's does.
        int id = 0;
        ToInt(line.args[0], id);
        // Each link of this chain may be missing, and a control that is not a button counts as
        // missing too; all of them end in the one message below.
        auto* bar = frame != nullptr ? dynamic_cast<CtfDisplayWnd*>(frame->GetDisplayBar()) : nullptr;
        CtfDisplayCtrl* panel = bar != nullptr ? bar->GetDisplayCtrl() : nullptr;
        auto* button = panel != nullptr ? dynamic_cast<CgdButton*>(panel->FindControl(id)) : nullptr;
        if (button == nullptr)
            return (error = "the Display Properties panel has no such button"), false;
        // The panel reads the active view's options first, as it does before
        // the user can click.
        CpfQtBackend::GetInstance().RunIdle();
        if (!button->IsEnabled())
            return (error = "the button is greyed"), false;
        // Clicked only after the idle pass and the greyed test, so the script cannot switch an
        // option the user could not.
        button->Click();
        return true;
    }
    if (verb == "overview") {
        // The active view looking down on the placed shot cameras and the
        // objects they stand around, every one of them inside the window.
        Ctf3DView* view = frame != nullptr ? frame->GetActive3DView() : nullptr;
        CtfScene* scene = doc != nullptr ? doc->GetScene() : nullptr;
        CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
        if (view == nullptr || database == nullptr)
            return (error = "no view"), false;
        using Vect = CsgTransformed::Vect;
        std::vector<Vect> points;
        std::vector<CsgTransformed*> objects;
        // The sum of the placed cameras' up directions, so that single tilted photographs even
        // out. It is not normalised: two cameras with up (0, 1, 0) give (0, 2, 0).
        Vect up(0.0, 0.0, 0.0);
        for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next()) {
            if (auto* camera = dynamic_cast<CsgCamera*>(it.GetCurrent())) {
                // The photographs are upright: their cameras' up is the scene's.
                if (camera->IsLocked() && camera->IsPositioned()) {
                    // A camera's own origin is where it stands, so transforming zero gives its
                    // world position. Cameras that are not both locked and positioned are ignored,
                    // and do not count as objects either.
                    points.push_back(camera->LocalToWorld(Vect(0.0, 0.0, 0.0)));
                    up = up + camera->LocalToWorldVector(Vect(0.0, 1.0, 0.0));
                }
            } else if (auto* object = dynamic_cast<CsgTransformed*>(it.GetCurrent())) {
                objects.push_back(object);
            }
        }
        if (points.empty())
            return (error = "no shot camera is placed"), false;
        CsgBoundingBox box;
        // The objects add only the corners of their common box. Without objects, or when no box
        // can be had, the view is fitted to the cameras alone.
        if (!objects.empty() && scene->GetObjectsBox(box, objects)) {
            const Vect centre = box.GetCenter(), half = box.GetSize() * 0.5;
            // The three bits of the number choose the side on each axis: corner 5, binary 101,
            // lies at +x, -y, +z. The eight values from 0 to 7 give each corner once.
            for (int corner = 0; corner < 8; ++corner)
                points.push_back(centre + Vect(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                               corner & 4 ? half.z : -half.z));
        }
        if (!view->LookDownOn(points, up, kOverviewElevation, kOverviewMargin))
            return (error = "the view cannot look down on the cameras"), false;
        return true;
    }
    if (verb == "images") {
        // Only stored here; the hook uses the list when a wizard appears, so this line must come
        // before the one that opens it. Each word is one file, so these paths cannot contain
        // blanks. A later "images" replaces a list not yet used.
        m_wizardImages = line.args;
        if (!m_wizardHooked) {
            InstallWizardAnswer();
            m_wizardHooked = true;
        }
        return true;
    }
    if (verb == "tab") {
        int step = 1;
        ToInt(line.args[0], step);
        if (frame == nullptr)
            return (error = "no main window"), false;
        frame->SetWorkflowStep(step, true);
        return true;
    }
    if (verb == "answer") {
        int answer = 0;
        ToInt(line.args[0], answer);
        m_app.GetPrompter().Answer(answer);
        return true;
    }
    if (verb == "ok" || verb == "cancel") {
        const bool ok = verb == "ok";
        // A prompt is answered first, before any dialog is looked for. Then comes Qt's active
        // modal dialog, and last one of ours.
        if (m_app.GetPrompter().IsShowing()) {
            m_app.GetPrompter().Answer(ok ? 1 : 2);
            return true;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // A dialog of ours ends through its content, as its buttons do.
            CgdModalWidget* content = ShownModalContent();
            if (content == nullptr)
                return (error = "no dialog is open"), false;
            if (ok)
                content->OnOk();
            else
                content->OnCancel();
            return true;
        }
        if (ok)
            dialog->accept();
        else
            dialog->reject();
        return true;
    }
    if (verb == "shot") {
        // Everything after the first word is the path, so it may contain blanks.
        const std::string path = line.rest.substr(line.rest.find_first_of(" \t") + 1);
        QPixmap picture;
        if (line.args[0] == "window") {
            // What the screen shows over the main window: its bars, panels and
            // views, and a dialog open over it.
            QWidget* main = frame != nullptr ? frame->GetParentFrame() : nullptr;
            if (main == nullptr || !main->isVisible())
                return (error = "no main window"), false;
            main = main->window();
            // What the lines before left to the idle pass (the Assistant
            // following the step's tool) is done and on the screen first.
            QApplication::processEvents();
            if (auto* help = dynamic_cast<CtfHelpWnd*>(frame->GetAssistantBar()))
                if (CtfHelpCtrl* text = help->GetHelpCtrl()) {
                    // The help text is brought up to date by hand and marked for repainting, so
                    // the picture does not show the help of an earlier tool.
                    text->RefreshToolHelp();
                    text->Invalidate();
                }
            CpfQtBackend::GetInstance().RunIdle();
            // Layout first (a tab's bars may resize the views), then paint.
            QApplication::processEvents();
            // Hidden views are passed over; the visible ones are drawn at once and not at some
            // later paint, as the picture is taken right after.
            for (int number = 1; number <= 4 && frame != nullptr; ++number)
                if (CtfView* view = frame->Get3DView(number - 1); view != nullptr && ViewWidget(m_app, number))
                    view->RedrawNow(nullptr);
            QApplication::processEvents();
            QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
            // The area is given in global coordinates because the picture is cut from the screen
            // and not drawn by the window. That is how a dialog lying over the window gets into
            // it.
            const QRect area(main->mapToGlobal(QPoint(0, 0)), main->size());
            if (screen != nullptr)
                picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        } else {
            int number = 0;
            ToInt(line.args[0], number);
            QWidget* widget = ViewWidget(m_app, number);
            CtfView* view = frame ? frame->Get3DView(number - 1) : nullptr;
            if (widget == nullptr || view == nullptr)
                return (error = "the view is not shown"), false;
            // Drawn afresh and with its events handled before the grab, so the picture shows the
            // lines that ran before this one.
            view->RedrawNow(nullptr);
            QApplication::processEvents();
            QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
            if (screen != nullptr)
                picture = screen->grabWindow(widget->winId());
        }
        // Encoded first, then written with every byte checked: Qt's own file
        // output does not report a write that fails on close (a full disk).
        QByteArray png;
        // Encoding into memory also means that a picture that is empty or cannot be encoded leaves
        // an existing file at the path untouched.
        QBuffer buffer(&png);
        if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.toImage().save(&buffer, "PNG"))
            return (error = "cannot write " + path), false;
        std::string why;
        if (!WriteWholeFile(path, png, why))
            return (error = "cannot write " + path + ": " + why), false;
        return true;
    }
    if (verb == "quit") {
        // Goes through the closing of the main window, unlike Fail, which quits with its own exit
        // code.
        m_app.CloseMainWindow();
        return true;
    }
    // Reached only by a verb that CheckLine accepts and no branch above handles; a new verb needs
    // an entry in both places.
    error = "unknown command";
    return false;
}
