// The command sweep: every registered command, run the way a menu item runs it
// (the main frame's command routing), on a document. Each runs twice, once
// with every question and dialog cancelled and once with each one's defaults
// taken. After each run no exception got out, the wait cursor is gone, no
// undo group is left open, and when the project changed one undo gives back
// the project from before. Around the program: a prompter and a dialog
// answerer for the two passes and a recording desktop opener on PATH.
#pragma once

#include "ShellTestSupport.h"

#include "../../../scene/tests/CameraFixtures.h"

#include "app/dialogs/CbnProgressDlg.h"
#include "app/commands/CtfCommandHandler.h"
#include "app/kernels/CtfkKernel.h"
#include "app/dialogs/tfModalContent.h"
#include "database/shots/CqvLocator.h"
#include "database/elements/CqvMapIterator.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "database/elements/ElementIds.h"
#include "image/files/CqvPNMSaver.h"
#include "kernel/data/CqvAction.h"
#include "kernel/data/CqvActionManager.h"
#include "mesh/CqvVertex.h"
#include "platform/win/CpfCmdUI.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/dialogs/CbnFileDialog.h"
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/dialogs/CtkDialog.h"
#include "tools/manipulators/CtfToolController.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sweeptest {

using namespace shelltest;
using Vect = CqvVect3<double>;

enum class Pass { kCancel, kAccept };

inline const char* PassName(Pass pass) {
    return pass == Pass::kCancel ? "cancelled" : "accepted";
}

// Every question is answered as the pass says: closed (Cancel, No, Abort), or
// with its set's default (OK, Yes; Retry never, so that nothing asks forever).
class PassPrompter : public CqvMessagePrompter {
public:
    using CqvMessagePrompter::Prompt;
    int Prompt(const char* text, int, int buttons, int, int, int, int) override {
        asked.emplace_back(text != nullptr ? text : "");
        const bool accept = pass == Pass::kAccept;
        switch (buttons) {
        case kButtonsOk:
            return kAnswerOk;
        case kButtonsOkCancel:
            return accept ? kAnswerOk : kAnswerCancel;
        case kButtonsYesNo:
            return accept ? kAnswerYes : kAnswerNo;
        case kButtonsYesNoCancel:
            return accept ? kAnswerYes : kAnswerCancel;
        case kButtonsAbortRetryIgnore:
            return accept ? kAnswerIgnore : kAnswerAbort;
        default:
            return kAnswerCancel;
        }
    }
    int Prompt(const CqvString& text, int buttonKind, int promptId) override {
        return Prompt(text.ToCharString(), kIconWarning, buttonKind, promptId, -1, 0, -1);
    }
    Pass pass = Pass::kCancel;
    std::vector<std::string> asked;
};

// Answers every dialog that shows while a command runs, from a timer that
// also fires inside the dialogs' own event loops: the program's dialogs
// (owner-drawn contents in a dialog window) and Qt's. Progress dialogs are
// left to their work. Files are only ever chosen inside the test's folder.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::string folder) : m_folder(std::move(folder)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    ~DialogAnswerer() { m_timer.stop(); }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    // A new command: counts start again.
    void Reset(Pass pass) {
        m_pass = pass;
        answered.clear();
        stuck = false;
        m_tries.clear();
    }
    // Whether a file dialog's choice may be taken: a file in the test's folder.
    bool MayChoose(const QString& path, bool save) const {
        if (path.isEmpty() || !path.startsWith(QString::fromStdString(m_folder)))
            return false;
        const fs::path file(path.toStdString());
        return save ? !fs::is_directory(file) : fs::is_regular_file(file);
    }
    bool Accepting() const { return m_pass == Pass::kAccept && !Flooded(); }

    std::vector<std::string> answered; // the dialogs' titles, in order
    bool stuck = false;                // a dialog ignored its answers

private:
    // More dialogs than any command shows in one run: a loop; cancel from here.
    bool Flooded() const { return answered.size() > 40; }

    // One dialog a tick: an answer may run events that delete other windows.
    void Tick() {
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            windows.emplace_back(widget);
        for (const QPointer<QWidget>& window : windows) {
            QWidget* widget = window.data();
            if (widget == nullptr || !widget->isVisible() || m_busy.count(widget) != 0)
                continue;
            if (dynamic_cast<CbnProgressDlg*>(widget) != nullptr)
                continue;
            if (auto* dialog = qobject_cast<QDialog*>(widget)) {
                if (Answer(
                        widget, [this, dialog] { AnswerQt(dialog); }, [dialog] { dialog->reject(); }))
                    return;
                continue;
            }
            CpfWnd* wnd = CpfQtBackend::GetInstance().WindowOf(widget);
            auto* ctk = wnd != nullptr ? dynamic_cast<CtkDialog*>(wnd->GetTarget()) : nullptr;
            if (ctk != nullptr &&
                Answer(
                    widget, [this, ctk, wnd] { AnswerOwn(*ctk, wnd); }, [ctk] { ctk->EndDialog(false); }))
                return;
        }
    }
    // The answer may open further dialogs with loops of their own: the widget
    // is busy meanwhile, the others are answered from the nested ticks.
    // True when it acted. A dialog still there after its answer is answered
    // again now and then, and after a second ended as it stands.
    bool Answer(QWidget* widget, const std::function<void()>& answer, const std::function<void()>& end) {
        int& tries = m_tries[widget];
        if (++tries > 100) {
            stuck = true;
            m_tries.erase(widget);
            end();
            return true;
        }
        if (tries > 1 && tries % 10 != 0)
            return false;
        answered.push_back(widget->windowTitle().toStdString());
        QPointer<QWidget> guard(widget);
        m_busy.insert(widget);
        answer();
        m_busy.erase(widget);
        if (guard.isNull() || !guard->isVisible())
            m_tries.erase(widget);
        return true;
    }
    void AnswerQt(QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            const QStringList chosen = files->selectedFiles();
            const bool save = files->acceptMode() == QFileDialog::AcceptSave;
            if (Accepting() && !chosen.isEmpty() && MayChoose(chosen.front(), save))
                static_cast<QDialog*>(files)->accept();
            else
                files->reject();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (Accepting() && box->defaultButton() != nullptr)
                box->defaultButton()->click();
            else if (box->escapeButton() != nullptr)
                box->escapeButton()->click();
            else
                box->reject();
            return;
        }
        if (Accepting())
            dialog->accept();
        else
            dialog->reject();
    }
    void AnswerOwn(CtkDialog& dialog, CpfWnd* wnd) {
        CgdModalWidget* content = dialog.GetModalWidget();
        if (Accepting() && content != nullptr && content->GetWnd() != nullptr) {
            content->OnOk();
            return;
        }
        // As the window's close box does.
        CpfQtBackend::GetInstance().Deliver(wnd, 0x0010, 0, 0);
    }

    std::string m_folder;
    QTimer m_timer;
    Pass m_pass = Pass::kCancel;
    std::set<QWidget*> m_busy;
    std::map<QWidget*, int> m_tries;
};

// The document's content for the sweep: a mesh box of half size `half`
// around centre.
inline CsgMesh* AddBox(CtfkKernel& kernel, const Vect& centre, double half) {
    auto* mesh = new CsgMesh;
    scenetest::BuildBox(mesh->GetTopoMesh());
    CqvEntityList<CqvVertex>& vertices = mesh->GetVertices();
    for (int i = 0; i < vertices.GetCount(); ++i) {
        vertices[i]->x = centre.x + half * vertices[i]->x;
        vertices[i]->y = centre.y + half * vertices[i]->y;
        vertices[i]->z = centre.z + half * vertices[i]->z;
    }
    mesh->OnPropertyChanged(-1);
    kernel.InsertEntity(mesh, false, false, -1);
    return mesh;
}

// Runs the sweep leaves out, each for its reason. Nothing registered quits
// the program or opens a window that waits (Exit and the file commands are
// the frame's own, not registered).
struct Skipped {
    std::int32_t command;
    std::optional<Pass> pass; // none: both passes
    const char* reason;
};
inline const Skipped kSkipped[] = {
    {32967, Pass::kAccept,
     "accepted, the object movie window renders every frame of the movie under a progress dialog: seconds of "
     "work a run; the cancelled pass still opens and closes it"},
};

// Runs whose fault is known and lies outside the command bodies: reported
// when it shows, not failed. An entry whose run comes out right fails, so
// that it is taken out once the fault is mended.
struct KnownFault {
    std::int32_t command;
    const char* state;
    Pass pass;
    const char* fault;
};
// A list, not an array: it may be empty.
inline const std::vector<KnownFault> kKnownFaults = {};

// An action that changes nothing: where it lands tells whether a group is open.
class ProbeAction : public CqvAction {};

// The first line where two project texts part.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!more && !moreRight)
            return "(same text)";
        if (l != r || more != moreRight)
            return "line " + std::to_string(line) + ": before <" + (more ? l : "(end)") + "> after <" +
                   (moreRight ? r : "(end)") + ">";
    }
}

class CommandSweep : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped())
            return;
        // The desktop's opener records what it was given and opens nothing.
        const std::string bin = home + "/bin";
        opened = home + "/opened.txt";
        WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened + "'\n");
        fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        keptPath = path ? path : "";
        setenv("PATH", (bin + ":" + keptPath).c_str(), 1);
        ASSERT_TRUE(Start());
        // Smaller views draw sooner; every command redraws them.
        Frame().resize(640, 480);
        QApplication::processEvents();
        // The snapshot's file is relative (the working folder) unless set.
        Kernel().CsgKernel::SetSnapshotFileName(CqvString((home + "/snapshot.jpg").c_str()));
        CqvMessagePrompter::SetInstance(&questions);
        answerer = std::make_unique<DialogAnswerer>(home);
        CbnFileDialog::SetRunner([this](CbnFileDialog&, QFileDialog& dialog) {
            const QStringList chosen = dialog.selectedFiles();
            return answerer != nullptr && answerer->Accepting() && !chosen.isEmpty() &&
                   answerer->MayChoose(chosen.front(), dialog.acceptMode() == QFileDialog::AcceptSave);
        });
        CpfQtBackend::SetFailureHandler([this] {
            try {
                throw;
            } catch (const std::exception& e) {
                escaped.push_back(e.what());
            } catch (...) {
                escaped.emplace_back("(not a standard exception)");
            }
        });
    }
    void TearDown() override {
        CpfQtBackend::SetFailureHandler(nullptr);
        tfSetModalContentShownHook(nullptr);
        answerer.reset();
        if (!keptPath.empty())
            setenv("PATH", keptPath.c_str(), 1);
        ShellTest::TearDown();
    }

    CtfkKernel& Kernel() { return Doc().GetKernel(); }
    CqvActionManager& Actions() { return Kernel().CqvKernel::GetActionManager(); }
    CsgScene& Scene() { return *Doc().GetScene(); }

    // The project as a save writes it; the document's name, flag and history stay.
    std::string Project() {
        const std::string path = home + "/sweep-probe.qvi";
        EXPECT_TRUE(Kernel().SaveDocumentTo(CqvString(path.c_str())));
        return ReadFile(path);
    }
    // Two probes performed one after the other land in the same group only
    // while a group is open. They are taken back at once.
    bool GroupsClosed() {
        auto* first = new ProbeAction;
        auto* second = new ProbeAction;
        Actions().Perform(first, false);
        Actions().Perform(second, false);
        const bool closed = first->GetGroupNumber() != second->GetGroupNumber();
        Actions().Undo(2, true);
        return closed;
    }

    // What each command starts from: the fixture's step, selection mode and
    // selection, and no history.
    struct Fixture {
        int step = 1;
        int mode = CsgScene::kObjectMode;
        std::vector<std::int32_t> selected;
        std::map<CsgMesh*, std::vector<int>> faces;
    };
    // Only what differs is set again: the workflow bar and the views follow
    // every change, which takes longer than most commands. True when
    // anything had to be set.
    bool Restore(const Fixture& start) {
        Kernel().ClearUndoHistory();
        bool moved = false;
        if (CtfCommandHandler::GetWorkflowStep() != start.step) {
            CtfCommandHandler::SetWorkflowStep(&Frame(), start.step, true);
            moved = true;
        }
        if (Scene().GetSelectionMode() != start.mode) {
            Scene().SetSelectionMode(start.mode);
            moved = true;
        }
        std::vector<std::int32_t> selected;
        CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (it.GetCurrent()->IsSelected())
                selected.push_back(it.GetCurrent()->GetId());
        std::vector<std::int32_t> wanted = start.selected;
        std::sort(wanted.begin(), wanted.end());
        std::sort(selected.begin(), selected.end());
        if (selected != wanted || (!wanted.empty() && Db().GetActiveSelectionKind() != kEntityKind)) {
            Scene().DeselectAll();
            Kernel().CqvKernel::ClearSelection();
            for (std::int32_t id : start.selected)
                Scene().SelectEntity(Db().GetEntity(id), true);
            moved = true;
        }
        for (const auto& [mesh, faces] : start.faces)
            for (int f = 0; f < mesh->GetFaces().GetCount(); ++f) {
                const bool want = std::find(faces.begin(), faces.end(), f) != faces.end();
                moved = moved || mesh->GetFaces()[f]->selected != want;
                mesh->GetFaces()[f]->selected = want;
            }
        return moved;
    }

    // One run of a command; failures name the command, the document and the pass.
    void RunOne(std::int32_t command, const char* state, Pass pass, const Fixture& start) {
        RunOne(
            command, "command " + std::to_string(command),
            [this, command] {
                // As a menu does: the item's state first, then the command,
                // whether or not the item would be enabled.
                CpfCmdUI ui(static_cast<UINT>(command));
                Frame().OnCmdUpdate(ui);
                if (!ui.IsEnabled())
                    ++disabled;
                Frame().OnCmdMsg(static_cast<UINT>(command));
            },
            state, pass, start);
    }
    void RunOne(std::int32_t command, const std::string& what, const std::function<void()>& run,
                const char* state, Pass pass, const Fixture& start) {
        const bool moved = Restore(start);
        const std::string where = what + " on the " + state + " document, dialogs " + PassName(pass);
        // The project the last run left, when nothing was set again since.
        const std::string before = !moved && settled ? *settled : Project();
        settled.reset();
        const CqvTool* toolBefore = Doc().GetToolController().GetActiveTool();
        questions.pass = pass;
        answerer->Reset(pass);
        escaped.clear();
        const std::size_t askedBefore = questions.asked.size();
        // The runs one by one on the error output, for a run that ends the program.
        const bool trace = std::getenv("TF_SWEEP_TRACE") != nullptr;
        if (trace)
            std::cerr << "run " << where << std::endl;
        const auto begun = std::chrono::steady_clock::now();
        try {
            run();
        } catch (const std::exception& e) {
            escaped.push_back(e.what());
        } catch (...) {
            escaped.emplace_back("(not a standard exception)");
        }
        QApplication::processEvents();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        times.emplace_back(seconds, where);
        if (trace) {
            for (std::size_t q = askedBefore; q < questions.asked.size(); ++q)
                std::cerr << "   asked: " << questions.asked[q] << std::endl;
            for (const std::string& d : answerer->answered)
                std::cerr << "   dialog: " << d << std::endl;
        }
        EXPECT_TRUE(escaped.empty()) << where << ": exception " << (escaped.empty() ? "" : escaped.front());
        EXPECT_FALSE(answerer->stuck) << where << ": a dialog did not end when answered";
        CpfQtBackend& backend = CpfQtBackend::GetInstance();
        EXPECT_EQ(backend.GetWaitCursorCount(), 0) << where << ": the wait cursor stays";
        while (backend.GetWaitCursorCount() > 0)
            backend.EndWaitCursor();
        const bool closed = GroupsClosed();
        EXPECT_TRUE(closed) << where << ": an undo group is left open";
        for (int i = 0; i < 8 && !GroupsClosed(); ++i)
            Actions().EndGroup();
        // A tool the command started may hold objects until it ends: Esc ends
        // it, as the user would before looking at the result.
        if (Doc().GetToolController().GetActiveTool() != toolBefore) {
            try {
                Frame().LeaveTool();
            } catch (const std::exception& e) {
                ADD_FAILURE() << where << ": leaving the tool throws " << e.what();
            }
        }
        const std::string after = Project();
        if (after == before)
            settled = after;
        if (after != before) {
            ++changed[pass == Pass::kCancel ? 0 : 1];
            Kernel().UndoGroups(1);
            const std::string undone = Project();
            if (undone == before)
                settled = undone;
            const KnownFault* known = FindKnownFault(command, state, pass);
            if (known != nullptr) {
                std::cout << "[ known    ] " << where << ": " << known->fault << std::endl;
                knownSeen.insert(known);
            } else {
                EXPECT_TRUE(undone == before) << where << ": one undo does not give back the project, "
                                              << FirstDifference(before, undone);
            }
            if (known != nullptr && undone == before)
                knownSeen.erase(known);
        }
        ++runs;
        dialogs += static_cast<int>(answerer->answered.size());
    }

    // Every registered command but the skipped ones, both passes.
    void Sweep(const char* state, const Fixture& start) {
        const auto sweepBegun = std::chrono::steady_clock::now();
        runs = disabled = dialogs = 0;
        changed[0] = changed[1] = 0;
        times.clear();
        questions.asked.clear();
        Restore(start);
        const std::string fixture = Project();
        ASSERT_EQ(Project(), fixture) << "the project text is not stable";
        for (const CtfCommandHandler::CommandRow& row : CtfCommandHandler::CommandTable()) {
            for (Pass pass : {Pass::kCancel, Pass::kAccept})
                if (!Skips(row.command, pass))
                    RunOne(row.command, state, pass, start);
        }
        for (const KnownFault& known : kKnownFaults) {
            if (std::string(known.state) != state)
                continue;
            EXPECT_TRUE(knownSeen.count(&known) != 0)
                << "command " << known.command << " on the " << state << " document, dialogs "
                << PassName(known.pass) << " comes out right now: take it out of the known faults";
        }
        std::cout << "[ sweep    ] " << state << ": " << runs << " runs (" << disabled
                  << " of disabled items), " << changed[0] << " + " << changed[1] << " changed the project; "
                  << questions.asked.size() << " questions, " << dialogs << " dialogs answered in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - sweepBegun).count()
                  << " s" << std::endl;
        std::sort(times.rbegin(), times.rend());
        for (std::size_t i = 0; i < times.size() && i < 4; ++i)
            std::cout << "[ sweep    ] " << times[i].first << " s: " << times[i].second << std::endl;
        // The bodies really ran: on every document some ask, some change the
        // project, and help opens its pages.
        EXPECT_FALSE(questions.asked.empty()) << state;
        EXPECT_GT(changed[0] + changed[1], 0) << state;
        EXPECT_NE(ReadFile(opened).find("help/start.htm"), std::string::npos) << state;
    }
    static bool Skips(std::int32_t command, Pass pass) {
        for (const Skipped& s : kSkipped)
            if (s.command == command && (!s.pass || *s.pass == pass))
                return true;
        return false;
    }
    static const KnownFault* FindKnownFault(std::int32_t command, const char* state, Pass pass) {
        for (const KnownFault& known : kKnownFaults)
            if (known.command == command && known.pass == pass && std::string(known.state) == state)
                return &known;
        return nullptr;
    }

    // Three calibrated shots around the origin, looking at it, each with a
    // grey photograph.
    void AddShots() {
        for (int i = 0; i < 3; ++i) {
            const double angle = 0.6 * (i - 1);
            const Vect centre(6.0 * std::sin(angle), -6.0 * std::cos(angle), 2.0);
            const CqvCameraParameters p =
                camera_fixtures::Parameters(centre, camera_fixtures::LookingAt(centre, Vect(0.0, 0.0, 0.0)),
                                            300.0, 1.0, 160.0, 120.0, 0.0);
            std::unique_ptr<CqvShot> shot = camera_fixtures::ShotWithCamera(p);
            const std::string image = folder.WriteImage("shot" + std::to_string(i) + ".pgm", 320, 240);
            ASSERT_TRUE(shot->SetImage(CqvString(image.c_str()), CqvShot::kPlane));
            ASSERT_TRUE(shot->GetCamera().SetCalibrated(true, 0));
            shot->SetName(CqvString(("Shot " + std::to_string(i)).c_str()));
            shots.push_back(Db().AddShot(shot.release(), false));
        }
    }

    std::string opened;
    std::string keptPath;
    PassPrompter questions;
    std::unique_ptr<DialogAnswerer> answerer;
    std::vector<std::string> escaped;
    camera_fixtures::TempFolder folder;
    std::vector<std::int32_t> shots;
    int runs = 0;
    int dialogs = 0;
    int disabled = 0;
    int changed[2] = {0, 0};
    std::vector<std::pair<double, std::string>> times;
    std::set<const KnownFault*> knownSeen;
    std::optional<std::string> settled;
};

} // namespace sweeptest
