/*
 * Drives the native dialogs as a user would, without entering a modal loop. A small settings
 * dialog is built from a resource template, its edit bound to a data id and its group to a data
 * part that can refuse to apply, which covers the path from typing through OK to the applied
 * group. The file and folder choosers are checked for their filters, default suffix and created
 * folders. The widget server is shared statically by the widget groups, so the fixture sets it
 * before a test and takes it back afterwards.
 */
#include "RecordingDataPart.h"

#include "toolkit/dialogs/CPathDialog.h"
#include "toolkit/dialogs/CbnDialog.h"
#include "toolkit/controls/CbnIntegerEdit.h"
#include "toolkit/dialogs/CbnOptionFileDialog.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/tkQtText.h"

#include "kernel/data/CqvDataServer.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfResourceTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kGroup = 900;

class SettingsDialog : public CbnDialog {
public:
    explicit SettingsDialog(QWidget* parent = nullptr) : CbnDialog(7301, parent) { SetGroup(kGroup); }
    // Stays null until OnInitDialog has run, which is why the first test asserts it before use.
    CbnIntegerEdit* edit = nullptr;

protected:
    void OnInitDialog() override {
        edit = new CbnIntegerEdit;
        // The edit takes the place of the template's item 1001, including its rectangle. This
        // comes before BindChild, which names the control by that same item id and ties it to data
        // id 11.
        BindControl(1001, edit);
        BindChild(1001, 11);
    }
};

class NativeDialogsTest : public ::testing::Test {
protected:
    // The template is loaded once for all tests of the fixture. Its number 7301 and the item id
    // 1001 have to match those used in SettingsDialog.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(CpfResourceTable::Load("dialog 7301 300 200 Settings\n"
                                           "  control edit 1001 10 10 100 20\n"
                                           "  control default 1 100 160 80 24 OK\n"
                                           "  control button 2 190 160 80 24 Cancel\n"
                                           "end\n",
                                           &error))
            << error;
    }
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        part.valueIds = {11, 12, 13};
        // The group starts out refusing; a test sets the entry to true to let OK go through.
        part.groups = {{kGroup, false}};
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
    }
    // The pointer is static and the server is a member of the fixture, so it would outlive the
    // server if it were not reset.
    void TearDown() override { CgdWidgetGroup::SetServer(nullptr); }

    RecordingDataPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
};

} // namespace

TEST_F(NativeDialogsTest, OkWithARefusingGroupKeepsTheDialogOpenWithoutFocus) {
    part.answers[11] = [](CqvDataControl& r) { r.SetInt(7); };
    SettingsDialog dialog;
    dialog.show();
    // Some platforms never activate a test window. Being visible is enough to go on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog) || dialog.isVisible());
    ASSERT_NE(dialog.edit, nullptr);
    EXPECT_EQ(dialog.edit->geometry(), QRect(10, 10, 100, 20)); // in the item's place
    EXPECT_EQ(dialog.edit->GetGroup(), kGroup);
    EXPECT_EQ(dialog.edit->text(), QString("7")); // refreshed when shown
    EXPECT_EQ(dialog.GetItem(1001), dialog.edit);

    dialog.activateWindow();
    // The edit needs the focus first, because its value is sent when it loses the focus and not
    // while the text changes.
    dialog.edit->setFocus();
    QApplication::processEvents();
    dialog.edit->setText("12");
    auto* ok = qobject_cast<QPushButton*>(dialog.GetItem(CbnDialog::kOkId));
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // OK takes the focus away before it asks the group, so the typed 12 arrives even though the
    // group then refuses and nothing is applied.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(part.applied.empty());
    // Losing the focus sent the typed value.
    ASSERT_FALSE(part.sent.empty());
    EXPECT_EQ(part.sent.back().id, 11);
    EXPECT_EQ(part.sent.back().intValue, 12);

    part.groups[kGroup] = true;
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One entry after two clicks: the refused attempt left no trace in the list.
    EXPECT_EQ(part.applied, (std::vector<std::int32_t>{kGroup}));
}

TEST_F(NativeDialogsTest, FilterPairsBecomeNameFiltersAndTheChosenOneIsSent) {
    std::vector<QString> suffixes;
    const QStringList filters =
        CbnOptionFileDialog::NameFilters(CqvString("VRML Files|*.wrl|Wavefront|*.obj;*.OBJ|"), &suffixes);
    // The text is a list of pairs, name|patterns|. Semicolons between patterns become blanks, and
    // the suffix comes from the first pattern, so "*.obj;*.OBJ" gives "obj".
    EXPECT_EQ(filters, (QStringList{"VRML Files (*.wrl)", "Wavefront (*.obj *.OBJ)"}));
    EXPECT_EQ(suffixes, (std::vector<QString>{"wrl", "obj"}));
    // "Broken" has no pattern after it, so the incomplete pair is dropped and one filter remains.
    EXPECT_EQ(CbnOptionFileDialog::NameFilters(CqvString("All|*.*|Broken|")).size(), 1);
    EXPECT_TRUE(CbnOptionFileDialog::NameFilters(CqvString("")).isEmpty());

    part.answers[12] = [](CqvDataControl& r) { r.SetString(CqvString("Images|*.png|Pictures|*.jpg|")); };
    part.answers[13] = [](CqvDataControl& r) { r.SetInt(2); };
    CbnOptionFileDialog dialog(false, 0, CqvString(QDir::tempPath().toUtf8().constData()));
    // Once a filter data id is set, its answer replaces the filters added by hand: "Ignored" is
    // missing from the list after Prepare.
    EXPECT_EQ(dialog.AddFilter(CqvString("Ignored|*.x|")), 1);
    dialog.SetFilterDataId(12);
    dialog.SetFilterIndexDataId(13);
    dialog.Prepare();
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"Images (*.png)", "Pictures (*.jpg)"}));
    // The index in the data part counts from 1, so 2 selects the second filter. Picking position 0
    // further down sends 1.
    EXPECT_EQ(dialog.selectedNameFilter(), QString("Pictures (*.jpg)"));
    EXPECT_EQ(dialog.defaultSuffix(), QString("jpg"));
    // The lookup of "fileTypeCombo" below depends on this, since that child exists in Qt's own
    // dialog and not in a native one.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));

    // The user picks the first filter: its index reaches the data id and
    // the default extension follows.
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(0);
    // Setting the index does not emit the signals of a user's choice, so both forms of the signal
    // are sent by hand.
    emit types->activated(0);
    emit types->textActivated(types->itemText(0));
    ASSERT_FALSE(part.sent.empty());
    EXPECT_EQ(part.sent.back().id, 13);
    EXPECT_EQ(part.sent.back().intValue, 1);
    EXPECT_EQ(dialog.defaultSuffix(), QString("png"));
}

namespace {
// Answers the question about creating a folder from a flag and remembers the path it was asked
// about, so no message box stops the test.
class AgreeingPathDialog : public CPathDialog {
public:
    using CPathDialog::CPathDialog;
    bool agree = true;
    QString asked;

protected:
    bool ConfirmCreate(const QString& path) override {
        asked = path;
        return agree;
    }
};
} // namespace

TEST_F(NativeDialogsTest, FolderChooserMakesEveryMissingLevel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither "made" nor "twice" exists yet, so two levels have to be created.
    const QString target = dir.filePath("made/twice");
    AgreeingPathDialog dialog(CqvString("Choose"), CqvString("Folder"), CqvString(dir.path().toUtf8().constData()));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    // Shows the dialog without blocking, so Confirm can be called directly and its effect on the
    // open dialog observed.
    dialog.open();
    dialog.selectFile(target);

    dialog.agree = false; // refused: nothing made, still open
    EXPECT_FALSE(dialog.Confirm());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(dialog.isVisible());

    dialog.agree = true;
    EXPECT_TRUE(dialog.Confirm());
    EXPECT_EQ(dialog.asked, target);
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(tkToQString(dialog.GetPathName()), target);

    // An empty path makes nothing.
    EXPECT_FALSE(CPathDialog::MakeFolder(QString()));
}

TEST_F(NativeDialogsTest, TheIdlePassOfAShownDialogLeavesPlainControlsAlone) {
    // Plain Qt controls are no hosts of window records; the idle pass of a
    // dialog that stays up (a progress dialog during a long load) must not
    // take them for one.
    SettingsDialog dialog;
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    // Waits with the event loop running for three periods, long enough for the idle pass to come
    // round while OK and Cancel, both plain controls, are in the dialog.
    QTest::qWait(3 * CbnDialog::kIdlePeriod);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.GetItem(1001), nullptr);
}
