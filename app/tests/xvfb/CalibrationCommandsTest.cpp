// The locator, constraint and calibration commands in the running program, on
// a document of six locators with markers in three calibrated shots, a
// shared-coordinate constraint on the first two, a survey point on the third
// and a world space on the last three (origin the fourth). Each body is checked on the
// document after it, and one undo must give back the saved project before it
// and one redo the one after it.
#include "ShellTestSupport.h"

#include "../../../scene/tests/CameraFixtures.h"

#include "app/dialogs/CtfPlanarConstraintDialog.h"
#include "app/dialogs/CtfSurveyPointDialog.h"
#include "app/dialogs/tfModalContent.h"
#include "database/shots/CqvLocator.h"
#include "database/elements/CqvMapIterator.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvPointConstraint.h"
#include "kernel/data/CqvDataControl.h"
#include "scene/kernel/CsgCalibrator.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/dialogs/CtkDialog.h"
#include "toolkit/core/CtkDragObject.h"

#include <QTimer>

#include <cmath>

using namespace shelltest;

namespace {

using Vect = CqvVect3<double>;

// The deletion tests compare this whole string with the prompt's text, so wording, punctuation and
// the space before the line break must match the program's exactly.
const std::string kWorldSpaceQuestion =
    "You are attempting to delete a locator that is used to define your World "
    "Space. This will invalidate the World Space. \nWould you like to continue ?";
const std::string kConstraintQuestion = "You are attempting to delete a locator that is used to define a "
                                        "calibration constraint. This will delete "
                                        "the constraint(s). \nWould you like to continue ?";

// A calibration run whose result is fixed: each locator of the document at a
// known point, each shot's camera with a focal length of 900 pixels, and a
// residual of 0.2 pixels for every marker.
class FixedCalibrator : public CsgCalibrator {
public:
    // Fills the three result maps directly and ignores the quality report and the last two
    // arguments, so the test depends on how the results are installed and not on a solver.
    std::int32_t Calibrate(Points* points, Cameras* cameras, Residuals* residuals, CydDQualityReport*,
                           CqvDatabase* database, double, bool) override {
        if (points == nullptr || cameras == nullptr || residuals == nullptr || database == nullptr)
            return 0;
        // Counts locators only, in the entity iterator's order. The locator with k = 1 lands at
        // (0.5, 0.25, -0.125), which the calibration test expects of locators[1], so that locator
        // must come second in the iteration.
        int k = 0;
        CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* locator = dynamic_cast<CsgLocator*>(it.GetCurrent())) {
                (*points)[locator->GetId()] = Vect(0.5 * k, 0.25, -0.125 * k);
                ++k;
                CqvMapIterator<CqvShot*> shots = database->GetShotIterator();
                // A residual is written only where the locator has a marker in the shot, so the
                // map has no entries for pairs that were never measured.
                for (shots.First(); !shots.IsDone(); shots.Next())
                    if (locator->GetMarkerInShot(shots.GetCurrent()->GetId()) != nullptr)
                        (*residuals)[locator->GetId()][shots.GetCurrent()->GetId()] = 0.2;
            }
        CqvMapIterator<CqvShot*> shots = database->GetShotIterator();
        for (shots.First(); !shots.IsDone(); shots.Next()) {
            CqvCameraParameters p;
            // Starts from the shot's present parameters and replaces the focal length alone, so
            // the pose and the other values pass through the run unchanged.
            shots.GetCurrent()->GetCamera().GetParameters(p, 0);
            p.m_focal = 900.0;
            (*cameras)[shots.GetCurrent()->GetId()] = p;
        }
        return 0;
    }
};

// Fixture that builds the same document for each test and holds it mostly by id. Its helpers
// select locators, script the dialogs and compare saved projects, and a test that needs a second
// document calls Build again.
class CalibrationCommands : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A skip raised in the base SetUp returns from that function only, so without this check
        // the program would still be started here.
        if (IsSkipped())
            return;
        ASSERT_TRUE(Start());
        Build();
    }
    void TearDown() override {
        // The hook is global and may hold a pointer to a vector local to the finished test, so it
        // is removed before the program is shut down.
        tfSetModalContentShownHook(nullptr);
        ShellTest::TearDown();
    }

    CtfkKernel& Kernel() { return Doc().GetKernel(); }

    // Also called again by the deletion test after a new document. It overwrites each id and the
    // world space pointer, so values copied from an earlier document are no longer valid.
    void Build() {
        CtfkKernel& kernel = Kernel();
        for (int i = 0; i < 3; ++i) {
            // The angles are -0.6, 0 and 0.6 radians, which puts the cameras on an arc of radius 6
            // at height 2. The middle one stands at (0, -6, 2), and all of them look at the
            // origin.
            const double angle = 0.6 * (i - 1);
            const Vect centre(6.0 * std::sin(angle), -6.0 * std::cos(angle), 2.0);
            const CqvCameraParameters p =
                camera_fixtures::Parameters(centre, camera_fixtures::LookingAt(centre, Vect(0.0, 0.0, 0.0)),
                                            800.0, 1.0, 320.0, 240.0, 0.0);
            std::unique_ptr<CqvShot> shot = camera_fixtures::ShotWithCamera(p);
            const std::string image = folder.WriteImage("shot" + std::to_string(i) + ".pgm", 640, 480);
            ASSERT_TRUE(shot->SetImage(CqvString(image.c_str()), CqvShot::kPlane));
            ASSERT_TRUE(shot->GetCamera().SetCalibrated(true, 0));
            // release() gives up the shot to the database, and from here on the test knows it only
            // by the returned id.
            shots[i] = Db().AddShot(shot.release(), false);
        }
        // The later steps depend on these positions: points 0 and 1 share z = 0, point 2 is the
        // survey position, and points 4 and 5 lie one unit from point 3 along x and y.
        const Vect points[6] = {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0},
                                {0.0, 0.0, 1.0}, {1.0, 0.0, 1.0}, {0.0, 1.0, 1.0}};
        for (int j = 0; j < 6; ++j) {
            locators[j] = kernel.AddLocator(points[j]);
            ASSERT_NE(Locator(j), nullptr);
            // Marker positions come from the indices and are not projections of the points.
            // Locator 2 in shot 1, for example, gets (345, 220). That is enough here because the
            // calibration is replaced by a fixed one.
            for (int i = 0; i < 3; ++i)
                kernel.AddMarker(CqvVect2<double>(300.0 + 20.0 * j + 5.0 * i, 200.0 + 10.0 * j), shots[i],
                                 locators[j]);
        }
        // Two different starting types, so that the toggle test sees both of its branches in one
        // selection: 3 becomes 2, and 0 becomes 3.
        Locator(0)->GetLocator()->m_type = 3;
        Locator(1)->GetLocator()->m_type = 0;
        auto* planar = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
        planar->SetName(CqvString("Floor"));
        // Axes count from 1, so 3 is z, and the value 0.0 agrees with the z of both locators added
        // below.
        planar->SetAxis(3, 0.0);
        planar->AddLocatorId(locators[0]);
        planar->AddLocatorId(locators[1]);
        planarId = kernel.AddGeometricConstraint(planar);
        auto* survey = new CqvPointConstraint(CqvPointConstraint::kSurveyPoint);
        survey->SetName(CqvString("Known"));
        survey->AddLocatorId(locators[2]);
        // The same coordinates as points[2], so the constraint agrees with the locator's position.
        survey->SetSurveyPoint(0.0, 1.0, 0.0);
        surveyId = kernel.AddGeometricConstraint(survey);
        ASSERT_NE(planarId, -1);
        ASSERT_NE(surveyId, -1);

        auto* space = new CsgWorldSpace;
        space->m_origin = locators[3];
        // The origin is also the first point of both axes. The first axis runs from locator 3 to
        // 4, along x, and the second from locator 3 to 5, along y.
        space->m_firstAxisPoints[0] = locators[3];
        space->m_firstAxisPoints[1] = locators[4];
        space->m_firstAxisDirection = 1;
        space->m_secondAxisPoints[0] = locators[3];
        space->m_secondAxisPoints[1] = locators[5];
        space->m_secondAxisDirection = 2;
        kernel.InsertEntity(space, false, false, -1);
        // The qualified name calls the CsgKernel version directly, bypassing anything CtfkKernel
        // may declare under the same name.
        kernel.CsgKernel::SetWorldSpace(space);
        worldSpace = space;

        // Building the document must not count as something to undo: one test expects an undo
        // count of exactly 0 after a command that does nothing.
        kernel.ClearUndoHistory();
        Db().SetModified(false);
    }

    // Looks the locator up by id at each call, so no pointer is kept across an undo, a redo or a
    // new document. The result is null when the id is gone or belongs to another kind of entity.
    CsgLocator* Locator(int j) { return dynamic_cast<CsgLocator*>(Db().GetEntity(locators[j])); }
    void Select(std::initializer_list<int> which) {
        Doc().GetScene()->DeselectAll();
        for (int j : which)
            Doc().GetScene()->SelectEntity(Locator(j), false);
    }
    // Keeps the order given, which matters to the deletion test: {0, 3} and {3, 1} lead to
    // different questions. It is independent of the selection.
    CqvCollection<CsgLocator*> Collection(std::initializer_list<int> which) {
        CqvCollection<CsgLocator*> out;
        for (int j : which)
            out.Add(Locator(j));
        return out;
    }
    // Returns the constraints in the database's order. Callers take back() as the one just made,
    // so a new constraint has to come last in that order.
    std::vector<CqvPointConstraint*> Constraints() {
        std::vector<CqvPointConstraint*> out;
        CqvMapIterator<CqvGeometricConstraint*> it = Db().GetGeometricConstraintIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* constraint = dynamic_cast<CqvPointConstraint*>(it.GetCurrent()))
                out.push_back(constraint);
        return out;
    }
    // The project as a save writes it; the document's name, flag and history stay.
    std::string Project() {
        // Each snapshot overwrites the same file, and only the returned text is kept for
        // comparison.
        const std::string path = home + "/snapshot.qvi";
        EXPECT_TRUE(Kernel().SaveDocumentTo(CqvString(path.c_str())));
        return ReadFile(path);
    }
    // Runs the body; checks that it made one undo step whose undo and redo
    // give back the projects before and after it.
    void ExpectOneUndoStep(const std::function<void()>& body) {
        // The body has to change the saved project, or the first comparison fails. On return the
        // step has been redone, so callers can check the body's result directly, or call
        // UndoGroups(1) to get back to the state before it.
        Db().SetModified(false);
        const std::string before = Project();
        const int undo = Kernel().GetUndoCount();
        body();
        const std::string after = Project();
        EXPECT_NE(after, before);
        // A wrong count leaves this helper before anything is undone, because undoing one group
        // would then say nothing about the body. The calling test still goes on.
        ASSERT_EQ(Kernel().GetUndoCount(), undo + 1);
        Kernel().UndoGroups(1);
        EXPECT_EQ(Project(), before);
        Kernel().RedoGroups(1);
        EXPECT_EQ(Project(), after);
    }
    void SetValue(std::int32_t id, const std::function<void(CqvDataControl&)>& set) {
        CqvDataControl request;
        request.Init(id);
        set(request);
        // The cast selects the data server's own SetValue, the route by which a value is set by
        // its id. The tests use it to preset what a dialog will hold before the command opens it.
        static_cast<CqvDataServer&>(Kernel()).SetValue(request);
    }
    // The next small dialog ends with OK or Cancel as soon as it shows.
    void AnswerDialog(bool ok, std::vector<std::string>* shown = nullptr) {
        // The lambda copies the pointer and not the vector, so the vector passed as shown must
        // live as long as the hook can run. The class name is recorded before the dialog is
        // closed, so a cancelled dialog is recorded as well.
        tfSetModalContentShownHook([ok, shown](CgdModalWidget& content, CtkDialog&) {
            if (shown != nullptr)
                shown->push_back(content.GetClassName());
            if (ok)
                content.OnOk();
            else
                content.OnCancel();
        });
    }

    // Holds the shots' image files. As a member of the fixture it is destroyed after TearDown, so
    // the files' folder outlives the running document.
    camera_fixtures::TempFolder folder;
    std::int32_t shots[3] = {-1, -1, -1};
    std::int32_t locators[6] = {-1, -1, -1, -1, -1, -1};
    std::int32_t planarId = -1;
    std::int32_t surveyId = -1;
    // A plain pointer to the space given to the kernel. Tests read m_origin through it to see
    // whether the world space is still valid, where -1 means it is not.
    CsgWorldSpace* worldSpace = nullptr;
};

TEST_F(CalibrationCommands, CalibrateInstallsTheRunAsOneUndoStep) {
    // Eight locators used for the calibration, each with a marker in every shot.
    for (int j = 0; j < 2; ++j) {
        // Two more locators beside the six of Build make eight, with three markers each.
        const std::int32_t id = Kernel().AddLocator(Vect(1.0, 1.0, j));
        for (int i = 0; i < 3; ++i)
            Kernel().AddMarker(CqvVect2<double>(100.0 + 30.0 * j, 400.0 - 10.0 * i), shots[i], id);
    }
    CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
    // Raises every locator to type 3, including locators[1], which Build left at 0.
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* locator = dynamic_cast<CsgLocator*>(it.GetCurrent()))
            locator->GetLocator()->m_type = 3;
    Kernel().ClearUndoHistory();
    // Replaces the solver until the empty factory is set at the end of the test.
    Kernel().SetCalibratorFactory([] { return std::make_unique<FixedCalibrator>(); });
    Select({1});
    prompter.answers = {1, 1, 1};
    prompter.texts.clear();
    prompter.icons.clear();
    ExpectOneUndoStep([&] { Frame().Calibrate(); });
    // The note of success carries the information icon, not the warning.
    ASSERT_EQ(prompter.texts.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the message is free to vary.
    EXPECT_EQ(prompter.texts[0].rfind("Cameras have been successfully calibrated.", 0), 0u)
        << prompter.texts[0];
    EXPECT_EQ(prompter.icons, std::vector<int>{CqvMessagePrompter::kIconInformation});
    CqvCameraParameters p;
    ASSERT_TRUE(Db().GetShot(shots[0])->GetCamera().GetParameters(p, 0));
    EXPECT_DOUBLE_EQ(p.m_focal, 900.0);
    // The second locator has k = 1 in the fixed run: 0.5 * 1, 0.25 and -0.125 * 1. Build placed it
    // at (1, 0, 0), so these values can only come from the installed result.
    const CqvLocator& second = *Locator(1)->GetLocator();
    EXPECT_DOUBLE_EQ(second.m_x, 0.5);
    EXPECT_DOUBLE_EQ(second.m_y, 0.25);
    EXPECT_DOUBLE_EQ(second.m_z, -0.125);
    // The selection stays as it was.
    EXPECT_TRUE(Locator(1)->IsSelected());
    Kernel().SetCalibratorFactory({});
}

TEST_F(CalibrationCommands, UsedForCalibrationSwitchesBetweenThreeAndTwoAsOneUndoStep) {
    // A mixed selection shows that each locator switches on its own value and the group is not set
    // to one common type.
    Select({0, 1});
    ExpectOneUndoStep([&] {
        Frame().ToggleUsedForCalibration();
        EXPECT_TRUE(Db().IsModified());
    });
    EXPECT_EQ(Locator(0)->GetLocator()->m_type, 2);
    EXPECT_EQ(Locator(1)->GetLocator()->m_type, 3);
    // Undo gives the old values back and leaves the document modified.
    Db().SetModified(false);
    // The helper ended with a redo, so the types are 2 and 3 here and this undo brings back 3 and
    // 0.
    Kernel().UndoGroups(1);
    EXPECT_EQ(Locator(0)->GetLocator()->m_type, 3);
    EXPECT_EQ(Locator(1)->GetLocator()->m_type, 0);
    EXPECT_TRUE(Db().IsModified());
    // The redo gives 2 and 3 again, and the second toggle turns them into 3 and 2. A type of 0
    // therefore never comes back by toggling, only by undo.
    Kernel().RedoGroups(1);
    Frame().ToggleUsedForCalibration();
    EXPECT_EQ(Locator(0)->GetLocator()->m_type, 3);
    EXPECT_EQ(Locator(1)->GetLocator()->m_type, 2);
}

TEST_F(CalibrationCommands, UsedForCalibrationWithoutSelectedLocatorsChangesNothing) {
    Select({});
    Db().SetModified(false);
    const std::string before = Project();
    Frame().ToggleUsedForCalibration();
    EXPECT_EQ(Project(), before);
    EXPECT_EQ(Kernel().GetUndoCount(), 0);
    EXPECT_FALSE(Db().IsModified());
}

TEST_F(CalibrationCommands, PlanarConstraintNeedsTwoLocatorsAndTakesTheDialogsValues) {
    std::vector<std::string> shown;
    AnswerDialog(true, &shown);
    Select({3});
    const std::string before = Project();
    // One locator is below the minimum, so the command has to stop at the message: no dialog is
    // shown and the project stays the same.
    Frame().DefinePlanarConstraint();
    EXPECT_EQ(prompter.texts, std::vector<std::string>{"Select at least two locators"});
    EXPECT_EQ(prompter.sets, std::vector<int>{0});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Project(), before);

    // Share Y (the second entry) at 2.5 on locators 3 and 2, in id order.
    Select({3, 2});
    // The choice travels as a list index stored in the pointer value. Index 1 is the second entry
    // and becomes axis 2 in the constraint, since the list counts from 0 and the axes from 1.
    SetValue(CqvLocatorKernel::kShareAxisId,
             [](CqvDataControl& r) { r.SetPointer(reinterpret_cast<void*>(1)); });
    SetValue(CqvLocatorKernel::kValue12Id, [](CqvDataControl& r) { r.SetDouble(2.5); });
    ExpectOneUndoStep([&] { Frame().DefinePlanarConstraint(); });
    EXPECT_EQ(shown, std::vector<std::string>{"CtfPlanarConstraintDialog"});
    // Read after the undo and redo of the helper, so these pointers belong to the constraints now
    // in the document. Build's two and the new one make three.
    const std::vector<CqvPointConstraint*> constraints = Constraints();
    ASSERT_EQ(constraints.size(), 3u);
    const CqvPointConstraint& made = *constraints.back();
    EXPECT_EQ(made.GetKind(), CqvPointConstraint::kSharedCoordinate);
    EXPECT_EQ(made.GetAxis(), 2);
    EXPECT_DOUBLE_EQ(made.GetValue(), 2.5);
    // The selection was made as 3, then 2, yet the ids are expected in ascending order.
    EXPECT_EQ(made.GetLocatorIds(), (std::vector<int>{locators[2], locators[3]}));
    EXPECT_EQ(std::string(made.GetName().ToCharString()), "Planar constraint");

    // A cancelled dialog adds nothing and opens no undo step.
    AnswerDialog(false);
    const int undo = Kernel().GetUndoCount();
    Frame().DefinePlanarConstraint();
    EXPECT_EQ(Constraints().size(), 3u);
    EXPECT_EQ(Kernel().GetUndoCount(), undo);
}

TEST_F(CalibrationCommands, SurveyPointNeedsExactlyOneLocator) {
    std::vector<std::string> shown;
    AnswerDialog(true, &shown);
    // Too many and none at all are refused with the same message, and neither may open the dialog.
    for (auto which : {std::initializer_list<int>{0, 1}, std::initializer_list<int>{}}) {
        prompter.texts.clear();
        Select(which);
        Frame().DefineSurveyPoint();
        EXPECT_EQ(prompter.texts, std::vector<std::string>{"Select only one locator"});
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Constraints().size(), 2u);

    Select({1});
    const double position[3] = {1.5, -2.0, 0.25};
    // The three coordinate ids follow one another, so adding 0, 1 or 2 to the x id reaches x, y
    // and z.
    for (int axis = 0; axis < 3; ++axis)
        SetValue(CqvLocatorKernel::kSurveyXId + axis,
                 [&](CqvDataControl& r) { r.SetDouble(position[axis]); });
    ExpectOneUndoStep([&] { Frame().DefineSurveyPoint(); });
    EXPECT_EQ(shown, std::vector<std::string>{"CtfSurveyPointDialog"});
    const std::vector<CqvPointConstraint*> constraints = Constraints();
    ASSERT_EQ(constraints.size(), 3u);
    const CqvPointConstraint& made = *constraints.back();
    EXPECT_EQ(made.GetKind(), CqvPointConstraint::kSurveyPoint);
    EXPECT_EQ(made.GetLocatorIds(), std::vector<int>{locators[1]});
    EXPECT_DOUBLE_EQ(made.GetSurveyPoint().x, 1.5);
    EXPECT_DOUBLE_EQ(made.GetSurveyPoint().y, -2.0);
    EXPECT_DOUBLE_EQ(made.GetSurveyPoint().z, 0.25);
    EXPECT_EQ(std::string(made.GetName().ToCharString()), "Survey Point");

    AnswerDialog(false);
    // Taken after the successful run, so the cancelled dialog is measured against a history that
    // already holds one step.
    const int undo = Kernel().GetUndoCount();
    Frame().DefineSurveyPoint();
    EXPECT_EQ(Constraints().size(), 3u);
    EXPECT_EQ(Kernel().GetUndoCount(), undo);
}

// The deletion's questions: the locators of the collection, the scripted
// answers, then what the confirmation answers, the questions asked, and what
// stays of the constraints and the world space.
TEST_F(CalibrationCommands, LocatorDeletionAsksOnceAndKeepsEverythingWhenDeclined) {
    struct Case {
        const char* name;
        std::initializer_list<int> locators;
        // The scripted button values: 3 answers Yes and 4 answers No.
        std::deque<int> answers;
        bool confirmed;
        std::vector<std::string> questions;
        // Counted out of the two constraints that Build makes.
        std::size_t constraintsLeft;
        bool worldSpaceKept;
    };
    // The first affected locator decides which question is asked, and a Yes is not followed by a
    // second one. With {0, 3} the constraint goes and the world space stays, although locator 3 is
    // its origin. With {3, 1} the world space is invalidated and the constraint of locator 1 goes
    // without a question of its own.
    const Case cases[] = {
        {"two constraint locators, Yes", {0, 2}, {3}, true, {kConstraintQuestion}, 0, true},
        {"constraint locator, No", {1}, {4}, false, {kConstraintQuestion}, 2, true},
        {"world-space locator, No", {3}, {4}, false, {kWorldSpaceQuestion}, 2, true},
        {"world-space locator, Yes", {3}, {3}, true, {kWorldSpaceQuestion}, 2, false},
        {"world-space locator after a confirmed constraint locator",
         {0, 3},
         {3},
         true,
         {kConstraintQuestion},
         1,
         true},
        {"world-space locator, then a constraint locator",
         {3, 1},
         {3},
         true,
         {kWorldSpaceQuestion},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the document that SetUp built, so only the later ones need a new
        // one.
        if (&c != cases) {
            // Each case on a document of its own.
            Db().SetModified(false);
            // Emptying the document does not yet clear the scene kernel's
            // world space, which the views would read after its deletion.
            Kernel().CsgKernel::SetWorldSpace(nullptr);
            ASSERT_TRUE(Doc().OnNewDocument());
            Build();
        }
        Select(c.locators);
        prompter.texts.clear();
        prompter.answers = c.answers;
        const std::string before = Project();
        const int origin = worldSpace->m_origin;
        // The group is opened here, as the caller of the confirmation, so that whatever the
        // confirmation removes falls into it and one undo brings it all back.
        Kernel().BeginActionGroup(CqvString("Delete"));
        const bool confirmed = Frame().ConfirmLocatorDeletion(Collection(c.locators));
        Kernel().EndActionGroup();
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(prompter.texts, c.questions);
        EXPECT_EQ(Constraints().size(), c.constraintsLeft);
        // An invalidated world space remains as an object with its origin set to -1, so it can
        // still be read through the pointer.
        EXPECT_EQ(worldSpace->m_origin, c.worldSpaceKept ? origin : -1);
        if (!c.confirmed) {
            EXPECT_EQ(Project(), before);
        } else {
            // What the confirmation did is part of the deletion's undo step.
            Kernel().UndoGroups(1);
            EXPECT_EQ(Project(), before);
            // Read through the pointer from Build, so the undo has to restore this same object and
            // not put a new one in its place.
            EXPECT_EQ(worldSpace->m_origin, origin);
        }
    }
}

TEST_F(CalibrationCommands, UnselectedLocatorsOfTheCollectionAreNotAsked) {
    Select({1});
    prompter.answers = {3};
    // The same collection as the last deletion case, but locator 3 is not selected. It is passed
    // over, so the question is about the constraint of locator 1 and the world space keeps its
    // origin.
    const bool confirmed = Frame().ConfirmLocatorDeletion(Collection({3, 1}));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(prompter.texts, std::vector<std::string>{kConstraintQuestion});
    EXPECT_EQ(worldSpace->m_origin, locators[3]);
}

TEST_F(CalibrationCommands, MarkersAreDeletedOnlyInTheShotOfTheLockedView) {
    // An unlocked view deletes nothing.
    Select({0, 2});
    // No view is tied to a shot yet, so there is no shot to delete from even though two locators
    // are selected.
    const std::string unlocked = Project();
    Frame().DeleteMarkersInView();
    EXPECT_EQ(Project(), unlocked);

    CqvShot* shot = Db().GetShot(shots[1]);
    auto* camera = new CsgCamera;
    // Gives the new camera the data of the middle shot before it is inserted, so that the view it
    // is dropped on shows that shot.
    CsgShotCamEditor(camera).UpdateFromShotWithImage(nullptr, shot);
    Kernel().InsertEntity(camera, false, false, -1);
    CtkDragObject object;
    object.SetElement(camera);
    CqvDragEvent event(nullptr, &object);
    CtfView* pane = Frame().Get3DView(0);
    // Dropping the camera is what locks the view, and the lock is checked at once because the
    // deletions below depend on it.
    pane->AcceptDrop(event);
    ASSERT_TRUE(pane->IsViewLocked());
    Kernel().ClearUndoHistory();
    Select({0, 2});

    ExpectOneUndoStep([&] { Frame().DeleteMarkersInActiveView(); });
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 3; ++i) {
            // Only 2 of the 18 markers may go: those of locators 0 and 2 in shot 1. The loop
            // checks the other 16 too, so a deletion that reaches another shot or locator fails.
            const bool deleted = (j == 0 || j == 2) && i == 1;
            EXPECT_EQ(Locator(j)->GetMarkerInShot(shots[i]) == nullptr, deleted) << j << " " << i;
        }
    // The marker tools' name for it is the same body.
    Kernel().UndoGroups(1);
    Frame().DeleteSelectedLocatorMarkers();
    EXPECT_EQ(Locator(0)->GetMarkerInShot(shots[1]), nullptr);
    EXPECT_NE(Locator(1)->GetMarkerInShot(shots[1]), nullptr);
}

} // namespace
