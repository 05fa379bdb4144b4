/*
 * Checks the filter texts that the file dialog and the image browser build, what the real Qt
 * dialog then lists and returns, and the preview texts for images, sequences and movies. A run
 * goes through the function given to SetRunner, which gets the Qt dialog, acts as the user and
 * returns whether the choice was accepted. The runner and the display-info switch are static, so
 * they are shared by all dialogs and last beyond any one of them.
 */
#include "toolkit/dialogs/CbnFileDialog.h"
#include "toolkit/dialogs/CbnImageBrowser.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/video/CpfAviCompressors.h"
#include "platform/video/CpfAviWriter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

class CbnFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(folder.isValid());
    }
    // The runners set below capture locals of their test by reference, so none may stay installed
    // once the test has returned.
    void TearDown() override { CbnFileDialog::SetRunner(nullptr); }
    QString File(const char* name) const { return QDir(folder.path()).filePath(name); }
    // The ASSERT leaves only this helper, not the calling test, which goes on with the failure
    // recorded. The single byte written is no image, and the preview test uses such a file as a
    // broken picture.
    void Touch(const char* name) const {
        QFile file(File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The format is named outright, so the file is a PNG whatever its path says. RGB888 has 8 bits
    // per channel, the "8" that the preview test expects as depth.
    void Picture(const QString& path, int width, int height) const {
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(path, "PNG"));
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(CbnFileDialogTest, FilterStringRowsByteForByte) {
    {
        CbnFileDialog lone;
        lone.AddSpecificFilter(CqvString("photo.jpg"));
        // Each row is a label and a pattern, both ended by a NUL. The s suffix is needed because a
        // plain literal would be cut at the first NUL.
        EXPECT_EQ(lone.BuildFilterString(), "photo.jpg\0photo.jpg\0"s);
        EXPECT_EQ(lone.GetEffectiveFileName(), CqvString("photo.jpg"));
    }
    {
        CbnFileDialog mixed;
        mixed.AddAllKnownFilter(CqvString("Known"));
        mixed.AddSpecificFilter(CqvString("a.tif"));
        mixed.AddFilter(CqvString("JPEG"), CqvString("*.jpg; *.jpeg"));
        mixed.AddFilter(CqvString("PNG"), CqvString("*.png"));
        mixed.AddAllFilesFilter();
        // The "Known" row is added first but holds the patterns of rows added after it, so it is
        // filled in when the string is built. It takes in the JPEG and PNG patterns, each followed
        // by a semicolon, and leaves out a.tif and *.*.
        EXPECT_EQ(mixed.BuildFilterString(), "Known\0*.jpg; *.jpeg;*.png;\0a.tif\0a.tif\0JPEG (*.jpg; *.jpeg)\0"
                                             "*.jpg; *.jpeg\0PNG (*.png)\0*.png\0All Files (*.*)\0*.*\0"s);
        const std::vector<CqvString> rows = mixed.BuildNameFilters();
        ASSERT_EQ(rows.size(), 5u);
        // The rows for Qt separate patterns by blanks, so "*.jpg; *.jpeg" turns into "*.jpg
        // *.jpeg".
        EXPECT_EQ(rows[0], CqvString("Known (*.jpg *.jpeg *.png)"));
        EXPECT_EQ(rows[2], CqvString("JPEG (*.jpg *.jpeg)"));
    }
    {
        CbnImageBrowser browser(true);
        browser.AddImageFilters();
        const std::string text = browser.BuildFilterString();
        const std::string jpeg = "JPEG (*.jpg; *.jpeg)\0*.jpg; *.jpeg\0"s;
        EXPECT_NE(text.find(jpeg), std::string::npos);
        // With 0 as its start, rfind can match only at the beginning, so this asks whether the
        // text starts with the row of all formats.
        EXPECT_EQ(text.rfind("All supported image formats\0*.cin;*.jpg; *.jpeg;*.iff; *.tdi;"s, 0), 0u);
        EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 6) : "", "\0*.*\0"s.insert(0, ")"));
        EXPECT_TRUE(browser.AllowsMultipleSelection());
    }
}

TEST_F(CbnFileDialogTest, TheRealDialogMatchesPatternsWhateverTheCase) {
    Touch("a.JPG");
    Touch("b.jpeg");
    Touch("c.png");
    CbnFileDialog dialog;
    dialog.SetMultipleSelection(true);
    dialog.SetInitialFolder(CqvString(folder.path().toUtf8().constData()));
    dialog.AddFilter(CqvString("PNG"), CqvString("*.png"));
    dialog.AddFilter(CqvString("JPEG"), CqvString("*.jpg; *.jpeg"));
    std::set<QString> listed;
    CbnFileDialog::SetRunner([&](CbnFileDialog&, QFileDialog& qt) {
        // The row is picked by its text in Qt's form, with blanks between the patterns, not by the
        // text of the filter string.
        qt.selectNameFilter("JPEG (*.jpg *.jpeg)");
        // Unlike exec, show returns at once, so the runner can go on and work the dialog itself.
        qt.show();
        auto* list = qt.findChild<QListView*>("listView");
        if (!list)
            return false;
        // Qt's file model reads the folder in the background, so the rows turn up only while
        // events are handled.
        const bool loaded = QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 2; }, 5000);
        EXPECT_TRUE(loaded);
        // Two rows are already there; the extra wait gives c.png time to show up if the filter
        // wrongly let it in.
        QTest::qWait(50);
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            listed.insert(list->model()->index(row, 0, list->rootIndex()).data().toString());
        // Several names are typed in quotes with a blank between them, which is how Qt's dialog
        // reads a multiple choice.
        if (auto* name = qt.findChild<QLineEdit*>("fileNameEdit"))
            name->setText("\"a.JPG\" \"b.jpeg\"");
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(&qt, "accept");
        return qt.result() == QDialog::Accepted;
    });
    ASSERT_TRUE(dialog.DoModal(true));
    EXPECT_EQ(listed, (std::set<QString>{"a.JPG", "b.jpeg"}));
    ASSERT_EQ(dialog.GetFileCount(), 2);
    std::vector<CqvString> files;
    dialog.GetFileNames(files);
    EXPECT_EQ(files.size(), 2u);
    // Two files have the indices 0 and 1; the index past the end gives an empty name.
    EXPECT_TRUE(dialog.GetFileName(2).IsEmpty());
}

// The browser that looks for one missing file lists that file and no other,
// whatever blanks or wildcard signs its name holds.
TEST_F(CbnFileDialogTest, AFileNamesFilterMatchesExactlyThatFile) {
    // The other names are those a looser match would let in: split at the blank, "house 1.jpg"
    // would match "house" and "1.jpg"; read as wildcards, "a[1]*.jpg" would match "a1.jpg" and
    // "what?.jpg" would match "whatx.jpg".
    const struct {
        const char* wanted;
        std::vector<const char*> others;
    } cases[] = {
        {"house 1.jpg", {"house", "1.jpg", "house 12.jpg", "house1.jpg"}},
        {"a[1]*.jpg", {"a1.jpg", "a[1]x.jpg", "a.jpg"}},
        {"what?.jpg", {"whatx.jpg", "what.jpg"}},
        {"façade (2).jpg", {"façade.jpg", "(2).jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        QTemporaryDir place;
        ASSERT_TRUE(place.isValid());
        for (const char* name : c.others)
            QFile(QDir(place.path()).filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
        QFile(QDir(place.path()).filePath(QString::fromUtf8(c.wanted))).open(QIODevice::WriteOnly);
        CbnImageBrowser browser(true);
        browser.SetInitialFolder(CqvString(place.path().toUtf8().constData()));
        browser.AddSpecificFilter(CqvString(c.wanted));
        std::set<std::string> listed;
        CbnFileDialog::SetRunner([&](CbnFileDialog&, QFileDialog& qt) {
            qt.show();
            auto* list = qt.findChild<QListView*>("listView");
            if (!list)
                return false;
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }, 5000));
            // The loop below must see any wrong file too, so the folder gets more time after its
            // first row.
            QTest::qWait(100);
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                // A row can be in the model and still be hidden in the list; only what the user
                // would see counts.
                if (!list->isRowHidden(row))
                    listed.insert(index.data().toString().toStdString());
            }
            return false;
        });
        EXPECT_FALSE(browser.DoModalOpen());
        EXPECT_EQ(listed, std::set<std::string>{c.wanted});
    }
}

TEST_F(CbnFileDialogTest, CancelLeavesNothingChosenAndNoFilterMeansAllFiles) {
    CbnFileDialog dialog;
    QStringList filters;
    CbnFileDialog::SetRunner([&](CbnFileDialog&, QFileDialog& qt) {
        // Copied out here, because the Qt dialog is handed over only for the length of this call.
        filters = qt.nameFilters();
        return false;
    });
    EXPECT_FALSE(dialog.DoModal(false));
    EXPECT_EQ(dialog.GetFileCount(), 0);
    EXPECT_TRUE(dialog.GetFileName(0).IsEmpty());
    EXPECT_EQ(filters, QStringList{"All Files (*.*)"});
}

TEST_F(CbnFileDialogTest, PreviewTextsForAnImageASequenceAndAMovie) {
    CbnImageBrowser::SetDisplayInfo(true);
    Picture(File("still.png"), 40, 30);
    // Padding to four digits gives seq0001.png to seq0005.png, one numbered sequence.
    for (int n = 1; n <= 5; ++n)
        Picture(File(QString("seq%1.png").arg(n, 4, 10, QChar('0')).toUtf8().constData()), 16, 12);
    {
        CbnImageBrowser images(true);
        images.UpdatePreview(CqvString(File("still.png").toUtf8().constData()));
        EXPECT_EQ(images.GetWidthText(), CqvString("40"));
        EXPECT_EQ(images.GetHeightText(), CqvString("30"));
        EXPECT_EQ(images.GetDepthText(), CqvString("8"));
        EXPECT_TRUE(images.HasPreviewImage());
        // A file that is no image shows nothing.
        Touch("broken.png");
        // The same browser showed still.png just before, so empty texts mean that the old preview
        // was cleared.
        images.UpdatePreview(CqvString(File("broken.png").toUtf8().constData()));
        EXPECT_TRUE(images.GetWidthText().IsEmpty());
        EXPECT_FALSE(images.HasPreviewImage());
    }
    {
        CbnImageBrowser sequences(false);
        // The third picture is named, yet the whole run from 1 to 5 has to be found around it.
        sequences.UpdatePreview(CqvString(File("seq0003.png").toUtf8().constData()));
        EXPECT_EQ(sequences.GetFramesText(), CqvString("5"));
        EXPECT_EQ(sequences.GetWidthText(), CqvString("16"));
        EXPECT_EQ(sequences.GetFirstFrame(), 1);
        EXPECT_EQ(sequences.GetLastFrame(), 5);
        sequences.SetEndFrameText(CqvString("9")); // beyond the last: the last comes back
        EXPECT_EQ(sequences.GetEndFrameText(), CqvString("5"));
        sequences.SetEndFrameText(CqvString("3"));
        sequences.SetSetEnd(true);
        // Frames 1 to 3 are left once the end frame is switched on, hence three instead of five.
        EXPECT_EQ(sequences.GetFramesText(), CqvString("3"));
    }
    {
        const std::string movie = File("clip.avi").toStdString();
        CpfAviWriter writer;
        ASSERT_EQ(writer.Open(movie, 25, pf::kHandlerUncompressed, 10000), 0);
        BITMAPINFOHEADER format{};
        format.biSize = sizeof format;
        format.biWidth = 8;
        format.biHeight = 6;
        format.biPlanes = 1;
        format.biBitCount = 24;
        // A row of 8 pixels takes 24 bytes, already a multiple of 4, so the DIB needs no padding:
        // 24 * 6 = 144 bytes.
        format.biSizeImage = 8 * 3 * 6;
        ASSERT_EQ(writer.SetFormat(&format), 0);
        // Every pixel blue 30, green 90, red 200 (bytes in DIB order).
        std::vector<unsigned char> bits(format.biSizeImage);
        for (std::size_t at = 0; at < bits.size(); at += 3) {
            bits[at] = 30;
            bits[at + 1] = 90;
            bits[at + 2] = 200;
        }
        for (int n = 0; n < 7; ++n)
            ASSERT_EQ(writer.WriteFrame(bits.data(), bits.size()), 0);
        ASSERT_EQ(writer.Close(), 0);
        CbnImageBrowser movies(false);
        movies.UpdatePreview(CqvString(movie.c_str()));
        EXPECT_EQ(movies.GetFramesText(), CqvString("7"));
        EXPECT_EQ(movies.GetWidthText(), CqvString("8"));
        EXPECT_EQ(movies.GetHeightText(), CqvString("6"));
        // The first frame is the preview, in its own colours.
        const QImage* shown = movies.GetPreviewImage();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->size(), QSize(8, 6));
        // The mask drops alpha. Red 200, green 90 and blue 30 are C8, 5A and 1E; bytes taken in
        // the wrong order would give 1E5AC8.
        EXPECT_EQ(shown->pixel(3, 2) & 0xFFFFFFu, 0xC85A1Eu);
        EXPECT_EQ(shown->pixel(7, 5) & 0xFFFFFFu, 0xC85A1Eu);
    }
    // Off: the texts empty, and the choice holds for the next browser.
    CbnImageBrowser::SetDisplayInfo(false);
    // A new browser, made after the switch, shows that the setting belongs to the class and not to
    // one object.
    CbnImageBrowser off(true);
    off.UpdatePreview(CqvString(File("still.png").toUtf8().constData()));
    EXPECT_TRUE(off.GetWidthText().IsEmpty());
    EXPECT_FALSE(CbnImageBrowser::IsDisplayInfoOn());
}
