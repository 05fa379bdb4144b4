/*
 * Checks the containers a CPlxMgr hands out: the material and point lists, and the index and hole
 * lists inside polygons. They share one index convention, in which -1 means the end, an insertion
 * may use any position up to the count, and reading or removing needs an existing entry. A bad
 * index yields null or no change plus a warning, which travels through the manager to the feedback
 * object, where the tests compare the messages in order. The last tests cover progress, cancelling
 * and the reserved slots that end the process.
 */
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

using namespace AvZur;
using zurtest::CRecordingFeedback;
using Warnings = std::vector<std::string>;

namespace {

// The feedback comes first because the manager holds its address: members are destroyed in reverse
// order, so it outlives the manager.
struct Scene {
    CRecordingFeedback feedback;
    CPlxMgr manager{&feedback};
};

TEST(ObjectList, MaterialsInsertGetAndRemove)
{
    Scene scene;
    CPlxObjectList<CPlxProperty>& list = *scene.manager.MaterialList();
    EXPECT_EQ(list.GetCount(), 0);
    CPlxProperty* first = list.newZurObject(-1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getName(), "Material #0");
    // An index equal to the count is valid for insertion and appends, just as -1 does.
    CPlxProperty* second = list.newZurObject(1);
    CPlxProperty* third = list.newZurObject(2);
    CPlxProperty* front = list.newZurObject(0);
    EXPECT_EQ(list.GetCount(), 4);
    // Inserting at 0 moved the others up, so the order is now front, first, second, third.
    EXPECT_EQ(list.getZurObject(0), front);
    EXPECT_EQ(list.getZurObject(1), first);
    EXPECT_EQ(list.getZurObject(3), third);
    EXPECT_TRUE(scene.feedback.warnings.empty());

    // With four entries 4 would be the last valid position for an insertion, while reading and
    // removing already fail at 4.
    EXPECT_EQ(list.newZurObject(6), nullptr);
    EXPECT_EQ(list.getZurObject(-2), nullptr);
    EXPECT_EQ(list.getZurObject(4), nullptr);
    list.removeObject(4);
    EXPECT_EQ(scene.feedback.warnings, (Warnings{"newZurObject: Bad index value", "getZurObject: Bad index value",
                                                 "getZurObject: Bad index value", "removeObject: Bad index value"}));
    EXPECT_EQ(list.GetCount(), 4);

    // Removing first leaves front, second, third; the -1 that follows then takes third off the
    // end.
    list.removeObject(1);
    EXPECT_EQ(list.getZurObject(1), second);
    list.removeObject(-1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.getZurObject(1), second);
    list.removeObject(-1);
    list.removeObject(-1);
    scene.feedback.warnings.clear();
    // On an empty material list -1 counts as a bad index; the point list below has a message of
    // its own for this case.
    list.removeObject(-1);
    EXPECT_EQ(scene.feedback.warnings, Warnings{"removeObject: Bad index value"});
}

TEST(ObjectList, ListWithoutManagerIsSilent)
{
    // Without a manager there is nobody to warn, but the failing calls must still return null or
    // do nothing.
    CPlxGenericList<CPlxProperty> list(nullptr);
    EXPECT_EQ(list.getZurObject(0), nullptr);
    EXPECT_EQ(list.newZurObject(2), nullptr);
    list.removeObject(-1);
    EXPECT_NE(list.newZurObject(0), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(ObjectList, PointsGrowByDoublingAndKeepTheirElements)
{
    Scene scene;
    CPlxPointList& points = *scene.manager.PointList();
    EXPECT_EQ(points.GetCapacity(), 1024);
    // Keeps the address of each point to show that growth does not move elements: callers may hold
    // such pointers while they add more.
    std::vector<Vector3D*> kept;
    for (int i = 0; i < 1024; ++i) {
        Vector3D* p = points.newZurObject(-1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(*p, (Vector3D{0, 0, 0}));
        // Written through the returned pointer, which refers to the element in the list itself.
        p->x = i;
        kept.push_back(p);
    }
    EXPECT_EQ(points.GetCapacity(), 1024);
    // The 1025th point no longer fits and doubles the capacity.
    points.newZurObject(-1);
    EXPECT_EQ(points.GetCapacity(), 2048);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(points.getZurObject(i), kept[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(scene.feedback.warnings.empty());
}

TEST(ObjectList, PointsInsertRemoveAndTheirMessages)
{
    Scene scene;
    CPlxPointList& points = *scene.manager.PointList();
    points.removeObject(-1);
    Vector3D* a = points.newZurObject(-1);
    Vector3D* b = points.newZurObject(-1);
    Vector3D* c = points.newZurObject(-1);
    // Goes in before b, giving a, inserted, b, c.
    Vector3D* inserted = points.newZurObject(1);
    EXPECT_EQ(points.getZurObject(0), a);
    EXPECT_EQ(points.getZurObject(1), inserted);
    EXPECT_EQ(points.getZurObject(2), b);
    EXPECT_EQ(points.getZurObject(3), c);
    // The count is 4 here, so 5 is one too far for an insertion, and 4 one too far for the removal
    // that follows.
    EXPECT_EQ(points.newZurObject(5), nullptr);
    points.removeObject(4);
    points.removeObject(1);
    EXPECT_EQ(points.getZurObject(1), b);
    EXPECT_EQ(points.GetCount(), 3);
    EXPECT_EQ(scene.feedback.warnings, (Warnings{"removeObject: no more object to remove",
                                                 "newZurObject: Bad index value", "removeObject: Bad index value"}));

    // A list without room grows from 2.
    CPlxBlockList<Vector3D> empty(nullptr, 0);
    EXPECT_EQ(empty.GetCapacity(), 0);
    empty.newZurObject(-1);
    EXPECT_EQ(empty.GetCapacity(), 2);
}

TEST(IndexList, GrowthInsertionAndRemoval)
{
    CIndexList list(nullptr);
    // Records the capacity after each append: the first makes room for 2, the second fills it, and
    // the third doubles it to 4.
    int capacities[3];
    for (int i = 0; i < 3; ++i) {
        *list.NewAt(-1) = 7 + i;
        capacities[i] = list.capacity();
        EXPECT_EQ(list.GetCount(), i + 1);
    }
    EXPECT_EQ(capacities[0], 2);
    EXPECT_EQ(capacities[1], 2);
    EXPECT_EQ(capacities[2], 4);

    // The new entry starts at 0 and pushes 8 and 9 up; the fourth entry just fits the capacity of
    // 4, so nothing grows.
    std::int32_t* entry = list.NewAt(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*entry, 0);
    const std::vector<int> expected = {7, 0, 8, 9};
    ASSERT_EQ(list.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(*list.GetAt(i), expected[static_cast<std::size_t>(i)]);
    EXPECT_EQ(list.capacity(), 4);

    // Takes away the 7, leaving 0, 8, 9; removing at -1 then drops the 9.
    list.RemoveAt(0);
    EXPECT_EQ(*list.GetAt(0), 0);
    list.RemoveAt(-1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(*list.GetAt(1), 8);
}

TEST(IndexList, MessagesGoThroughThePolygon)
{
    Scene scene;
    CPlxPolygon* polygon = scene.manager.PolygonList()->newZurObject(-1);
    CIndexList& list = *polygon->getPointIndices();
    // A polygon's index list starts with room for 3 entries, unlike its hole list, which starts
    // with none.
    EXPECT_EQ(list.capacity(), 3);
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.RemoveAt(-1);
    EXPECT_EQ(list.NewAt(1), nullptr);
    // Position 0 equals the count of the empty list, so this insertion succeeds without a warning,
    // whereas 1 above was refused.
    list.NewAt(0);
    list.RemoveAt(1);
    EXPECT_EQ(list.GetCount(), 1);
    // The index list reports under the method names of the object lists, not under GetAt, NewAt
    // and RemoveAt.
    EXPECT_EQ(scene.feedback.warnings,
              (Warnings{"getZurObject: Bad index value", "removeObject: no more object to remove",
                        "newZurObject: Bad index value", "removeObject: Bad index value"}));
}

TEST(Polygon, HoleListAndClear)
{
    Scene scene;
    CPlxPolygon* polygon = scene.manager.PolygonList()->newZurObject(-1);
    CPlxHoleList& holes = *polygon->getHoles();
    EXPECT_EQ(holes.capacity(), 0);
    holes.removeObject(-1);
    CPlxHole* first = holes.newZurObject(-1);
    CPlxHole* last = holes.newZurObject(-1);
    EXPECT_EQ(holes.capacity(), 2);
    EXPECT_EQ(holes.newZurObject(5), nullptr);
    // Inserted between the other two, which keep their addresses, as the comparisons below show.
    CPlxHole* middle = holes.newZurObject(1);
    EXPECT_EQ(holes.getZurObject(0), first);
    EXPECT_EQ(holes.getZurObject(1), middle);
    EXPECT_EQ(holes.getZurObject(2), last);
    EXPECT_EQ(holes.getZurObject(3), nullptr);
    holes.removeObject(3);
    EXPECT_EQ(scene.feedback.warnings,
              (Warnings{"removeObject: no more object to remove", "newZurObject: Bad index value",
                        "getZurObject: Bad index value", "removeObject: Bad index value"}));

    *middle->getPointIndices()->NewAt(-1) = 4;
    *polygon->getPointIndices()->NewAt(-1) = 1;
    // Gives the polygon state that differs from its defaults, so that clear has something to
    // reset.
    polygon->setSmoothed(true);
    polygon->storePropertyIndex(9);
    polygon->clear();
    EXPECT_FALSE(polygon->isSmoothed());
    EXPECT_EQ(polygon->getPropertyIndex(), 0);
    EXPECT_EQ(polygon->getPointIndices()->GetCount(), 0);
    // After clearing, the index list has its starting room of 3 again and can be refilled.
    EXPECT_EQ(polygon->getPointIndices()->capacity(), 3);
    EXPECT_EQ(holes.getCount(), 0);
}

TEST(Polygon, PropertyIndexIsCheckedAgainstTheMaterials)
{
    Scene scene;
    scene.manager.MaterialList()->newZurObject(-1);
    scene.manager.MaterialList()->newZurObject(-1);
    CPlxPolygon* polygon = scene.manager.PolygonList()->newZurObject(-1);
    polygon->setPropertyIndex(1);
    EXPECT_TRUE(scene.feedback.warnings.empty());
    // With two materials the valid indices are 0 and 1. Both values here draw a warning but are
    // stored all the same, so the check informs the user and does not protect later lookups.
    for (int index : {2, -1}) {
        polygon->setPropertyIndex(index);
        EXPECT_EQ(polygon->getPropertyIndex(), index);
    }
    EXPECT_EQ(scene.feedback.warnings,
              Warnings(2, "You are assigning a property that does not exist to a polygon."));

    // A polygon that belongs to no manager has no materials to compare with and simply stores the
    // index.
    CPolygon loose;
    loose.setPropertyIndex(5);
    EXPECT_EQ(loose.getPropertyIndex(), 5);
}

TEST(Manager, ProgressAndCancel)
{
    Scene scene;
    // The feedback cancels at the second report; the plain ReportProgress call below counts as the
    // first.
    scene.feedback.cancelAt = 2;
    scene.manager.ReportProgress(10, 2000);
    // The inner handler checks the message and throws again, so that the outer macro still sees
    // the exception and its type.
    EXPECT_THROW(
        {
            try {
                scene.manager.checkCancel(20, 2000);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Operation cancelled");
                throw;
            }
        },
        std::runtime_error);
    // The report that led to the cancellation is recorded too, so the feedback was told before the
    // exception was thrown.
    EXPECT_EQ(scene.feedback.reports, (std::vector<std::pair<int, int>>{{10, 2000}, {20, 2000}}));

    // Without feedback a warning goes nowhere and checkCancel must return normally.
    CPlxMgr silent;
    silent.Warn("nobody hears this");
    silent.checkCancel(1, 2000);
}

TEST(ReservedSlotsDeathTest, EndTheProcessWithAFailureCode)
{
    // In this style googletest starts the test program afresh for the child process instead of
    // only forking, which is more reliable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CPlxMgr manager;
    // The call runs in a child process, so its exit does not end the test run; the exit code and
    // the text on stderr must both match.
    EXPECT_EXIT(manager.PointList()->reserved2(), testing::ExitedWithCode(1), "ZUR Library is obsolete");
}

} // namespace
