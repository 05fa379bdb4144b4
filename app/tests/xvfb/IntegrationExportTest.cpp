// An export made while the integration tool holds objects (the program's own
// format, or OBJ through the converter) writes every object; the tool goes on
// holding its objects, and leaving it places them as usual.
#include "CommandTestSupport.h"
#include "ExportDialogSupport.h"

#include "app/dialogs/CtfFileExportDialog.h"
#include "kernel/kernels/CqvIOKernel.h"
#include "scene/graph/CsgGroup.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/dialogs/CtkDialog.h"
#include "tools/markers/CtfIntegrationTool.h"

#include <functional>
#include <sstream>

using namespace commandtest;

namespace {

// build/tests/<this program> beside build/bin with the converters.
fs::path ProgramBin() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

int CountOf(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

class IntegrationExport : public CommandTest {
protected:
    void TearDown() override {
        CtfFileExportDialog::SetShownHook(nullptr);
        CommandTest::TearDown();
    }

    CtfIntegrationTool* Tool() {
        return dynamic_cast<CtfIntegrationTool*>(Doc().GetToolController().FindTool("CtfIntegrationTool"));
    }

    // The OBJ converter of the program folder, named by its absolute path;
    // answers its export position (1 = first).
    int AddObjConverter() {
        std::string descriptor = ReadFile((ProgramBin() / "Qvml2Obj.qvio").string());
        const std::size_t at = descriptor.find("command=\"Qvml2Obj\"");
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos)
            return 0;
        descriptor.replace(at, 18, "command=\"" + (ProgramBin() / "Qvml2Obj").string() + "\"");
        const std::string folder = home + "/converters";
        WriteFile(folder + "/obj.qvio", descriptor);
        CtfkKernel& kernel = Kernel();
        const int before = kernel.GetExporterCount();
        EXPECT_TRUE(kernel.scanConverterDescriptors(CqvString(folder.c_str())));
        EXPECT_EQ(kernel.GetExporterCount(), before + 1);
        return before + 1;
    }

    // The export command with the dialog given that file name and format position.
    void Export(const std::string& name, int format) { ExportThroughDialog(Frame(), name, format); }
};

TEST_F(IntegrationExport, AnExportDuringTheToolWritesTheObjectsItHolds) {
    struct Case {
        const char* name;
        bool converter;
        const char* extension;
        std::function<int(const std::string&)> objects;
    };
    const Case cases[] = {
        // The program's own format: one mesh element per cube.
        {"project file", false, "qvi",
         [](const std::string& text) { return CountOf(text, "<MESH>") + CountOf(text, "<MESH "); }},
        // OBJ: a cube's eight corners each.
        {"OBJ", true, "obj", [](const std::string& text) { return CountOf("\n" + text, "\nv ") / 8; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        const int format = c.converter ? AddObjConverter() : 1;
        ASSERT_GT(format, 0);
        CsgMesh* kept = AddCube();
        CsgMesh* held = AddCube();
        held->GetTransformParams().SetTranslation(Vect(3.0, 0.0, 0.0));
        held->OnPropertyChanged(-1);
        Db().AddToSelection(held->GetId());

        // The integration command takes the selected cube out of the scene.
        ASSERT_TRUE(Frame().OnCmdMsg(32976));
        CtfIntegrationTool* tool = Tool();
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(Doc().GetToolController().GetActiveTool(), tool);
        ASSERT_NE(tool->GetModelGroup(), nullptr);
        ASSERT_EQ(tool->GetModelGroup()->GetChildCount(), 1);
        ASSERT_FALSE(held->IsRoot());

        const std::string during = home + "/out/during." + c.extension;
        fs::create_directories(home + "/out");
        Export(home + "/out/during", format);
        EXPECT_TRUE(questions.asked.empty()) << questions.asked.front().text;
        ASSERT_TRUE(fs::exists(during));
        EXPECT_EQ(c.objects(ReadFile(during)), 2);

        // The tool still holds its cube, hidden from the scene's drawing.
        ASSERT_NE(tool->GetModelGroup(), nullptr);
        ASSERT_EQ(tool->GetModelGroup()->GetChildCount(), 1);
        EXPECT_EQ(tool->GetModelGroup()->GetChild(0), held);
        EXPECT_FALSE(held->IsVisible());
        EXPECT_TRUE(kept->IsRoot());
        EXPECT_TRUE(kept->IsVisible());

        // Esc: the placement is baked, the cube is back, and an export writes both.
        Frame().LeaveTool();
        EXPECT_EQ(tool->GetModelGroup(), nullptr);
        EXPECT_TRUE(held->IsRoot());
        EXPECT_TRUE(held->IsVisible());
        const std::string after = home + "/out/after." + c.extension;
        Export(home + "/out/after", format);
        ASSERT_TRUE(fs::exists(after));
        EXPECT_EQ(c.objects(ReadFile(after)), 2);
        Stop();
    }
}

} // namespace
