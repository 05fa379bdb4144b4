/*
 * Checks how database blocks are read and written through CDBIO, and how the block readers on
 * CPlxNumberScanner fill the same targets. Scene ties a recording feedback, an optional external
 * storage and a manager together; its read, write and scan build a short-lived input or output
 * round that one manager, so points, polygons and warnings add up over the calls on one scene. A
 * test then compares the manager's lists, the storage's records, the written text or the message
 * of the failure. The last test drives the scanner directly with numbers placed at chosen offsets.
 */
#include "zur/files/CDBIO.h"
#include "zur/streams/CPlxNumberScanner.h"
#include "zur/files/zurBulkReaders.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace AvZur;
using zurtest::CRecordingFeedback;
using Warnings = std::vector<std::string>;

namespace {

// An empty result means that no runtime_error came; an exception of another type passes through
// and fails the test.
std::string FailureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// A client's storage that records what it is given and hands out what it holds.
class CRecordingStorage final : public CPlxExtStorage {
public:
    void beginReadPoints(CPlxMgr*, int count) override { calls.push_back("points " + std::to_string(count)); }
    bool putPoint(CPlxMgr*, const Vector3D* p, int index) override
    {
        // Recorded before the answer is given, so the refused point counts too: cancelAt 5 leaves
        // six points, 0 to 5.
        calls.push_back("point " + std::to_string(index));
        points.push_back(*p);
        return index != cancelAt;
    }
    void beginReadPolygons(CPlxMgr*, int count) override { calls.push_back("polygons " + std::to_string(count)); }
    bool putPolygon(CPlxMgr*, const CPlxPolygon* polygon, int index) override
    {
        auto* p = const_cast<CPlxPolygon*>(polygon);
        // Gives records such as "3: 0 1 2 3 | 4 5 6": property index, an "o" if smoothed, the
        // outline, then a bar before each hole.
        std::string record = std::to_string(p->getPropertyIndex()) + (p->isSmoothed() ? "o" : "") + ":";
        for (int i = 0; i < p->getPointIndices()->GetCount(); ++i)
            record += " " + std::to_string(*p->getPointIndices()->GetAt(i));
        for (int h = 0; h < p->getHoles()->getCount(); ++h) {
            record += " |";
            CIndexList* hole = p->getHoles()->getZurObject(h)->getPointIndices();
            for (int i = 0; i < hole->GetCount(); ++i)
                record += " " + std::to_string(*hole->GetAt(i));
        }
        polygons.push_back(record);
        return index != cancelAt;
    }
    int getPointCount(CPlxMgr*) override { return static_cast<int>(points.size()); }
    bool getPoint(CPlxMgr*, Vector3D* p, int index) override
    {
        *p = points[static_cast<std::size_t>(index)];
        return index != cancelAt;
    }
    int getPolygonCount(CPlxMgr*) override { return polygonCount; }
    bool getPolygon(CPlxMgr*, CPlxPolygon* p, int index) override
    {
        // Polygon 1 comes out as 1 99. With two stored points, index 99 names none of them, which
        // lets a test see whether the writer checks indices against the points.
        p->setPropertyIndex(0);
        *p->getPointIndices()->NewAt(-1) = index;
        *p->getPointIndices()->NewAt(-1) = 99;
        return index != cancelAt;
    }

    std::vector<std::string> calls;
    std::vector<Vector3D> points;
    std::vector<std::string> polygons;
    int polygonCount = 0;
    // The default -1 equals no index, so nothing is cancelled.
    int cancelAt = -1;
};

// The feedback and the storage stand before the manager that is handed their addresses, so they
// are built before it and destroyed after it.
struct Scene {
    // Without the external flag the manager gets a null storage, and blocks go into its own lists.
    explicit Scene(bool external = false) : manager(&feedback, external ? &storage : nullptr) {}
    void read(const std::string& text, const std::function<void(CDBIO&)>& step)
    {
        zurtest::TextInput in(text, &manager);
        CDBIO io(&manager, 4, &in.reader, nullptr);
        step(io);
    }
    std::string write(const std::function<void(CDBIO&)>& step)
    {
        zurtest::TextOutput out(&manager);
        CDBIO io(&manager, 4, nullptr, &out.writer);
        step(io);
        return out.text();
    }
    void scan(const std::string& text, bool polygons)
    {
        CZurMemoryStream source(text);
        CPlxNumberScanner scanner(&manager, &source);
        polygons ? ReadPolygonBlock(scanner) : ReadPointBlock(scanner);
    }

    CRecordingFeedback feedback;
    CRecordingStorage storage;
    CPlxMgr manager;
};

TEST(ExternalStorage, PointsAndPolygonsPassThroughIt)
{
    Scene scene(true);
    scene.read("2 0 0 0 1.5 -2 3", [](CDBIO& io) { io.readPoints(); });
    EXPECT_EQ(scene.storage.calls, (Warnings{"points 2", "point 0", "point 1"}));
    EXPECT_EQ(scene.storage.points, (std::vector<Vector3D>{{0, 0, 0}, {1.5, -2, 3}}));
    EXPECT_EQ(scene.manager.PointList()->GetCount(), 0);

    // The h record reads as property 3 and three outlines, the first of 4 indices and two holes of
    // 3. The unknown letter x draws a warning and is still read as a plain polygon: property 1,
    // two indices, 5 and 6.
    scene.read("2 h 3 3 4 0 1 2 3 3 4 5 6 3 7 8 9 x 1 2 5 6", [](CDBIO& io) { io.readPolygons(); });
    EXPECT_EQ(scene.storage.polygons, (Warnings{"3: 0 1 2 3 | 4 5 6 | 7 8 9", "1: 5 6"}));
    EXPECT_EQ(scene.feedback.warnings, Warnings{"Polygone type unknown"});
    EXPECT_EQ(scene.manager.PolygonList()->GetCount(), 0);

    // Written from the storage, without point index warnings.
    scene.manager.MaterialList()->newZurObject(-1);
    // The material just added is property 0, which both polygons name; without one the write
    // fails, as badWrite in the next test shows.
    scene.storage.polygonCount = 2;
    EXPECT_EQ(scene.write([](CDBIO& io) { io.writePoints(); }), "\n2 \n0.0 0.0 0.0 \n1.5 -2.0 3.0 \n");
    EXPECT_EQ(scene.write([](CDBIO& io) { io.writePolygons(); }), "\n2 \np\t0 2 0 99 \np\t0 2 1 99 \n");
    // Still the one warning from the x record: index 99 added none.
    EXPECT_EQ(scene.feedback.warnings.size(), 1u);
}

TEST(ExternalStorage, CountsCancelAndFailures)
{
    Scene empty(true);
    // A zero count is announced to the storage and warned about, but does not fail.
    empty.read("0", [](CDBIO& io) { io.readPoints(); });
    EXPECT_EQ(empty.storage.calls, Warnings{"points 0"});
    EXPECT_EQ(empty.feedback.warnings, Warnings{"Numbers of points seems wrong"});
    EXPECT_EQ(empty.write([](CDBIO& io) { io.writePolygons(); }), "\n0 \n");

    Scene cancelled(true);
    // Nine points are announced and seven given, so the cancel at index 5 has to stop the loop
    // before the input runs out.
    cancelled.storage.cancelAt = 5;
    EXPECT_EQ(FailureOf([&] { cancelled.read("9 1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6 7 7 7", [](CDBIO& io) { io.readPoints(); }); }),
              "External storage cancel IO");
    EXPECT_EQ(cancelled.storage.points.size(), 6u);

    Scene badPolygon(true);
    EXPECT_EQ(FailureOf([&] { badPolygon.read("1 p 0 2 1", [](CDBIO& io) { io.readPolygons(); }); }),
              "Error reading polygones");
    Scene badWrite(true);
    badWrite.storage.polygonCount = 1; // the polygon's property 0 names no property
    EXPECT_EQ(FailureOf([&] { badWrite.write([](CDBIO& io) { io.writePolygons(); }); }), "Can't write polygone");
    Scene stopWrite(true);
    stopWrite.storage.points = {{1, 1, 1}};
    stopWrite.storage.cancelAt = 0;
    EXPECT_EQ(FailureOf([&] { stopWrite.write([](CDBIO& io) { io.writePoints(); }); }), "External storage cancel IO");

    Scene counts;
    // Both reads throw because no point follows, yet the two together leave a single warning, so
    // the limit lies between these counts.
    counts.read("10000000", [](CDBIO& io) { EXPECT_THROW(io.readPoints(), std::runtime_error); });
    counts.read("9999999", [](CDBIO& io) { EXPECT_THROW(io.readPoints(), std::runtime_error); });
    EXPECT_EQ(counts.feedback.warnings, Warnings{"Numbers of points seems wrong"});
}

TEST(BulkReaders, BlocksIntoTheLists)
{
    Scene scene;
    scene.scan("2 0 0 0 1.5 -2 3", false);
    ASSERT_EQ(scene.manager.PointList()->GetCount(), 2);
    EXPECT_EQ(*scene.manager.PointList()->getZurObject(1), (Vector3D{1.5, -2, 3}));

    // Line feeds, carriage returns and tabs separate as blanks do.
    scene.scan("2\nh 3 3 4 0 1 2 3 3 4 5 6 3 7 8 9\r\nx\t1 2 5 6", true);
    ASSERT_EQ(scene.manager.PolygonList()->GetCount(), 2);
    CPlxPolygon* holed = scene.manager.PolygonList()->getZurObject(0);
    EXPECT_EQ(holed->getPropertyIndex(), 3);
    EXPECT_EQ(holed->getPointIndices()->GetCount(), 4);
    ASSERT_EQ(holed->getHoles()->getCount(), 2);
    EXPECT_EQ(*holed->getHoles()->getZurObject(1)->getPointIndices()->GetAt(2), 9);
    EXPECT_EQ(scene.feedback.warnings, Warnings{"Polygone type unknown"});

    Scene empty;
    empty.scan("0", false);
    EXPECT_EQ(empty.feedback.warnings, Warnings{"Numbers of points seems wrong"});
    Scene huge;
    // One point follows the count, and the second is missing. The capacity bound below shows that
    // the list is not sized by the count.
    EXPECT_EQ(FailureOf([&] { huge.scan("2147483647 1 2 3", false); }), "This is not a number");
    EXPECT_LE(huge.manager.PointList()->GetCapacity(), 65536);
}

TEST(BulkReaders, ExternalStorageAndCancel)
{
    Scene scene(true);
    scene.scan("2 0 0 0 1.5 -2 3", false);
    EXPECT_EQ(scene.storage.calls, (Warnings{"points 2", "point 0", "point 1"}));
    EXPECT_EQ(scene.manager.PointList()->GetCount(), 0);
    scene.scan("1 o 2 3 4 5 6", true);
    EXPECT_EQ(scene.storage.polygons, Warnings{"2o: 4 5 6"});

    Scene cancelled(true);
    cancelled.storage.cancelAt = 5;
    std::string text = "8";
    for (int i = 0; i < 8; ++i)
        text += " 1 2 3";
    EXPECT_EQ(FailureOf([&] { cancelled.scan(text, false); }), "External storage cancel IO");
    EXPECT_EQ(cancelled.storage.calls.size(), 7u); // the announcement and six points
}

TEST(Database, WholeFilesOfVersionsThreeAndFour)
{
    const std::string materials = zurtest::ReadFile(zurtest::DataPath("property-chess.txt"));
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        const std::string lights = zurtest::ReadFile(zurtest::DataPath("lights-v" + std::to_string(version) + ".txt"));
        // Blocks in the order read() takes them: materials, points, a lone 7, polygons, lights.
        // The write steps used below do not put out the 7, so it is added again by hand.
        const std::string file = "1\n" + materials + "\n3 \n0 0 0 \n1 0 0 \n0 1 0 \n7\n1 \np\t0 3 0 1 2 \n" + lights;
        Scene scene;
        zurtest::TextInput in(file, &scene.manager);
        CDBIO(&scene.manager, version, &in.reader, nullptr).read();
        EXPECT_EQ(scene.manager.MaterialList()->GetCount(), 1);
        EXPECT_EQ(scene.manager.PointList()->GetCount(), 3);
        EXPECT_EQ(scene.manager.PolygonList()->GetCount(), 1);
        // The lights file holds four lights; the sun among them is not put in the list.
        EXPECT_EQ(scene.manager.LightList()->GetCount(), 3);
        EXPECT_EQ(scene.manager.LightList()->getZurObject(1)->getPower(), 13.218391);

        // The same blocks written again read the same way.
        const std::string again = scene.write([](CDBIO& io) { io.writeMaterials(); }) +
                                  scene.write([](CDBIO& io) { io.writePoints(); }) + "7\n" +
                                  scene.write([](CDBIO& io) { io.writePolygons(); }) +
                                  scene.write([](CDBIO& io) { io.writeLights(); });
        // The text was written by Scene as version 4 and is read here with the loop's version.
        Scene copy;
        zurtest::TextInput reread(again, &copy.manager);
        CDBIO(&copy.manager, version, &reread.reader, nullptr).read();
        EXPECT_EQ(copy.manager.LightList()->GetCount(), 3);
        EXPECT_EQ(copy.manager.MaterialList()->getZurObject(0)->child()->GetKind(), 1);
    }
    // Chess records belong to versions 3 and 4 only.
    Scene other;
    zurtest::TextInput in("1\n" + materials, &other.manager);
    EXPECT_EQ(FailureOf([&] { CDBIO(&other.manager, 2, &in.reader, nullptr).readMaterials(); }),
              "Wrong format in CChessNodeIO!");
}

TEST(Database, MaterialsAppendAndHugeCountsFailAtTheEnd)
{
    const std::string block = "1\n" + zurtest::ReadFile(zurtest::DataPath("property-new.txt"));
    Scene scene;
    scene.read(block, [](CDBIO& io) { io.readMaterials(); });
    // The second read adds to the list instead of replacing it.
    scene.read(block, [](CDBIO& io) { io.readMaterials(); });
    EXPECT_EQ(scene.manager.MaterialList()->GetCount(), 2);

    Scene huge;
    EXPECT_EQ(FailureOf([&] {
                  huge.read("2147483647\n" + zurtest::ReadFile(zurtest::DataPath("property-new.txt")),
                            [](CDBIO& io) { io.readMaterials(); });
              }),
              "Reading wrong data type!");
    // The material that was read before the failure stays in the list.
    EXPECT_EQ(huge.manager.MaterialList()->GetCount(), 1);
}

} // namespace

// A number reads the same wherever it lies: inside the scanner's window, across
// its edge, or at the very end of the input.
TEST(BulkReaders, NumbersReadTheSameAcrossTheWindowEdge)
{
    // integer picks readInt over readDouble; value counts only when failure is empty.
    struct Case {
        const char* text;
        bool integer;
        double value;
        const char* failure;
    };
    // A blank may stand between sign and digits. "nan" reads as 1e30, and "1e5" stops at the e and
    // reads as 1.
    const Case cases[] = {
        {"42", true, 42, ""},
        {"-17", true, -17, ""},
        {"+ 5", true, 5, ""},
        {"123456789", true, 123456789, ""},
        {"0000000000012", true, 12, ""},
        {"2147483647", true, 2147483647, ""},
        {"-2147483648", true, -2147483648.0, ""},
        {"2147483648", true, 0, "This is not a number"},
        {"3.5", true, 0, "This is not a integer"},
        {"x", true, 0, "This is not a number"},
        {"1.5", false, 1.5, ""},
        {"-2.25", false, -2.25, ""},
        {"+3", false, 3, ""},
        {"- 7.5", false, -7.5, ""},
        {".5", false, 0.5, ""},
        {"-.5", false, -0.5, ""},
        {"5.", false, 5, ""},
        {"-0.0", false, -0.0, ""},
        {"123456789012.125", false, 123456789012.125, ""},
        {"0.1000000000000000055511151231257827", false, 0.1, ""},
        {"nan", false, 1e30, ""},
        {"1e5", false, 1, ""},
        {"q", false, 0, "This is not a number"},
    };
    // Far above the largest double, about 1.8e308, so it reads as 1e30 with a warning.
    const std::string huge = std::string(400, '9') + ".5";
    for (const Case& c : cases) {
        const std::string number = c.text;
        for (const bool atEnd : {false, true}) {
            // For "42" the start moves from 1018 to 1026, so the digits lie before, across and
            // after byte 1024. The min keeps the unsigned subtraction from wrapping.
            for (std::size_t edge = 1020 - std::min<std::size_t>(1020, number.size()); edge <= 1026; ++edge) {
                SCOPED_TRACE(number + " at " + std::to_string(edge) + (atEnd ? " at the end" : ""));
                const std::string text = std::string(edge, ' ') + number + (atEnd ? "" : " 7");
                Scene scene;
                CZurMemoryStream source(text);
                CPlxNumberScanner scanner(&scene.manager, &source);
                double value = 0;
                const std::string failure = FailureOf([&] { value = c.integer ? scanner.readInt() : scanner.readDouble(); });
                EXPECT_EQ(failure, c.failure);
                if (failure.empty()) {
                    EXPECT_EQ(value, c.value);
                    // -0.0 equals 0.0, so the sign needs a test of its own.
                    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
                    // The 7 shows that the scanner stopped right behind the number; "1e5" leaves
                    // "e5" in the way.
                    if (!atEnd && number != "1e5") {
                        EXPECT_EQ(scanner.readInt(), 7);
                    }
                }
            }
        }
    }
    Scene scene;
    // The long number starts at byte 1000 and ends at 1401, across the edge; the 1.25 after it
    // shows that it was consumed whole.
    CZurMemoryStream source(std::string(1000, ' ') + huge + " 1.25 ");
    CPlxNumberScanner scanner(&scene.manager, &source);
    EXPECT_EQ(scanner.readDouble(), 1e30);
    EXPECT_EQ(scanner.readDouble(), 1.25);
    EXPECT_EQ(scene.feedback.warnings, Warnings{"INF double."});
}
