/*
 * Tests the wizard's logic by calling its methods directly, without opening its dialog. A test
 * puts camera devices and image files in place, adds the files, sets mode, focal text or camera,
 * and then calls OnOK, which hands sorted paths and a device id to a recording load target. The
 * target adds no shots, so the document holds just what the test and the wizard put there. Prompts
 * end up in a list of warnings that is compared as a whole, which also shows prompts that were not
 * expected.
 */
#include "AppKernelSupport.h"

#include "app/dialogs/CtfLoadImageDiapos.h"
#include "app/dialogs/CtfLoadImageWizard.h"

#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "platform/qt/CpfQtBackend.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using apptest::Document;

// Stands in for the program's load operation.
class RecordedLoad : public CtfLoadImagesTarget {
public:
    void LoadImages(const std::vector<CqvString>& paths, int fieldMode, std::int32_t deviceId, const CqvString&,
                    double) override {
        // Entries pile up over the wizards of one test, so the latest load is the last one.
        loads.push_back({paths, fieldMode, deviceId});
    }
    struct Call {
        std::vector<CqvString> paths;
        int fieldMode;
        std::int32_t deviceId;
    };
    std::vector<Call> loads;
};

class Warnings : public CqvMessagePrompter {
public:
    using CqvMessagePrompter::Prompt;
    int Prompt(const char* text, int icon, int buttons, int promptId, int, int, int) override {
        shown.emplace_back(text);
        // These checks run for every prompt, so a question or any other kind of box fails at the
        // moment it is asked.
        EXPECT_EQ(icon, kIconWarning);
        EXPECT_EQ(buttons, kButtonsOk);
        EXPECT_EQ(promptId, -1);
        return kAnswerOk;
    }
    std::vector<std::string> shown;
};

class LoadImageWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(folder.isValid());
        CqvMessagePrompter::SetInstance(&warnings);
    }
    // The prompter is a member of the fixture and is about to be destroyed, so the static pointer
    // to it is cleared first.
    void TearDown() override { CqvMessagePrompter::SetInstance(nullptr); }
    CqvString Image(const std::string& name, int width, int height) {
        const std::string path = folder.path().toStdString() + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n"
            << std::string(static_cast<std::size_t>(width) * height * 3, '\x30');
        return CqvString(path.c_str());
    }
    std::int32_t Device(int width, int height, bool used) {
        auto* device = new CqvCameraDevice;
        device->SetImageSize(width, height);
        const std::int32_t id = doc.Db().AddCameraDevice(device, false);
        // A device counts as used once a shot's camera refers to it. This decides whether the
        // camera list shows a device of another size.
        if (used) {
            auto* shot = new CqvShot;
            shot->GetCamera().SetCameraDeviceId(id);
            doc.Db().AddShot(shot, false);
        }
        return id;
    }
    // Counts by walking the iterator; tests compare the numbers before and after to see whether
    // the wizard made a device.
    std::size_t DeviceCount() {
        std::size_t n = 0;
        for (auto it = doc.Db().GetCameraDeviceIterator(); !it.IsDone(); it.Next())
            ++n;
        return n;
    }

    ClfLookAndFeelHandler looks;
    Document doc;
    RecordedLoad load;
    Warnings warnings;
    QTemporaryDir folder;
};

} // namespace

TEST_F(LoadImageWizardTest, FilmBacksFollowTheImageOrientation) {
    struct Case {
        int w, h;
        double fw, fh;
    } cases[] = {{4000, 3000, 32, 24}, {3000, 4000, 24, 32}, {500, 500, 32, 32}};
    for (const Case& c : cases) {
        // Reset for each case, so a call that left a value unset would not pass on the result of
        // the case before.
        double fw = 0, fh = 0;
        CtfLoadImageWizard::FilmBackFor(c.w, c.h, fw, fh);
        EXPECT_DOUBLE_EQ(fw, c.fw) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(fh, c.fh) << c.w << "x" << c.h;
    }
}

TEST_F(LoadImageWizardTest, ANewDeviceTakesSizeStatesAndFocal) {
    // state is expected for both field of view and distortion: 2 when the same zoom holds for the
    // images, 1 when it doesn't. A focal text of 0 leads to 49.1343 instead of 0.
    struct Case {
        bool sameZoom;
        const char* focal;
        int state;
        double focalLength;
    } cases[] = {{true, "28", 2, 28.0}, {false, "0", 1, 49.1343}};
    int n = 0;
    for (const Case& c : cases) {
        CtfLoadImageWizard wizard(doc.kernel, load);
        EXPECT_EQ(wizard.GetMode(), CtfLoadImageWizard::kModeNewCamera);
        EXPECT_EQ(wizard.GetCameraName(), CqvString("Camera Device"));
        EXPECT_EQ(wizard.GetFocalText(), CqvString("35"));
        // Gives the files of each case their own names, set0 and set1, as both cases write to the
        // same folder.
        const std::string prefix = "set" + std::to_string(n++);
        // Passed with b before a, so that the comparison of the two paths below shows the sorting.
        wizard.AddFiles({Image(prefix + "b.ppm", 40, 30), Image(prefix + "a.ppm", 40, 30)});
        EXPECT_EQ(wizard.GetImageWidth(), 40);
        wizard.SetSameZoom(c.sameZoom);
        wizard.SetFocalText(CqvString(c.focal));
        ASSERT_TRUE(wizard.OnOK());
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // loaded.
        ASSERT_FALSE(load.loads.empty());
        const RecordedLoad::Call& call = load.loads.back();
        ASSERT_EQ(call.paths.size(), 2u);
        EXPECT_LT(call.paths[0], call.paths[1]);
        CqvCameraDevice* device = doc.Db().GetCameraDevice(call.deviceId);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetImageWidth(), 40);
        EXPECT_EQ(device->GetImageHeight(), 30);
        // The film back state is 2 in both cases; it doesn't depend on the zoom setting as the
        // other two states do.
        EXPECT_EQ(device->GetFilmBackState(), 2);
        EXPECT_EQ(device->GetFieldOfViewState(), c.state);
        EXPECT_EQ(device->GetDistortionState(), c.state);
        EXPECT_NEAR(device->GetFocalLength(), c.focalLength, 1e-6);
    }
    EXPECT_TRUE(warnings.shown.empty());
}

TEST_F(LoadImageWizardTest, TheCameraListLeavesOutUsedDevicesOfAnotherSize) {
    // Four devices against 40 x 30 images: one without a size, one that fits, and two of 80 x 60,
    // of which one is used by a shot. Just the used one of another size is left out of the list.
    const std::int32_t unsized = Device(0, 0, true);
    const std::int32_t same = Device(40, 30, true);
    const std::int32_t other = Device(80, 60, true);
    const std::int32_t otherUnused = Device(80, 60, false);
    CtfLoadImageWizard wizard(doc.kernel, load);
    wizard.AddFiles({Image("a.ppm", 40, 30)});
    std::vector<std::int32_t> listed;
    for (const auto& entry : wizard.GetCameraList())
        listed.push_back(entry.id);
    EXPECT_EQ(listed, (std::vector<std::int32_t>{unsized, same, otherUnused}));
    // The last entry of the list is the one selected, although its size doesn't fit the images.
    EXPECT_EQ(wizard.GetSelectedCamera(), otherUnused);
    EXPECT_TRUE(wizard.IsUsedCameraEnabled());
    EXPECT_NE(wizard.GetCameraList()[1].text.ToCharString(), std::string());
    // Entry 1 is the device that fits; its text has to contain its resolution.
    EXPECT_EQ(std::string(wizard.GetCameraList()[1].text.ToCharString()).find("Resolution = (40, 30) )") !=
                  std::string::npos,
              true);
    (void)other;

    // Mode 0 with a device of another size: refused, the wizard stays open.
    wizard.SetMode(CtfLoadImageWizard::kModeUsedCamera);
    EXPECT_FALSE(wizard.OnOK());
    // Being listed is not enough: a device of 0 x 0 doesn't match 40 x 30 either, and OK is
    // refused.
    wizard.SelectCamera(unsized);
    EXPECT_FALSE(wizard.OnOK());
    wizard.SelectCamera(-1);
    EXPECT_FALSE(wizard.OnOK()); // nothing selected
    EXPECT_TRUE(load.loads.empty());
    wizard.SelectCamera(same);
    // Counted right before the OK that succeeds, so an equal count afterwards shows that the
    // existing device was taken and none was made.
    const std::size_t devices = DeviceCount();
    EXPECT_TRUE(wizard.OnOK());
    ASSERT_EQ(load.loads.size(), 1u);
    EXPECT_EQ(load.loads[0].deviceId, same);
    EXPECT_EQ(DeviceCount(), devices);
    const std::string refused =
        "Camera device parameters don't correspond with images resolutions. Create a new camera device !";
    // One warning for each refused OK: the unused 80 x 60 device, the one without a size, and no
    // selection. The OK that went through adds no fourth.
    EXPECT_EQ(warnings.shown, (std::vector<std::string>{refused, refused, refused}));
}

TEST_F(LoadImageWizardTest, OkWithAnEmptyStripCreatesNothingAndOneImageWarns) {
    {
        CtfLoadImageWizard wizard(doc.kernel, load);
        const std::size_t devices = DeviceCount();
        // True means that the wizard may close, not that something was loaded.
        EXPECT_TRUE(wizard.OnOK());
        EXPECT_EQ(DeviceCount(), devices);
        EXPECT_TRUE(load.loads.empty());
        EXPECT_TRUE(warnings.shown.empty());
    }
    CtfLoadImageWizard wizard(doc.kernel, load);
    wizard.AddFiles({Image("only.ppm", 20, 10)});
    // A lone image is still loaded; the warning doesn't hold up OK.
    EXPECT_TRUE(wizard.OnOK());
    EXPECT_EQ(load.loads.size(), 1u);
    EXPECT_EQ(warnings.shown,
              (std::vector<std::string>{"To be able to calibrate, Tessaform needs at least two images !"}));
}

TEST_F(LoadImageWizardTest, APartlyRefusedAddWarnsAndTakesTheStripsSize) {
    CtfLoadImageWizard wizard(doc.kernel, load);
    wizard.AddFiles({Image("a.ppm", 60, 40), Image("b.ppm", 40, 60)});
    ASSERT_EQ(warnings.shown.size(), 1u);
    // rfind with position 0 can match only at the very start, so this checks how the message
    // begins and leaves the rest open.
    EXPECT_EQ(warnings.shown[0].rfind("Only images with same resolution", 0), 0u);
    // a.ppm sorts first and sets the size, 60 x 40; b.ppm has the sides swapped and is refused.
    EXPECT_EQ(wizard.GetStrip().GetIds().size(), 1u);
    EXPECT_EQ(wizard.GetImageWidth(), 60);
    EXPECT_EQ(wizard.GetImageHeight(), 40);
}

TEST_F(LoadImageWizardTest, TheFirstPhotographsExifFocalFillsTheFocalField) {
    // exiftool (Debian libimage-exiftool-perl) writes the photograph's EXIF.
    if (std::system("exiftool -ver >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "exiftool is not installed";
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    const std::string jpeg = folder.path().toStdString() + "/exif.jpg";
    ASSERT_TRUE(picture.save(QString::fromStdString(jpeg), "JPG"));
    // The two tags get different values to tell them apart: the field has to show the 35 mm
    // equivalent, 28, and not the plain focal length, 5. With -overwrite_original no backup copy
    // is left beside the picture.
    const std::string command =
        "exiftool -q -overwrite_original -FocalLengthIn35mmFormat=28 -FocalLength=5 '" + jpeg + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    doc.preferences.GetPreferences().SetPWUseExifFocal(true);
    CtfLoadImageWizard wizard(doc.kernel, load);
    wizard.AddFiles({CqvString(jpeg.c_str())});
    EXPECT_EQ(wizard.GetFocalText(), CqvString("28"));

    // A second wizard is needed, since the first one's field already holds 28. With the preference
    // off, the same file leaves the starting value of 35.
    doc.preferences.GetPreferences().SetPWUseExifFocal(false);
    CtfLoadImageWizard off(doc.kernel, load);
    off.AddFiles({CqvString(jpeg.c_str())});
    EXPECT_EQ(off.GetFocalText(), CqvString("35"));
}

// Photographs without EXIF: the note names them and says that the field's
// focal length is used; a 35 mm equivalent wider than any rectilinear lens
// (4 mm, a 152 degree field of view) counts as none. The field keeps its
// value either way.
TEST_F(LoadImageWizardTest, PhotographsWithoutAUsableExifFocalKeepTheFieldAndSaySo) {
    class Notes : public CqvSubscriber {
    public:
        Notes() { Subscribe(CqvMessagePromptNotifier::kClassId); }
        void Notify(CqvNotifier& notifier) override {
            // Lets notices of another type pass without recording them.
            if (auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier))
                texts.emplace_back(prompt->GetMessage().ToCharString());
        }
        std::vector<std::string> texts;
    };
    doc.preferences.GetPreferences().SetPWUseExifFocal(true);
    {
        Notes notes;
        CtfLoadImageWizard wizard(doc.kernel, load);
        wizard.AddFiles({Image("house-1.ppm", 60, 40), Image("house-2.ppm", 60, 40)});
        // Both files share one note, and it gives their bare names without the folder.
        EXPECT_EQ(notes.texts,
                  std::vector<std::string>{"No exif header in file house-1.ppm, house-2.ppm: the focal "
                                           "length below is used."});
        EXPECT_EQ(wizard.GetFocalText(), CqvString("35"));
        // The note travels as a notice to subscribers and not through the prompter, so no warning
        // box is shown.
        EXPECT_TRUE(warnings.shown.empty());
    }
    // Placed here so that the part above, which needs no EXIF, runs even where exiftool is
    // missing.
    if (std::system("exiftool -ver >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "exiftool is not installed";
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    // The first picture has a 35 mm equivalent that is too wide: on a film back 32 wide, 4 mm
    // gives 2 * atan(16 / 4), about 152 degrees. The second has a plain focal length and no
    // equivalent. Both end in the same note.
    for (const char* tags : {"-FocalLengthIn35mmFormat=4", "-FocalLength=1"}) {
        SCOPED_TRACE(tags);
        const std::string jpeg = folder.path().toStdString() + "/wide.jpg";
        // Saving the picture anew replaces the file of the round before, so each round has only
        // its own tag.
        ASSERT_TRUE(picture.save(QString::fromStdString(jpeg), "JPG"));
        const std::string command =
            std::string("exiftool -q -overwrite_original ") + tags + " '" + jpeg + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        Notes notes;
        CtfLoadImageWizard wizard(doc.kernel, load);
        wizard.AddFiles({CqvString(jpeg.c_str())});
        EXPECT_EQ(wizard.GetFocalText(), CqvString("35"));
        EXPECT_EQ(notes.texts, std::vector<std::string>{"Cannot get focal information from exif data"});
    }
}

TEST_F(LoadImageWizardTest, AnImportedCameraFillsNameAndFocalAndAddsNoDevice) {
    // The file holds two cameras, and the values expected below are those of Nikon D70, not those
    // of the entry that comes first.
    const std::string file = folder.path().toStdString() + "/camera.qvml";
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVML v=\"1.2.2\">\n"
                           "<CINF n=\"first\" fovx=\"30\"/>\n"
                           "<CINF i=\"3\" n=\"Nikon D70\" fovx=\"60\" sw=\"3008\" sh=\"2000\"/>\n</QVML>\n";
    // A direct import gives the focal length to compare with; the test owns the returned device.
    std::unique_ptr<CqvCameraDevice> expected(doc.Db().ImportCameraDevice(CqvString(file.c_str())));
    ASSERT_NE(expected, nullptr);
    CqvString focal;
    // The field's text is compared exactly, so the number is written with %g, which keeps six
    // significant digits.
    focal.Format("%g", expected->GetFocalLength());

    CtfLoadImageWizard wizard(doc.kernel, load);
    // Taken after the direct import, so the comparison below concerns the wizard's import alone.
    const std::size_t devices = DeviceCount();
    EXPECT_TRUE(wizard.ImportCameraFile(CqvString(file.c_str())));
    EXPECT_EQ(wizard.GetCameraName(), CqvString("Nikon D70"));
    EXPECT_EQ(wizard.GetFocalText(), focal);
    // The setting is turned on by the import; the test itself doesn't touch it.
    EXPECT_TRUE(wizard.GetSameZoom());
    EXPECT_EQ(wizard.GetMode(), CtfLoadImageWizard::kModeNewCamera);
    EXPECT_EQ(DeviceCount(), devices);

    // A file without a camera changes nothing.
    const std::string empty = folder.path().toStdString() + "/none.qvml";
    std::ofstream(empty) << "<?xml version=\"1.0\"?>\n<QVML v=\"1.2.2\">\n</QVML>\n";
    // The import reports false and the name from the earlier import stays in place.
    EXPECT_FALSE(wizard.ImportCameraFile(CqvString(empty.c_str())));
    EXPECT_EQ(wizard.GetCameraName(), CqvString("Nikon D70"));
}
