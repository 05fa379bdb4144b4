// The export dialog over the real import/export sub-kernel with two exporter
// descriptors: the output path, and the feature boxes and texture formats
// that follow the chosen format.
#include "app/dialogs/CtfFileExportDialog.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvIOKernel.h"
#include "platform/qt/CpfQtBackend.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"
#include "toolkit/drawing/Cqv2DDraw.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the export dialog over a real import/export kernel and checks the path it returns and how
// its fields follow the chosen format. Descriptor builds small XML exporter descriptions, which
// SetUp writes to a temporary folder and loads into the kernel. A test hands Run a step; a static
// hook calls that step once the dialog is shown, then ends the dialog with OK or Cancel. Steps
// reach fields by number (12 the name, 15 the format, 17 to 21 the feature boxes, 22 the texture
// formats) and copy what they see into locals, which the test compares after Run returns.
std::string Descriptor(const std::string& title, const std::string& extension, const std::string& extra) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvio version=\"1.0\"><exporter><translator "
           "qvml=\"1.2\" command=\"tfRecordingConverter\"><target owner=\"Test\" title=\"" +
           title + "\"><extension string=\"" + extension + "\"/></target></translator>" + extra +
           "</exporter></qvio>\n";
}

class ExportDialogTest : public ::testing::Test {
protected:
    // The kernel is attached and added to the data server before the widget server is pointed at
    // that data and made the one widget groups use. A failed assertion here skips the test body,
    // but TearDown still runs.
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(CqvMessageServer::GetInstance().LoadFile(CqvString(TF_MESSAGE_FILE)));
        io.Attach(nullptr, &data, nullptr);
        data.AddPart(&io);
        widgets.SetDataServer(&data);
        CgdWidgetGroup::SetServer(&widgets);
        const std::string mesh = folder.path().toStdString() + "/a.qvio";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the kernel reads it below. Mesh offers no locators and locks its
        // models, which gives the tests a box that is disabled and one that cannot be switched
        // off.
        std::ofstream(mesh) << Descriptor("Mesh", "obj",
                                          "<feature item=\"cameras\"/><feature item=\"markers\"/>"
                                          "<feature item=\"models\" setting=\"locked\"/>"
                                          "<feature item=\"materials\"/><support format=\"png\"/>"
                                          "<support format=\"tga\"/>");
        const std::string plan = folder.path().toStdString() + "/b.qvio";
        // Plan differs from Mesh where the tests look: locators instead of markers, models that
        // can be switched off, and a single texture format.
        std::ofstream(plan) << Descriptor("Plan", "dxf",
                                          "<feature item=\"cameras\"/><feature item=\"locators\"/>"
                                          "<feature item=\"models\"/><feature item=\"materials\"/>"
                                          "<support format=\"jpg\"/>");
        ASSERT_TRUE(io.readConverterDescriptor(CqvString(mesh.c_str())));
        ASSERT_TRUE(io.readConverterDescriptor(CqvString(plan.c_str())));
    }
    void TearDown() override {
        // The hook left by the last Run holds references to that call's locals, which no longer
        // exist, so it must not stay installed. The static server pointer is cleared next, before
        // the fixture's own widget server is destroyed.
        CtfFileExportDialog::SetShownHook(nullptr);
        CgdWidgetGroup::SetServer(nullptr);
        widgets.SetDataServer(nullptr);
        io.Detach();
        CqvMessageServer::GetInstance().Clear();
    }
    // Returns what the dialog's own Run returns, the chosen path. The hook captures the step, the
    // flag and the timer by reference, which holds because they live until this call returns.
    CqvString Run(std::function<void(CtfFileExportDialog&)> step, bool ok) {
        QTimer guard;
        guard.setSingleShot(true);
        CtfFileExportDialog::SetShownHook([&](CtfFileExportDialog& widget, CtkDialog& dialog) {
            // If the step gets stuck in an event loop of its own, the timer ends the dialog after
            // five seconds instead of letting the test hang. It can only fire while events are
            // being processed.
            QObject::connect(&guard, &QTimer::timeout, [&dialog] { dialog.EndDialog(false); });
            guard.start(5000);
            step(widget);
            guard.stop();
            // A step may have ended the dialog itself or the timer may have done so. OK or Cancel
            // is pressed only while the window exists and the result is still -1.
            if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1) {
                if (ok)
                    widget.OnOk();
                else
                    widget.OnCancel();
            }
        });
        return CtfFileExportDialog::Run(io, nullptr);
    }
    // Sets the text and then sends it on, as two separate calls. A failed assertion returns from
    // this helper only, not from the test that called it.
    static void Type(CtfFileExportDialog& widget, const std::string& text) {
        auto* edit = dynamic_cast<CgdEdit*>(widget.FindChild(12));
        ASSERT_NE(edit, nullptr);
        edit->SetName(CqvString(text.c_str()));
        edit->SendToServer();
    }
    // Takes the one-based position that Position returns. The old selection is cleared first, so
    // the new row is the only one selected when the combo sends its value.
    static void PickFormat(CtfFileExportDialog& widget, std::int32_t position) {
        auto* combo = dynamic_cast<CgdComboBox*>(widget.FindChild(15));
        ASSERT_NE(combo, nullptr);
        combo->GetList()->ClearSelection();
        combo->GetList()->SelectById(position);
        combo->SendToServer();
    }
    // Each box: '1' checked, '0' not.
    static std::string Checked(CtfFileExportDialog& widget) {
        std::string shown;
        // The order is cameras, markers, 3d models, locators, materials, so "11101" means that
        // only locators is unchecked. A missing box gives '?', which keeps the later characters in
        // their places.
        for (int id = 17; id <= 21; ++id) {
            auto* box = dynamic_cast<CgdCheckBox*>(widget.FindChild(id));
            shown += !box ? '?' : box->IsChecked() ? '1' : '0';
        }
        return shown;
    }
    // Each of the five boxes and the texture formats: '1' enabled, '0' not.
    static std::string Enabled(CtfFileExportDialog& widget) {
        std::string shown;
        // Looks up plain widgets rather than check boxes, because number 22 is a combo box.
        for (int id = 17; id <= 22; ++id) {
            CgdWidget* child = widget.FindChild(id);
            shown += !child ? '?' : child->IsEnabled() ? '1' : '0';
        }
        return shown;
    }
    // Gives an empty list both when the combo is missing and when it has no rows.
    static std::vector<std::string> Textures(CtfFileExportDialog& widget) {
        std::vector<std::string> rows;
        if (auto* combo = dynamic_cast<CgdComboBox*>(widget.FindChild(22)))
            for (CgdItem* item : combo->GetList()->GetItems())
                if (auto* row = dynamic_cast<CgdListItem*>(item))
                    rows.push_back(row->GetText().ToCharString());
        return rows;
    }
    // Finds the exporter by a part of its name, so the tests do not depend on the order the kernel
    // keeps. The result counts from one: a match at index 0 gives 1. No match gives -1.
    std::int32_t Position(const char* title) const {
        for (int n = 0; n < io.GetExporterCount(); ++n)
            if (std::string(io.GetExporter(n).m_name.ToCharString()).find(title) != std::string::npos)
                return n + 1;
        return -1;
    }

    // Members are destroyed in reverse order, so the look-and-feel handler outlives the rest, and
    // the data server outlives the kernel and the widget server that were connected to it.
    ClfLookAndFeelHandler looks;
    QTemporaryDir folder;
    CqvDataServer data;
    CqvIOKernel io;
    CqvWidgetServer widgets;
};

} // namespace

// The format field and its drop-down are as wide as the longest format's
// name: the names that begin alike are told apart.
TEST_F(ExportDialogTest, TheFormatsShowTheirWholeNames) {
    // Both titles share their first 15 characters, so a field cut to a fixed width could show them
    // alike. They are added to the two exporters SetUp loaded.
    for (const char* title : {"AliasWavefront Maya", "AliasWavefront OBJ"}) {
        const std::string path = folder.path().toStdString() + "/" + title + ".qvio";
        std::ofstream(path) << Descriptor(title, "ma", "<feature item=\"models\"/>");
        ASSERT_TRUE(io.readConverterDescriptor(CqvString(path.c_str())));
    }
    int widest = 0, field = 0, list = 0;
    std::size_t rows = 0;
    Run(
        [&](CtfFileExportDialog& widget) {
            auto* combo = dynamic_cast<CgdComboBox*>(widget.FindChild(15));
            // Inside the step an assertion leaves only the lambda, and the hook still closes the
            // dialog. The row count then stays 0 and fails the check after Run.
            ASSERT_NE(combo, nullptr);
            Cqv2DDraw* draw = combo->BeginDirectDraw();
            ASSERT_NE(draw, nullptr);
            // The combo's own font must be set before measuring, or the widths would belong to
            // another font than the one the rows are shown in.
            combo->ApplyFont(draw);
            for (CgdItem* item : combo->GetList()->GetItems())
                if (auto* row = dynamic_cast<CgdListItem*>(item)) {
                    widest = std::max(widest, draw->GetTextSize(row->GetText()).width);
                    ++rows;
                }
            combo->EndDirectDraw();
            ASSERT_TRUE(combo->GetList()->SelectById(1));
            combo->ShowPopup(nullptr);
            field = combo->GetSize().width;
            // The list is measured while its popup is open, and the popup is closed before the
            // step returns and the dialog is ended.
            list = combo->GetList()->GetSize().width;
            combo->GetList()->ClosePopup();
        },
        false);
    // Without rows the widest text would be 0 and the width comparison below would prove nothing.
    ASSERT_GE(rows, 2u);
    EXPECT_GT(widest, 70);
    // The text, its padding and the drop button.
    EXPECT_GE(field, widest + ClfLookAndFeelHandler::GetMetric(21) + ClfLookAndFeelHandler::GetMetric(19));
    EXPECT_EQ(list, field);
}

// Only the last extension is replaced: "scene.v2.obj" becomes "scene.v2.dxf", keeping ".v2". A
// name without one gets it appended, and a bare folder gives an empty path even though OK was
// pressed.
TEST_F(ExportDialogTest, TheTypedNameGetsTheExportersExtension) {
    const std::string dir = folder.path().toStdString() + "/";
    struct Case {
        std::string typed;
        const char* format;
        std::string path;
    } cases[] = {
        {dir + "model.txt", "Mesh", dir + "model.obj"},
        {dir + "model", "Plan", dir + "model.dxf"},
        {dir + "scene.v2.obj", "Plan", dir + "scene.v2.dxf"},
        {dir, "Mesh", ""},
    };
    for (const Case& c : cases) {
        const CqvString path = Run(
            [&](CtfFileExportDialog& widget) {
                // The format is picked before the name is typed, so "model.txt" is entered with
                // Mesh already chosen and still comes back as "model.obj".
                PickFormat(widget, Position(c.format));
                Type(widget, c.typed);
            },
            true);
        EXPECT_EQ(std::string(path.ToCharString()), c.path) << c.typed;
    }
    // Cancel gives no path, whatever was typed.
    EXPECT_TRUE(Run([&](CtfFileExportDialog& widget) { Type(widget, dir + "x.obj"); }, false).IsEmpty());
}

// Six states are recorded along one run of the dialog. With Mesh, switching cameras off turns
// "11101" into "00101", as markers go with them, and clicking the locked models changes nothing.
// With Plan, switching models off turns "10111" into "10010" and empties the texture list;
// switching them on brings both back.
TEST_F(ExportDialogTest, TheBoxesAndTextureFormatsFollowTheFormatAndAFixedFeatureStaysOn) {
    std::vector<std::string> boxes;
    std::vector<std::string> enabled;
    std::vector<std::vector<std::string>> textures;
    std::string formats;
    Run(
        [&](CtfFileExportDialog& widget) {
            auto click = [&](int id) {
                if (auto* box = dynamic_cast<CgdCheckBox*>(widget.FindChild(id)))
                    box->Click();
            };
            // The count is kept as text, so a missing combo leaves an empty string that cannot
            // equal the exporter count.
            if (auto* combo = dynamic_cast<CgdComboBox*>(widget.FindChild(15)))
                formats = std::to_string(combo->GetList()->GetItems().size());
            // Both strings are taken at the same moment, so entry n of the two vectors describes
            // the same step.
            const auto record = [&] {
                boxes.push_back(Checked(widget));
                enabled.push_back(Enabled(widget));
            };
            PickFormat(widget, Position("Mesh"));
            record();
            textures.push_back(Textures(widget));
            click(17); // cameras off: markers show unchecked
            record();
            click(19); // 3d models fixed: stays on
            record();
            // Cameras were switched off under Mesh but are expected on here: picking a format sets
            // the boxes afresh.
            PickFormat(widget, Position("Plan"));
            record();
            textures.push_back(Textures(widget));
            click(19); // 3d models off: materials show unchecked
            record();
            textures.push_back(Textures(widget));
            click(19); // and on again
            record();
            textures.push_back(Textures(widget));
        },
        false);
    EXPECT_EQ(formats, std::to_string(io.GetExporterCount()));
    // cameras, markers, 3d models, locators, materials
    EXPECT_EQ(boxes, (std::vector<std::string>{"11101", "00101", "00101", "10111", "10010", "10111"}));
    // cameras, markers, 3d models, locators, materials, texture format: a
    // feature the exporter does not offer, markers without cameras, and
    // materials and textures without 3d models are disabled.
    EXPECT_EQ(enabled,
              (std::vector<std::string>{"111011", "101011", "101011", "101111", "101100", "101111"}));
    EXPECT_EQ(textures, (std::vector<std::vector<std::string>>{{"png", "tga"}, {"jpg"}, {}, {"jpg"}}));
}
