// Import and export through converter programs: the formats the descriptors
// give, the dialogs' data ids, and the runs of the converters over temporary
// QVML files.
#include "MainKernelSupport.h"

#include "RecordingWidgetServer.h"

#include "database/shots/CqvCameraDevice.h"
#include "kernel/kernels/CqvIOKernel.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/objects/CsgMesh.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mktest;

namespace {

using Notices = std::vector<RecordingWidgetServer::Notice>;

// Records what the converters are given to read, and passes it on.
class SpyProjectFiles : public CsgProjectFiles {
public:
    bool SaveProject(CqvDatabase& database, const CqvString& path, int textureFormat, int flags,
                     bool keepTexturePaths, const CqvString& textureFolderBase) override {
        // Recorded before the real save runs, so an attempt shows up in the list even when the
        // save fails.
        saves.push_back({std::string(path.ToCharString()), textureFormat, flags, keepTexturePaths,
                         std::string(textureFolderBase.ToCharString())});
        return CsgProjectFiles::SaveProject(database, path, textureFormat, flags, keepTexturePaths,
                                            textureFolderBase);
    }
    struct Save {
        std::string path;
        int textureFormat;
        int flags;
        bool keepTexturePaths;
        std::string textureFolderBase;
    };
    std::vector<Save> saves;
};

// A document kernel in miniature with the import and export sub-kernel, its
// descriptors read from the given folder.
class IODocument : public CqvDataServer, public CqvKernel, public CqvIOKernel {
public:
    // The object is data server, main kernel and import/export sub-kernel in one, so it passes
    // itself for each role. The spy is set before either kernel is attached, and the main kernel
    // is attached before the sub-kernel.
    explicit IODocument(const std::filesystem::path& descriptors)
        : CqvIOKernel(CqvString(descriptors.string())) {
        SetActionHandler(this);
        SetProjectFiles(&spy);
        CqvKernel::Attach(this, this, nullptr);
        CqvIOKernel::Attach(this, this, nullptr);
    }
    // List positions travel as integers stored in the pointer field of the request; PointerOf does
    // the reverse cast.
    void Set(std::int32_t id, std::intptr_t pointer) {
        CqvDataControl request;
        request.Init(id);
        request.SetPointer(reinterpret_cast<void*>(pointer));
        // The qualified name selects the server's SetValue, so the request goes through the server
        // as one from a dialog would.
        CqvDataServer::SetValue(request);
    }
    void SetBool(std::int32_t id, bool value) {
        CqvDataControl request;
        request.Init(id);
        request.SetBool(value);
        CqvDataServer::SetValue(request);
    }
    std::intptr_t PointerOf(std::int32_t id) {
        return reinterpret_cast<std::intptr_t>(AskValue(id, 0).GetPointer());
    }

    SpyProjectFiles spy;
};

// Sets an environment variable for the life of the object; the converters inherit it, which is how
// the tests steer them. The destructor removes the variable and does not bring back an earlier
// value, so two objects for one name must not be nested. The name is kept as a pointer and must
// outlive the object; string literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedEnv() { ::unsetenv(m_name); }

private:
    const char* m_name;
};

// An empty owner, version or extension leaves its attribute or element out altogether, so the
// tests can see how the reader names a format that lacks it. The extra text lands after the
// translator, inside the exporter. Nothing is escaped, so the arguments must already be valid XML
// text.
std::string ExporterDescriptor(const std::string& command, const std::string& owner, const std::string& title,
                               const std::string& version, const std::string& extension,
                               const std::string& extra) {
    std::string target = "<target";
    if (!owner.empty())
        target += " owner=\"" + owner + "\"";
    target += " title=\"" + title + "\"";
    if (!version.empty())
        target += " version=\"" + version + "\"";
    target += ">";
    if (!extension.empty())
        target += "<extension string=\"" + extension + "\"/>";
    target += "</target>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvio version=\"1.0\"><exporter><translator "
           "qvml=\"1.2\" "
           "command=\"" +
           command + "\">" + target + "</translator>" + extra + "</exporter></qvio>\n";
}

std::string ImporterDescriptor(const std::string& command, const std::string& title,
                               const std::string& extension) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvio version=\"1.0\"><importer><translator "
           "qvml=\"1.2\" "
           "command=\"" +
           command + "\"><target title=\"" + title + "\"><extension string=\"" + extension +
           "\"/></target></translator></importer></qvio>\n";
}

// A final newline adds no empty last line, and an empty text gives no lines, so a record's line
// count is the number of things the converter wrote.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The pairs keep the order of the answer, so comparing with an ItemList checks the order of the
// entries as well as their numbers and texts.
std::vector<std::pair<int, std::string>> Items(const CqvDataControl& answer) {
    std::vector<std::pair<int, std::string>> items;
    for (auto it = answer.ItemsBegin(); it != answer.ItemsEnd(); ++it)
        items.emplace_back(it->first, answer.GetItemString(it->first).ToCharString());
    return items;
}

using ItemList = std::vector<std::pair<int, std::string>>;

// The scene an export hands its converter: hidden beside the output, named
// "." + the output's name + "_QVML-" and six letters or digits.
bool IsSceneFileOf(const std::string& path, const std::string& output) {
    const std::filesystem::path out(output);
    // For /w/model.dxf this gives /w/.model.dxf_QVML-, so /w/.model.dxf_QVML-Ab12Cd matches, while
    // an ending of four letters fails on its length.
    const std::string start = (out.parent_path() / ("." + out.filename().string() + "_QVML-")).string();
    // The length is compared first, which keeps the iterator offset below within the path. The
    // characters are taken as unsigned because isalnum is undefined for negative values.
    return path.size() == start.size() + 6 && path.compare(0, start.size(), start) == 0 &&
           std::all_of(path.begin() + static_cast<std::ptrdiff_t>(start.size()), path.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The tests drive this converter through the environment. TF_RECORD_FILE receives its arguments,
// one per line, and then the state of its input file. TF_COPY_FROM names a file to deliver as its
// output, TF_EXIT_CODE sets its exit code, and TF_HOLD_FILE makes it write its process id there
// and keep running.
constexpr const char* kRecorder = "tfRecordingConverter";

// One exporter and one importer through the recording converter.
void WriteRecorderDescriptors(const TempFolder& descriptors) {
    // The features cover each case of a check box: cameras and markers have no setting, models are
    // locked, materials start disabled, and locators are not named and so unsupported. The formats
    // are given as png, then jpg, the reverse of their numbers, so the tests can tell the default
    // format from the first list entry.
    WriteText(
        descriptors / "export.qvio",
        ExporterDescriptor(kRecorder, "Owner", "Drawing", "12", "dxf",
                           "<feature item=\"cameras\"/><feature item=\"markers\"/><feature item=\"models\" "
                           "setting=\"locked\"/><feature item=\"materials\" setting=\"disabled\"/>"
                           "<support format=\"png\"/><support format=\"jpg\"/>"));
    WriteText(descriptors / "import.qvio", ImporterDescriptor(kRecorder, "Plan", "dwg"));
}

// A project with one camera device named name.
std::string SavedProject(const TempFolder& folder, const char* name) {
    Document doc;
    auto* device = new CqvCameraDevice;
    device->SetName(name);
    doc.GetDatabase()->AddCameraDevice(device, true);
    const std::string path = folder / "source.qvi";
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(doc.SaveDocumentTo(CqvString(path)));
    return path;
}

} // namespace

TEST(ConverterFormats, WithoutDescriptorsOnlyTheBuiltInFormatsAreListed) {
    TempFolder descriptors;
    IODocument doc(descriptors.Path());
    EXPECT_EQ(Items(doc.AskValue(CqvIOKernel::kExportFormatsId, 0)),
              (ItemList{{1, "Tessaform Files (qvi)"}}));
    EXPECT_EQ(doc.AskValue(CqvIOKernel::kExportFilterId, 0).GetString(),
              CqvString("Tessaform Files (.qvi)|*.qvi|"));
    EXPECT_EQ(doc.AskValue(CqvIOKernel::kImportFilterId, 0).GetString(),
              CqvString("Tessaform Files (.qvi)|*.qvi|QVML Camera Files (.cam)|*.cam|"));
    // Positions count from 1 in the data ids, while GetCurrentExporter and GetCurrentImporter
    // count from 0.
    EXPECT_EQ(doc.PointerOf(CqvIOKernel::kCurrentExportFormatId), 1);
    EXPECT_EQ(doc.getCurrentExportExtension(), CqvString("qvi"));
    // The built-in exporter takes every item and every texture format, JPEG first.
    EXPECT_EQ(Items(doc.AskValue(CqvIOKernel::kTextureFormatsId, 0)),
              (ItemList{{1, "jpg"}, {2, "png"}, {3, "pnm"}, {4, "tga"}, {5, "tif"}, {6, "pic"}}));
    EXPECT_EQ(doc.PointerOf(CqvIOKernel::kTextureFormatId), 1);
}

TEST(ConverterFormats, DescriptorsAreReadInNameOrderAndNamedFromTheirTarget) {
    TempFolder descriptors;
    // The files are written out of name order, so a reader that took them in order of creation
    // would list Last before Middle.
    WriteText(descriptors / "z.qvio", ExporterDescriptor("Zed", "Owner", "Last", "", "zz", ""));
    WriteText(descriptors / "m.qvio", ExporterDescriptor("Em", "", "Middle", "2", "", ""));
    WriteText(descriptors / "b.qvio", ImporterDescriptor("Bee", "Plan", "dwg"));
    WriteText(descriptors / "c.qvio", "<qvio><exporter>"); // broken: skipped
    // This one is well-formed XML but has no translator, and it adds no entry to the list.
    WriteText(descriptors / "d.qvio",
              "<?xml version=\"1.0\"?><qvio><exporter><feature item=\"cameras\"/></exporter></qvio>");
    // The content is a valid descriptor; only the file name's ending keeps it out.
    WriteText(descriptors / "notes.txt", ExporterDescriptor("Txt", "", "Ignored", "", "txt", ""));
    IODocument doc(descriptors.Path());
    // A missing extension shows as an asterisk, and a missing owner leaves no blank before Middle.
    // An empty version does leave its blank, hence the two spaces after Last.
    EXPECT_EQ(Items(doc.AskValue(CqvIOKernel::kExportFormatsId, 0)),
              (ItemList{{1, "Tessaform Files (qvi)"}, {2, "Middle 2 (*)"}, {3, "Owner Last  (zz)"}}));
    // Unlike the export list, the import filter keeps the blank of the missing owner, in front of
    // Plan.
    EXPECT_EQ(doc.AskValue(CqvIOKernel::kImportFilterId, 0).GetString(),
              CqvString("Tessaform Files (.qvi)|*.qvi|QVML Camera Files (.cam)|*.cam| Plan  (.dwg)|*.dwg|"));
    // Entry 0 is the built-in exporter, so the first descriptor by name that has an exporter is
    // entry 1.
    EXPECT_EQ(doc.GetExporter(1).m_command, CqvString("Em"));
    EXPECT_FALSE(doc.scanConverterDescriptors(CqvString(descriptors.Path().string())));
}

TEST(ConverterFormats, TheImporterOfAFileComesFromItsTypeThenItsExtension) {
    TempFolder descriptors;
    // Two extensions the file-type table does not know, then one it knows.
    WriteText(descriptors / "1.qvio", ImporterDescriptor("One", "First unknown", "qqq"));
    WriteText(descriptors / "2.qvio", ImporterDescriptor("Two", "Second unknown", "zzz"));
    WriteText(descriptors / "3.qvio", ImporterDescriptor("Three", "Objects", "obj"));
    IODocument doc(descriptors.Path());
    // The built-in qvi and cam importers are entries 0 and 1, so the three descriptors become 2, 3
    // and 4. Both qqq and zzz are unknown types, and x.zzz must still reach 3 rather than the
    // first unknown one, 2. Upper and lower case make no difference.
    const std::pair<const char*, int> cases[] = {
        {"/in/p.qvi", 0}, {"/in/P.CAM", 1},   {"/in/x.zzz", 3},  {"/in/x.ZZZ", 3},
        {"/in/m.obj", 4}, {"/in/n.none", -1}, {"/in/noext", -1},
    };
    for (const auto& [path, entry] : cases)
        EXPECT_EQ(doc.findImportEntry(CqvString(path)), entry) << path;

    // An import of a file no format takes does nothing, and the current format reads 0.
    EXPECT_FALSE(doc.importThroughConverter("/in/n.none", nullptr));
    EXPECT_EQ(doc.GetCurrentImporter(), -1);
    // The id reports the index plus one, so no importer, -1, reads as 0.
    EXPECT_EQ(doc.PointerOf(CqvIOKernel::kCurrentImportFormatId), 0);
}

TEST(ConverterFormats, PositionsOutsideTheListsAreRefusedAndTheWidgetRestored) {
    TempFolder descriptors;
    WriteRecorderDescriptors(descriptors);
    RecordingWidgetServer widgets; // outlives the document, which unbinds it
    IODocument doc(descriptors.Path());
    widgets.SetDataServer(&doc);
    // With two exporters, all three export positions are out of range. The import positions become
    // 1, 4 and -4; the first is valid but already current, so the index stays 0 in every round.
    for (const std::intptr_t bad : {std::intptr_t{0}, std::intptr_t{3}, std::intptr_t{-5}}) {
        widgets.notices.clear();
        doc.Set(CqvIOKernel::kCurrentExportFormatId, bad);
        doc.Set(CqvIOKernel::kCurrentImportFormatId, bad + 1);
        EXPECT_EQ(doc.GetCurrentExporter(), 0) << bad;
        EXPECT_EQ(doc.GetCurrentImporter(), 0) << bad;
        // Each request gives one notice for its own id, even when it is refused, so a widget that
        // already shows the wrong choice is told to read the value again.
        EXPECT_EQ(widgets.notices, (Notices{{'D', CqvIOKernel::kCurrentExportFormatId, 31},
                                            {'D', CqvIOKernel::kCurrentImportFormatId, 31}}));
    }
    widgets.notices.clear();
    doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
    EXPECT_EQ(doc.GetCurrentExporter(), 1);
    EXPECT_EQ(doc.getCurrentExportExtension(), CqvString("dxf"));
    // The vectors are compared element by element, so the order counts too: 18000013 comes before
    // 18000012, and 18000005 comes last.
    EXPECT_EQ(widgets.notices, (Notices{{'D', 18000007, 31},
                                        {'D', 18000008, 31},
                                        {'D', 18000009, 31},
                                        {'D', 18000010, 31},
                                        {'D', 18000011, 31},
                                        {'D', 18000013, 31},
                                        {'D', 18000012, 31},
                                        {'D', 18000005, 31}}));
    doc.Set(CqvIOKernel::kCurrentImportFormatId, 3);
    EXPECT_EQ(doc.GetCurrentImporter(), 2);
}

TEST(ConverterFormats, CheckBoxesFollowTheSettingsAndTheFlagsFollowTheTicks) {
    TempFolder descriptors, out;
    WriteRecorderDescriptors(descriptors);
    IODocument doc(descriptors.Path());
    doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
    // The three states are independent: a locked item is enabled, ticked and read-only, while one
    // whose setting is disabled is enabled but unticked.
    struct Box {
        std::int32_t id;
        bool enabled, ticked, readOnly;
    };
    const auto expectBoxes = [&doc](std::initializer_list<Box> boxes) {
        for (const Box& box : boxes) {
            CqvDataControl answer = doc.AskValue(box.id, 0);
            EXPECT_EQ(answer.IsEnabled(), box.enabled) << box.id;
            EXPECT_EQ(answer.GetBool(), box.ticked) << box.id;
            EXPECT_EQ(answer.IsReadOnly(), box.readOnly) << box.id;
        }
    };
    // cameras and markers enabled, models locked, materials disabled, locators unsupported
    expectBoxes({{CqvIOKernel::kCamerasId, true, true, false},
                 {CqvIOKernel::kMarkersId, true, true, false},
                 {CqvIOKernel::kModelsId, true, true, true},
                 {CqvIOKernel::kMaterialsId, true, false, false},
                 {CqvIOKernel::kLocatorsId, false, false, false}});
    // Texture formats depend on the materials box: while it is unticked, the choice is disabled
    // and its list is empty.
    EXPECT_FALSE(doc.AskValue(CqvIOKernel::kTextureFormatId, 0).IsEnabled());
    EXPECT_TRUE(Items(doc.AskValue(CqvIOKernel::kTextureFormatsId, 0)).empty());

    // Locked and unsupported items keep their state.
    doc.SetBool(CqvIOKernel::kModelsId, false);
    doc.SetBool(CqvIOKernel::kLocatorsId, true);
    // Ticking materials is also what brings the texture formats back for the checks below.
    doc.SetBool(CqvIOKernel::kMaterialsId, true);
    doc.SetBool(CqvIOKernel::kCamerasId, false);
    expectBoxes({{CqvIOKernel::kModelsId, true, true, true},
                 {CqvIOKernel::kLocatorsId, false, false, false},
                 {CqvIOKernel::kMaterialsId, true, true, false},
                 {CqvIOKernel::kCamerasId, true, false, false},
                 // Unticked cameras disable the markers box, which keeps its setting.
                 {CqvIOKernel::kMarkersId, false, false, false}});
    // The list follows the numbers of the formats and not the descriptor, which names png first.
    EXPECT_EQ(Items(doc.AskValue(CqvIOKernel::kTextureFormatsId, 0)), (ItemList{{1, "jpg"}, {2, "png"}}));
    EXPECT_EQ(doc.PointerOf(CqvIOKernel::kTextureFormatId), 2); // the first listed
    // Moves away from the default, 2, so the save below shows that the user's choice is passed on.
    doc.Set(CqvIOKernel::kTextureFormatId, 1);

    ASSERT_TRUE(doc.exportThroughConverter(CqvString(out / "plan.dxf")));
    ASSERT_EQ(doc.spy.saves.size(), 1u);
    // markers 4, models 8 + 0x20, materials 0x10; no cameras. The document keeps its textures.
    EXPECT_EQ(doc.spy.saves[0].flags, 4 + 8 + 0x20 + 0x10);
    EXPECT_EQ(doc.spy.saves[0].textureFormat, 1);
    EXPECT_TRUE(doc.spy.saves[0].keepTexturePaths);
}

TEST(ConverterRuns, TheConverterGetsItsArgumentsExactlyAndNoTemporaryStays) {
    TempFolder descriptors, work, records;
    WriteRecorderDescriptors(descriptors);
    IODocument doc(descriptors.Path());
    doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
    const std::string record = records / "argv.txt";
    ScopedEnv recordEnv("TF_RECORD_FILE", record);
    // Blanks, a variable, a semicolon, a command substitution, backquotes and a letter outside
    // ASCII would be split or expanded by a shell, so they arrive unchanged only if each path is
    // handed over as one argument.
    std::filesystem::create_directory(work.Path() / "out dir $HOME; é");
    const std::string output = work / "out dir $HOME; é/mo del;$(x) `y` é.dxf";
    ASSERT_TRUE(doc.exportThroughConverter(CqvString(output)));
    // The scene is there for the converter, held for the run.
    const std::vector<std::string> lines = Lines(ReadText(record));
    // ASSERT, because the indexing below needs all five lines.
    ASSERT_EQ(lines.size(), 5u);
    // The program's name comes first, then the scene file it reads, then the output it is to
    // write, and last what it found out about its input.
    EXPECT_EQ(lines[0], kRecorder);
    EXPECT_TRUE(IsSceneFileOf(lines[1], output)) << lines[1];
    EXPECT_EQ((std::vector<std::string>(lines.begin() + 2, lines.end())),
              (std::vector<std::string>{output, "input present", "input locked"}));
    ASSERT_EQ(doc.spy.saves.size(), 1u);
    EXPECT_EQ(doc.spy.saves[0].path, lines[1]);
    // Its textures go to the folder an export always wrote: "mo del;$(x) `y` é_TX".
    EXPECT_EQ(doc.spy.saves[0].textureFolderBase, "mo del;$(x) `y` é");
    // The recorder has nothing to copy yet and so writes no output. An empty folder therefore
    // means that the scene file is gone; the listing would show it, since names with a leading dot
    // are included.
    EXPECT_TRUE(work.Listing("out dir $HOME; é").empty());

    // Import: the converter writes the temporary QVML, which is loaded and removed.
    const std::string source = SavedProject(records, "Imported");
    const std::string input = work / "pl an $HOME; é.dwg";
    WriteText(input, "drawing");
    // Set only now, so that the export above ran without an output from the converter.
    ScopedEnv copyEnv("TF_COPY_FROM", source);
    ASSERT_TRUE(doc.importThroughConverter(CqvString(input), nullptr));
    // The input of an import is the user's own file and is not locked, hence "input free", where
    // an export's scene reads "input locked".
    EXPECT_EQ(Lines(ReadText(record)),
              (std::vector<std::string>{kRecorder, input, input + ".qvml", "input present", "input free"}));
    // Finding the single device by count and name shows that the QVML was really loaded before it
    // was removed.
    ASSERT_EQ(doc.CqvKernel::GetDatabase()->GetCameraDeviceIterator().GetCount(), 1);
    EXPECT_EQ(doc.CqvKernel::GetDatabase()->GetCameraDeviceIterator().GetCurrent()->GetName(),
              CqvString("Imported"));
    EXPECT_EQ(work.Listing(), (std::vector<std::string>{"out dir $HOME; é", "pl an $HOME; é.dwg"}));
}

TEST(ConverterRuns, ExitCodesComeBackSignedAndOnlyZeroSucceeds) {
    TempFolder descriptors, work;
    IODocument doc(descriptors.Path());
    // A process's exit status keeps only eight bits, so -3 arrives as 253 and has to be turned
    // back into a signed number, while 3 stays 3.
    const std::pair<const char*, int> cases[] = {{"0", 0},   {"-1", -1}, {"-2", -2},
                                                 {"-3", -3}, {"-4", -4}, {"3", 3}};
    for (const auto& [given, expected] : cases) {
        ScopedEnv exitEnv("TF_EXIT_CODE", given);
        // No case yields 99, so a code that was never written would show up.
        int code = 99;
        EXPECT_EQ(doc.runConverter(kRecorder, CqvString(work / "in"), CqvString(work / "out"), &code),
                  expected == 0)
            << given;
        EXPECT_EQ(code, expected) << given;
    }
}

TEST(ConverterRuns, APathWithADoubleQuoteIsRefusedBeforeAnythingRuns) {
    TempFolder descriptors, work, records;
    WriteRecorderDescriptors(descriptors);
    IODocument doc(descriptors.Path());
    doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
    const std::string record = records / "argv.txt";
    ScopedEnv recordEnv("TF_RECORD_FILE", record);
    // The quote is in the output path here and in the input path below, so both directions are
    // covered.
    EXPECT_FALSE(doc.exportThroughConverter(CqvString(work / "a\"b.dxf")));
    WriteText(work / "in\"put.dwg", "drawing");
    EXPECT_FALSE(doc.importThroughConverter(CqvString(work / "in\"put.dwg"), nullptr));
    // No record means that the converter never started, and no save means that the export gave up
    // before it wrote a scene file.
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(doc.spy.saves.empty());
    EXPECT_EQ(work.Listing(), std::vector<std::string>{"in\"put.dwg"});
}

TEST(ConverterRuns, TheUsersOwnFilesAreNeverTakenForTemporaries) {
    TempFolder descriptors, work, records;
    WriteRecorderDescriptors(descriptors);
    IODocument doc(descriptors.Path());
    doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
    const std::string record = records / "argv.txt";
    ScopedEnv recordEnv("TF_RECORD_FILE", record);
    const std::string output = work / "model.dxf";
    // This name resembles a scene file but lacks the leading dot and the ending, so it must
    // survive the export.
    WriteText(output + "_QVML", "mine");
    WriteText(work / ".model.dxf_QVML-mine", "mine too"); // not six letters
    ASSERT_TRUE(doc.exportThroughConverter(CqvString(output)));
    // at throws on a short record, where plain indexing would read past its end.
    EXPECT_TRUE(IsSceneFileOf(Lines(ReadText(record)).at(1), output));
    EXPECT_EQ(ReadText(output + "_QVML"), "mine");

    const std::string input = work / "plan.dwg";
    WriteText(input, "drawing");
    WriteText(input + ".qvml", "mine too");
    // The source project is saved in the records folder, so it does not appear in the listing of
    // the work folder.
    ScopedEnv copyEnv("TF_COPY_FROM", SavedProject(records, "Imported"));
    ASSERT_TRUE(doc.importThroughConverter(CqvString(input), nullptr));
    // The usual name, plan.dwg.qvml, is taken by the user's file, so the temporary gets a number
    // before its extension.
    EXPECT_EQ(Lines(ReadText(record)).at(2), work / "plan.dwg-2.qvml");
    EXPECT_EQ(ReadText(input + ".qvml"), "mine too");
    EXPECT_EQ(work.Listing(), (std::vector<std::string>{".model.dxf_QVML-mine", "model.dxf_QVML", "plan.dwg",
                                                        "plan.dwg.qvml"}));
    EXPECT_EQ(ReadText(work / ".model.dxf_QVML-mine"), "mine too");
}

// A program killed during an export leaves its scene file, no longer locked;
// the next export to that output removes it, but not one that a running
// export holds, nor those of other outputs.
TEST(ConverterRuns, TheNextExportRemovesTheSceneAKilledOneLeft) {
    TempFolder descriptors, work, records;
    WriteRecorderDescriptors(descriptors);
    IODocument doc(descriptors.Path());
    doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
    ScopedEnv recordEnv("TF_RECORD_FILE", records / "argv.txt");
    const std::string output = work / "model.dxf";
    // One abandoned scene of this output, one of the same output that will be locked, and one that
    // belongs to another output.
    for (const char* name : {".model.dxf_QVML-Ab12Cd", ".model.dxf_QVML-held12", ".plan.dxf_QVML-Xy34Zw"})
        WriteText(work / name, "<QVML/>");
    // O_CLOEXEC keeps the descriptor out of the converter. An inherited copy would share the lock
    // and could hold it after the close below.
    const int held = ::open((work / ".model.dxf_QVML-held12").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file and not to the process, so an export in this same
    // process that opens the file itself still finds it held.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(doc.exportThroughConverter(CqvString(output)));
    EXPECT_EQ(work.Listing(), (std::vector<std::string>{".model.dxf_QVML-held12", ".plan.dxf_QVML-Xy34Zw"}));
    ::close(held);
    // Closing the only descriptor released the lock, so this export may remove the file it had to
    // leave before.
    ASSERT_TRUE(doc.exportThroughConverter(CqvString(output)));
    EXPECT_EQ(work.Listing(), std::vector<std::string>{".plan.dxf_QVML-Xy34Zw"});
}

// A program killed while its converter runs leaves its scene file, hidden;
// the lock goes with the program (the converter, still running, never had
// it), so the next export to that output removes the file.
TEST(ConverterRuns, AnExportKilledDuringItsConverterLeavesNothingAfterTheNext) {
    TempFolder descriptors, work, records;
    WriteRecorderDescriptors(descriptors);
    const std::string output = work / "model.dxf";
    const std::string holdFile = records / "converter.pid";
    // The child plays the program that gets killed. It builds its own document, and its
    // environment change does not reach this process, so the later export here uses a converter
    // that does not hold.
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::setenv("TF_HOLD_FILE", holdFile.c_str(), 1);
        IODocument doc(descriptors.Path());
        doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
        doc.exportThroughConverter(CqvString(output));
        ::_exit(0);
    }
    // Ends the held converter on every way out of the test, a failed ASSERT included, because
    // killing its parent does not stop it. The check for a positive pid matters: kill with 0 would
    // signal the test's own process group.
    struct Converter {
        pid_t pid = 0;
        ~Converter() {
            if (pid > 0)
                ::kill(pid, SIGKILL);
        }
    } converter;
    // Polls for up to 2000 times 5 ms, about ten seconds. A file with no number in it yet leaves
    // the pid at 0, and the loop goes on.
    for (int wait = 0; wait < 2000 && converter.pid <= 0; ++wait) {
        std::istringstream(ReadText(holdFile)) >> converter.pid;
        if (converter.pid <= 0)
            ::usleep(5000);
    }
    ::kill(program, SIGKILL);
    // Waiting makes sure that the child is gone, and its lock with it, before the folder is looked
    // at.
    int status = 0;
    ::waitpid(program, &status, 0);
    // Checked only after the child has been killed and reaped, so that a failure here leaves no
    // child behind.
    ASSERT_GT(converter.pid, 0) << "the converter never ran";
    const std::vector<std::string> left = work.Listing();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(IsSceneFileOf(work / left[0], output)) << left[0];

    IODocument doc(descriptors.Path());
    doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
    // The first converter is still alive at this point, as its guard is destroyed only at the end
    // of the test. The removal therefore shows that it does not hold the lock.
    ASSERT_TRUE(doc.exportThroughConverter(CqvString(output)));
    EXPECT_TRUE(work.Listing().empty());
}

TEST(ConverterRuns, AFailedConverterLoadsNothingAndAMissingOneIsReported) {
    TempFolder descriptors, work, records;
    WriteRecorderDescriptors(descriptors);
    WriteText(descriptors / "missing.qvio",
              ExporterDescriptor("no-such-converter", "", "Gone", "", "gone", ""));
    IODocument doc(descriptors.Path());
    // Collects the prompts shown to the user; it is set up before the first failing run, so that
    // the absence of prompts can be checked too.
    Shell shell;
    const std::string input = work / "plan.dwg";
    WriteText(input, "drawing");
    {
        // The converter is given a valid project to deliver along with a failing exit code, so an
        // empty database shows that the exit code decides and not the presence of an output.
        ScopedEnv copyEnv("TF_COPY_FROM", SavedProject(records, "Imported"));
        ScopedEnv exitEnv("TF_EXIT_CODE", "-3");
        EXPECT_FALSE(doc.importThroughConverter(CqvString(input), nullptr));
    }
    EXPECT_EQ(doc.CqvKernel::GetDatabase()->GetCameraDeviceIterator().GetCount(), 0);
    EXPECT_EQ(work.Listing(), std::vector<std::string>{"plan.dwg"});
    {
        ScopedEnv exitEnv("TF_EXIT_CODE", "-3");
        doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
        EXPECT_FALSE(doc.exportThroughConverter(CqvString(work / "plan.dxf")));
        EXPECT_EQ(work.Listing(), std::vector<std::string>{"plan.dwg"});
    }
    // A converter that ran and failed brings no prompt; only one that cannot be found does.
    EXPECT_TRUE(shell.prompts.empty());

    // Descriptors are read in name order, so missing.qvio comes after export.qvio and its format
    // is position 3, behind the built-in one and Drawing.
    doc.Set(CqvIOKernel::kCurrentExportFormatId, 3);
    EXPECT_FALSE(doc.exportThroughConverter(CqvString(work / "plan.gone")));
    EXPECT_EQ(shell.prompts,
              std::vector<std::string>{
                  "Cannot find the file no-such-converter\nPlease reinstall the application."});
    // The missing converter is noticed without leaving a scene file beside the output.
    EXPECT_EQ(work.Listing(), std::vector<std::string>{"plan.dwg"});
}

TEST(ConverterRuns, ObjFilesGoInThroughObj2QvmlAndOutThroughQvml2Obj) {
    TempFolder descriptors, work;
    // The real descriptors, their commands made absolute so they run from the program folder of the build.
    for (const char* program : {"Qvml2Obj", "Obj2Qvml"}) {
        std::string text = ReadText(std::string(TF_PROGRAM_DIR) + "/" + program + ".qvio");
        const std::string command = std::string("command=\"") + program + "\"";
        const std::size_t at = text.find(command);
        // Without a match, replace would throw on the position npos; the ASSERT names the program
        // instead.
        ASSERT_NE(at, std::string::npos) << program;
        text.replace(at, command.size(), std::string("command=\"") + TF_PROGRAM_DIR + "/" + program + "\"");
        WriteText(descriptors / (std::string(program) + ".qvio"), text);
    }
    IODocument doc(descriptors.Path());
    // The built-in exporter plus Qvml2Obj make two, and the two built-in importers plus Obj2Qvml
    // make three.
    ASSERT_EQ(doc.GetExporterCount(), 2);
    ASSERT_EQ(doc.GetImporterCount(), 3);

    const std::string input = work / "tri angle.obj";
    WriteText(input, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_TRUE(doc.importThroughConverter(CqvString(input), nullptr));
    // Index 2 is the first importer after the built-in qvi and cam entries.
    EXPECT_EQ(doc.GetCurrentImporter(), 2);
    int meshes = 0;
    // The comparison adds 1 for each entity that is a CsgMesh and 0 for any other, so entities of
    // other types do not disturb the count.
    for (auto cursor = doc.CqvKernel::GetDatabase()->GetEntityIterator(); !cursor.IsDone(); cursor.Next())
        meshes += dynamic_cast<CsgMesh*>(cursor.GetCurrent()) != nullptr;
    EXPECT_EQ(meshes, 1);
    // A textured material, whose image the export writes beside the output.
    CqvDatabase& db = *doc.CqvKernel::GetDatabase();
    // The material is not assigned to the mesh here, yet its image is expected among the exported
    // files.
    auto* material = new CsgTexturableColorMaterial;
    material->SetName("brick");
    auto* texture = new CsgFileTexture;
    texture->SetImage(new CsgFileTexture::Image(4, 2, true));
    material->SetTexture(texture);
    db.AddEntity(texture, true);
    db.AddEntity(material, true);

    doc.Set(CqvIOKernel::kCurrentExportFormatId, 2);
    std::filesystem::create_directory(work.Path() / "out");
    const std::string output = work / "out/again.obj";
    ASSERT_TRUE(doc.exportThroughConverter(CqvString(output)));
    int vertices = 0, faces = 0;
    for (const std::string& line : Lines(ReadText(output))) {
        // rfind from position 0 only tests the start of the line. The blank in the pattern keeps
        // out lines that begin with vt or vn.
        vertices += line.rfind("v ", 0) == 0;
        faces += line.rfind("f ", 0) == 0;
    }
    // One triangle went in, so three vertices and one face must come out again.
    EXPECT_EQ(vertices, 3);
    EXPECT_EQ(faces, 1);
    // The export's files as they always were, the scene file gone: the
    // material's image in the folder named after the output.
    EXPECT_EQ(work.Listing("out"), (std::vector<std::string>{"again.mtl", "again.obj", "again_TX"}));
    EXPECT_EQ(work.Listing("out/again_TX"), (std::vector<std::string>{".tessaform-textures", "brick.jpg"}));
    // Neither the temporary QVML of the import nor anything from the export is left beside the
    // input.
    EXPECT_EQ(work.Listing(), (std::vector<std::string>{"out", "tri angle.obj"}));
}
