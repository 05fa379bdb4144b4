/*
 * Checks the locator kernel from two sides: the values it answers and accepts by id, and the edits
 * it makes to locators, markers and constraints. Value tests set the selection in the database,
 * send a CqvDataControl request and read the answer from it, since the selection decides what the
 * kernel answers. Edit tests project known 3-D points into the calibrated shots, feed the pixels
 * back as markers and compare the triangulated position. They then walk the undo history back and
 * forth. Recalibration is watched through the document's counter or a calibrator that only records
 * its calls.
 */
#include "LocatorKernelSupport.h"

#include "database/shots/CqvPointConstraint.h"
#include "database/elements/ElementIds.h"
#include "kernel/data/CqvDataControl.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/kernel/CsgCalibrator.h"
#include "scene/objects/CsgCube.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

using lktest::Document;

namespace {

// Keeps an unanswered request apart from an answer of zero; the value counts only when the flag is
// set.
struct Answer {
    bool answered;
    double value;
};

// The parameter picks a component where an id has several: for the marker position, 0 reads x and
// 1 reads y.
Answer ReadDouble(Document& doc, std::int32_t id, std::int32_t param = -1) {
    CqvDataControl request;
    request.Init(id, -1, param);
    doc.locators.GetValue(request);
    return {request.HasDouble(), request.GetDouble()};
}

// Replaces the selection rather than adding to it, so the kernel sees just the listed ids.
void Select(Document& doc, std::initializer_list<std::int32_t> ids) {
    doc.Db().ClearSelection();
    for (std::int32_t id : ids)
        doc.Db().AddToSelection(id);
}

// Takes the kind as a plain int, so that a test can also ask for one without a name. The result is
// a bare pointer that the tests hand on to AddGeometricConstraint.
CqvPointConstraint* MakeConstraint(int kind, std::initializer_list<int> locators) {
    auto* constraint = new CqvPointConstraint(kind);
    for (int id : locators)
        constraint->AddLocatorId(id);
    return constraint;
}

// The three camera centres are the origin, one unit along x and one unit along y, all looking down
// +z. Any two of them therefore have a baseline, which the triangulation tests rely on.
class LocatorKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        shot1 = doc.AddShot(CqvVect3<double>(0.0, 0.0, 0.0));
        shot2 = doc.AddShot(CqvVect3<double>(1.0, 0.0, 0.0));
        shot3 = doc.AddShot(CqvVect3<double>(0.0, 1.0, 0.0));
    }
    Document doc;
    std::int32_t shot1 = -1;
    std::int32_t shot2 = -1;
    std::int32_t shot3 = -1;
};

// Selections: one locator, two locators, a non-locator entity, none.
TEST_F(LocatorKernelTest, LocatorIdsAnswerOnlyForOneSelectedLocator) {
    // Two markers here, so that an answered shot list has two entries and can't be confused with
    // an empty one.
    const std::int32_t locator = doc.AddLocator(3, {shot1, shot3});
    const std::int32_t other = doc.AddLocator(2, {shot2});
    auto* cube = new CsgCube(CqvVect3<double>(), 1.0f, 1, 1, 1);
    // An entity that can be selected but is no locator.
    const std::int32_t cubeId = doc.sceneKernel.InsertEntity(cube, false, false, -1);

    struct Case {
        const char* name;
        std::vector<std::int32_t> selection;
        bool answered;
    };
    const Case cases[] = {
        {"one locator", {locator}, true},
        {"two locators", {locator, other}, false},
        {"a non-locator", {cubeId}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection lives in the document and would otherwise carry over from the previous
        // case.
        doc.Db().ClearSelection();
        for (std::int32_t id : c.selection)
            doc.Db().AddToSelection(id);
        CqvDataControl list;
        list.Init(CqvLocatorKernel::kShotListId);
        doc.locators.GetValue(list);
        // Unanswered means an empty list, not a failure.
        EXPECT_EQ(list.GetItemCount(), c.answered ? 2 : 0);
        EXPECT_EQ(ReadDouble(doc, CqvLocatorKernel::kMarkerXYId, 0).answered, c.answered);
        EXPECT_EQ(ReadDouble(doc, CqvLocatorKernel::kMeanResidualId).answered, c.answered);
        CqvDataControl type;
        type.Init(CqvLocatorKernel::kCalibrationLocatorId);
        doc.locators.GetValue(type);
        // Asks whether a bool was set at all, because an unset one could pass for a locator that
        // isn't used for calibration.
        EXPECT_EQ(type.HasBool(), c.answered);
    }
}

TEST_F(LocatorKernelTest, ShotListResetsCurrentShotAndMarkerValuesFollowIt) {
    const std::int32_t locator = doc.AddLocator(3, {shot1, shot3});
    Select(doc, {locator});
    CqvDataControl set;
    set.Init(CqvLocatorKernel::kCurrentShotId);
    // The shot id travels in the pointer field; the step through intptr_t widens it to pointer
    // size first.
    set.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(shot3)));
    doc.locators.SetValue(set);
    EXPECT_EQ(doc.locators.GetCurrentShot(), shot3);
    // Shot 3 is second in the locator's list, so its marker has x = 10 + 1, y = 20 and residual
    // 0.5 * 2 = 1.0. The mean over both markers is (0.5 + 1.0) / 2 = 0.75.
    EXPECT_DOUBLE_EQ(ReadDouble(doc, CqvLocatorKernel::kMarkerXYId, 0).value, 11.0);
    EXPECT_DOUBLE_EQ(ReadDouble(doc, CqvLocatorKernel::kMarkerXYId, 1).value, 20.0);
    EXPECT_DOUBLE_EQ(ReadDouble(doc, CqvLocatorKernel::kResidualId).value, 1.0);
    EXPECT_DOUBLE_EQ(ReadDouble(doc, CqvLocatorKernel::kMeanResidualId).value, 0.75);

    CqvDataControl list;
    list.Init(CqvLocatorKernel::kShotListId);
    // Reading the list has a side effect: it sets the current shot back to the locator's first
    // one. The values for shot 3 therefore have to be read before this request.
    doc.locators.GetValue(list);
    ASSERT_EQ(list.GetItemCount(), 2);
    // Entries are looked up by shot id, not by their position in the list.
    EXPECT_EQ(list.GetItemString(shot1), CqvString("Shot"));
    EXPECT_EQ(doc.locators.GetCurrentShot(), shot1);
    EXPECT_DOUBLE_EQ(ReadDouble(doc, CqvLocatorKernel::kMarkerXYId, 0).value, 10.0);
}

TEST_F(LocatorKernelTest, CalibrationFlagWritesTypeTwoOrThree) {
    // Types 1 and 3 read as true, 2 and 4 as false. Each case writes the opposite of what it read,
    // so the stored type has to change: true becomes 3 and false becomes 2, whichever type was
    // there before.
    const struct {
        int type;
        bool read;
        bool write;
        int written;
    } cases[] = {{1, true, false, 2}, {4, false, true, 3}, {2, false, true, 3}, {3, true, false, 2}};
    for (const auto& c : cases) {
        const std::int32_t id = doc.AddLocator(c.type, {shot1});
        Select(doc, {id});
        CqvDataControl get;
        get.Init(CqvLocatorKernel::kCalibrationLocatorId);
        doc.locators.GetValue(get);
        EXPECT_EQ(get.GetBool(), c.read) << c.type;
        CqvDataControl set;
        set.Init(CqvLocatorKernel::kCalibrationLocatorId);
        set.SetBool(c.write);
        doc.locators.SetValue(set);
        EXPECT_EQ(doc.locators.GetLocator(id)->GetLocator()->m_type, c.written) << c.type;
    }
}

TEST_F(LocatorKernelTest, ConstraintIdsFollowTheSelectedConstraint) {
    const std::int32_t a = doc.AddLocator(3, {shot1});
    const std::int32_t b = doc.AddLocator(3, {shot1});
    const std::int32_t c = doc.AddLocator(3, {shot1});
    // The name is set now because the rename further down must return to it on undo.
    auto* right = MakeConstraint(CqvPointConstraint::kRightAngle, {a, b, c});
    right->SetName("corner");
    auto* shareY = MakeConstraint(CqvPointConstraint::kSharedCoordinate, {a, b});
    // The axis counts from 1 here: 2 is y, which reads back as the text Share Y and the vector (0,
    // 1, 0).
    shareY->SetAxis(2, 0.0);
    auto* shareBad = MakeConstraint(CqvPointConstraint::kSharedCoordinate, {a});
    // An axis outside x, y and z must give the undefined text and a zero vector.
    shareBad->SetAxis(7, 0.0);
    auto* survey = MakeConstraint(CqvPointConstraint::kSurveyPoint, {c});
    survey->SetSurveyPoint(1.5, 2.5, 3.5);
    // A kind that the kernel has no text for, and no locators either: the locator list must come
    // back empty.
    auto* undefined = MakeConstraint(2, {});

    struct Case {
        // What the kernel should answer while this constraint is selected. The vector is the axis
        // direction for a shared coordinate and the point itself for a survey constraint; only the
        // survey coordinates can be edited.
        CqvPointConstraint* constraint;
        const char* text;
        double vector[3];
        bool enabled;
        int locators;
    };
    const Case cases[] = {
        {right, "Right Angle", {0.0, 0.0, 0.0}, false, 3},
        {shareY, "Share Y", {0.0, 1.0, 0.0}, false, 2},
        {shareBad, "UNDEF", {0.0, 0.0, 0.0}, false, 1},
        {survey, "Survey (X,Y,Z)", {1.5, 2.5, 3.5}, true, 1},
        {undefined, "UNDEF", {0.0, 0.0, 0.0}, false, 0},
    };
    for (const Case& k : cases) {
        // The constraints stay in the database for the rest of the test; the rename and survey
        // steps below select two of them again.
        const std::int32_t id = doc.locators.AddGeometricConstraint(k.constraint);
        ASSERT_NE(id, -1);
        Select(doc, {id});
        CqvDataControl kind;
        kind.Init(CqvLocatorKernel::kConstraintKindId);
        doc.locators.GetValue(kind);
        EXPECT_EQ(kind.GetString(), CqvString(k.text));
        for (int axis = 0; axis < 3; ++axis) {
            CqvDataControl v;
            // Relies on the ids for x, y and z following one another.
            v.Init(CqvLocatorKernel::kSurveyXId + axis);
            doc.locators.GetValue(v);
            EXPECT_DOUBLE_EQ(v.GetDouble(), k.vector[axis]) << k.text << axis;
            EXPECT_EQ(v.IsEnabled(), k.enabled) << k.text;
        }
        CqvDataControl names;
        names.Init(CqvLocatorKernel::kConstraintLocatorsId);
        doc.locators.GetValue(names);
        EXPECT_EQ(names.GetItemCount(), k.locators) << k.text;
    }

    // Renaming goes through an undoable step.
    Select(doc, {right->GetId()});
    CqvDataControl rename;
    rename.Init(CqvLocatorKernel::kConstraintNameId);
    rename.SetString(CqvString("square"));
    doc.locators.SetValue(rename);
    // The constraint object itself is changed, so the pointer from the setup shows the new name at
    // once.
    EXPECT_EQ(right->GetName(), CqvString("square"));
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(right->GetName(), CqvString("corner"));

    // Survey coordinates: written into a survey constraint, kept in the
    // kernel without a selected constraint.
    Select(doc, {survey->GetId()});
    CqvDataControl z;
    z.Init(CqvLocatorKernel::kSurveyZId);
    z.SetDouble(9.0);
    doc.locators.SetValue(z);
    // Only z was sent, and it lands in the selected constraint.
    EXPECT_DOUBLE_EQ(survey->GetSurveyPoint().z, 9.0);
    doc.Db().ClearSelection();
    // The same request is sent again, now with nothing selected, so the kernel has to hold the
    // value itself.
    doc.locators.SetValue(z);
    CqvDataControl again;
    again.Init(CqvLocatorKernel::kSurveyZId);
    doc.locators.GetValue(again);
    EXPECT_DOUBLE_EQ(again.GetDouble(), 9.0);
    // Without a selection the field stays open for input, unlike with a right angle or shared
    // coordinate selected.
    EXPECT_TRUE(again.IsEnabled());

    // Plain stored values and the fixed list.
    CqvDataControl list;
    list.Init(CqvLocatorKernel::kShareAxisListId);
    doc.locators.GetValue(list);
    ASSERT_EQ(list.GetItemCount(), 3);
    // List positions count from 0, so 2 is z here, while SetAxis(2) above means y.
    EXPECT_EQ(list.GetItemString(2), CqvString("Share Z"));
    CqvDataControl v12;
    v12.Init(CqvLocatorKernel::kValue12Id);
    v12.SetDouble(4.25);
    doc.locators.SetValue(v12);
    EXPECT_DOUBLE_EQ(ReadDouble(doc, CqvLocatorKernel::kValue12Id).value, 4.25);
}

TEST_F(LocatorKernelTest, ConstraintKeepsItsIdAcrossUndoAndRedo) {
    const std::int32_t a = doc.AddLocator(3, {shot1});
    auto* constraint = MakeConstraint(CqvPointConstraint::kSurveyPoint, {a});
    const std::int32_t id = doc.locators.AddGeometricConstraint(constraint);
    // The kind of an element can be told from its id.
    ASSERT_EQ(GetElementKind(id), kGeometricConstraintKind);
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(doc.Db().GetGeometricConstraint(id), nullptr);
    doc.Actions().RedoGroup();
    // The same object returns under the same id, so whatever refers to the id stays valid.
    EXPECT_EQ(doc.Db().GetGeometricConstraint(id), constraint);
    // Adding, undoing and redoing each publish at least one event; the last one belongs to the
    // redo.
    ASSERT_GE(doc.recorder.events.size(), 3u);
    const auto& last = doc.recorder.events.back();
    EXPECT_EQ(last.classId, 21000002);
    EXPECT_EQ(last.subId, 1);
    EXPECT_EQ(last.ids, std::set<std::int32_t>{id});

    // Deleting recalibrates only with the flag under progressive calibration.
    const struct {
        bool progressive;
        bool flag;
        int calibrations;
    } cases[] = {{false, true, 0}, {true, false, 0}, {true, true, 1}};
    // The undo at the end of each pass puts the constraint back, so that the next case has
    // something to delete. The counter is reset at the start because it belongs to the document,
    // not to the case.
    for (const auto& c : cases) {
        doc.SetProgressive(c.progressive);
        doc.calibrations = 0;
        doc.locators.DeleteGeometricConstraint(id, c.flag);
        EXPECT_EQ(doc.Db().GetGeometricConstraint(id), nullptr);
        EXPECT_EQ(doc.calibrations, c.calibrations);
        doc.Actions().UndoGroup(0, false);
        EXPECT_EQ(doc.Db().GetGeometricConstraint(id), constraint);
    }
}

TEST_F(LocatorKernelTest, AddedLocatorIsOneStepAndUndoRestoresTheSelection) {
    const std::int32_t before = doc.AddLocator(2, {shot1});
    // Something has to be selected beforehand, or the undo would have no selection to restore.
    doc.scene.SelectEntity(doc.Db().GetEntity(before), false);
    const std::int32_t id = doc.locators.AddLocatorWithMarker(CqvVect2<double>(5.0, 6.0), shot2, true);
    ASSERT_NE(id, -1);
    CsgLocator* object = doc.locators.GetLocator(id);
    ASSERT_NE(object, nullptr);
    // With the last argument true the new locator has type 3, which reads as a calibration
    // locator; AddLocator with a position gives type 2.
    EXPECT_EQ(object->GetLocator()->m_type, 3);
    // Found at position 0, that is, the name starts with this word; what follows it is left open.
    EXPECT_EQ(object->GetLocator()->GetName().Find(CqvString("Locator")), 0);
    ASSERT_NE(doc.locators.GetMarker(shot2, id), nullptr);
    EXPECT_DOUBLE_EQ(doc.locators.GetMarker(shot2, id)->x, 5.0);
    EXPECT_TRUE(doc.Db().IsSelected(id));
    EXPECT_FALSE(doc.Db().IsSelected(before));

    // Read while the object is in place, for the lookups after the undo.
    const std::int32_t locatorId = object->GetLocatorId();
    // One group undo must take away the entity, the locator record and its marker, and also select
    // the earlier locator again.
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(doc.Db().GetEntity(id), nullptr);
    EXPECT_EQ(doc.Db().GetLocator(locatorId), nullptr);
    EXPECT_FALSE(doc.Db().GetMarkerDatabase().Contains(4, 0, shot2, locatorId));
    EXPECT_TRUE(doc.Db().IsSelected(before));

    doc.Actions().RedoGroup();
    // Redo puts the same object back instead of building a second one.
    EXPECT_EQ(doc.Db().GetEntity(id), object);
    EXPECT_NE(doc.Db().GetLocator(locatorId), nullptr);
    EXPECT_NE(doc.locators.GetMarker(shot2, id), nullptr);
    EXPECT_TRUE(doc.Db().IsSelected(id));
    EXPECT_FALSE(doc.Db().IsSelected(before));
}

TEST_F(LocatorKernelTest, AddLocatorWithoutMarkerHasItsPosition) {
    const std::int32_t id = doc.locators.AddLocator(CqvVect3<double>(1.0, 2.0, 3.0));
    CsgLocator* object = doc.locators.GetLocator(id);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetLocator()->m_type, 2);
    EXPECT_TRUE(object->GetLocator()->m_hasPosition);
    // The position has to reach the scene object's transform, not only the locator record.
    EXPECT_DOUBLE_EQ(object->GetTransformParams().GetTranslation().z, 3.0);
    EXPECT_FALSE(object->HasMarkers());
}

TEST_F(LocatorKernelTest, AddLocatorFromMarkersIsOneStepAndTriangulates) {
    const CqvVect3<double> point(0.3, -0.2, 5.0);
    const CqvVect2<double> seen = doc.Project(shot1, point);
    const CqvVect2<double> in2 = doc.Project(shot2, point);
    const CqvVect2<double> in3 = doc.Project(shot3, point);
    std::map<int, CqvVect2<int>> matches;
    // Matches are keyed by the shot's counter, not by its full id, and hold whole pixels, hence
    // the rounding.
    matches[GetElementCounter(shot2)] =
        CqvVect2<int>(static_cast<int>(std::lround(in2.x)), static_cast<int>(std::lround(in2.y)));
    matches[GetElementCounter(shot3)] =
        CqvVect2<int>(static_cast<int>(std::lround(in3.x)), static_cast<int>(std::lround(in3.y)));
    doc.locators.AddLocatorFromMarkers(seen, shot1, matches);

    CsgLocator* object = nullptr;
    // The loop doesn't stop at a match, so the result is the last entity visited. That works
    // because the new locator is the only entity the test puts into the document; with another one
    // after it the pointer could end up null.
    CqvMapIterator<CqvEntity*> it = doc.Db().GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        object = dynamic_cast<CsgLocator*>(it.GetCurrent());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetLocator()->m_type, 2);
    ASSERT_TRUE(object->GetLocator()->m_hasPosition);
    // Rounded matches: within a pixel's worth at 5 units.
    EXPECT_NEAR(object->GetLocator()->m_x, point.x, 0.02);
    EXPECT_NEAR(object->GetLocator()->m_y, point.y, 0.02);
    // Depth gets a wider margin than x and y. With focal length 600 a pixel at depth 5 is 5 / 600,
    // about 0.008 units sideways, but over a baseline of 1 it is about 25 / 600, or 0.04 units, in
    // depth.
    EXPECT_NEAR(object->GetLocator()->m_z, point.z, 0.2);
    // The scene object must stand where the locator record says, with no rounding in between.
    EXPECT_NEAR(object->GetTransformParams().GetTranslation().x, object->GetLocator()->m_x, 1e-12);
    EXPECT_NE(doc.locators.GetMarker(shot3, object->GetId()), nullptr);

    const std::int32_t id = object->GetId();
    const std::int32_t locatorId = object->GetLocatorId();
    // One undo has to remove the locator with the given marker and the matched ones.
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(doc.Db().GetEntity(id), nullptr);
    EXPECT_FALSE(doc.Db().GetMarkerDatabase().Contains(4, 0, shot2, locatorId));
    EXPECT_FALSE(doc.Db().GetMarkerDatabase().Contains(4, 0, shot1, locatorId));
}

TEST_F(LocatorKernelTest, AddAndMoveMarkerRetriangulateFromCalibratedShots) {
    const CqvVect3<double> point(-0.4, 0.1, 4.0);
    const std::int32_t id = doc.AddLocator(2, {});
    // Projected pixels are used unrounded here, so the position can be checked to 1e-6.
    doc.locators.AddMarker(doc.Project(shot1, point), shot1, id);
    // This pointer is used through every undo and redo below: the locator was inserted by the
    // setup, and only its markers and position change.
    CqvLocator* locator = doc.locators.GetLocator(id)->GetLocator();
    EXPECT_FALSE(locator->m_hasPosition); // one view is not enough
    doc.locators.AddMarker(doc.Project(shot2, point), shot2, id);
    ASSERT_TRUE(locator->m_hasPosition);
    EXPECT_NEAR(locator->m_z, 4.0, 1e-6);

    // Along the first shot's ray, so that the views agree.
    const CqvVect3<double> moved(-0.6, 0.15, 6.0);
    // The point is 1.5 times the first one, (-0.4, 0.1, 4.0), and shot 1 sits at the origin. Its
    // marker thus fits both points, and moving the marker in shot 2 alone takes the depth from 4
    // to 6.
    CsgLocator* object = doc.locators.GetLocator(id);
    EXPECT_NEAR(object->GetTransformParams().GetTranslation().z, 4.0, 1e-6);
    doc.locators.MoveMarker(doc.Project(shot2, moved), shot2, id);
    EXPECT_NEAR(locator->m_z, 6.0, 1e-6);
    EXPECT_NEAR(object->GetTransformParams().GetTranslation().z, 6.0, 1e-6);
    // The locator's move, its transform and its 3-D point, is part of the
    // marker's undo step.
    doc.Actions().UndoGroup(0, false);
    // The marker is back at its old pixel, and the position checks that follow show that the
    // locator went with it in the same step.
    EXPECT_NEAR(doc.locators.GetMarker(shot2, id)->x, doc.Project(shot2, point).x, 1e-9);
    EXPECT_NEAR(object->GetTransformParams().GetTranslation().z, 4.0, 1e-6);
    EXPECT_NEAR(locator->m_z, 4.0, 1e-6);
    doc.Actions().RedoGroup();
    EXPECT_NEAR(object->GetTransformParams().GetTranslation().z, 6.0, 1e-6);
    EXPECT_NEAR(locator->m_z, 6.0, 1e-6);
    // Takes back the redone move, so that the next undo reaches the step that added the second
    // marker.
    doc.Actions().UndoGroup(0, false);
    // Undoing the second view's marker takes the point away again.
    doc.Actions().UndoGroup(0, false);
    EXPECT_FALSE(locator->m_hasPosition);
    doc.Actions().RedoGroup();
    // Redoing the marker has to restore the position as well, not just the view.
    EXPECT_TRUE(locator->m_hasPosition);
    EXPECT_NEAR(locator->m_z, 4.0, 1e-6);

    // A shot that does not exist takes no marker.
    const int undo = doc.main.GetUndoCount();
    // The id is well formed but names no shot; the add must be dropped before it leaves an undo
    // step.
    doc.locators.AddMarker(CqvVect2<double>(1.0, 1.0), (1 << 24) | 999, id);
    EXPECT_EQ(doc.main.GetUndoCount(), undo);
    // The document's AddLocator made this one with type 2 and progressive calibration was not
    // switched on, so all these edits only triangulate.
    EXPECT_EQ(doc.calibrations, 0);
}

// The locator's moves stay in the history beside the added locator they
// move: undone, redone and thrown away in either order, whoever owns the
// locator at that moment.
TEST_F(LocatorKernelTest, LocatorMovesFollowTheAddedLocatorThroughTheHistory) {
    const CqvVect3<double> point(0.3, -0.2, 5.0);
    const CqvVect2<double> in2 = doc.Project(shot2, point);
    std::map<int, CqvVect2<int>> matches;
    matches[GetElementCounter(shot2)] =
        CqvVect2<int>(static_cast<int>(std::lround(in2.x)), static_cast<int>(std::lround(in2.y)));
    doc.locators.AddLocatorFromMarkers(doc.Project(shot1, point), shot1, matches);
    CsgLocator* object = nullptr;
    CqvMapIterator<CqvEntity*> it = doc.Db().GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        object = dynamic_cast<CsgLocator*>(it.GetCurrent());
    ASSERT_NE(object, nullptr);
    const std::int32_t id = object->GetId();
    // The depth is taken from the object instead of assuming 5, because the match was rounded to
    // whole pixels. The history checks can then ask for exact equality.
    const double added = object->GetTransformParams().GetTranslation().z;
    // The target is 1.2 times the original point, on the same ray from shot 1, so only the marker
    // in shot 2 has to move.
    doc.locators.MoveMarker(doc.Project(shot2, CqvVect3<double>(0.36, -0.24, 6.0)), shot2, id);
    const double moved = object->GetTransformParams().GetTranslation().z;
    EXPECT_NEAR(moved, 6.0, 0.3);

    // Both undone: the added locator is out of the scene; both redone: the
    // same object is back where it was moved to.
    doc.Actions().UndoGroup(0, false);
    // The history runs backwards: the first undo takes back the move, this one the added locator.
    doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(doc.Db().GetEntity(id), nullptr);
    doc.Actions().RedoGroup();
    // Redo goes forwards, the add before the move, so the object first returns at its original
    // depth.
    ASSERT_EQ(doc.Db().GetEntity(id), object);
    EXPECT_DOUBLE_EQ(object->GetTransformParams().GetTranslation().z, added);
    doc.Actions().RedoGroup();
    EXPECT_DOUBLE_EQ(object->GetTransformParams().GetTranslation().z, moved);

    // Undone again and dropped by a new edit: the undone add deletes the
    // locator the undone moves still name.
    doc.Actions().UndoGroup(0, false);
    // Both steps are undone again, so the added locator belongs to its action when the next edit
    // drops them.
    doc.Actions().UndoGroup(0, false);
    const std::int32_t other = doc.locators.AddLocator(CqvVect3<double>(0.0, 0.0, 1.0));
    EXPECT_NE(doc.locators.GetLocator(other), nullptr);
    // The dropped steps must not leave the old locator behind or bring it back.
    EXPECT_EQ(doc.Db().GetEntity(id), nullptr);

    // Done, then the whole history dropped: the database keeps the locator.
    doc.locators.AddLocatorFromMarkers(doc.Project(shot1, point), shot1, matches);
    // This time the add is still done, so dropping its action must not delete what the database
    // now holds.
    doc.main.ClearUndoHistory();
    EXPECT_EQ(doc.main.GetUndoCount(), 0);
    EXPECT_NE(doc.locators.GetLocator(other), nullptr);
}

TEST_F(LocatorKernelTest, CalibrationMarkerRecalibratesUnderProgressiveCalibration) {
    doc.SetProgressive(true);
    // Type 3 is what makes the difference to the earlier marker tests: edits to a calibration
    // locator affect the cameras too.
    const std::int32_t id = doc.AddLocator(3, {shot1});
    // Cleared so that the flag checked below can only come from the new marker.
    doc.sceneKernel.SetNeedsRecalibration(false);
    doc.locators.AddMarker(CqvVect2<double>(3.0, 4.0), shot2, id);
    EXPECT_EQ(doc.calibrations, 1);
    EXPECT_TRUE(doc.sceneKernel.NeedsRecalibration());
    doc.locators.MoveMarker(CqvVect2<double>(5.0, 4.0), shot2, id);
    // Adding and moving cost one run each.
    EXPECT_EQ(doc.calibrations, 2);
}

// Without a run of its own the locator kernel recalibrates through the scene
// kernel: one quiet run, with factor 1 and the constraints.
TEST_F(LocatorKernelTest, MarkerEditRunsTheSceneKernelsQuietCalibration) {
    // The two arguments of a calibration call that the test looks at.
    struct Run {
        double factor;
        bool constraints;
    };
    // Stands in for the real calibrator: it notes the call, leaves points and cameras as they are
    // and returns 0. The notes go to a vector outside, because the instance is handed over as a
    // unique_ptr and is out of the test's hands.
    class Recording : public CsgCalibrator {
    public:
        explicit Recording(std::vector<Run>* runs) : m_runs(runs) {}
        std::int32_t Calibrate(Points*, Cameras*, Residuals*, CydDQualityReport*, CqvDatabase*, double factor,
                               bool constraints) override {
            m_runs->push_back({factor, constraints});
            return 0;
        }

    private:
        std::vector<Run>* m_runs;
    };
    std::vector<Run> runs;
    doc.sceneKernel.SetCalibratorFactory([&runs] { return std::make_unique<Recording>(&runs); });
    // An empty function takes away the counter that the document installs, so the locator kernel
    // has to turn to the scene kernel.
    doc.locators.SetCalibrator({});
    doc.SetProgressive(true);
    // Gives the scene eight more locators, each with a marker in both shots; type 1 also reads as
    // a calibration locator.
    for (int i = 0; i < 8; ++i)
        doc.AddLocator(1, {shot1, shot2});
    const std::int32_t id = doc.AddLocator(3, {shot1});
    doc.locators.AddMarker(CqvVect2<double>(3.0, 4.0), shot2, id);
    // Only the AddMarker call may start a run; the locators set up before it must not.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].factor, 1.0);
    EXPECT_TRUE(runs[0].constraints);
    // The run has to be over, with the scene kernel's busy state cleared, by the time AddMarker
    // returns.
    EXPECT_FALSE(doc.sceneKernel.IsCalibrating());
}

// A marker action for an entity that is not a locator changes nothing and
// publishes nothing.
TEST_F(LocatorKernelTest, MarkerActionOnNonLocatorChangesNothing) {
    const std::int32_t cube =
        doc.sceneKernel.InsertEntity(new CsgCube(CqvVect3<double>(), 1.0f, 1, 1, 1), false, false, -1);
    // Both counts are taken after the cube went in, so its own event isn't counted against the
    // marker calls.
    const int markers = doc.Db().GetMarkerDatabase().GetCount();
    const std::size_t events = doc.recorder.events.size();
    // The cube's id is valid and so is the shot; only the entity's type is wrong.
    doc.locators.AddMarker(CqvVect2<double>(1.0, 2.0), shot1, cube);
    doc.locators.MoveMarker(CqvVect2<double>(1.0, 2.0), shot1, cube);
    EXPECT_EQ(doc.Db().GetMarkerDatabase().GetCount(), markers);
    EXPECT_EQ(doc.recorder.events.size(), events);
}

} // namespace
