/*
 * Runs the point and polygon lists through CMgrDBIO in both directions and compares the results
 * with stored texts. Scene ties a manager to a feedback that records warnings and progress, and
 * its read and write build a fresh CMgrDBIO for each call. ShapesOf and PointsOf copy the lists
 * into plain values, so that two managers can be compared. The other tests cover bad counts, bad
 * indices, progress with cancelling, and input cut short at each byte.
 */
#include "zur/files/CMgrDBIO.h"
#include "zur/io/CPointIO.h"
#include "zur/base/zurReadAhead.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <thread>

using namespace AvZur;
using zurtest::CRecordingFeedback;
using Warnings = std::vector<std::string>;

namespace {

// The feedback is declared before the manager, which receives its address: members are built in
// this order and destroyed in reverse, so the feedback outlives the manager.
struct Scene {
    CRecordingFeedback feedback;
    CPlxMgr manager{&feedback};

    void addPoint(double x, double y, double z) { *manager.PointList()->newZurObject(-1) = Vector3D{x, y, z}; }
    // The materials should exist before this is called, as setPropertyIndex warns about a property
    // that does not. Point indices are added without a check here; -1 appends at the end. The
    // polygon stays in the manager's list.
    CPlxPolygon* addPolygon(int property, std::vector<int> outer, std::vector<std::vector<int>> holes = {},
                            bool smoothed = false)
    {
        CPlxPolygon* polygon = manager.PolygonList()->newZurObject(-1);
        polygon->setPropertyIndex(property);
        polygon->setSmoothed(smoothed);
        for (int i : outer)
            *polygon->getPointIndices()->NewAt(-1) = i;
        for (const auto& hole : holes) {
            CIndexList* list = polygon->getHoles()->newZurObject(-1)->getPointIndices();
            for (int i : hole)
                *list->NewAt(-1) = i;
        }
        return polygon;
    }
    std::string write(bool polygons)
    {
        zurtest::TextOutput out(&manager);
        CMgrDBIO io(&out.writer, &manager, 4);
        polygons ? io.writePolygons() : io.writePoints();
        return out.text();
    }
    void read(const std::string& text, bool polygons)
    {
        zurtest::TextInput in(text, &manager);
        CMgrDBIO io(&in.reader, &manager, 4);
        polygons ? io.readPolygons() : io.readPoints();
    }
};

// Returns the message of a runtime_error, or an empty string if the work ends normally. Other
// exceptions pass through and fail the test.
std::string FailureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

struct PolygonShape {
    int property;
    bool smoothed;
    std::vector<int> outer;
    std::vector<std::vector<int>> holes;
};

std::vector<PolygonShape> ShapesOf(CPlxMgr& manager)
{
    std::vector<PolygonShape> shapes;
    CPlxPolygonList& list = *manager.PolygonList();
    for (int i = 0; i < list.GetCount(); ++i) {
        CPlxPolygon* p = list.getZurObject(i);
        PolygonShape shape{p->getPropertyIndex(), p->isSmoothed(), {}, {}};
        for (int k = 0; k < p->getPointIndices()->GetCount(); ++k)
            shape.outer.push_back(*p->getPointIndices()->GetAt(k));
        for (int h = 0; h < p->getHoles()->getCount(); ++h) {
            CIndexList* hole = p->getHoles()->getZurObject(h)->getPointIndices();
            // The hole is added before its indices, so that a hole without any still shows in the
            // result.
            shape.holes.emplace_back();
            for (int k = 0; k < hole->GetCount(); ++k)
                shape.holes.back().push_back(*hole->GetAt(k));
        }
        shapes.push_back(shape);
    }
    return shapes;
}

bool operator==(const PolygonShape& a, const PolygonShape& b)
{
    return a.property == b.property && a.smoothed == b.smoothed && a.outer == b.outer && a.holes == b.holes;
}

// Lets a failed comparison print readable shapes, for example {1 smoothed [ 1 2 3 ]}.
std::ostream& operator<<(std::ostream& out, const PolygonShape& shape)
{
    out << "{" << shape.property << (shape.smoothed ? " smoothed" : "") << " [";
    for (int i : shape.outer)
        out << " " << i;
    out << " ]";
    for (const auto& hole : shape.holes) {
        out << " hole [";
        for (int i : hole)
            out << " " << i;
        out << " ]";
    }
    return out << "}";
}

std::vector<Vector3D> PointsOf(CPlxMgr& manager)
{
    std::vector<Vector3D> points;
    for (int i = 0; i < manager.PointList()->GetCount(); ++i)
        points.push_back(*manager.PointList()->getZurObject(i));
    return points;
}

// Seven points, because the holes use indices up to 6, and two materials for the properties 0 and
// 1. The polygons are plain, smoothed, with one hole, with two holes and smoothed, and empty,
// which covers both record types.
void GoldenScene(Scene& scene)
{
    scene.addPoint(1, 2, 3);
    scene.addPoint(-0.5, -0.0, 1000000.25);
    // A third has no exact decimal form, and 3e9 lies above the largest 32-bit integer, so whole
    // numbers beyond that range must pass as well.
    scene.addPoint(1.0 / 3.0, -2147483646.75, 3e9);
    for (int i = 0; i < 4; ++i)
        scene.addPoint(i, i, i);
    scene.manager.MaterialList()->newZurObject(-1);
    scene.manager.MaterialList()->newZurObject(-1);
    scene.addPolygon(0, {0, 1, 2});
    scene.addPolygon(1, {1, 2, 3}, {}, true);
    scene.addPolygon(0, {0, 1, 2, 3}, {{4, 5, 6}});
    scene.addPolygon(1, {0, 1, 2}, {{3, 4, 5, 6}, {6, 5, 4}}, true);
    scene.addPolygon(1, {});
}

TEST(PointDatabase, GoldenWrittenAndReadBack)
{
    Scene scene;
    GoldenScene(scene);
    const std::string golden = zurtest::ReadFile(zurtest::DataPath("points.txt"));
    // The golden holds the first three points.
    for (int i = 0; i < 4; ++i)
        scene.manager.PointList()->removeObject(-1);
    // Removing the last object four times leaves 7 - 4 = 3 points.
    EXPECT_EQ(scene.write(false), golden);

    Scene copy;
    copy.read(golden, false);
    // A third is written as 0.333333 and comes back as that, so the copy is compared with the
    // rounded value and not with the source scene.
    const std::vector<Vector3D> expected = {{1, 2, 3}, {-0.5, -0.0, 1000000.25}, {0.333333, -2147483646.75, 3e9}};
    EXPECT_EQ(PointsOf(copy.manager), expected);
    EXPECT_TRUE(copy.feedback.warnings.empty());
    // The rounding happens once: writing the copy again gives the same text.
    EXPECT_EQ(copy.write(false), golden);
}

TEST(PolygonDatabase, GoldenWrittenAndReadBack)
{
    Scene scene;
    GoldenScene(scene);
    const std::string golden = zurtest::ReadFile(zurtest::DataPath("polygons.txt"));
    EXPECT_EQ(scene.write(true), golden);
    // Only the fourth polygon has both holes and smoothing; the second is smoothed without holes
    // and gives no warning.
    EXPECT_EQ(scene.feedback.warnings, Warnings{"Holed polygone smoothed (smoothing will be loss)"});

    Scene copy;
    for (int i = 0; i < 2; ++i)
        copy.manager.MaterialList()->newZurObject(-1);
    copy.read(golden, true);
    EXPECT_TRUE(copy.feedback.warnings.empty());
    std::vector<PolygonShape> expected = ShapesOf(scene.manager);
    expected[3].smoothed = false; // a holed polygon loses its smoothing
    EXPECT_EQ(ShapesOf(copy.manager), expected);
}

TEST(PointDatabase, OlderHandWrittenForms)
{
    Scene scene;
    scene.read(zurtest::ReadFile(zurtest::DataPath("points-forms.txt")), false);
    const std::vector<Vector3D> expected = {{1.5, -2, 3}, {0.25, 5, -7}, {0, 0, 0}, {0.000001, 12, -8}};
    EXPECT_EQ(PointsOf(scene.manager), expected);
    EXPECT_TRUE(scene.feedback.warnings.empty());
}

TEST(PolygonDatabase, OlderHandWrittenForms)
{
    Scene scene;
    scene.read(zurtest::ReadFile(zurtest::DataPath("polygons-forms.txt")), true);
    // An unknown polygon type costs a warning and does not stop the read.
    EXPECT_EQ(scene.feedback.warnings, Warnings{"Polygone type unknown"});
    const std::vector<PolygonShape> expected = {
        {0, false, {0, 1, 2}, {}},
        {1, false, {2, 3, 0}, {}},
        {0, false, {0, 2, 4}, {}},
        {1, true, {}, {}},
    };
    EXPECT_EQ(ShapesOf(scene.manager), expected);
}

TEST(PointDatabase, CountsAndShortInput)
{
    Scene empty;
    EXPECT_EQ(empty.write(false), "0 \n");
    Scene copy;
    copy.read("0 \n", false);
    EXPECT_EQ(copy.manager.PointList()->GetCount(), 0);
    EXPECT_EQ(copy.feedback.warnings, Warnings{"Numbers of points seems wrong"});

    Scene negative;
    negative.read("-4 1 2 3", false);
    EXPECT_EQ(negative.manager.PointList()->GetCount(), 0);
    EXPECT_EQ(negative.feedback.warnings, Warnings{"Numbers of points seems wrong"});

    Scene shortInput;
    EXPECT_EQ(FailureOf([&] { shortInput.read("3 1 2 3 4 5 6", false); }), "This is not a number");
    // Two points are whole and the third has no numbers left. It is still in the list as zeros,
    // because each point is added before its values are read, so a failed read leaves the list
    // partly filled.
    EXPECT_EQ(PointsOf(shortInput.manager), (std::vector<Vector3D>{{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}));
}

TEST(PointDatabase, AHugeCountFailsAtTheEndWithoutReservingForIt)
{
    Scene scene;
    EXPECT_EQ(FailureOf([&] { scene.read("2147483647\n1 2 3\n4 5 6\n7 8 9\n", false); }), "This is not a number");
    EXPECT_EQ(scene.feedback.warnings, Warnings{"Numbers of points seems wrong"});
    // Three points were read and a fourth was added before its numbers were found missing.
    EXPECT_EQ(scene.manager.PointList()->GetCount(), 4);
    // Space is reserved for at most kReadAhead objects, whatever the count in the text claims.
    EXPECT_LE(scene.manager.PointList()->GetCapacity(), kReadAhead);

    Scene polygons;
    // Both the number of polygons and the number of indices in the first one are huge, so both
    // limits are tested by one text.
    EXPECT_EQ(FailureOf([&] { polygons.read("2147483647 p 0 2147483647 1 2", true); }), "This is not a number");
    EXPECT_LE(polygons.manager.PolygonList()->GetCapacity(), kReadAhead);
    EXPECT_LE(polygons.manager.PolygonList()->getZurObject(0)->getPointIndices()->capacity(), kReadAhead);
    Scene holes;
    // Here the contour count is huge: the outer contour holds the single index 5, two empty
    // contours follow, and then the text ends.
    EXPECT_EQ(FailureOf([&] { holes.read("1 h 0 2147483647 1 5 0 0", true); }), "This is not a number");
    EXPECT_LE(holes.manager.PolygonList()->getZurObject(0)->getHoles()->capacity(), kReadAhead);
}

TEST(PolygonDatabase, RecordCases)
{
    // A contour count of 1 has no holes; an empty contour reads back empty
    // without a message; indices are read as they stand.
    Scene scene;
    // The h record has property 2 and one contour of three indices. The scene has no points or
    // materials, yet property -1 and index 99 are read without a warning: indices are checked on
    // writing, not on reading.
    scene.read("3 h 2 1 3 0 1 2 p 0 0 p -1 3 -5 99 7", true);
    EXPECT_TRUE(scene.feedback.warnings.empty());
    const std::vector<PolygonShape> expected = {
        {2, false, {0, 1, 2}, {}},
        {0, false, {}, {}},
        {-1, false, {-5, 99, 7}, {}},
    };
    EXPECT_EQ(ShapesOf(scene.manager), expected);
}

TEST(PolygonDatabase, WritingChecksIndices)
{
    Scene scene;
    scene.addPoint(0, 0, 0);
    scene.addPoint(1, 0, 0);
    scene.manager.MaterialList()->newZurObject(-1);
    scene.addPolygon(0, {0, 1, 2, -1});
    // With two points only 0 and 1 are valid, so 2 and -1 give a warning each and are written all
    // the same.
    EXPECT_EQ(scene.write(true), "1 \n\np\t0 4 0 1 2 -1 \n");
    EXPECT_EQ(scene.feedback.warnings, Warnings(2, "Polygon: invalid point index."));

    scene.feedback.warnings.clear();
    scene.addPolygon(1, {0, 1});
    EXPECT_EQ(scene.feedback.warnings, Warnings{"You are assigning a property that does not exist to a polygon."});
    // A wrong property index, unlike a wrong point index, stops the write.
    EXPECT_EQ(FailureOf([&] { scene.write(true); }), "Polygon: invalid property index");
}

TEST(Database, MissingReaderOrWriter)
{
    CPlxMgr manager;
    // A bare nullptr would fit both the reader and the writer constructor, so the cast chooses
    // one.
    CMgrDBIO reading(static_cast<CPlxTextReader*>(nullptr), &manager, 4);
    EXPECT_EQ(FailureOf([&] { reading.readPoints(); }), "CDBIO::read() : no reader provided!");
    EXPECT_EQ(FailureOf([&] { reading.readPolygons(); }), "CDBIO::read() : no reader provided!");
    CMgrDBIO writing(static_cast<CPlxTextWriter*>(nullptr), &manager, 4);
    EXPECT_EQ(FailureOf([&] { writing.writePoints(); }), "CDBIO::write() : no writer provided!");
    CPointIO none(nullptr, nullptr);
    Vector3D point;
    EXPECT_EQ(FailureOf([&] { none.read(point); }), "Error in CPointIO::read()!");
    EXPECT_EQ(FailureOf([&] { none.write(point, 4); }), "Error in CPointIO::write()!");
}

// A stream that takes its time at every line end, so that progress is due.
class CSlowInput final : public CPlxStream {
public:
    explicit CSlowInput(std::string text) : m_inner(std::move(text)) {}
    bool getName(char* b, int s) override { return m_inner.getName(b, s); }
    CPlxStream* openStream(const char*, int) override { return nullptr; }
    void release() override {}
    void setFileType(unsigned int, unsigned int) override {}
    // Waits only after a read of exactly one byte that is a line end, so the delay depends on the
    // reader fetching single characters. The 110 ms are just over the tenth of a second after
    // which progress is reported.
    int read(void* buffer, int count) override
    {
        const int got = m_inner.read(buffer, count);
        if (got == 1 && static_cast<char*>(buffer)[0] == '\n')
            std::this_thread::sleep_for(std::chrono::milliseconds(110));
        return got;
    }
    int write(const void*, int) override { return 0; }
    int getPosition() override { return m_inner.getPosition(); }
    int setPosition(int p) override { return m_inner.setPosition(p); }

private:
    CZurMemoryStream m_inner;
};

TEST(Database, ProgressEveryTenthOfASecondAndCancel)
{
    Scene scene;
    CSlowInput points("4\n1 2 3\n4 5 6\n7 8 9\n1 1 1");
    CPlxTokenReader reader(&scene.manager, &points);
    CMgrDBIO(&reader, &scene.manager, 4).readPoints();
    ASSERT_GE(scene.feedback.reports.size(), 3u);
    // Points fill the first half of the scale of 2000: one point of four gives 1 * 1000 / 4 = 250.
    EXPECT_EQ(scene.feedback.reports[0], (std::pair<int, int>{0, 2000}));
    EXPECT_EQ(scene.feedback.reports[1], (std::pair<int, int>{250, 2000}));

    Scene cancelled;
    // The second report asks for the stop, so exactly two reports arrive before the read throws.
    cancelled.feedback.cancelAt = 2;
    CSlowInput polygons("3\np 0 1 0\np 0 1 1\np 0 1 2\n");
    CPlxTokenReader polygonReader(&cancelled.manager, &polygons);
    EXPECT_EQ(FailureOf([&] { CMgrDBIO(&polygonReader, &cancelled.manager, 4).readPolygons(); }),
              "Operation cancelled");
    ASSERT_EQ(cancelled.feedback.reports.size(), 2u);
    EXPECT_EQ(cancelled.feedback.reports[0], (std::pair<int, int>{1000, 2000}));
    // Polygons fill the second half of the scale: one of three gives 1000 + 1000 / 3 = 1333.
    EXPECT_EQ(cancelled.feedback.reports[1], (std::pair<int, int>{1333, 2000}));
}

// Every golden cut short fails cleanly: cut before its last number it is an
// error, inside that number it reads with the number cut, after it whole.
TEST(Database, EveryGoldenCutAtEveryByte)
{
    for (const auto& [name, polygons] : {std::pair<const char*, bool>{"points.txt", false}, {"polygons.txt", true},
                                         {"points-forms.txt", false}, {"polygons-forms.txt", true}}) {
        const std::string golden = zurtest::ReadFile(zurtest::DataPath(name));
        Scene whole;
        whole.read(golden, polygons);
        // For a text ending in "8 25" and a line end, complete is the place after the 5 and last
        // is the place of the 2. A cut at last leaves no final number and must fail, a cut between
        // them reads 2, and a cut at complete reads 25. A minus sign is not in the searched set,
        // so a cut right behind it also has to fail.
        const std::size_t complete = golden.find_last_of("0123456789") + 1;
        const std::size_t last = golden.find_last_not_of("0123456789.", complete - 1) + 1;
        for (std::size_t cut = 0; cut < golden.size(); ++cut) {
            Scene scene;
            const std::string failure = FailureOf([&] { scene.read(golden.substr(0, cut), polygons); });
            if (cut <= last) {
                EXPECT_FALSE(failure.empty()) << name << " cut at " << cut;
            } else if (cut < complete) {
                EXPECT_EQ(failure, "") << name << " cut at " << cut;
            } else {
                EXPECT_EQ(failure, "") << name << " cut at " << cut;
                // Only one of the two lists is filled by each text; the other is empty on both
                // sides and compares equal.
                EXPECT_EQ(ShapesOf(scene.manager), ShapesOf(whole.manager)) << name << " cut at " << cut;
                EXPECT_EQ(PointsOf(scene.manager), PointsOf(whole.manager)) << name << " cut at " << cut;
            }
        }
    }
}

} // namespace
