// Qvml2Zur and Zur2Qvml as programs: what the written scene holds (read back
// by the library, and by xmllint as XML), what the imported QVML holds, the
// round trip over the fixtures and samples, exit codes and descriptors.
#include "converters/Qvml2Zur/CPlxExporter.h"
#include "converters/fuzz/ZurImportEntry.h"
#include "converters/tests/ConverterTestSupport.h"
#include "converters/zurclient/CPlxMgrHolder.h"
#include "converters/zurclient/CSimpleFeedback.h"
#include "qvml/geometry/CqvmlColor.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/geometry/CqvmlFace.h"
#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/geometry/CqvmlMaterialGroup.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlSceneObject.h"
#include "qvml/geometry/CqvmlVertex.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace AvZur;
using namespace cvtest;

namespace {

// Wraps the body in the header and root element of a QVML file. An empty body gives a project
// without materials or objects, which the exit code test uses as a scene that cannot be exported.
std::string Qvml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<QVML v=\"1.2.2\" app=\"test\">\n" +
           body + "</QVML>\n";
}

// Two objects of three and four vertices sharing one colour material; the
// second object also uses a texture material, which has no colour.
const char* const kTwoObjects = R"(<MTL i="1" n="Shared">
<C r="10" g="20" b="30"/>
</MTL>
<MTL i="2" n="Tex">
<MAP img="t.jpg"/>
</MTL>
<SOBJ n="A">
<MESH>
<V x="1" y="2" z="3"/>
<V x="4" y="5" z="6"/>
<V x="7" y="8" z="9"/>
<F v="1 2 3" n=""/>
<MG m="1" f="1"/>
</MESH>
</SOBJ>
<SOBJ n="B">
<XF>
<T x="10" y="0" z="0"/>
</XF>
<MESH>
<V x="0" y="0" z="0"/>
<V x="1" y="0" z="0"/>
<V x="1" y="1" z="0"/>
<V x="0" y="1" z="0"/>
<F v="1 2 3" n=""/>
<F v="1 3 4" n=""/>
<MG m="1" f="1"/>
<MG m="2" f="2"/>
</MESH>
</SOBJ>
)";

// The channels lie at indices 1 to 3; index 0 keeps what the constructor gave it. Values are cut
// to eight bits, so arguments belong in 0 to 255.
CPlxColor Rgb(int r, int g, int b)
{
    CPlxColor c;
    c[1] = static_cast<std::uint8_t>(r);
    c[2] = static_cast<std::uint8_t>(g);
    c[3] = static_cast<std::uint8_t>(b);
    return c;
}

// Copies a polygon's point indices in their stored order. They count from 0 into the scene's
// single point list, unlike QVML corners, which count from 1 within their own mesh.
std::vector<int> Corners(CPlxPolygon* polygon)
{
    std::vector<int> result;
    CIndexList* list = polygon->getPointIndices();
    for (int i = 0; i < list->getCount(); ++i)
        result.push_back(*list->getZurObject(i));
    return result;
}

// Turns a parser exception, a failed parse and a document without a project all into false. After
// a true result callers can use GetProject() without a null check.
bool ParseQvml(const std::string& path, CqvmlDocument& document)
{
    CqvmlParser parser;
    try {
        return parser.Parse(path, &document) && document.GetProject();
    } catch (const std::exception&) {
        return false;
    }
}

TEST(Qvml2Zur, WritesPointsPolygonsMaterialsLightAndBackground)
{
    ScratchFolder folder;
    WriteFile(folder / "two.qvml", Qvml(kTwoObjects));
    ASSERT_EQ(RunProgram("Qvml2Zur", {folder / "two.qvml", folder / "two.zur"}), 0);
    CSimpleFeedback feedback;
    CPlxMgrHolder holder(&feedback, nullptr);
    holder.ReadFile((folder / "two.zur").c_str());

    CPlxObjectList<Vector3D>* points = holder->GetPoints();
    // The three vertices of A and the four of B share one list, A's first.
    ASSERT_EQ(points->GetCount(), 7);
    // Z changes its sign on export: the vertex (1, 2, 3) becomes (1, 2, -3).
    EXPECT_EQ(*points->getZurObject(0), (Vector3D{1, 2, -3}));
    // Point 4 is B's second vertex. Its (1, 0, 0) is moved by the object's translation of 10 to x
    // = 11, so points are stored in world coordinates. The negated zero compares equal to 0.
    EXPECT_EQ(*points->getZurObject(4), (Vector3D{11, 0, -0.0}));

    CPlxObjectList<CPlxProperty>* materials = holder->GetMaterials();
    ASSERT_EQ(materials->GetCount(), 2);
    EXPECT_STREQ(materials->getZurObject(0)->getName(), "Shared");
    // The one QVML colour is written to both colour slots of the material.
    EXPECT_EQ(materials->getZurObject(0)->getColorA(), Rgb(10, 20, 30));
    EXPECT_EQ(materials->getZurObject(0)->getColorB(), Rgb(10, 20, 30));
    EXPECT_TRUE(materials->getZurObject(0)->getOptionB());
    EXPECT_STREQ(materials->getZurObject(1)->getName(), "Tex");
    // A material without a colour gets this grey; CFaceProbe below uses the same value.
    EXPECT_EQ(materials->getZurObject(1)->getColorA(), Rgb(100, 100, 100));

    // The second object's faces refer to points from 3 on; both objects' faces
    // of the shared material refer to the same material.
    CPlxObjectList<CPlxPolygon>* polygons = holder->GetPolygons();
    ASSERT_EQ(polygons->GetCount(), 3);
    EXPECT_EQ(Corners(polygons->getZurObject(0)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Corners(polygons->getZurObject(1)), (std::vector<int>{3, 4, 5}));
    // B's second face is 1 3 4 in QVML. Less one for counting from 0 and plus the three points of
    // A before it, that gives 3, 5, 6.
    EXPECT_EQ(Corners(polygons->getZurObject(2)), (std::vector<int>{3, 5, 6}));
    EXPECT_EQ(polygons->getZurObject(0)->getPropertyIndex(), 0);
    EXPECT_EQ(polygons->getZurObject(1)->getPropertyIndex(), 0);
    EXPECT_EQ(polygons->getZurObject(2)->getPropertyIndex(), 1);

    // The QVML holds no light, so this one is added by the exporter.
    ASSERT_EQ(holder->GetLights()->GetCount(), 1);
    CLight* light = holder->GetLights()->getZurObject(0);
    EXPECT_STREQ(light->getName(), "L1");
    EXPECT_EQ(*light->getColour(), Rgb(255, 255, 255));
    EXPECT_TRUE(light->isOn());
    EXPECT_EQ(light->getPower(), 2.0);
    EXPECT_EQ(holder->GetBackground()->getKind(), 0);
    EXPECT_EQ(*holder->GetBackground()->getColor(), CPlxColor{});
    EXPECT_EQ(holder->GetViews()->GetCount(), 0);

    // A reader that is not the library's: the container is XML once its data
    // blocks are written as CDATA sections.
    if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
        // Reached only where xmllint is installed; elsewhere this part is left out without a
        // failure.
        std::string xml = ReadFile(folder / "two.zur");
        // The inserted exclamation mark makes the eight-character opening nine characters long,
        // hence the step of 9 to continue behind it.
        for (std::size_t at = xml.find("<[CDATA["); at != std::string::npos; at = xml.find("<[CDATA[", at + 9))
            xml.insert(at + 1, "!");
        // The changed text goes to a file of its own, so two.zur stays as the program wrote it.
        WriteFile(folder / "two.xml", xml);
        const std::string command = "xmllint --noout " + (folder / "two.xml") + " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

// Writes a scene through the library for the importer's cases.
void WriteScene(const std::string& path, const std::function<void(CPlxMgr&)>& fill)
{
    CSimpleFeedback feedback;
    CPlxMgrHolder holder(&feedback, nullptr);
    // The light is added here for the callers, whose fill functions then supply just materials,
    // points and polygons.
    holder->GetLights()->newZurObject(-1)->setName("L1");
    fill(*holder.GetMgr());
    holder.WriteFile(path.c_str());
}

// Appends a polygon; both the property and the corners count from 0. Nothing is checked against
// the lists, which lets the exit code test write a corner that names no point.
void AddPolygon(CPlxMgr& m, int property, std::initializer_list<int> corners)
{
    CPlxPolygon* polygon = m.GetPolygons()->newZurObject(-1);
    polygon->setPropertyIndex(property);
    for (int c : corners)
        *polygon->getPointIndices()->newZurObject(-1) = c;
}

TEST(Zur2Qvml, BuildsOneMeshWithMaterialGroups)
{
    ScratchFolder folder;
    // The first polygon uses the second material, so the order in which materials appear on faces
    // differs from their order in the list. The group checks below depend on that difference.
    WriteScene(folder / "in.zur", [](CPlxMgr& m) {
        CPlxProperty* red = m.GetMaterials()->newZurObject(-1);
        red->setName("Red");
        red->setColorA(Rgb(255, 0, 0));
        m.GetMaterials()->newZurObject(-1)->setName("Second");
        for (double x : {1.0, 5.0, 6.0, 7.0}) {
            Vector3D* p = m.GetPoints()->newZurObject(-1);
            *p = {x, 2, 3};
        }
        AddPolygon(m, 1, {0, 1, 2});
        AddPolygon(m, 0, {1, 2, 3});
        AddPolygon(m, 1, {3, 2, 1, 0});
    });
    ASSERT_EQ(RunProgram("Zur2Qvml", {folder / "in.zur", folder / "out.qvml"}), 0);
    CqvmlDocument document;
    ASSERT_TRUE(ParseQvml(folder / "out.qvml", document));
    CqvmlProject* project = document.GetProject();
    EXPECT_EQ(project->GetApplication(), "Zur2Qvml");
    ASSERT_EQ(project->GetMaterialCount(), 2);
    // Material ids are the list index plus one, so index 0 becomes id 1.
    EXPECT_EQ(project->GetMaterial(0)->GetId(), 1);
    EXPECT_EQ(project->GetMaterial(0)->GetName(), "Red");
    ASSERT_NE(project->GetMaterial(0)->GetColor(), nullptr);
    EXPECT_EQ(project->GetMaterial(0)->GetColor()->GetR(), 255);
    EXPECT_EQ(project->GetMaterial(0)->GetColor()->GetG(), 0);
    EXPECT_EQ(project->GetMaterial(0)->GetAlpha(), 1.0);
    EXPECT_EQ(project->GetMaterial(1)->GetId(), 2);
    ASSERT_EQ(project->GetSceneObjectCount(), 1);
    const CqvmlMesh* mesh = project->GetSceneObject(0)->GetMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), 4);
    EXPECT_EQ(mesh->GetVertex(0)->GetX(), 1);
    EXPECT_EQ(mesh->GetVertex(0)->GetY(), 2);
    // The importer negates z as the exporter does, and so the two cancel out in a round trip.
    EXPECT_EQ(mesh->GetVertex(0)->GetZ(), -3);
    ASSERT_EQ(mesh->GetFaceCount(), 3);
    EXPECT_EQ(mesh->GetFace(0)->GetVertexCount(), 3);
    // Corners count from 1 in QVML, so the stored 0, 1, 2 are read back as 1, 2, 3.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(mesh->GetFace(0)->GetVertex(c), c + 1);
    // One group per material, in the order materials first appear.
    ASSERT_EQ(mesh->GetMaterialGroupCount(), 2);
    // Polygons 0 and 2 use property 1. In QVML terms these are faces 1 and 3 with material id 2,
    // and their group comes first because face 1 needs it.
    EXPECT_EQ(mesh->GetMaterialGroup(0)->GetMaterialId(), 2);
    ASSERT_EQ(mesh->GetMaterialGroup(0)->GetFaceCount(), 2);
    EXPECT_EQ(mesh->GetMaterialGroup(0)->GetFace(0), 1);
    EXPECT_EQ(mesh->GetMaterialGroup(0)->GetFace(1), 3);
    EXPECT_EQ(mesh->GetMaterialGroup(1)->GetMaterialId(), 1);
    // The polygon left over, index 1 with property 0, becomes face 2 in the group of material id
    // 1.
    EXPECT_EQ(mesh->GetMaterialGroup(1)->GetFace(0), 2);
}

// Exit codes of both programs, and that a failure leaves no output behind
// (or the old output whole).
TEST(ZurPrograms, ExitCodes)
{
    ScratchFolder folder;
    WriteFile(folder / "two.qvml", Qvml(kTwoObjects));
    WriteFile(folder / "empty.qvml", Qvml(""));
    WriteFile(folder / "text.zur", "this is no scene\n");
    // The scene has one point, index 0, while its polygon also names index 1. The library stores
    // it without complaint, so it is the import that has to refuse it.
    WriteScene(folder / "outside.zur", [](CPlxMgr& m) {
        m.GetMaterials()->newZurObject(-1);
        *m.GetPoints()->newZurObject(-1) = {0, 0, 0};
        AddPolygon(m, 0, {0, 1, 0});
    });
    const struct {
        const char* name;
        const char* program;
        std::string input;
        std::string output;
        // A QVML input that is missing gives -2. The other failures in the table give -3, among
        // them a missing ZUR input.
        int code;
    } cases[] = {
        {"missing QVML input", "Qvml2Zur", folder / "none.qvml", folder / "a.zur", -2},
        {"scene without material", "Qvml2Zur", folder / "empty.qvml", folder / "b.zur", -3},
        {"missing output folder", "Qvml2Zur", folder / "two.qvml", folder / "no/c.zur", -3},
        {"missing ZUR input", "Zur2Qvml", folder / "none.zur", folder / "d.qvml", -3},
        {"not a ZUR file", "Zur2Qvml", folder / "text.zur", folder / "e.qvml", -3},
        {"point index out of range", "Zur2Qvml", folder / "outside.zur", folder / "f.qvml", -3},
    };
    for (const auto& c : cases) {
        std::string errors;
        EXPECT_EQ(RunProgram(c.program, {c.input, c.output}, errors), c.code) << c.name;
        EXPECT_FALSE(errors.empty()) << c.name;
        // No two cases share an output name and none of these files exists beforehand, so one
        // found here was left by the failed run.
        EXPECT_FALSE(Exists(c.output)) << c.name;
    }
    // Called without arguments, both programs end with success.
    EXPECT_EQ(RunProgram("Qvml2Zur", {}), 0);
    EXPECT_EQ(RunProgram("Zur2Qvml", {}), 0);
}

// No run writes over a file it reads (the database beside an options file
// too), and only regular files are read: devices and FIFOs, as the scene or as
// its database, fail at once instead of spinning or blocking.
TEST(ZurPrograms, InputsAreNeitherOverwrittenNorSpecialFiles)
{
    ScratchFolder folder;
    WriteFile(folder / "in.qvml", Qvml(kTwoObjects));
    ASSERT_EQ(RunProgram("Qvml2Zur", {folder / "in.qvml", folder / "h.zur"}), 0);
    // Kept for comparison at the end, because h.zur is named below both as input and as output.
    const std::string zur = ReadFile(folder / "h.zur");
    const std::string database =
        "1\n" + ReadFile(std::string(TF_ZUR_SEED_DIR) + "/../property-chess.txt") +
        "\n4 \n0 0 0 \n1 0 0 \n0 1 0 \n0.5 0.25 -3 \n7\n2 \np\t0 3 0 1 2 \no\t0 4 0 1 2 3 \n" +
        ReadFile(std::string(TF_ZUR_SEED_DIR) + "/../lights-v4.txt");
    WriteFile(folder / "house.db", database);
    WriteFile(folder / "scene.opt", "opt db version 4 0\n-dbfile \"house.db\"\n");
    // This run has to succeed first. It shows that the options file and its database are readable,
    // so the refusals below come from the paths chosen and not from faulty content.
    ASSERT_EQ(RunProgram("Zur2Qvml", {folder / "scene.opt", folder / "ok.qvml"}), 0);
    // Nothing ever writes to this FIFO, so a program that opened it for reading in the ordinary
    // way would wait without end.
    ASSERT_EQ(::mkfifo((folder / "pipe.db").c_str(), 0600), 0);
    WriteFile(folder / "pipe.opt", "opt db version 4 0\n-dbfile \"pipe.db\"\n");
    WriteFile(folder / "zero.opt", "opt db version 4 0\n-dbfile \"zero\"\n");
    // The link gives the device a name beside the options file, where the database is looked up.
    // Reading it would never reach an end.
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    const struct {
        const char* program;
        std::string input;
        std::string output;
        // A special file given as the scene itself is reported by its kind. Reached as the
        // database of an options file, it shows up only as the general reading error.
        const char* message;
    } cases[] = {
        {"Zur2Qvml", folder / "h.zur", folder / "h.zur", "is a file this run reads"},
        {"Zur2Qvml", folder / "scene.opt", folder / "house.db", "is a file this run reads"},
        {"Zur2Qvml", folder / "scene.opt", folder / "scene.opt", "is a file this run reads"},
        {"Qvml2Zur", folder / "in.qvml", folder / "in.qvml", "is a file this run reads"},
        {"Zur2Qvml", "/dev/zero", folder / "o.qvml", "cannot be read: a device"},
        {"Zur2Qvml", folder / "pipe.db", folder / "o.qvml", "cannot be read: a FIFO"},
        {"Zur2Qvml", folder / "pipe.opt", folder / "o.qvml", "Error while reading the file"},
        {"Zur2Qvml", folder / "zero.opt", folder / "o.qvml", "Error while reading the file"},
    };
    for (const auto& c : cases) {
        std::string errors;
        EXPECT_EQ(RunProgram(c.program, {c.input, c.output}, errors), -3) << c.input << " " << c.output;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
    // The contents are compared once after the whole loop, since a refusal with the right message
    // could still have damaged a file first.
    EXPECT_EQ(ReadFile(folder / "in.qvml"), Qvml(kTwoObjects));
    EXPECT_EQ(ReadFile(folder / "h.zur"), zur);
    EXPECT_EQ(ReadFile(folder / "house.db"), database);
    // Four cases share this output name; as none of them may write it, one check covers them.
    EXPECT_FALSE(Exists(folder / "o.qvml"));
}

// The seeds of the ZUR import fuzz target, whole and cut, through its entry:
// refused, or converted with indices that all name something.
TEST(ZurPrograms, ImportFuzzSeedsAreRefusedOrConvertedWhole)
{
    int files = 0;
    for (const auto& file : std::filesystem::directory_iterator(DataPath("zur-seeds"))) {
        const std::string bytes = ReadFile(file.path().string());
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        EXPECT_NE(zurImportEntry(data, bytes.size()), EqvObjImportOutcome::Broken) << file.path();
        // The step gives at most seven cuts, starting with an empty input: 700 bytes are cut at 0,
        // 101, 202 and so on up to 606. The added 1 keeps the step above zero for files shorter
        // than seven bytes, where the loop would otherwise never end.
        for (std::size_t cut = 0; cut < bytes.size(); cut += bytes.size() / 7 + 1)
            EXPECT_NE(zurImportEntry(data, cut), EqvObjImportOutcome::Broken) << file.path() << " cut at " << cut;
        ++files;
    }
    // A fixed count, so that a seed missing from the folder does not pass unnoticed. A new seed
    // needs this number raised.
    EXPECT_EQ(files, 3);
    // The loop above accepts both a refusal and an import. Here each seed is held to one of them,
    // so an importer that refused everything would fail.
    for (const auto& [name, outcome] : {std::pair{"house.zur", EqvObjImportOutcome::Imported},
                                        {"options-and-database.bin", EqvObjImportOutcome::Imported},
                                        {"missing-database.bin", EqvObjImportOutcome::Refused}}) {
        const std::string bytes = ReadFile(DataPath(std::string("zur-seeds/") + name));
        EXPECT_EQ(zurImportEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), outcome)
            << name;
    }
}

// A write cut short by the file-size limit fails and keeps the old file.
TEST(ZurPrograms, WriteCutByFileSizeLimitKeepsTheOldFile)
{
    ScratchFolder folder;
    WriteFile(folder / "two.qvml", Qvml(kTwoObjects));
    WriteFile(folder / "out.zur", "old scene");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the process raise
    // the soft one again without special rights.
    rlimit limited = before;
    limited.rlim_cur = 64;
    // The child inherits the limit and the ignored signal: writes past it fail.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The limit also binds this test process, so the result is only stored here and checked after
    // the limit and the signal handler have been put back.
    const int code = RunProgram("Qvml2Zur", {folder / "two.qvml", folder / "out.zur"});
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(code, -3);
    EXPECT_EQ(ReadFile(folder / "out.zur"), "old scene");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    // The two are two.qvml and out.zur; a partly written temporary file would be a third.
    EXPECT_EQ(files, 2);
}

// The exporter base's view of a QVML scene: every face's world corners with
// its material, in the order the exporter writes them.
struct SFace {
    // World coordinates with the sign of z as in QVML, since the import undoes the exporter's
    // change of sign.
    std::vector<P3> corners;
    std::string material;
    // Channels from 0 to 255, or 100 each when the material has no colour.
    int r, g, b;
};

// Derives from the translator base to reach its prepared lists of objects, materials and faces.
// ExportDocument must succeed before Faces is called, and the document has to outlive the probe,
// because Faces works with pointers to its vertices, faces and materials.
class CFaceProbe : public CGenericTranslator {
public:
    // Stops after the base has prepared its lists and hands on the result, 0 for success. The path
    // is passed along, but nothing is written here.
    int ExportDocument(CqvmlDocument* document, const CqvString& path, unsigned char f1, unsigned char f2,
                       unsigned char f3, unsigned char f4, unsigned char f5, int f6) override
    {
        return PrepareExport(document, path, f1, f2, f3, f4, f5, f6);
    }
    CqvString DefaultExtension() const override { return CqvString(".zur"); }

    // Walks object by object, then material by material, then face by face. Faces of one object
    // whose materials alternate therefore come out grouped: with materials 1, 2, 1 the order is
    // face 1, face 3, face 2.
    std::vector<SFace> Faces()
    {
        std::vector<SFace> faces;
        for (int o = 0; o < GetObjectCount(); ++o) {
            const CqvMatrix44 m = GetWorldMatrix(o);
            const CqvCollection<CqvmlVertex*> vertices = GetVertices(o);
            const CqvCollection<unsigned int> indices = GetObjectMaterialIndices(o);
            for (int k = 0; k < indices.GetCount(); ++k) {
                const int mi = static_cast<int>(indices[k]);
                const CqvmlMaterial* material = GetMaterial(mi);
                // Both conditions are needed before the channels are read below: a texture
                // material has no colour object to read from.
                const bool colored = IsMaterialColored(mi) && material->GetColor();
                const CqvCollection<CqvmlFace*> list = GetMaterialFaces(o, mi);
                for (int f = 0; f < list.GetCount(); ++f) {
                    SFace face{{}, material->GetName(), 100, 100, 100};
                    if (colored) {
                        face.r = material->GetColor()->GetR();
                        face.g = material->GetColor()->GetG();
                        face.b = material->GetColor()->GetB();
                    }
                    for (int c = 0; c < list[f]->GetVertexCount(); ++c) {
                        // Corners count from 1, the vertex collection from 0.
                        const CqvmlVertex* v = vertices[list[f]->GetVertex(c) - 1];
                        const double x = v->GetX(), y = v->GetY(), z = v->GetZ();
                        // The translation sits in the fourth column. For the second object of
                        // kTwoObjects the vertex (1, 0, 0) gives x = 1 * 1 + 10 = 11.
                        face.corners.push_back(P3(m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3),
                                                  m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3),
                                                  m(2, 0) * x + m(2, 1) * y + m(2, 2) * z + m(2, 3)));
                    }
                    faces.push_back(face);
                }
            }
        }
        return faces;
    }
};

// Takes the expected faces from the original document, sends the same file through both programs
// and compares face by face. A failed assertion leaves only this function, so the caller goes on
// with its next file. The trip files in the folder are written anew on each call.
void ExpectRoundTrip(const std::string& qvml, const ScratchFolder& folder)
{
    SCOPED_TRACE(qvml);
    CqvmlDocument original;
    ASSERT_TRUE(ParseQvml(qvml, original));
    CFaceProbe probe;
    // The path only satisfies the signature, as the probe writes no file; the test needs the
    // prepared lists.
    ASSERT_EQ(probe.ExportDocument(&original, CqvString((folder / "probe.zur").c_str()), 1, 1, 1, 1, 1, 1), 0);
    const std::vector<SFace> expected = probe.Faces();

    ASSERT_EQ(RunProgram("Qvml2Zur", {qvml, folder / "trip.zur"}), 0);
    ASSERT_EQ(RunProgram("Zur2Qvml", {folder / "trip.zur", folder / "trip.qvml"}), 0);
    CqvmlDocument back;
    ASSERT_TRUE(ParseQvml(folder / "trip.qvml", back));
    CqvmlProject* project = back.GetProject();
    // However many objects went in, one comes back. That is why the expected faces form one list
    // and f counts across the original objects.
    ASSERT_EQ(project->GetSceneObjectCount(), 1);
    const CqvmlMesh* mesh = project->GetSceneObject(0)->GetMesh();
    ASSERT_EQ(mesh->GetFaceCount(), static_cast<int>(expected.size()));
    // Zero marks a face that no group names. Imported ids start at 1, so the material lookup below
    // finds nothing for it and the face is reported.
    std::vector<int> faceMaterial(expected.size(), 0);
    // Turns the lists of faces per group into one material id per face. Face numbers count from 1,
    // and at() throws for a number beyond the mesh instead of writing outside the vector.
    for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g)
        for (int k = 0; k < mesh->GetMaterialGroup(g)->GetFaceCount(); ++k)
            faceMaterial.at(static_cast<std::size_t>(mesh->GetMaterialGroup(g)->GetFace(k) - 1)) =
                mesh->GetMaterialGroup(g)->GetMaterialId();
    for (std::size_t f = 0; f < expected.size(); ++f) {
        const CqvmlFace* face = mesh->GetFace(static_cast<int>(f));
        ASSERT_EQ(face->GetVertexCount(), static_cast<int>(expected[f].corners.size())) << f;
        for (int c = 0; c < face->GetVertexCount(); ++c) {
            const CqvmlVertex* v = mesh->GetVertex(face->GetVertex(c) - 1);
            const P3& want = expected[f].corners[static_cast<std::size_t>(c)];
            // The scene file keeps six significant digits.
            const double tolerance = 1e-6 * std::max({1.0, std::fabs(want.x), std::fabs(want.y), std::fabs(want.z)});
            EXPECT_NEAR(v->GetX(), want.x, tolerance) << f << " " << c;
            EXPECT_NEAR(v->GetY(), want.y, tolerance) << f << " " << c;
            EXPECT_NEAR(v->GetZ(), want.z, tolerance) << f << " " << c;
        }
        // Looked up by id, not by position. Names and colours are compared instead of ids, because
        // the importer numbers the materials anew.
        const CqvmlMaterial* material = back.FindMaterial(static_cast<std::uint32_t>(faceMaterial[f]));
        ASSERT_NE(material, nullptr) << f;
        EXPECT_EQ(material->GetName(), expected[f].material) << f;
        ASSERT_NE(material->GetColor(), nullptr);
        EXPECT_EQ(material->GetColor()->GetR(), expected[f].r) << f;
        EXPECT_EQ(material->GetColor()->GetG(), expected[f].g) << f;
        EXPECT_EQ(material->GetColor()->GetB(), expected[f].b) << f;
    }
}

TEST(ZurPrograms, RoundTripOverFixturesAndSamples)
{
    ScratchFolder folder;
    WriteFile(folder / "two.qvml", Qvml(kTwoObjects));
    for (const std::string& qvml : {DataPath("exchange.qvml"), DataPath("scene.qvml"), folder / "two.qvml"})
        ExpectRoundTrip(qvml, folder);
    // Has to succeed, since the next line reads the QVML it makes. The sample thus passes through
    // three converters in all.
    ASSERT_EQ(RunProgram("Obj2Qvml", {std::string(TF_SAMPLES_DIR) + "/house.obj", folder / "house.qvml"}), 0);
    ExpectRoundTrip(folder / "house.qvml", folder);
    // The committed sample reads too.
    EXPECT_EQ(RunProgram("Zur2Qvml", {std::string(TF_SAMPLES_DIR) + "/house.zur", folder / "sample.qvml"}), 0);
}

TEST(ZurPrograms, DescriptorsReadBack)
{
    // The descriptors are compared as plain text, so the spelling and spacing inside each piece
    // count, while the order of the pieces does not.
    const std::string exporter = ReadFile(ProgramPath("Qvml2Zur.qvio"));
    for (const char* part : {"<exporter>", "command=\"Qvml2Zur\"", "owner=\"Abvent\"", "title=\"ZUR\"",
                             "<extension string=\"zur\"/>", "<feature item=\"models\" setting=\"locked\"/>",
                             "<feature item=\"materials\" setting=\"locked\"/>"})
        EXPECT_NE(exporter.find(part), std::string::npos) << part;
    // The word must not occur anywhere in the exporter's descriptor, be it in a tag, an attribute
    // or a value.
    EXPECT_EQ(exporter.find("support"), std::string::npos);
    const std::string importer = ReadFile(ProgramPath("Zur2Qvml.qvio"));
    for (const char* part : {"<importer>", "command=\"Zur2Qvml\"", "owner=\"Abvent\"", "title=\"ZUR\"",
                             "<extension string=\"zur\"/>"})
        EXPECT_NE(importer.find(part), std::string::npos) << part;
}

// The read fuzzer's seeds through the whole program: an exit code, never a crash.
TEST(ZurPrograms, FuzzSeedsGiveExitCodes)
{
    ScratchFolder folder;
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TF_ZUR_SEED_DIR)) {
        // Each output is named after its seed, so that whether it exists tells about this run and
        // not an earlier one.
        const std::string output = folder / (entry.path().stem().string() + ".qvml");
        const int code = RunProgram("Zur2Qvml", {entry.path().string(), output});
        EXPECT_TRUE(code == 0 || code == -3) << entry.path() << " " << code;
        // Holds in both directions: success must leave an output, and a refusal must leave none.
        EXPECT_EQ(code == 0, Exists(output)) << entry.path();
        ++seeds;
    }
    // An empty seed folder would pass the loop without having tested anything.
    EXPECT_GT(seeds, 0);
}

} // namespace
