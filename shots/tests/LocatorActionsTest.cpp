/*
 * Exercises how locators, markers and point relations leave the database and come back through the
 * undo history. Each test fills a fresh three-shot document, edits it through the locator or scene
 * kernel, or with an action of its own, then checks the database and often the recorded events.
 * Undo and redo are part of most checks, since an action keeps what it took out and must put the
 * same objects back. Two counters raised by destructors show who owns an element when the history
 * is dropped.
 */
#include "LocatorKernelSupport.h"

#include "database/shots/CqvPointConstraint.h"
#include "shots/CqvLocatorActions.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using lktest::Document;

namespace {

// Globals, because the counted elements are deleted by the database or by an action, out of the
// test's reach; only their destructors can report it.
int g_objectsDestroyed = 0;
int g_locatorsDestroyed = 0;

class CountingObject : public CsgLocator {
public:
    using CsgLocator::CsgLocator;
    ~CountingObject() override { ++g_objectsDestroyed; }
};

// The counterpart for the locator record itself. Scene object and record are separate heap
// objects, so each needs its own count.
class CountingLocator : public CqvLocator {
public:
    ~CountingLocator() override { ++g_locatorsDestroyed; }
};

// The document is a member, so each test gets a new one; its destructor clears the undo history
// while the kernels still exist.
class LocatorActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters outlive a fixture, so they start at zero again here, after the previous
        // test's document is gone.
        g_objectsDestroyed = 0;
        g_locatorsDestroyed = 0;
        shot1 = doc.AddShot(CqvVect3<double>(0.0, 0.0, 0.0));
        shot2 = doc.AddShot(CqvVect3<double>(1.0, 0.0, 0.0));
        shot3 = doc.AddShot(CqvVect3<double>(0.0, 1.0, 0.0));
    }
    // Takes entity ids, as AddLocator returns them, and looks up their scene objects. An id given
    // twice is looked up and added twice, which the ownership test uses.
    CqvCollection<CsgLocator*> List(std::initializer_list<std::int32_t> ids) {
        CqvCollection<CsgLocator*> list;
        for (std::int32_t id : ids)
            list.Add(doc.locators.GetLocator(id));
        return list;
    }
    // Expects the id of the locator record, from GetLocatorId(), not the entity id that GetMarker
    // takes. The keys 4 and 0 are the ones under which the document's AddLocator stores its
    // markers.
    bool HasMarker(std::int32_t shot, std::int32_t locatorId) {
        return doc.Db().GetMarkerDatabase().Contains(4, 0, shot, locatorId);
    }
    Document doc;
    std::int32_t shot1 = -1;
    std::int32_t shot2 = -1;
    std::int32_t shot3 = -1;
};

TEST_F(LocatorActionsTest, DeletingMarkersInOneShotKeepsLocatorsWithOtherMarkers) {
    const std::int32_t kept = doc.AddLocator(2, {shot1, shot2, shot3});
    const std::int32_t gone = doc.AddLocator(2, {shot2});
    // Read before the deletion: afterwards the entity of the second locator can no longer be
    // looked up.
    const std::int32_t keptLocator = doc.locators.GetLocator(kept)->GetLocatorId();
    const std::int32_t goneLocator = doc.locators.GetLocator(gone)->GetLocatorId();
    CsgLocator* goneObject = doc.locators.GetLocator(gone);
    // The count so far is also the index of the first event that the deletion publishes.
    const std::size_t events = doc.recorder.events.size();

    doc.locators.DeleteMarkers(List({kept, gone}), shot2);
    EXPECT_NE(doc.Db().GetEntity(kept), nullptr);
    EXPECT_TRUE(HasMarker(shot1, keptLocator));
    EXPECT_FALSE(HasMarker(shot2, keptLocator));
    EXPECT_TRUE(HasMarker(shot3, keptLocator));
    EXPECT_EQ(doc.Db().GetEntity(gone), nullptr);
    EXPECT_EQ(doc.Db().GetLocator(goneLocator), nullptr);
    EXPECT_FALSE(HasMarker(shot2, goneLocator));
    ASSERT_GT(doc.recorder.events.size(), events);
    const lktest::Event& removed = doc.recorder.events[events];
    EXPECT_EQ(removed.subId, CsgRemoveEntityNotifier::kSubId);
    // The event names both locators, although the entity of the first one stays in the database.
    EXPECT_EQ(removed.ids, (std::set<std::int32_t>{kept, gone}));

    doc.Actions().UndoGroup(0, false);
    // The same pointer is expected, not an equal copy: the action held on to the object while it
    // was out.
    EXPECT_EQ(doc.Db().GetEntity(gone), goneObject);
    EXPECT_NE(doc.Db().GetLocator(goneLocator), nullptr);
    EXPECT_TRUE(HasMarker(shot2, keptLocator));
    EXPECT_TRUE(HasMarker(shot2, goneLocator));
    // Shot 2 is at index 1 of the locator's shot list, so its marker was made with x = 10 + 1 =
    // 11.
    EXPECT_DOUBLE_EQ(doc.locators.GetMarker(shot2, kept)->x, 11.0);

    doc.Actions().RedoGroup();
    EXPECT_EQ(doc.Db().GetEntity(gone), nullptr);
    EXPECT_FALSE(HasMarker(shot2, keptLocator));
}

TEST_F(LocatorActionsTest, DeletingRightAngleLocatorDeletesConstraintInSameGroup) {
    doc.SetProgressive(true);
    const std::int32_t a = doc.AddLocator(2, {shot1});
    const std::int32_t b = doc.AddLocator(2, {shot1});
    const std::int32_t c = doc.AddLocator(2, {shot1});
    auto* right = new CqvPointConstraint(CqvPointConstraint::kRightAngle);
    for (std::int32_t id : {a, b, c})
        right->AddLocatorId(id);
    // This relation names the deleted locator too, but it is not a right angle and must survive
    // the deletion.
    auto* share = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
    share->AddLocatorId(b);
    const std::int32_t rightId = doc.locators.AddGeometricConstraint(right);
    const std::int32_t shareId = doc.locators.AddGeometricConstraint(share);
    // Cleared after the setup, so that the flag found set below comes from the deletion.
    doc.sceneKernel.SetNeedsRecalibration(false);
    doc.locators.DeleteSelectedMarkers(List({b}));
    EXPECT_EQ(doc.Db().GetGeometricConstraint(rightId), nullptr);
    EXPECT_EQ(doc.Db().GetGeometricConstraint(shareId), share);
    EXPECT_EQ(doc.Db().GetEntity(b), nullptr);
    // One run for the whole deletion, though a locator and a constraint go together.
    EXPECT_EQ(doc.calibrations, 1);
    EXPECT_TRUE(doc.sceneKernel.NeedsRecalibration());

    // A single group undo has to bring back both the constraint and the locator.
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(doc.Db().GetGeometricConstraint(rightId), right);
    EXPECT_NE(doc.Db().GetEntity(b), nullptr);
}

// Deleting a locator object that point relations name: the project still
// saves; a shared coordinate keeps its other locator, a right angle that lost
// one of its three is left out; undoing the deletion writes both again.
TEST_F(LocatorActionsTest, ProjectSavesAfterDeletingALocatorThatRelationsName) {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string.
    std::string folder = (std::filesystem::temp_directory_path() / "tfrelations-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/project.qvi";
    const std::int32_t a = doc.AddLocator(2, {shot1});
    const std::int32_t b = doc.AddLocator(2, {shot1});
    const std::int32_t c = doc.AddLocator(2, {shot1});
    auto* share = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
    share->SetAxis(2, 0.5);
    share->AddLocatorId(a);
    share->AddLocatorId(b);
    auto* right = new CqvPointConstraint(CqvPointConstraint::kRightAngle);
    for (std::int32_t id : {a, b, c})
        right->AddLocatorId(id);
    doc.locators.AddGeometricConstraint(share);
    doc.locators.AddGeometricConstraint(right);
    // The relations and the locator ids they name, as saved.
    const auto saved = [&] {
        // A failed save gives a text that matches no expected list, so it shows up in the
        // comparison.
        if (!doc.Db().SaveQvml(CqvString(path.c_str()), 2, -1, false))
            return std::string("(not saved)");
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string out;
        // Takes the quoted value of the ll attribute after each tag start; the 4 skips the
        // characters ll=" themselves. A value of 1 2 becomes [1 2], and the relations follow each
        // other in file order.
        for (std::size_t at = text.find("<PREL"); at != std::string::npos; at = text.find("<PREL", at + 1)) {
            const std::size_t ll = text.find("ll=\"", at);
            out += "[" + text.substr(ll + 4, text.find('"', ll + 4) - ll - 4) + "]";
        }
        return out;
    };
    // Locators 1, 2 and 3; index lists write runs as ranges.
    EXPECT_EQ(saved(), "[1 2][1-3]");
    // This deletion goes through the scene kernel, not through the locator kernel's marker
    // deletion.
    doc.sceneKernel.DeleteObject(b);
    ASSERT_EQ(doc.Db().GetEntity(b), nullptr);
    EXPECT_EQ(saved(), "[1]");
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(saved(), "[1 2][1-3]");
    std::filesystem::remove_all(folder);
}

TEST_F(LocatorActionsTest, FindRightAngleLooksAtTheFirstThreeLocators) {
    // No markers are needed, because the search is by locator id.
    const std::int32_t ids[4] = {doc.AddLocator(2, {}), doc.AddLocator(2, {}), doc.AddLocator(2, {}),
                                 doc.AddLocator(2, {})};
    auto* right = new CqvPointConstraint(CqvPointConstraint::kRightAngle);
    for (std::int32_t id : ids)
        right->AddLocatorId(id);
    const std::int32_t rightId = doc.locators.AddGeometricConstraint(right);
    std::set<std::int32_t> found;
    // The fourth locator is named by the constraint but lies beyond the first three, so the set
    // stays empty and can be used again for the third.
    doc.locators.FindRightAngleConstraints({ids[3]}, found);
    EXPECT_TRUE(found.empty());
    doc.locators.FindRightAngleConstraints({ids[2]}, found);
    EXPECT_EQ(found, std::set<std::int32_t>{rightId});
}

// The action that holds elements out of the database deletes them; the
// database deletes those it holds.
TEST_F(LocatorActionsTest, ActionsFreeExactlyWhatIsOutOfTheDatabase) {
    auto* object = new CountingObject(&doc.Db());
    const std::int32_t id = doc.AddLocator(2, {shot1}, object, new CountingLocator);
    // The same locator is listed twice and must still be taken out, and later destroyed, just
    // once.
    doc.locators.DeleteMarkers(List({id, id}), -1);
    // Deleting only moves the object to the action, which needs it for an undo.
    EXPECT_EQ(g_objectsDestroyed, 0);
    doc.main.ClearUndoHistory();
    EXPECT_EQ(g_objectsDestroyed, 1);
    EXPECT_EQ(g_locatorsDestroyed, 1);

    auto* object2 = new CountingObject(&doc.Db());
    const std::int32_t id2 = doc.AddLocator(2, {shot1}, object2, new CountingLocator);
    doc.locators.DeleteMarkers(List({id2}), -1);
    // The undo hands the object back to the database, so dropping the history must leave the count
    // at 1, from the first object.
    doc.Actions().UndoGroup(0, false);
    doc.main.ClearUndoHistory();
    EXPECT_EQ(g_objectsDestroyed, 1);
    EXPECT_EQ(doc.Db().GetEntity(id2), object2);

    // An undone added locator is the action's; a done one the database's.
    const std::int32_t added = doc.locators.AddLocator(CqvVect3<double>(0.0, 0.0, 1.0));
    ASSERT_NE(doc.locators.GetLocator(added), nullptr);
    doc.Actions().UndoGroup(0, false);
    doc.main.ClearUndoHistory();
    EXPECT_EQ(doc.Db().GetEntity(added), nullptr);
}

TEST_F(LocatorActionsTest, AddMarkerActionPublishesAndUndoes) {
    const std::int32_t id = doc.AddLocator(2, {shot1});
    const std::size_t events = doc.recorder.events.size();
    doc.locators.AddMarker(CqvVect2<double>(7.0, 8.0), shot2, id);
    ASSERT_NE(doc.locators.GetMarker(shot2, id), nullptr);
    ASSERT_GT(doc.recorder.events.size(), events);
    // A new marker is announced as an added entity, under the entity id of its locator.
    EXPECT_EQ(doc.recorder.events[events].subId, CsgAddEntityNotifier::kSubId);
    EXPECT_EQ(doc.recorder.events[events].ids, std::set<std::int32_t>{id});
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(doc.locators.GetMarker(shot2, id), nullptr);
    // The undo removes just the new marker; the one in shot 1 was there before.
    EXPECT_NE(doc.locators.GetMarker(shot1, id), nullptr);
}

// A locator holds one marker per shot. The kernel's add refuses a second
// one there, as the marker tool does; an add action that replaces a marker
// all the same gives the older one back on undo.
TEST_F(LocatorActionsTest, AddingAMarkerWhereOneIsKeepsTheOlderOne) {
    const std::int32_t id = doc.AddLocator(2, {shot1, shot2});
    // A copy, since the marker behind the pointer is about to be replaced.
    const CqvMarker older = *doc.locators.GetMarker(shot2, id);
    const int undoSteps = doc.Actions().GetUndoCount();
    doc.locators.AddMarker(CqvVect2<double>(70.0, 80.0), shot2, id);
    // A refused add leaves no step behind, so the user has no empty undo.
    EXPECT_EQ(doc.Actions().GetUndoCount(), undoSteps);
    ASSERT_NE(doc.locators.GetMarker(shot2, id), nullptr);
    EXPECT_EQ(doc.locators.GetMarker(shot2, id)->x, older.x);

    // Performing the action directly goes past the refusal in AddMarker and reaches the replacing
    // case.
    doc.locators.PerformAction(new CmdbAddMarkerAction(CqvVect2<double>(70.0, 80.0), shot2, id), false);
    EXPECT_EQ(doc.locators.GetMarker(shot2, id)->x, 70.0);
    doc.Actions().Undo(1, false);
    const CqvMarker* back = doc.locators.GetMarker(shot2, id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, older.x);
    EXPECT_EQ(back->y, older.y);
    // The whole marker returns, not just its position: the residual was set to 0.5 * 2 = 1.0 for
    // the second shot, and a newly made marker would not carry it.
    EXPECT_EQ(back->residual, older.residual);
    doc.Actions().Redo(1);
    EXPECT_EQ(doc.locators.GetMarker(shot2, id)->x, 70.0);
}

} // namespace
