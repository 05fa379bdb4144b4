// "Load Images" in the running program: photographs become shots in the
// order of their names' 16-bit units as one undo step under a progress
// dialog, the views are spread over the shots, and the wizard's passes
// follow the answers to the question whether to load more.
#include "CommandTestSupport.h"

#include "app/dialogs/CtfLoadImageWizard.h"
#include "app/dialogs/CtfProgress1BarDlg.h"
#include "kernel/notices/CqvAddShotNotifier.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/frames/CgdSplitter.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QTimer>

using namespace commandtest;

namespace {

// Records, for each status notice, whether a progress dialog showed then
// and how.
class ProgressWatch : public CqvSubscriber {
public:
    ProgressWatch() {
        Subscribe(CqvStatusNotifier::kClassId, CqvStatusNotifier::kSubId);
        Subscribe(CqvAddShotNotifier::kClassId, CqvAddShotNotifier::kSubId);
    }
    ~ProgressWatch() override { UnsubscribeAll(); }
    void Notify(CqvNotifier& notifier) override {
        if (dynamic_cast<CqvAddShotNotifier*>(&notifier) != nullptr) {
            // Each shot is made in View 1's context, whatever painted before.
            ++shotsAdded;
            viewCurrent = viewCurrent && firstView != nullptr && firstView->IsCurrent();
            return;
        }
        auto* status = dynamic_cast<CqvStatusNotifier*>(&notifier);
        if (status == nullptr)
            return;
        ++notices;
        if (status->HasTitle())
            titles.emplace_back(status->GetTitle().ToCharString());
        // The loader's own notices name each file.
        if (status->HasMessage() && !status->GetMessage().IsEmpty())
            ++fileNotices;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CtfProgress1BarDlg*>(top)) {
                ++dialogs;
                caption = dialog->windowTitle().toStdString();
                secondLineShown = dialog->GetShowFirstBar();
            }
    }
    Ctf3DView* firstView = nullptr;
    int notices = 0;
    int fileNotices = 0;
    int shotsAdded = 0;
    bool viewCurrent = true;
    int dialogs = 0;
    std::vector<std::string> titles;
    std::string caption;
    bool secondLineShown = true;
};

class LoadImagesCommand : public CommandTest {
protected:
    std::vector<std::string> ShotNames() {
        std::vector<std::string> names;
        for (CqvShot* shot : Shots())
            names.emplace_back(shot->GetName().ToCharString());
        return names;
    }
    std::vector<Ctf3DView*> ShownViews() {
        std::vector<CqvView*> views;
        Frame().GetSplitter()->GetVisibleViews(views);
        std::vector<Ctf3DView*> result;
        for (CqvView* view : views)
            result.push_back(dynamic_cast<Ctf3DView*>(view));
        return result;
    }
    // The questions with Yes and No asked.
    int LoadMoreQuestions() {
        int count = 0;
        for (const QuestionPrompter::Asked& a : questions.asked)
            count += a.buttons == CqvMessagePrompter::kButtonsYesNo ? 1 : 0;
        return count;
    }
    CsgCamera* CameraOf(CqvShot* shot) { return FindShotCamera(shot->GetId(), &Db()); }
    void ShowFourPanes() {
        Frame().GetSplitter()->ShowFourPanes();
        QApplication::processEvents();
    }
    // Runs the command; each pass of the wizard does what the script's next
    // entry says (true: two photographs and OK; false: Cancel).
    int RunCommand(std::deque<bool> script) {
        int passes = 0;
        CtfLoadImageWizard::SetShownHook([&](CtfLoadImageWizard& wizard, CtkDialog& dialog) {
            ++passes;
            const bool load = !script.empty() && script.front();
            if (!script.empty())
                script.pop_front();
            if (load) {
                wizard.AddFiles({CqvString(Photo("p" + std::to_string(passes) + "a.jpg").c_str()),
                                 CqvString(Photo("p" + std::to_string(passes) + "b.jpg").c_str())});
                if (auto* ok = dynamic_cast<CgdButton*>(wizard.FindChild(CgdModalWidget::kOkId)))
                    ok->Click();
            } else if (auto* cancel = dynamic_cast<CgdButton*>(wizard.FindChild(CgdModalWidget::kCancelId))) {
                cancel->Click();
            }
            // Never left open, whatever the step did.
            if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1)
                wizard.OnCancel();
        });
        Frame().RunLoadImagesCommand();
        CtfLoadImageWizard::SetShownHook(nullptr);
        return passes;
    }
};

} // namespace

TEST_F(LoadImagesCommand, ThreePhotographsBecomeThreeShotsInNameOrderInOneUndoStep) {
    ASSERT_TRUE(Start());
    // Another pane is active: the loader still works in View 1's context.
    Frame().GetSplitter()->ShowFourPanes();
    Frame().GetSplitter()->SetCurrentPane(Frame().Get3DView(2));
    const int undoBefore = Kernel().GetUndoCount();
    ProgressWatch watch;
    watch.firstView = Frame().Get3DView(0);
    LoadPhotos({"b.jpg", "C.jpg", "A.jpg"});

    // Upper case sorts before lower case, as the 16-bit units do.
    EXPECT_EQ(ShotNames(), (std::vector<std::string>{"A.jpg", "C.jpg", "b.jpg"}));
    for (CqvShot* shot : Shots())
        EXPECT_NE(CameraOf(shot), nullptr) << shot->GetName();
    EXPECT_EQ(watch.fileNotices, 3);
    EXPECT_EQ(watch.shotsAdded, 3);
    EXPECT_TRUE(watch.viewCurrent);

    ASSERT_GE(watch.notices, 1);
    EXPECT_EQ(watch.titles.front(), "Loading Images to project...");
    EXPECT_GE(watch.dialogs, 1);
    EXPECT_EQ(watch.caption, "Load Images");
    EXPECT_FALSE(watch.secondLineShown);

    // One step takes all three back.
    Kernel().UndoGroups(1);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(Kernel().GetUndoCount(), undoBefore);
    Kernel().RedoGroups(1);
    EXPECT_EQ(ShotNames(), (std::vector<std::string>{"A.jpg", "C.jpg", "b.jpg"}));
}

TEST_F(LoadImagesCommand, AnEmptyListShowsNoProgressDialogAndChangesNothing) {
    ASSERT_TRUE(Start());
    const int undoBefore = Kernel().GetUndoCount();
    ProgressWatch watch;
    Frame().LoadImages(CtfCommandHandler::LoadImagesRequest{});
    EXPECT_EQ(watch.notices, 0);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<CtfProgress1BarDlg*>(top), nullptr);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(Kernel().GetUndoCount(), undoBefore);
}

TEST_F(LoadImagesCommand, TheViewsAreArrangedForOneTwoAndThreeShots) {
    struct Case {
        int shots;
        bool fourPanesBefore;
        int arrangement; // the splitter's layout after
        std::size_t views;  // the views it shows
    };
    const Case cases[] = {
        {1, true, CgdSplitter::kSingle, 1},
        {2, true, CgdSplitter::kSideBySide, 2},
        {3, true, CgdSplitter::kFourPanes, 4},
        // From one pane, every view of the new arrangement takes a shot.
        {2, false, CgdSplitter::kSideBySide, 2},
        {5, false, CgdSplitter::kFourPanes, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shots) + (c.fourPanesBefore ? " from four panes" : " from one pane"));
        ASSERT_TRUE(Start());
        if (c.fourPanesBefore)
            ShowFourPanes();
        else
            Frame().GetSplitter()->ShowSinglePane();
        std::vector<std::string> names;
        for (int i = 0; i < c.shots; ++i)
            names.push_back("s" + std::to_string(i) + ".jpg");
        LoadPhotos(names);
        Frame().ShowShotsInViews();

        const CgdSplitter& splitter = *Frame().GetSplitter();
        EXPECT_EQ(splitter.IsSinglePane(), c.arrangement == CgdSplitter::kSingle);
        EXPECT_EQ(splitter.IsSideBySide(), c.arrangement == CgdSplitter::kSideBySide);
        EXPECT_EQ(splitter.IsFourPanes(), c.arrangement == CgdSplitter::kFourPanes);
        const std::vector<CqvShot*> shots = Shots();
        const std::vector<Ctf3DView*> after = ShownViews();
        ASSERT_EQ(after.size(), c.views);
        for (std::size_t i = 0; i < after.size(); ++i) {
            Ctf3DView* view = after[i];
            ASSERT_NE(view, nullptr);
            if (i < shots.size()) {
                EXPECT_EQ(view->GetLookedThroughCamera(), CameraOf(shots[i])) << i;
                EXPECT_TRUE(view->IsViewLocked()) << i;
            } else {
                EXPECT_FALSE(view->LooksThroughCamera()) << i;
            }
        }
        Stop();
    }
}

// A second load puts its photographs into the first views, even over a
// view locked before; the views left over show the earlier ones.
TEST_F(LoadImagesCommand, TheLastLoadsPhotographsComeFirstAndTheOthersFillTheRest) {
    ASSERT_TRUE(Start());
    questions.answers = {CqvMessagePrompter::kAnswerYes, CqvMessagePrompter::kAnswerNo};
    EXPECT_EQ(RunCommand({true, true}), 2);
    const std::vector<CqvShot*> shots = Shots();
    ASSERT_EQ(ShotNames(), (std::vector<std::string>{"p1a.jpg", "p1b.jpg", "p2a.jpg", "p2b.jpg"}));
    const std::vector<Ctf3DView*> views = ShownViews();
    ASSERT_EQ(views.size(), 4u);
    const std::size_t expected[] = {2, 3, 0, 1};
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i]->GetLookedThroughCamera(), CameraOf(shots[expected[i]])) << i;
        EXPECT_TRUE(views[i]->IsViewLocked()) << i;
    }
}

TEST_F(LoadImagesCommand, YesRepeatsTheWizardNoMovesToCalibratingCancelChangesNothing) {
    ASSERT_TRUE(Start());
    ShowFourPanes();
    const int stepBefore = GetWorkflowStep();

    // Cancel: no question, no shot, the panes as they were.
    EXPECT_EQ(RunCommand({false}), 1);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_TRUE(Shots().empty());
    EXPECT_TRUE(Frame().GetSplitter()->IsFourPanes());
    for (Ctf3DView* view : ShownViews())
        EXPECT_FALSE(view->LooksThroughCamera());
    EXPECT_EQ(GetWorkflowStep(), stepBefore);

    // Yes: the wizard again (cancelled there), the step unchanged.
    questions.answers = {CqvMessagePrompter::kAnswerYes};
    EXPECT_EQ(RunCommand({true, false}), 2);
    ASSERT_EQ(LoadMoreQuestions(), 1);
    EXPECT_EQ(questions.asked.back().text, "Do you want to load more images ?");
    EXPECT_EQ(questions.asked.back().icon, CqvMessagePrompter::kIconQuestion);
    EXPECT_EQ(Shots().size(), 2u);
    EXPECT_TRUE(Frame().GetSplitter()->IsSideBySide());
    EXPECT_EQ(GetWorkflowStep(), stepBefore);

    // No: one pass, then the calibrating step.
    questions.asked.clear();
    questions.answers = {CqvMessagePrompter::kAnswerNo};
    EXPECT_EQ(RunCommand({true}), 1);
    EXPECT_EQ(LoadMoreQuestions(), 1);
    EXPECT_EQ(Shots().size(), 4u);
    EXPECT_TRUE(Frame().GetSplitter()->IsFourPanes());
    EXPECT_EQ(GetWorkflowStep(), 2);
}

TEST_F(LoadImagesCommand, AFileThatIsNoPhotographTakesBackTheWholeLoad) {
    ASSERT_TRUE(Start());
    const int undoBefore = Kernel().GetUndoCount();
    WriteFile(home + "/photos/c.jpg", "not a photograph");
    CtfCommandHandler::LoadImagesRequest request;
    request.paths = {CqvString((home + "/photos/c.jpg").c_str()), CqvString(Photo("a.jpg").c_str()),
                     CqvString(Photo("b.jpg").c_str())};
    Frame().LoadImages(request);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(Kernel().GetUndoCount(), undoBefore);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = dynamic_cast<CtfProgress1BarDlg*>(top)) {
            EXPECT_FALSE(dialog->isVisible());
        }
    }
}
