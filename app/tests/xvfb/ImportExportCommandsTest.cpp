// The import and export commands in the running program: the export dialog
// scripted, the overwrite question answered, the OBJ converter of the program
// folder and a converter that fails; the import dialog scripted, the
// integration question answered or remembered.
#include "ShellTestSupport.h"
#include "ExportDialogSupport.h"

#include "app/dialogs/CtfFileExportDialog.h"
#include "database/elements/CqvMapIterator.h"
#include "kernel/kernels/CqvIOKernel.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/dialogs/CqvDialogPrompter.h"
#include "toolkit/dialogs/CqvMessagePrompterWidget.h"
#include "toolkit/dialogs/CtkDialog.h"
#include "tools/manipulators/CtfToolController.h"

#include <QFileDialog>
#include <QTimer>

#include <sys/stat.h>

#include <cstdio>
#include <regex>

using namespace shelltest;

namespace {

// build/tests/<this program> beside build/bin with the converters.
fs::path ProgramBin() {
    // The link leads to the running test program itself, so the result does not depend on the
    // working directory: build/tests/name goes up two levels to build, then into bin.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

// Searches PATH for an executable file of that name without running it. Empty entries are skipped,
// and a missing PATH gives false.
bool HasProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The output of a command run through the shell; the exit status in status.
std::string RunCommand(const std::string& command, int& status) {
    std::string text;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        // On Linux pclose returns a wait status and not the plain exit code: a command that exits
        // with 1 gives 256. Comparing with 0 for success is what callers can rely on.
        status = ::pclose(pipe);
    } else {
        status = -1;
    }
    return text;
}

// Makes one shell word of any path. Inside single quotes only the quote itself is special, so it
// closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& path) {
    std::string text = "'";
    for (char ch : path)
        text += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return text + "'";
}

class ImportExportCommands : public ShellTest {
protected:
    void TearDown() override {
        // Both hooks are static and the tests' callbacks may hold locals, so they are cleared
        // before the program is torn down.
        CtfFileExportDialog::SetShownHook(nullptr);
        CqvDialogPrompter::SetShownHook(nullptr);
        ShellTest::TearDown();
    }

    CtfkKernel& Kernel() { return Doc().GetKernel(); }

    // The OBJ converter of the program folder and a converter that fails, each
    // from a descriptor naming it by its absolute path; answers the export
    // positions (1 = first) of the two.
    std::pair<int, int> AddConverters() {
        const std::string descriptor = ReadFile((ProgramBin() / "Qvml2Obj.qvio").string());
        // The text must be present, since the replacement below uses the position found and would
        // throw on a descriptor without it.
        EXPECT_NE(descriptor.find("command=\"Qvml2Obj\""), std::string::npos);
        const std::string folder = home + "/converters";
        const std::string failing = folder + "/FailingConverter";
        WriteFile(failing, "#!/bin/sh\necho 'cannot convert' >&2\nexit 3\n");
        ::chmod(failing.c_str(), 0755);
        auto named = [&](const std::string& command) {
            std::string text = descriptor;
            // 18 is the length of the whole attribute command="Qvml2Obj" with its quotes, so the
            // name is exchanged for an absolute path and the rest of the descriptor stays valid.
            text.replace(text.find("command=\"Qvml2Obj\""), 18, "command=\"" + command + "\"");
            return text;
        };
        WriteFile(folder + "/a-obj.qvio", named((ProgramBin() / "Qvml2Obj").string()));
        WriteFile(folder + "/b-failing.qvio", named(failing));
        // Other exporters may already be registered, so positions are counted from here: with 5
        // before, the two get 6 and 7. The a- and b- in the file names match the order in which
        // the positions are returned.
        const int before = Kernel().GetExporterCount();
        EXPECT_TRUE(Kernel().scanConverterDescriptors(CqvString(folder.c_str())));
        EXPECT_EQ(Kernel().GetExporterCount(), before + 2);
        return {before + 1, before + 2};
    }

    // The export command with the dialog given that file name and format position.
    void Export(const std::string& name, int format) { ExportThroughDialog(Frame(), name, format); }

    // The import command with the file dialog answered by that path (empty: Cancel).
    void Import(const std::string& path) {
        // ImportScene does not return while its dialog is open, so the answer has to come from a
        // timer that fires inside the dialog's own event loop.
        QTimer timer;
        int tries = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                // With no file dialog in sight it looks again every 10 ms and gives up after 200
                // tries, about 2 seconds.
                if (++tries > 200)
                    timer.stop();
                return;
            }
            // Stopped before answering, so that a later tick does not answer the dialog a second
            // time.
            timer.stop();
            if (path.empty()) {
                dialog->reject();
            } else {
                dialog->selectFile(QString::fromStdString(path));
                // QFileDialog declares accept as protected, so it is called through QDialog; being
                // virtual, it still runs the file dialog's version.
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        timer.start(10);
        Frame().ImportScene();
        timer.stop();
    }

    // The tests take front() as the document's own cube and back() as the imported one, so they
    // rely on the order in which the entity iterator delivers meshes.
    std::vector<CsgMesh*> Meshes() {
        std::vector<CsgMesh*> out;
        CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()))
                out.push_back(mesh);
        return out;
    }

    // A project of one cube to import, and the document's own cube, selected.
    std::string PrepareImport() {
        const std::string path = home + "/library/cube.qvi";
        fs::create_directories(home + "/library");
        CsgMesh* cube = AddCube();
        // The document is saved with its own cube and then stays open, so importing the file gives
        // a second cube beside the first. The selection is made only after the save.
        EXPECT_TRUE(Kernel().SaveDocumentTo(CqvString(path.c_str())));
        Doc().GetScene()->SelectEntity(cube, false);
        return path;
    }

    const char* ActiveToolName() {
        CqvTool* tool = Doc().GetToolController().GetActiveTool();
        // No active tool gives empty text instead of null, which the callers could not turn into a
        // std::string.
        return tool != nullptr ? tool->GetClassName() : "";
    }
};

TEST_F(ImportExportCommands, NoToTheOverwriteQuestionLeavesTheFileAsItWas) {
    ASSERT_TRUE(Start());
    AddCube();
    const int obj = AddConverters().first;
    const std::string path = home + "/out/scene.obj";
    // Control characters and line breaks are included so that a file rewritten as text, even with
    // similar content, would be noticed.
    const std::string old = "old content\n\x01\x02 kept byte for byte\n";
    WriteFile(path, old);
    prompter.answers = {4};
    // The name is given without an extension. The question has to name scene.obj, so the extension
    // must be added before the check for an existing file.
    Export(home + "/out/scene", obj);
    ASSERT_EQ(prompter.texts.size(), 1u);
    EXPECT_NE(prompter.texts[0].find("scene.obj"), std::string::npos) << prompter.texts[0];
    EXPECT_EQ(prompter.sets, std::vector<int>{2});
    EXPECT_EQ(ReadFile(path), old);
    // The material file belongs to the same export, so its absence shows that the refusal stopped
    // everything and not just the main file.
    EXPECT_FALSE(fs::exists(home + "/out/scene.mtl"));
}

TEST_F(ImportExportCommands, AFailingConverterLeavesTheOldFileAndSaysSo) {
    ASSERT_TRUE(Start());
    AddCube();
    const int failing = AddConverters().second;
    const std::string path = home + "/out/scene.obj";
    const std::string old = "the previous export\n";
    WriteFile(path, old);
    // Yes to overwriting, then OK to the failure message. After the Yes the old file may be
    // replaced only once a converter has succeeded, which this one never does.
    prompter.answers = {3, 1};
    Export(home + "/out/scene.obj", failing);
    ASSERT_EQ(prompter.texts.size(), 2u);
    EXPECT_NE(prompter.texts[1].find("Cannot export the scene to :" + path), std::string::npos)
        << prompter.texts[1];
    EXPECT_EQ(ReadFile(path), old);
    // Nothing of the run is left beside it.
    std::vector<std::string> left;
    // Lists the folder after the failed run, so a temporary or half-written file left there under
    // any name makes the comparison fail.
    for (const auto& entry : fs::directory_iterator(home + "/out"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"scene.obj"});
}

TEST_F(ImportExportCommands, AnObjExportIsReadByAssimp) {
    if (!HasProgram("assimp"))
        GTEST_SKIP() << "assimp (Debian assimp-utils) is not installed";
    ASSERT_TRUE(Start());
    AddCube();
    const int obj = AddConverters().first;
    // The path has a space and a letter outside ASCII, to show that both survive the way through
    // the converter's command line.
    const std::string path = home + "/out dir/scène.obj";
    fs::create_directories(home + "/out dir");
    Export(home + "/out dir/scène", obj);
    // The message is evaluated only when the check fails, and then the list is not empty, so
    // front() is valid.
    EXPECT_TRUE(prompter.texts.empty()) << prompter.texts.front();
    ASSERT_TRUE(fs::exists(path));
    ASSERT_TRUE(fs::exists(home + "/out dir/scène.mtl"));
    // The reference reader: assimp's own command-line tool.
    int status = 0;
    // Error output is merged into the text, so a failure shows what assimp said.
    const std::string info = RunCommand("assimp info " + Quoted(path) + " 2>&1", status);
    EXPECT_EQ(status, 0) << info;
    // The cube's eight corners and its six faces, which "assimp info"
    // triangulates into twelve.
    EXPECT_TRUE(std::regex_search(info, std::regex("Meshes: +1\n"))) << info;
    // The line break in the pattern ends the number, so 8 does not match 80 or 81.
    EXPECT_TRUE(std::regex_search(info, std::regex("Vertices: +8\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Faces: +12\n"))) << info;
}

TEST_F(ImportExportCommands, CancelledExportOrImportChangesNothing) {
    ASSERT_TRUE(Start());
    AddCube();
    // Cancelling from the hook ends the dialog as soon as it shows, before any name or format is
    // given.
    CtfFileExportDialog::SetShownHook([](CtfFileExportDialog& widget, CtkDialog&) { widget.OnCancel(); });
    Frame().ExportScene();
    const int step = GetWorkflowStep();
    const std::size_t meshes = Meshes().size();
    Import("");
    EXPECT_TRUE(prompter.texts.empty());
    EXPECT_EQ(Meshes().size(), meshes);
    EXPECT_EQ(GetWorkflowStep(), step);
}

TEST_F(ImportExportCommands, ABrokenFileIsReportedAndChangesNothing) {
    ASSERT_TRUE(Start());
    AddCube();
    const std::string path = home + "/library/broken.qvi";
    // The text breaks off inside a tag, so the reader has begun a mesh before it meets the error;
    // none of it may stay in the document.
    WriteFile(path, "<QVML v=\"1.2.2\"><MESH i=\"1\"><broken");
    const int step = GetWorkflowStep();
    const std::string tool = ActiveToolName();
    // Answers are ready for both the integration question and the error message. Only the last
    // text is checked, so the test does not fix how many questions come before it.
    prompter.answers = {3, 1};
    Import(path);
    ASSERT_FALSE(prompter.texts.empty());
    EXPECT_NE(prompter.texts.back().find("Cannot import the file :" + path), std::string::npos)
        << prompter.texts.back();
    EXPECT_EQ(Meshes().size(), 1u);
    // Yes to the integration question does not lead into an empty integration.
    EXPECT_EQ(GetWorkflowStep(), step);
    EXPECT_EQ(ActiveToolName(), tool);
}

TEST_F(ImportExportCommands, NoToIntegrationImportsAndSelectsTheObjectsOnly) {
    ASSERT_TRUE(Start());
    const std::string path = PrepareImport();
    // Taken before the import, while the document has a single mesh, so it is certain to be the
    // document's own.
    CsgMesh* own = Meshes().front();
    ASSERT_TRUE(own->IsSelected());
    const int step = GetWorkflowStep();
    const std::string tool = ActiveToolName();
    prompter.answers = {4};
    Import(path);
    ASSERT_EQ(prompter.texts.size(), 1u);
    EXPECT_NE(prompter.texts[0].find("Do you want to integrate your objects"), std::string::npos);
    const std::vector<CsgMesh*> meshes = Meshes();
    ASSERT_EQ(meshes.size(), 2u);
    // The import replaces the selection rather than adding to it. The imported cube is then
    // checked both on the mesh and in the kernel's selection, which have to agree.
    EXPECT_FALSE(own->IsSelected());
    EXPECT_TRUE(meshes.back()->IsSelected());
    EXPECT_TRUE(Kernel().IsSelected(meshes.back()->GetId()));
    EXPECT_TRUE(meshes.back()->IsRoot());
    EXPECT_EQ(GetWorkflowStep(), step);
    EXPECT_EQ(ActiveToolName(), tool);
}

TEST_F(ImportExportCommands, ARememberedYesGoesToModelingWithTheIntegrationTool) {
    ASSERT_TRUE(Start());
    const std::string path = PrepareImport();
    const std::string answers = home + "/prompts.ini";
    // The second line pairs a prompt id with its remembered answer, 3 for Yes, so the integration
    // question should be settled without a dialog.
    WriteFile(answers, "1\n8007027 3\n");
    CqvDialogPrompter remembered(answers);
    int shown = 0;
    // A dialog that shows after all is counted and closed at once, so a forgotten answer fails the
    // count instead of blocking the test.
    CqvDialogPrompter::SetShownHook([&shown](CqvMessagePrompterWidget&, CtkDialog& dialog) {
        ++shown;
        dialog.EndDialog(false);
    });
    CqvMessagePrompter::SetInstance(&remembered);
    // The step must start as something else, or reaching 4 after the import would prove nothing.
    ASSERT_NE(GetWorkflowStep(), 4);
    Import(path);
    // The fixture's prompter returns before the local one goes out of scope, as the program keeps
    // only a pointer to it.
    CqvMessagePrompter::SetInstance(&prompter);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(GetWorkflowStep(), 4);
    EXPECT_STREQ(ActiveToolName(), "CtfIntegrationTool");
    const std::vector<CsgMesh*> meshes = Meshes();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_TRUE(meshes.back()->IsSelected());
}

} // namespace
