/*
 * Runs the load-images command with its real dialog and presses the dialog's buttons from a hook
 * that is called once the wizard is shown. What lies outside the dialog is replaced: a recording
 * shell takes the load, a scripted prompter answers the questions and a runner fills in the image
 * browser. These replacements are installed in static places, so the fixture takes them out again
 * after a test. Since the wizard exists only while the command runs, steps copy what they need
 * into local variables, and most checks come after the command has returned.
 */
#include "AppKernelSupport.h"
#include "ImageStripCheck.h"

#include "app/dialogs/CtfLoadImageDiapos.h"
#include "app/dialogs/CtfLoadImageWizard.h"

#include "platform/qt/CpfQtBackend.h"
#include "toolkit/dialogs/CbnFileDialog.h"
#include "toolkit/dialogs/CbnOptionFileDialog.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/inputs/CgdEditDouble.h"
#include "toolkit/inputs/CgdEditString.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/inputs/CgdRadioButton.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using apptest::Document;

// The shell: its load adds one shot per path to the document, as the
// program's own does; the views and the workflow are recorded.
class RecordedShell : public CtfLoadImagesShell {
public:
    explicit RecordedShell(CqvDatabase& db) : db(db) {}
    // The shots make the document non-empty, which matters after the load: the command asks
    // whether to load more only if there are shots.
    void LoadImages(const std::vector<CqvString>& paths, int fieldMode, std::int32_t deviceId, const CqvString&,
                    double) override {
        loads.push_back({paths, fieldMode, deviceId});
        for (std::size_t n = 0; n < paths.size(); ++n) {
            auto* shot = new CqvShot;
            shot->GetCamera().SetCameraDeviceId(deviceId);
            db.AddShot(shot, false);
        }
    }
    // Views and workflow steps share one log, so a test can check their order as well as their
    // presence.
    void ShowShotsInViews() override { log.push_back("views"); }
    void SetWorkflowStep(int step) override { log.push_back("step " + std::to_string(step)); }

    struct Call {
        std::vector<CqvString> paths;
        int fieldMode;
        std::int32_t deviceId;
    };
    CqvDatabase& db;
    std::vector<Call> loads;
    std::vector<std::string> log;
};

// Answers every prompt with the scripted answer and records it.
class ScriptedPrompter : public CqvMessagePrompter {
public:
    using CqvMessagePrompter::Prompt;
    // The using-declaration above keeps the base class's other Prompt overloads visible, which
    // this override would otherwise hide.
    int Prompt(const char* text, int icon, int buttons, int promptId, int, int, int) override {
        asked.push_back({text, icon, buttons, promptId});
        return answer;
    }
    struct Asked {
        std::string text;
        int icon, buttons, promptId;
    };
    int answer = kAnswerOk;
    std::vector<Asked> asked;
};

class LoadImageWizardDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(folder.isValid());
        CqvMessagePrompter::SetInstance(&prompter);
    }
    void TearDown() override {
        // Hook, runner and prompter are static and refer to this fixture or its members, so they
        // have to be cleared before the fixture is destroyed.
        CtfLoadImageWizard::SetShownHook(nullptr);
        CbnFileDialog::SetRunner(nullptr);
        CqvMessagePrompter::SetInstance(nullptr);
    }
    // Tests often ignore the returned path, because BrowseTo picks the files by name from the same
    // folder.
    CqvString Image(const std::string& name, int width, int height, int grey = 0x40) {
        const std::string path = folder.path().toStdString() + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n"
            << std::string(static_cast<std::size_t>(width) * height * 3, static_cast<char>(grey));
        return CqvString(path.c_str());
    }
    // The image browser answers OK with these names of the test folder.
    void BrowseTo(std::vector<std::string> names) {
        // names is captured by value, because the runner is called long after BrowseTo has
        // returned and may serve several passes.
        CbnFileDialog::SetRunner([this, names](CbnFileDialog&, QFileDialog& qt) {
            qt.setDirectory(folder.path());
            QString typed;
            for (const std::string& name : names)
                typed += "\"" + QString::fromStdString(name) + "\" ";
            // Several files are typed as quoted names separated by spaces, for example "b.ppm"
            // "a.ppm", into the line edit that Qt's own file dialog names fileNameEdit.
            if (auto* edit = qt.findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(typed);
            return true;
        });
    }
    // Runs one pass of the command; the step drives the open wizard. The
    // dialog is ended after a while whatever the step does.
    bool RunPass(std::function<void(CtfLoadImageWizard&)> step) {
        // Set inside the hook and copied to openAfterStep after the command has returned. A test
        // that expects its step to close the dialog checks that openAfterStep is false.
        bool stillOpen = false;
        QTimer guard;
        guard.setSingleShot(true);
        CtfLoadImageWizard::SetShownHook([&](CtfLoadImageWizard& wizard, CtkDialog& dialog) {
            // Ends the dialog should a nested dialog of the step never return.
            QObject::connect(&guard, &QTimer::timeout, [&dialog] { dialog.EndDialog(false); });
            // Five seconds for the step. The timer also fires in the event loop of a nested
            // dialog, which is where a step could hang.
            guard.start(5000);
            step(wizard);
            guard.stop();
            // A window that still exists and a result of -1 together mean that the step has not
            // ended the dialog. It is then cancelled, as the command would otherwise not return.
            stillOpen = dialog.GetWnd() != nullptr && dialog.GetResult() == -1;
            if (stillOpen)
                wizard.OnCancel();
        });
        const bool again = CtfLoadImageWizard::RunLoadImagesWizard(doc.kernel, shell, nullptr);
        openAfterStep = stillOpen;
        return again;
    }
    static void Click(CtfLoadImageWizard& wizard, int id) {
        auto* button = dynamic_cast<CgdButton*>(wizard.FindChild(id));
        // A failed ASSERT leaves only Click, not the calling step, which goes on with its next
        // line.
        ASSERT_NE(button, nullptr) << id;
        button->Click();
    }
    static bool Checked(CtfLoadImageWizard& wizard, int id) {
        auto* button = dynamic_cast<CgdButton*>(wizard.FindChild(id));
        // A control that is missing or isn't a button reads as unchecked.
        return button && button->IsChecked() != 0;
    }
    // Adds a device that no shot uses. A size of 0 x 0 stands for a device without a known image
    // size.
    std::int32_t Device(int width, int height) {
        auto* device = new CqvCameraDevice;
        device->SetImageSize(width, height);
        device->SetName(CqvString("Old"));
        return doc.Db().AddCameraDevice(device, false);
    }

    ClfLookAndFeelHandler looks;
    Document doc;
    // Has to come after doc, since members are built in the order of declaration and the shell
    // keeps a reference to the document's database.
    RecordedShell shell{doc.Db()};
    ScriptedPrompter prompter;
    QTemporaryDir folder;
    bool openAfterStep = false;
};

} // namespace

TEST_F(LoadImageWizardDialogTest, ANewWizardShowsItsStartingStateAndCancelEndsTheCommand) {
    // With this device in the document the used-camera choice is enabled and the list has an entry
    // to show.
    const std::int32_t old = Device(0, 0);
    std::vector<int> missing;
    // The starting values are the opposite of what is expected, so the test also fails if the step
    // never runs.
    bool newChecked = false, usedChecked = true, zoom = true, usedEnabled = false;
    CqvString name, focal;
    double low = 0, high = 0, step = 0;
    std::int32_t listed = -1;
    const bool again = RunPass([&](CtfLoadImageWizard& wizard) {
        // Looks for the dialog's controls by number and collects the absent ones, so that one run
        // finds all of them.
        for (int id : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 2000, 2001, 2002, 2003, 2004, 2005,
                       CgdModalWidget::kOkId, CgdModalWidget::kCancelId})
            if (!wizard.FindChild(id))
                missing.push_back(id);
        newChecked = Checked(wizard, CtfLoadImageWizard::kNewCameraId);
        usedChecked = Checked(wizard, CtfLoadImageWizard::kUsedCameraId);
        zoom = Checked(wizard, CtfLoadImageWizard::kSameZoomId);
        usedEnabled = wizard.FindChild(CtfLoadImageWizard::kUsedCameraId)->IsEnabled();
        name = dynamic_cast<CgdEditString*>(wizard.FindChild(CtfLoadImageWizard::kCameraNameId))->GetName();
        auto* focalEdit = dynamic_cast<CgdEditDouble*>(wizard.FindChild(CtfLoadImageWizard::kFocalId));
        focal = focalEdit->GetName();
        low = focalEdit->GetMinimum();
        high = focalEdit->GetMaximum();
        step = focalEdit->GetStep();
        auto* combo = dynamic_cast<CgdComboBox*>(wizard.FindChild(CtfLoadImageWizard::kCameraListId));
        if (auto* item = dynamic_cast<CgdListItem*>(combo->GetSelectedItem()))
            listed = item->GetId();
        Click(wizard, CgdModalWidget::kCancelId);
    });
    // Cancel ends the command without another pass, and neither a load, a change of views nor a
    // question may follow.
    EXPECT_FALSE(again);
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(newChecked);
    EXPECT_FALSE(usedChecked);
    EXPECT_FALSE(zoom);
    EXPECT_TRUE(usedEnabled);
    EXPECT_EQ(name, CqvString("Camera Device"));
    EXPECT_DOUBLE_EQ(focal.ToDouble(), 35.0);
    EXPECT_DOUBLE_EQ(low, 24.0);
    EXPECT_DOUBLE_EQ(high, 200.0);
    EXPECT_DOUBLE_EQ(step, 0.01);
    EXPECT_EQ(listed, old);
    EXPECT_FALSE(openAfterStep);
    EXPECT_TRUE(shell.loads.empty());
    EXPECT_TRUE(shell.log.empty());
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(LoadImageWizardDialogTest, ImagesAddedThroughTheBrowserLoadWithTheTypedCamera) {
    Image("b.ppm", 40, 30);
    Image("a.ppm", 40, 30);
    BrowseTo({"b.ppm", "a.ppm"});
    std::vector<std::int32_t> ids;
    RunPass([&](CtfLoadImageWizard& wizard) {
        Click(wizard, CtfLoadImageWizard::kAddImagesId);
        ids = wizard.GetStrip().GetIds();
        dynamic_cast<CgdEditString*>(wizard.FindChild(CtfLoadImageWizard::kCameraNameId))
            ->SetName(CqvString("Body One"));
        // A typed 0 is not taken as a length: the device ends up with 49.1343, neither 0 nor the
        // field's minimum of 24.
        dynamic_cast<CgdEditDouble*>(wizard.FindChild(CtfLoadImageWizard::kFocalId))->SetName(CqvString("0"));
        // The box starts unchecked, so one click turns it on; that gives the field-of-view state 2
        // checked below.
        Click(wizard, CtfLoadImageWizard::kSameZoomId);
        Click(wizard, CgdModalWidget::kOkId);
    });
    EXPECT_FALSE(openAfterStep);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(shell.loads.size(), 1u);
    const RecordedShell::Call& call = shell.loads[0];
    ASSERT_EQ(call.paths.size(), 2u);
    // The last five characters are the file name. a.ppm comes first although the browser returned
    // b.ppm first, because the strip sorts its files.
    EXPECT_EQ(std::string(call.paths[0].ToCharString()).substr(call.paths[0].GetLength() - 5), "a.ppm");
    CqvCameraDevice* device = doc.Db().GetCameraDevice(call.deviceId);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetName(), CqvString("Body One"));
    EXPECT_EQ(device->GetImageWidth(), 40);
    EXPECT_EQ(device->GetFieldOfViewState(), 2);
    EXPECT_NEAR(device->GetFocalLength(), 49.1343, 1e-6);
    // The images are 40 x 30, wider than high, and the film back's longer side is 32.
    EXPECT_DOUBLE_EQ(device->GetFilmWidth(), 32.0);
}

TEST_F(LoadImageWizardDialogTest, TheStripDrawsEachAddedPhotographWithItsName) {
    Image("a.ppm", 64, 48, 0x10);
    Image("b.ppm", 64, 48, 0x40);
    Image("c.ppm", 64, 48, 0xB0);
    Image("d.ppm", 64, 48, 0xE0);
    // Picked in reverse order on purpose: the ids must still follow the sorted names, so a.ppm
    // with grey 0x10 is id 1.
    BrowseTo({"d.ppm", "c.ppm", "b.ppm", "a.ppm"});
    RunPass([&](CtfLoadImageWizard& wizard) {
        Click(wizard, CtfLoadImageWizard::kAddImagesId);
        EXPECT_EQ(wizard.GetStrip().GetIds(), (std::vector<std::int32_t>{1, 2, 3, 4}));
        // Has to run inside the step, since the strip is gone once the dialog has closed.
        stripcheck::ExpectCellsDrawn(wizard.GetStrip(), {{1, 0x10}, {2, 0x40}, {3, 0xB0}, {4, 0xE0}});
        Click(wizard, CgdModalWidget::kCancelId);
    });
    EXPECT_FALSE(openAfterStep);
}

TEST_F(LoadImageWizardDialogTest, AUsedCameraOfAnotherSizeKeepsTheDialogOpen) {
    // The only device in the document and twice the size of the images, so it gets selected
    // without a choice but can't be used for them.
    const std::int32_t other = Device(80, 60);
    Image("a.ppm", 40, 30);
    Image("b.ppm", 40, 30);
    BrowseTo({"a.ppm", "b.ppm"});
    bool usedOn = false, newOff = false, openAfterRefusal = false;
    std::int32_t selected = -1;
    RunPass([&](CtfLoadImageWizard& wizard) {
        Click(wizard, CtfLoadImageWizard::kAddImagesId);
        Click(wizard, CtfLoadImageWizard::kUsedCameraId);
        usedOn = Checked(wizard, CtfLoadImageWizard::kUsedCameraId);
        newOff = !Checked(wizard, CtfLoadImageWizard::kNewCameraId);
        selected = wizard.GetSelectedCamera();
        // Refused: the prompter records the message and answers OK, and the wizard stays open for
        // another try.
        Click(wizard, CgdModalWidget::kOkId);
        openAfterRefusal = wizard.GetWnd() != nullptr;
        // A new camera then: OK goes through.
        Click(wizard, CtfLoadImageWizard::kNewCameraId);
        Click(wizard, CgdModalWidget::kOkId);
    });
    EXPECT_TRUE(usedOn);
    EXPECT_TRUE(newOff);
    EXPECT_EQ(selected, other);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(openAfterStep);
    // At least one and not exactly one, because the load that goes through at the end can bring a
    // question of its own. The refusal is the first entry.
    ASSERT_GE(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text,
              "Camera device parameters don't correspond with images resolutions. Create a new camera device !");
    ASSERT_EQ(shell.loads.size(), 1u);
    // The second OK made a new device instead of taking the 80 x 60 one.
    EXPECT_NE(shell.loads[0].deviceId, other);
}

TEST_F(LoadImageWizardDialogTest, RemovingTheSelectionEmptiesTheStrip) {
    Image("a.ppm", 20, 10);
    BrowseTo({"a.ppm"});
    // Neither starting value is the expected one, so a step that doesn't run can't pass.
    std::size_t before = 0, after = 9;
    RunPass([&](CtfLoadImageWizard& wizard) {
        Click(wizard, CtfLoadImageWizard::kAddImagesId);
        before = wizard.GetStrip().GetIds().size();
        wizard.GetStrip().AddToSelection(1);
        Click(wizard, CtfLoadImageWizard::kRemoveImagesId);
        after = wizard.GetStrip().GetIds().size();
        Click(wizard, CgdModalWidget::kOkId); // an empty strip: nothing is made
    });
    EXPECT_EQ(before, 1u);
    EXPECT_EQ(after, 0u);
    EXPECT_TRUE(shell.loads.empty());
    EXPECT_TRUE(prompter.asked.empty()); // no shots: no question
}

TEST_F(LoadImageWizardDialogTest, TheQuestionAfterALoadDecidesTheNextPass) {
    // Two files and not one, since loading a lone image can bring a warning as well, and each pass
    // below has to end with exactly one prompt.
    Image("a.ppm", 20, 10);
    Image("b.ppm", 20, 10);
    BrowseTo({"a.ppm", "b.ppm"});
    // Yes asks for another pass; No ends the command and moves the workflow to step 2; no answer
    // ends it and leaves the workflow where it is. The views are shown in each case, before the
    // step changes.
    const struct {
        int answer;
        bool again;
        std::vector<std::string> log;
    } cases[] = {{CqvMessagePrompter::kAnswerYes, true, {"views"}},
                 {CqvMessagePrompter::kAnswerNo, false, {"views", "step 2"}},
                 {CqvMessagePrompter::kAnswerNone, false, {"views"}}};
    for (const auto& c : cases) {
        // The shell and the prompter live through the three passes, so their records are emptied
        // to hold one pass at a time. The document keeps the shots of the earlier passes.
        shell.log.clear();
        prompter.asked.clear();
        prompter.answer = c.answer;
        const bool again = RunPass([&](CtfLoadImageWizard& wizard) {
            Click(wizard, CtfLoadImageWizard::kAddImagesId);
            Click(wizard, CgdModalWidget::kOkId);
        });
        EXPECT_EQ(again, c.again) << c.answer;
        EXPECT_EQ(shell.log, c.log) << c.answer;
        ASSERT_EQ(prompter.asked.size(), 1u) << c.answer;
        EXPECT_EQ(prompter.asked[0].text, "Do you want to load more images ?");
        EXPECT_EQ(prompter.asked[0].icon, CqvMessagePrompter::kIconQuestion);
        EXPECT_EQ(prompter.asked[0].buttons, CqvMessagePrompter::kButtonsYesNo);
        EXPECT_EQ(prompter.asked[0].promptId, -1);
    }
}

TEST_F(LoadImageWizardDialogTest, ImportCameraShowsTheFilesCameraInTheFields) {
    const std::string file = folder.path().toStdString() + "/camera.qvml";
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVML v=\"1.2.2\">\n"
                           "<CINF i=\"3\" n=\"Nikon D70\" fovx=\"60\" sw=\"3008\" sh=\"2000\"/>\n</QVML>\n";
    // Imports the same file directly to get the focal length to expect, so that no computed number
    // has to be written into the test. The returned device belongs to the test.
    std::unique_ptr<CqvCameraDevice> expected(doc.Db().ImportCameraDevice(CqvString(file.c_str())));
    ASSERT_NE(expected, nullptr);
    // Counted after the direct import, so only the import made by the wizard could change the
    // number.
    std::size_t devices = 0;
    for (auto it = doc.Db().GetCameraDeviceIterator(); !it.IsDone(); it.Next())
        ++devices;
    CqvString name;
    double focal = 0;
    bool zoom = false, newChecked = false;
    RunPass([&](CtfLoadImageWizard& wizard) {
        // The import dialog is Qt's own: it is answered once it shows, again
        // on each tick until it has gone (its folder loads in the background).
        QTimer answer;
        // The click on the import button doesn't return until its dialog has closed, so the answer
        // has to come from a timer that runs in the dialog's event loop.
        QObject::connect(&answer, &QTimer::timeout, [&file] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = dynamic_cast<CbnOptionFileDialog*>(top);
                // Ticks that come before the dialog shows, or after it has gone, find nothing to
                // do.
                if (!dialog || !dialog->isVisible())
                    continue;
                if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                    edit->setText(QString::fromStdString(file));
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        answer.start(20);
        Click(wizard, CtfLoadImageWizard::kImportCameraId);
        answer.stop();
        name = dynamic_cast<CgdEditString*>(wizard.FindChild(CtfLoadImageWizard::kCameraNameId))->GetName();
        focal = dynamic_cast<CgdEditDouble*>(wizard.FindChild(CtfLoadImageWizard::kFocalId))->GetName().ToDouble();
        zoom = Checked(wizard, CtfLoadImageWizard::kSameZoomId);
        newChecked = Checked(wizard, CtfLoadImageWizard::kNewCameraId);
        Click(wizard, CgdModalWidget::kCancelId);
    });
    EXPECT_EQ(name, CqvString("Nikon D70"));
    // The field's step is 0.01, so half a step is allowed for rounding in its text.
    EXPECT_NEAR(focal, expected->GetFocalLength(), 0.005);
    // The box is unchecked in a new wizard, so it was the import that checked it.
    EXPECT_TRUE(zoom);
    EXPECT_TRUE(newChecked);
    std::size_t after = 0;
    for (auto it = doc.Db().GetCameraDeviceIterator(); !it.IsDone(); it.Next())
        ++after;
    EXPECT_EQ(after, devices);
}
