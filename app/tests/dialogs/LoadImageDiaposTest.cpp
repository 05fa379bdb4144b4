/*
 * Drives a thumbnail strip through its public calls and through simulated mouse messages, with
 * small PPM images in a temporary folder as input. The fixture wires a kernel, preferences, a
 * progress kernel and a widget server together by hand and then creates the strip as a 400 x 200
 * window, so a test starts from an empty strip. The checks read back ids, file names and image
 * size after adding, selecting and removing. One test also listens to the progress checks and
 * cancels in the middle of an add.
 */
#include "ImageStripCheck.h"

#include "app/dialogs/CtfLoadImageDiapos.h"
#include "app/dialogs/CtfProgress1BarDlg.h"
#include "database/shots/CqvShot.h"

#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvProgressKernel.h"
#include "kernel/notices/CqvProgressNotifier.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes a binary PPM of a single grey level: the header, then the same row of width * 3 bytes
// once per line, so 32 x 24 gives 24 rows of 96 bytes. The stream's state is the result, so a path
// that can't be opened returns false.
bool WritePpm(const std::string& path, int width, int height, int grey) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    const std::string row(static_cast<std::size_t>(width) * 3, static_cast<char>(grey));
    for (int y = 0; y < height; ++y)
        out << row;
    return static_cast<bool>(out);
}

// Presses Cancel in the progress dialog while the given check is asked.
class CancelAt : public CqvSubscriber {
public:
    explicit CancelAt(int check) : check(check) { Subscribe(CqvProgressNotifier::kClassId, CqvProgressNotifier::kSubId); }
    ~CancelAt() override { UnsubscribeAll(); }
    // Counts each progress check but acts on just the one asked for. Counting goes on after the
    // cancel, so a test can tell from seen whether more checks followed.
    void Notify(CqvNotifier&) override {
        if (++seen != check)
            return;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CtfProgress1BarDlg*>(top)) {
                dialog->OnCancel();
                // Copied here, during the add, because the test looks at it after AddImages has
                // returned.
                line1 = dialog->GetLine1();
            }
    }
    int check;
    int seen = 0;
    CqvString line1;
};

class LoadImageDiaposTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(folder.isValid());
        progress.Attach(nullptr, &dataServer, nullptr);
        dataServer.AddPart(&progress);
        widgets.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&widgets);
        // Built here and not as a plain member, because the application, the progress kernel and
        // the widget server have to be in place first.
        strip = std::make_unique<CtfLoadImageDiapos>(&kernel, &preferences, &progress);
        ASSERT_TRUE(strip->Create(nullptr, CqvRect(0, 0, 400, 200), 1));
    }
    void TearDown() override {
        // The strip goes first, while the widget server is still set and the progress kernel still
        // attached.
        strip.reset();
        CgdWidgetGroup::SetServer(nullptr);
        progress.Detach();
    }
    CqvString Image(const char* name, int width, int height, int grey = 0x50) {
        const std::string path = folder.path().toStdString() + "/" + name;
        // EXPECT and not ASSERT: a gtest ASSERT returns without a value and so can't stand in a
        // function that returns one.
        EXPECT_TRUE(WritePpm(path, width, height, grey));
        return CqvString(path.c_str());
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const CqvString& path : strip->GetImagePaths()) {
            const std::string text = path.ToCharString();
            // Keeps what follows the last slash. Without a slash rfind gives npos, and npos + 1
            // wraps to 0, so the whole text stays.
            names.push_back(text.substr(text.rfind('/') + 1));
        }
        return names;
    }

    ClfLookAndFeelHandler looks;
    CqvKernel kernel;
    CqvPreferences preferences;
    CqvProgressKernel progress;
    CqvDataServer dataServer;
    CqvWidgetServer widgets;
    QTemporaryDir folder;
    std::unique_ptr<CtfLoadImageDiapos> strip;
};

} // namespace

TEST_F(LoadImageDiaposTest, IdsFollowSortedPathsAndContinueAfterRemovals) {
    EXPECT_TRUE(strip->AddImages({}));
    EXPECT_TRUE(strip->GetIds().empty());
    // Ids are handed out in sorted order, not in the order passed: c, a, b come in, and a gets 1,
    // b gets 2 and c gets 3.
    EXPECT_TRUE(strip->AddImages({Image("c.ppm", 32, 24), Image("a.ppm", 32, 24), Image("b.ppm", 32, 24)}));
    EXPECT_EQ(strip->GetIds(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.ppm", "b.ppm", "c.ppm"}));
    EXPECT_EQ(strip->GetImagePaths(), strip->GetImagePaths());
    EXPECT_EQ(strip->GetImageWidth(), 32);

    strip->AddToSelection(2);
    strip->ClearSelection(2); // another kind: kept
    EXPECT_TRUE(strip->IsSelected(2));
    strip->RemoveSelectedImages();
    EXPECT_FALSE(strip->IsSelected(2));
    EXPECT_EQ(strip->GetShot(2), nullptr);
    // The removed id 2 is not used again: d and e, sorted, take 4 and 5, counting on from the
    // highest id given so far.
    EXPECT_TRUE(strip->AddImages({Image("e.ppm", 32, 24), Image("d.ppm", 32, 24)}));
    EXPECT_EQ(strip->GetIds(), (std::vector<std::int32_t>{1, 3, 4, 5}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.ppm", "c.ppm", "d.ppm", "e.ppm"}));

    for (std::int32_t id : strip->GetIds())
        strip->AddToSelection(id);
    strip->RemoveSelectedImages();
    // With no photograph left there is no size to compare with, and both values read -1.
    EXPECT_EQ(strip->GetImageWidth(), -1);
    EXPECT_EQ(strip->GetImageHeight(), -1);
}

TEST_F(LoadImageDiaposTest, ClickedPhotographsAreTheOnesRemoved) {
    ASSERT_TRUE(strip->AddImages({Image("a.ppm", 32, 24), Image("b.ppm", 32, 24), Image("c.ppm", 32, 24),
                                  Image("d.ppm", 32, 24)}));
    // Clicks the middle of the cell whose path ends in the given name. The cell's rectangle comes
    // in logical coordinates and has to be converted to client ones before the messages are sent.
    // wanted stays 0 if no name matches, which is no id of the strip, as ids start at 1.
    const auto click = [this](const char* name, WPARAM keys) {
        std::int32_t wanted = 0;
        for (std::int32_t id : strip->GetIds())
            if (std::string(strip->GetShot(id)->GetImagePath().ToCharString()).ends_with(std::string("/") + name))
                wanted = id;
        CqvRect cell;
        ASSERT_TRUE(strip->GetThumbnailRect(wanted, cell));
        strip->LogicalToClientRect(cell);
        const CqvPoint p((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        CqvPoint screen = p;
        strip->ClientToScreen(screen);
        // The cursor position is kept apart from the message parameters and is in screen
        // coordinates, so both are set to the same point.
        CpfInputState::GetInstance().SetCursorPos(POINT{screen.x, screen.y});
        strip->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, pfMakePointParam(p.x, p.y));
        strip->GetWnd()->SendMessage(WM_LBUTTONUP, keys, pfMakePointParam(p.x, p.y));
    };
    // A plain click replaces the selection; Ctrl+click adds, and takes out again.
    click("a.ppm", 0);
    click("b.ppm", 0);
    strip->RemoveSelectedImages();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.ppm", "c.ppm", "d.ppm"}));
    // The selection goes {a}, {a, d}, {a, c, d} and, with the second click on a, {c, d}; so a is
    // the one that remains.
    click("a.ppm", 0);
    click("d.ppm", MK_CONTROL);
    click("c.ppm", MK_CONTROL);
    click("a.ppm", MK_CONTROL);
    strip->RemoveSelectedImages();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.ppm"}));
    // A click beside every cell selects nothing.
    click("a.ppm", 0);
    std::vector<std::int32_t> under;
    // Makes sure the point really lies beside the cells. The photograph was selected just before,
    // so its survival below shows that such a click also clears the selection.
    ASSERT_EQ(strip->HitTest(CqvPoint(395, 195), under), 0);
    strip->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(395, 195));
    strip->GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(395, 195));
    strip->RemoveSelectedImages();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.ppm"}));
}

TEST_F(LoadImageDiaposTest, AnotherSizeOrAnUnreadableFileIsRefused) {
    const CqvString landscape = Image("a-landscape.ppm", 1600, 1200);
    const CqvString portrait = Image("b-portrait.ppm", 1200, 1600);
    EXPECT_TRUE(strip->AddImages({landscape}));
    EXPECT_FALSE(strip->AddImages({portrait}));
    EXPECT_EQ(strip->GetIds(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(strip->GetImageWidth(), 1600);
    EXPECT_EQ(strip->GetImageHeight(), 1200);

    // Emptied, the strip takes the size of the first file it stores; in one
    // add of both, the one sorted first wins.
    strip->AddToSelection(1);
    strip->RemoveSelectedImages();
    // False means that at least one file was refused, not that nothing was added: the landscape
    // image is stored although the portrait one was passed first.
    EXPECT_FALSE(strip->AddImages({portrait, landscape}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a-landscape.ppm"}));

    // An unreadable file never becomes the size reference.
    strip->AddToSelection(strip->GetIds().front());
    strip->RemoveSelectedImages();
    // The leading 0 sorts this file ahead of c.ppm, so it is the first one the strip tries.
    const std::string broken = folder.path().toStdString() + "/0-broken.ppm";
    std::ofstream(broken) << "not an image";
    EXPECT_FALSE(strip->AddImages({CqvString(broken.c_str()), Image("c.ppm", 20, 10)}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"c.ppm"}));
    EXPECT_EQ(strip->GetImageWidth(), 20);
}

TEST_F(LoadImageDiaposTest, CancelAfterTheSecondOfFiveKeepsTwo) {
    std::vector<CqvString> files;
    for (const char* name : {"1.ppm", "2.ppm", "3.ppm", "4.ppm", "5.ppm"})
        files.push_back(Image(name, 16, 12));
    // The check comes before a file is stored: cancelling at the third one leaves files 1 and 2 in
    // the strip.
    CancelAt cancel(3);
    EXPECT_FALSE(strip->AddImages(files));
    EXPECT_EQ(Names(), (std::vector<std::string>{"1.ppm", "2.ppm"}));
    EXPECT_EQ(cancel.line1, CqvString("Cancelling..."));
    EXPECT_EQ(cancel.seen, 3); // no check after the cancel
}

TEST_F(LoadImageDiaposTest, EveryCellShowsItsPhotographAndNameAlsoAfterARemoval) {
    // Five cells of the default size need two rows and a scroll in 400 x 200.
    ASSERT_TRUE(strip->AddImages({Image("a.ppm", 64, 48, 0x10), Image("b.ppm", 64, 48, 0x40),
                                  Image("c.ppm", 64, 48, 0xB0), Image("d.ppm", 64, 48, 0xE0),
                                  Image("e.ppm", 64, 48, 0x30)}));
    // Pairs each id with the grey its file was filled with. The greys differ, so a cell that drew
    // another cell's photograph would show.
    stripcheck::ExpectCellsDrawn(*strip, {{1, 0x10}, {2, 0x40}, {3, 0xB0}, {4, 0xE0}, {5, 0x30}});

    strip->AddToSelection(2);
    strip->RemoveSelectedImages();
    EXPECT_EQ(strip->GetThumbnails().size(), 4u);
    // The remaining ids keep their own greys although the cells behind the removed one have moved
    // up.
    stripcheck::ExpectCellsDrawn(*strip, {{1, 0x10}, {3, 0xB0}, {4, 0xE0}, {5, 0x30}});
}
