// The converter programs under unusual names and hostile input: names that are
// not UTF-8, outputs that would overwrite an input or name a folder, special
// files, names that would write lines of their own, the OBJ file and its
// library as one save, and temporary files of interrupted runs.
#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/tests/ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace cvtest;

// The names in a folder, hidden ones included.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

const std::string kE = "\xE9"; // a Latin-1 "e acute": not UTF-8 on its own
// The same byte as the QVML writer keeps it: a reference to its stand-in.
const std::string kERef = "&#" + std::to_string(0x10FF00 + 0xE9) + ";";

// A small scene with a Latin-1 object name, material name and texture path.
std::string Latin1Scene(const std::string& texture) {
    return "<QVML><MTL i=\"1\" n=\"r" + kERef + "d\"><MAP img=\"" + texture + "\"/></MTL><SOBJ n=\"W" +
           kERef +
           "ll\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"0\" y=\"1\" z=\"0\"/>"
           "<TC u=\"0\" v=\"0\"/><F v=\"1 2 3\" n=\"\" t=\"1 1 1\"/><MG m=\"1\" "
           "f=\"1\"/></MESH></SOBJ></QVML>";
}

// Names holding Latin-1 bytes go through every program byte for byte: files
// land exactly where asked, and files at other paths stay as they were.
TEST(ConverterNames, Latin1NamesThroughEveryProgram) {
    ScratchFolder folder;
    for (const char* old : {"scene.stl", "scene.obj", "scene.mtl", "scene.qvi", "r.obj", "r.mtl"})
        WriteFile(folder / old, "old");
    const std::string qvml = Latin1Scene(folder / ("t" + kERef + "x.png"));
    WriteFile(folder / ("sc" + kE + "ne.qvml"), qvml);
    WriteFile(folder / ("h" + kE + "use.obj"), "mtllib l" + kE + "b.mtl\ng W" + kE +
                                                   "ll\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl r" + kE +
                                                   "d\nf 1/1 2/1 3/1\n");
    WriteFile(folder / ("l" + kE + "b.mtl"), "newmtl r" + kE + "d\nmap_Kd t" + kE + "x.png\n");

    const std::string in = folder / ("sc" + kE + "ne.qvml");
    const struct {
        const char* program;
        std::vector<std::string> arguments;
        std::vector<std::string> written; // names in the folder
    } cases[] = {
        {"Qvml2Stl", {in, folder / ("r" + kE + "s.stl")}, {"r" + kE + "s.stl"}},
        {"Qvml2Stl", {in}, {"sc" + kE + "ne.stl"}},
        {"Qvml2Obj", {in, folder / ("r" + kE + "s.obj")}, {"r" + kE + "s.obj", "r" + kE + "s.mtl"}},
        {"Qvml2Obj", {in}, {"sc" + kE + "ne.obj", "sc" + kE + "ne.mtl"}},
        {"Obj2Qvml",
         {folder / ("h" + kE + "use.obj"), folder / ("r" + kE + "s.qvml")},
         {"r" + kE + "s.qvml"}},
        {"Obj2Qvml", {folder / ("h" + kE + "use.obj")}, {"h" + kE + "use.qvi"}},
    };
    std::set<std::string> expected = Listing(folder.Path());
    for (const auto& c : cases) {
        std::string errors;
        ASSERT_EQ(RunProgram(c.program, c.arguments, errors), 0) << c.program << ": " << errors;
        EXPECT_EQ(errors, "") << c.program;
        for (const std::string& name : c.written) {
            expected.insert(name);
            EXPECT_TRUE(Exists(folder / name)) << c.program << " " << name;
        }
        EXPECT_EQ(Listing(folder.Path()), expected) << c.program;
    }
    for (const char* old : {"scene.stl", "scene.obj", "scene.mtl", "scene.qvi", "r.obj", "r.mtl"})
        EXPECT_EQ(ReadFile(folder / old), "old") << old;

    // The names inside the files keep their bytes too.
    const std::string obj = ReadFile(folder / ("r" + kE + "s.obj"));
    EXPECT_EQ(Lines(obj)[0], "mtllib r" + kE + "s.mtl");
    EXPECT_NE(obj.find("\ng W" + kE + "ll\n"), std::string::npos);
    EXPECT_NE(obj.find("\nusemtl r" + kE + "d\n"), std::string::npos);
    EXPECT_NE(
        ReadFile(folder / ("r" + kE + "s.mtl")).find("\tmap_Kd " + folder / ("t" + kE + "x.png") + "\n"),
        std::string::npos);
    // The imported OBJ, exported again, names its texture beside its library.
    ASSERT_EQ(RunProgram("Qvml2Obj", {folder / ("r" + kE + "s.qvml"), folder / "again.obj"}), 0);
    EXPECT_NE(ReadFile(folder / "again.mtl").find("\tmap_Kd " + folder / ("t" + kE + "x.png") + "\n"),
              std::string::npos);
    EXPECT_NE(ReadFile(folder / "again.obj").find("\ng W" + kE + "ll\ns 1\nusemtl r" + kE + "d\n"),
              std::string::npos);
}

// No run writes over what it reads, or into a name that is only a folder.
TEST(ConverterPaths, OutputsThatWouldOverwriteAnInputOrNameAFolderAreRefused) {
    ScratchFolder folder;
    const std::string scene = ReadFile(DataPath("scene.qvml"));
    WriteFile(folder / "in.qvml", scene);
    WriteFile(folder / "scene.stl", scene); // a QVML file that happens to end in .stl
    WriteFile(folder / "model.obj", scene); // and one ending in .obj
    WriteFile(folder / "box.obj", "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    WriteFile(folder / "box.mtl", "newmtl a\nKd 1 0 0\n");
    std::filesystem::create_directory(folder / "dir");
    const std::string drawing = ReadFile(DataPath("dwg/mixed_r12.dxf"));
    WriteFile(folder / "s.dxf", drawing);
    // The object "Base Block" of the scene goes to "Base_Block.lwo".
    WriteFile(folder / "Base_Block.lwo", scene);
    // A second name of the input: compared by identity, not by name.
    ASSERT_EQ(::link((folder / "in.qvml").c_str(), (folder / "hard.wrl").c_str()), 0);
    const struct {
        const char* program;
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {"Dwg2Qvml", {folder / "s.dxf", folder / "s.dxf"}, "is a file this run reads"},
        {"Dwg2Qvml", {folder / "s.dxf", folder / "dir/../s.dxf"}, "is a file this run reads"},
        {"Qvml2Lw6", {folder / "Base_Block.lwo", folder / "out.lws"}, "is a file this run reads"},
        {"Qvml2Wrl", {folder / "in.qvml", folder / "hard.wrl"}, "is a file this run reads"},
        {"Obj2Qvml", {folder / "box.obj", folder / "box.obj"}, "is a file this run reads"},
        {"Obj2Qvml", {folder / "box.obj", folder / "box.mtl"}, "is a file this run reads"},
        {"Obj2Qvml", {folder / "box.obj", folder / "dir/"}, "names a folder"},
        {"Qvml2Stl", {folder / "scene.stl"}, "is a file this run reads"},
        {"Qvml2Stl", {folder / "scene.stl", folder / "scene.stl"}, "is a file this run reads"},
        {"Qvml2Obj", {folder / "model.obj", folder / "model.obj"}, "is a file this run reads"},
        {"Qvml2Stl", {folder / "in.qvml", folder / "dir/"}, "names a folder"},
        {"Qvml2Obj", {folder / "in.qvml", folder / "dir/"}, "names a folder"},
    };
    const auto before = Listing(folder.Path());
    for (const auto& c : cases) {
        std::string errors;
        EXPECT_EQ(RunProgram(c.program, c.arguments, errors), -3) << c.program << " " << c.arguments.back();
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    EXPECT_EQ(Listing(folder.Path()), before);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "dir"));
    EXPECT_EQ(ReadFile(folder / "scene.stl"), scene);
    EXPECT_EQ(ReadFile(folder / "model.obj"), scene);
    EXPECT_EQ(ReadFile(folder / "box.mtl"), "newmtl a\nKd 1 0 0\n");
    EXPECT_EQ(ReadFile(folder / "s.dxf"), drawing);
    EXPECT_EQ(ReadFile(folder / "Base_Block.lwo"), scene);
    EXPECT_EQ(ReadFile(folder / "in.qvml"), scene);
}

// Inputs that are not regular files are refused at once instead of hanging.
TEST(ConverterPaths, SpecialFilesAreNotRead) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.qvml").c_str(), 0600), 0);
    for (const char* program : {"Qvml2Stl", "Qvml2Obj"})
        for (const std::string& input : {std::string("/dev/zero"), folder / "pipe.qvml", folder.Path()}) {
            std::string errors;
            EXPECT_EQ(RunProgram(program, {input, folder / "out.x"}, errors), -2) << program << " " << input;
            EXPECT_NE(errors.find(": cannot be read: "), std::string::npos) << errors;
        }
    for (const char* program : {"Obj2Qvml", "Dwg2Qvml"})
        for (const auto& [input, kind] : {std::pair<std::string, std::string>{folder / "pipe.qvml", "a FIFO"},
                                          {"/dev/zero", "a device"},
                                          {folder.Path(), "a folder"}}) {
            std::string errors;
            EXPECT_EQ(RunProgram(program, {input, folder / "out.qvml"}, errors), -3) << program << " " << input;
            EXPECT_EQ(errors, std::string(program) + ": " + input + ": cannot be read: " + kind + "\n");
        }
    EXPECT_FALSE(Exists(folder / "out.qvml"));

    // A texture image that is a FIFO or a device is passed over, not waited on.
    for (const std::string& image : {folder / "pipe.qvml", std::string("/dev/zero")}) {
        WriteFile(folder / "tex.qvml", Latin1Scene(image));
        for (const char* program : {"Qvml2Xsi3", "Qvml2Ms", "Qvml2Wrl"}) {
            std::string errors;
            EXPECT_EQ(RunProgram(program, {folder / "tex.qvml", folder / "tex.out"}, errors), 0)
                << program << " " << image << ": " << errors;
        }
    }
}

// A short file whose index ranges name millions of faces is refused by every
// exporter before the ranges are expanded; ranges the mesh can hold still read.
TEST(ConverterNumbers, IndexRangesPastWhatTheFileCanHoldAreRefused) {
    ScratchFolder folder;
    const auto scene = [](const std::string& range) {
        return "<QVML><MTL i=\"1\" n=\"m\"><C r=\"1\" g=\"2\" b=\"3\"/></MTL><SOBJ n=\"a\"><MESH>"
               "<V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"0\" y=\"1\" z=\"0\"/>"
               "<F v=\"1 2 3\" n=\"\"/><F v=\"1-3\" n=\"\"/><MG m=\"1\" f=\"" +
               range + "\"/></MESH></SOBJ></QVML>";
    };
    WriteFile(folder / "wide.qvml", scene("1-20000000"));
    WriteFile(folder / "fits.qvml", scene("1-2"));
    for (const char* program : {"Qvml2Stl", "Qvml2Obj", "Qvml2Wrl", "Qvml2Ms", "Qvml2Ma", "Qvml2Xsi3", "Qvml2Lw6",
                                "Qvml2Dwg"}) {
        const auto started = std::chrono::steady_clock::now();
        std::string errors;
        EXPECT_EQ(RunProgram(program, {folder / "wide.qvml", folder / "wide.out"}, errors), -2) << program;
        EXPECT_NE(errors.find("not a readable QVML file"), std::string::npos) << errors;
        // Expanding the range took tens of seconds and a gigabyte.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << program;
        EXPECT_EQ(RunProgram(program, {folder / "fits.qvml", folder / "fits.out"}, errors), 0) << errors;
    }
    EXPECT_FALSE(Exists(folder / "wide.out"));
}

// A coordinate that is not a finite number fails the conversion with -3 and a
// message naming the element; nothing is written.
TEST(ConverterNumbers, CoordinatesThatAreNotFiniteNumbersAreRefused) {
    ScratchFolder folder;
    const auto scene = [](const std::string& vertex, const std::string& extra) {
        return "<QVML><SOBJ n=\"Part\">" + extra + "<MESH><V x=\"0\" y=\"0\" z=\"0\"/>" + vertex +
               "<V x=\"0\" y=\"1\" z=\"0\"/><N x=\"0\" y=\"0\" z=\"1\"/><F v=\"1 2 3\" n=\"1 1 1\"/>"
               "</MESH></SOBJ></QVML>";
    };
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {scene("<V x=\"1e400\" y=\"0\" z=\"0\"/>", ""), "mesh of \"Part\": vertex 2"},
        {scene("<V x=\"1\" y=\"-inf\" z=\"0\"/>", ""), "mesh of \"Part\": vertex 2"},
        {scene("<V x=\"1\" y=\"0\" z=\"nan\"/>", ""), "mesh of \"Part\": vertex 2"},
        {scene("<V x=\"12abc\" y=\"0\" z=\"0\"/>", ""), "mesh of \"Part\": vertex 2"},
        {scene("<V x=\"1,5\" y=\"0\" z=\"0\"/>", ""), "mesh of \"Part\": vertex 2"},
        {scene("<V x=\"1\" y=\"0\" z=\"0\"/>", "<XF><T x=\"1e999\"/></XF>"),
         "transform of \"Part\": the translation"},
        {scene("<V x=\"1\" y=\"0\" z=\"0\"/>", "<XF><R x=\"5\" y=\"nan\"/></XF>"),
         "transform of \"Part\": the rotation"},
    };
    for (const auto& c : cases) {
        WriteFile(folder / "in.qvml", c.text);
        for (const char* program : {"Qvml2Stl", "Qvml2Obj"}) {
            std::string errors;
            EXPECT_EQ(RunProgram(program, {folder / "in.qvml", folder / "out.x"}, errors), -3) << c.text;
            EXPECT_EQ(errors, std::string(program) + ": " + c.message +
                                  " has a coordinate that is not a finite number\n")
                << c.text;
        }
    }
    EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{"in.qvml"}));
    // Numbers in their usual forms, with blanks around them, still read.
    WriteFile(folder / "in.qvml", scene("<V x=\" 1.5e2 \" y=\"-0\" z=\"+2\"/>", "<XF><T x=\"0x10\"/></XF>"));
    ASSERT_EQ(RunProgram("Qvml2Stl", {folder / "in.qvml", folder / "out.stl"}), 0);
    EXPECT_NE(ReadFile(folder / "out.stl").find("vertex 166 0 2\n"), std::string::npos);
}

// Cameras, film backs, locators and opacities that are not finite numbers are
// refused by every scene exporter as coordinates are, instead of writing "nan".
TEST(ConverterNumbers, CameraLocatorAndOpacityValuesThatAreNotFiniteAreRefused) {
    ScratchFolder folder;
    const std::string shots = ReadFile(DataPath("shots.qvml"));
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {replaced(shots, "fovx=\"90\"", "fovx=\"nan\""), "camera of shot \"Front\" has a value"},
        {replaced(shots, "fovx=\"60\"", "fovx=\"1e999\""), "camera of shot \"Side\" has a value"},
        {replaced(shots, "fbw=\"36\"", "fbw=\"-inf\""), "film back of camera \"Body\" has a value"},
        {replaced(shots, "<P x=\"1\"", "<P x=\"nan\""), "locator \"Corner\" has a value"},
        {replaced(ReadFile(DataPath("scene.qvml")), "<MTL i=\"3\" n=\"Red Brick\">",
                  "<MTL i=\"3\" n=\"Red Brick\" a=\"nan\">"),
         "opacity of material \"Red Brick\" has a value"},
    };
    // Each case through two of the exporters, every exporter through some case.
    const char* const programs[] = {"Qvml2Wrl", "Qvml2Ms", "Qvml2Ma", "Qvml2Xsi3", "Qvml2Lw6", "Qvml2Sw3d"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        WriteFile(folder / "in.qvml", c.text);
        for (const char* program : {programs[i % 6], programs[(i + 3) % 6]}) {
            std::string errors;
            EXPECT_EQ(RunProgram(program, {folder / "in.qvml", folder / "out.x"}, errors), -3) << program << " " << c.message;
            EXPECT_NE(errors.find(c.message), std::string::npos) << program << ": " << errors;
        }
    }
    EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{"in.qvml"}));
}

// Names with line ends or other control characters cannot add lines of their
// own to the OBJ and MTL files: every "v" and "f" line is the scene's.
TEST(ConverterNames, NamesStayOnTheirLine) {
    ScratchFolder folder;
    const std::string evil = "x&#10;v 9 9 9&#10;f 1 1 1&#13;map_Kd /etc/passwd&#9;&#127;";
    WriteFile(folder / "evil.qvml",
              "<QVML><MTL i=\"1\" n=\"" + evil +
                  "\"><MAP img=\"a&#10;map_Kd /etc/shadow\"/></MTL>"
                  "<SOBJ n=\"" +
                  evil +
                  "\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/>"
                  "<V x=\"0\" y=\"1\" z=\"0\"/><TC u=\"0\" v=\"0\"/><F v=\"1 2 3\" n=\"\" t=\"1 1 1\"/>"
                  "<MG m=\"1\" f=\"1\"/></MESH></SOBJ></QVML>");
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Obj", {folder / "evil.qvml", folder / "evil.obj"}, errors), 0) << errors;
    int vertices = 0, faces = 0, maps = 0;
    for (const std::string& line : Lines(ReadFile(folder / "evil.obj"))) {
        vertices += line.rfind("v ", 0) == 0;
        faces += line.rfind("f ", 0) == 0;
        for (const char c : line)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << line;
    }
    EXPECT_EQ(vertices, 3);
    EXPECT_EQ(faces, 1);
    for (const std::string& line : Lines(ReadFile(folder / "evil.mtl"))) {
        maps += line.rfind("\tmap_Kd ", 0) == 0;
        EXPECT_EQ(line.find_first_of("\r\f\x7F"), std::string::npos) << line;
    }
    EXPECT_EQ(maps, 1);
    EXPECT_NE(ReadFile(folder / "evil.obj").find("\ng x_v_9_9_9_f_1_1_1_map_Kd_/etc/passwd__\n"),
              std::string::npos);

    // An output name that the mtllib line cannot hold is refused.
    EXPECT_EQ(RunProgram("Qvml2Obj", {folder / "evil.qvml", folder / "a\nv 1 1 1.obj"}, errors), -3);
    EXPECT_NE(errors.find("control character"), std::string::npos) << errors;
    EXPECT_FALSE(Exists(folder / "a\nv 1 1 1.obj"));
}

// When the library cannot be written the old OBJ file stays as it was, and
// the other way round.
TEST(ConverterSaves, TheObjFileAndItsLibraryAreOneSave) {
    ScratchFolder folder;
    const std::string scene = DataPath("scene.qvml");
    WriteFile(folder / "a.obj", "old obj");
    std::filesystem::create_directory(folder / "a.mtl"); // the library cannot be renamed over it
    std::string errors;
    EXPECT_EQ(RunProgram("Qvml2Obj", {scene, folder / "a.obj"}, errors), -4);
    EXPECT_NE(errors.find("a.mtl"), std::string::npos) << errors;
    EXPECT_EQ(ReadFile(folder / "a.obj"), "old obj");
    EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{"a.obj", "a.mtl"}));

    std::filesystem::remove(folder / "a.mtl");
    WriteFile(folder / "b.mtl", "old mtl");
    std::filesystem::create_directory(folder / "b.obj");
    EXPECT_EQ(RunProgram("Qvml2Obj", {scene, folder / "b.obj"}, errors), -3);
    EXPECT_EQ(ReadFile(folder / "b.mtl"), "old mtl");
    EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{"a.obj", "b.obj", "b.mtl"}));
}

// Temporary files of our naming that a killed run left (export files that no
// running program holds locked, save files a day old or more) are removed by
// the next run writing into that folder; nothing else is touched.
TEST(ConverterSaves, StaleTemporaryFilesAreRemovedByTheNextRun) {
    ScratchFolder folder;
    const auto age = [&](const std::string& name, long seconds) {
        WriteFile(folder / name, "left over");
        const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    };
    const long day = 24 * 60 * 60;
    age(".tfexport-Ab12Cd", 2 * day);
    age(".tfsave-xY9zQ1", day + 60);
    age(".tfexport-fresh1", 60);        // young, but nobody's
    age(".tfexport-held12", 60);        // held by a run still going
    age(".tfsave-young1", 60);          // a save's, too young
    age(".tfexport-toolong1", 2 * day); // not our naming
    age("tfexport-Ab12Cd", 2 * day);    // not our naming
    age("keep.txt", 30 * day);
    const int held = ::open((folder / ".tfexport-held12").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    for (const auto& [program, output] : {std::pair{"Qvml2Stl", "out.stl"}, {"Qvml2Sw3d", "out.w3d"}}) {
        SCOPED_TRACE(program);
        ASSERT_EQ(RunProgram(program, {DataPath("scene.qvml"), folder / output}), 0);
        EXPECT_EQ(Listing(folder.Path()),
                  (std::set<std::string>{".tfexport-held12", ".tfsave-young1", ".tfexport-toolong1",
                                         "tfexport-Ab12Cd", "keep.txt", output}));
        age(".tfexport-fresh1", 60);
        std::filesystem::remove(folder / output);
    }
    std::filesystem::remove(folder / ".tfexport-fresh1");
    ::close(held);
    age(".tfsave-OLD123", 3 * day);
    EXPECT_EQ(CqvAtomicTextFile::RemoveStaleTemporaries(folder.Path() + "/"), 1);
    EXPECT_FALSE(Exists(folder / ".tfsave-OLD123"));
}

// A run ended by SIGTERM or SIGINT while it writes leaves no temporary file.
TEST(ConverterSaves, InterruptedRunsLeaveNoTemporaryFile) {
    ScratchFolder folder;
    // A scene large enough that writing its STL file takes a while.
    std::string obj;
    const int n = 300;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            obj += "v " + std::to_string(i) + " " + std::to_string(j) + " 0\n";
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int a = i * (n + 1) + j + 1;
            obj += "f " + std::to_string(a) + " " + std::to_string(a + n + 1) + " " +
                   std::to_string(a + n + 2) + " " + std::to_string(a + 1) + "\n";
        }
    WriteFile(folder / "grid.obj", obj);
    ASSERT_EQ(RunProgram("Obj2Qvml", {folder / "grid.obj", folder / "grid.qvml"}), 0);
    std::filesystem::create_directory(folder / "out");

    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string path = ProgramPath("Qvml2Stl");
        const std::string input = folder / "grid.qvml", output = folder / "out/grid.stl";
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(input.c_str()),
                        const_cast<char*>(output.c_str()), nullptr};
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
        bool seen = false;
        int status = 0;
        for (int tries = 0; tries < 60000 && !seen; ++tries) {
            const auto names = Listing(folder / "out");
            if (!names.empty() && names.begin()->rfind(".tfexport-", 0) == 0) {
                seen = true;
                ::kill(pid, signal);
                break;
            }
            if (::waitpid(pid, &status, WNOHANG) == pid)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (seen) {
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        }
        ASSERT_TRUE(seen) << "the run ended before its temporary file was seen";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(std::filesystem::is_empty(folder / "out"));
    }
}

} // namespace
