// Every registered command, run the way a menu item runs it (the main frame's
// command routing), on three documents: empty, modelled, and calibrated with
// textures. Each runs twice, once with every question and dialog cancelled
// and once with each one's defaults taken. After each run no exception got
// out, the wait cursor is gone, no undo group is left open, and when the
// project changed one undo gives back the project from before.
#include "CommandSweepSupport.h"

#include "app/tfModalContent.h"
#include "database/CqvMarker.h"
#include "database/ElementIds.h"
#include "database/CqvShot.h"
#include "image/CqvPNMSaver.h"
#include "kernel/CqvAction.h"
#include "platform/win/CpfCmdUI.h"
#include "toolkit/CbnFileDialog.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <sstream>

using namespace sweeptest;

namespace {

// Commands the sweep leaves out, each for its reason.
struct Skipped {
    std::int32_t command;
    const char* reason;
};
const std::vector<Skipped> kSkipped = {};

// An action that changes nothing: where it lands tells whether a group is open.
class ProbeAction : public CqvAction {};

// The first line where two project texts part, with its neighbours.
std::string FirstDifference(const std::string& a, const std::string& b) {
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
        CqvMessagePrompter::SetInstance(&questions);
        answerer = std::make_unique<DialogAnswerer>(home);
        CbnFileDialog::SetRunner([this](CbnFileDialog&, QFileDialog& dialog) {
            const QStringList chosen = dialog.selectedFiles();
            return answerer->Accepting() && !chosen.isEmpty() &&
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
    // every change, which takes longer than most commands.
    void Restore(const Fixture& start) {
        Kernel().ClearUndoHistory();
        if (CtfCommandHandler::GetWorkflowStep() != start.step)
            CtfCommandHandler::SetWorkflowStep(&Frame(), start.step, true);
        if (Scene().GetSelectionMode() != start.mode)
            Scene().SetSelectionMode(start.mode);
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
        }
        for (const auto& [mesh, faces] : start.faces)
            for (int f = 0; f < mesh->GetFaces().GetCount(); ++f)
                mesh->GetFaces()[f]->selected =
                    std::find(faces.begin(), faces.end(), f) != faces.end();
    }

    // One run of a command; failures name the command, the document and the pass.
    void RunOne(std::int32_t command, const char* state, Pass pass, const Fixture& start) {
        RunOne(
            "command " + std::to_string(command),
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
    void RunOne(const std::string& what, const std::function<void()>& run, const char* state, Pass pass,
                const Fixture& start) {
        Restore(start);
        const std::string where = what + " on the " + state + " document, dialogs " + PassName(pass);
        const std::string before = Project();
        questions.pass = pass;
        answerer->Reset(pass);
        escaped.clear();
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
        if (seconds > slowest.second)
            slowest = {where, seconds};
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
        const std::string after = Project();
        if (after != before) {
            ++changed[pass == Pass::kCancel ? 0 : 1];
            Kernel().UndoGroups(1);
            const std::string undone = Project();
            EXPECT_TRUE(undone == before) << where << ": one undo does not give back the project, "
                                          << FirstDifference(before, undone);
        }
        ++runs;
        dialogs += static_cast<int>(answerer->answered.size());
    }

    // Every registered command but the skipped ones, both passes.
    void Sweep(const char* state, const Fixture& start) {
        Restore(start);
        const std::string fixture = Project();
        ASSERT_EQ(Project(), fixture) << "the project text is not stable";
        for (const CtfCommandHandler::CommandRow& row : CtfCommandHandler::CommandTable()) {
            if (Skips(row.command))
                continue;
            for (Pass pass : {Pass::kCancel, Pass::kAccept})
                RunOne(row.command, state, pass, start);
        }
        std::cout << "[ sweep    ] " << state << ": " << runs << " runs (" << disabled << " of disabled items), " << changed[0] << " + " << changed[1]
                  << " changed the project; slowest " << slowest.first << " (" << slowest.second << " s); "
                  << questions.asked.size() << " questions, " << dialogs << " dialogs"
                  << std::endl;
    }
    static bool Skips(std::int32_t command) {
        for (const Skipped& s : kSkipped)
            if (s.command == command)
                return true;
        return false;
    }

    // Three calibrated shots around the origin, looking at it, each with a
    // grey photograph.
    void AddShots() {
        for (int i = 0; i < 3; ++i) {
            const double angle = 0.6 * (i - 1);
            const Vect centre(6.0 * std::sin(angle), -6.0 * std::cos(angle), 2.0);
            const CqvCameraParameters p = camera_fixtures::Parameters(
                centre, camera_fixtures::LookingAt(centre, Vect(0.0, 0.0, 0.0)), 300.0, 1.0, 160.0, 120.0, 0.0);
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
    std::pair<std::string, double> slowest{"", 0.0};
};

TEST_F(CommandSweep, EmptyDocument) {
    Fixture start;
    Sweep("empty", start);
}

TEST_F(CommandSweep, ModelledDocument) {
    CsgMesh* big = AddBox(Kernel(), Vect(0, 0, 0), 1.0);
    CsgMesh* small = AddBox(Kernel(), Vect(4, 0, 0), 0.5);
    AddBox(Kernel(), Vect(0, 4, 1), 0.75);
    Fixture start;
    start.step = 4;
    start.selected = {big->GetId(), small->GetId()};
    start.faces[big] = {0, 1};
    Sweep("modelled", start);
}

TEST_F(CommandSweep, CalibratedTexturedDocument) {
    ASSERT_NO_FATAL_FAILURE(AddShots());
    CsgMesh* box = AddBox(Kernel(), Vect(0, 0, 0), 1.0);
    // Locators at the box's corners with a marker in every shot.
    const Vect corners[6] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}};
    std::vector<std::int32_t> locators;
    for (int j = 0; j < 6; ++j) {
        locators.push_back(Kernel().AddLocator(corners[j]));
        for (std::size_t i = 0; i < shots.size(); ++i)
            Kernel().AddMarker(CqvVect2<double>(100.0 + 20.0 * j + 5.0 * i, 80.0 + 10.0 * j), shots[i],
                               locators.back());
    }
    auto* planar = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
    planar->SetName(CqvString("Floor"));
    planar->SetAxis(3, -1.0);
    planar->AddLocatorId(locators[0]);
    planar->AddLocatorId(locators[1]);
    ASSERT_NE(Kernel().AddGeometricConstraint(planar), -1);
    auto* space = new CsgWorldSpace;
    space->m_origin = locators[3];
    space->m_firstAxisPoints[0] = locators[3];
    space->m_firstAxisPoints[1] = locators[4];
    space->m_firstAxisDirection = 1;
    space->m_secondAxisPoints[0] = locators[3];
    space->m_secondAxisPoints[1] = locators[5];
    space->m_secondAxisDirection = 2;
    Kernel().InsertEntity(space, false, false, -1);
    Kernel().CsgKernel::SetWorldSpace(space);

    // The box's textures extracted from the shots, every shot taken.
    Scene().SetSelectionMode(CsgScene::kObjectMode);
    Scene().SelectEntity(box, true);
    questions.pass = Pass::kAccept;
    answerer->Reset(Pass::kAccept);
    Frame().ExtractTexture();
    std::vector<std::int32_t> materials;
    CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()) != nullptr)
            materials.push_back(it.GetCurrent()->GetId());
    ASSERT_FALSE(materials.empty()) << "no texture was extracted";

    Fixture start;
    start.step = 5;
    start.selected = {box->GetId(), materials.front(), locators[0]};
    start.faces[box] = {0, 2};
    Sweep("calibrated", start);
}

} // namespace
