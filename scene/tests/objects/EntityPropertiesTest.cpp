/*
 * Sends property edits through a document's kernel and checks what reaches the entities, the undo
 * list, the notices and the refusal messages. The fixture's setters pack an id, a component and a
 * value into a request that names no entity, so the kernel applies it to the current selection;
 * the getter sends the same kind of request and returns it filled in. A test therefore inserts
 * entities, selects them, and then edits or reads. Some tests call the kernel's change methods
 * instead, which take the entity directly. The probe's log, the document's recorder and the
 * rejection recorder collect the side effects, and selecting clears the first two.
 */
#include "SceneKernelDocument.h"

#include "database/elements/CqvBoolProperty.h"
#include "database/elements/CqvDoubleProperty.h"
#include "database/elements/CqvIntProperty.h"
#include "database/elements/CqvStringProperty.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "scene/objects/CsgCube.h"
#include "scene/objects/CsgLocator.h"
#include "scene/kernel/CsgSetBoolPropertyAction.h"
#include "scene/kernel/CsgSetDoublePropertyAction.h"
#include "scene/kernel/CsgSetIntPropertyAction.h"
#include "scene/kernel/CsgSetStringPropertyAction.h"
#include "scene/kernel/CsgSetTransformPropertyAction.h"
#include "scene/graph/CsgTransformed.h"
#include "scene/graph/CsgWorldSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;
constexpr std::int32_t kIntId = 15000001;
constexpr std::int32_t kDoubleId = 15000002;
constexpr std::int32_t kBoolId = 15000003;
constexpr std::int32_t kStringId = 15000004;
// One id serves all named properties, and the request's component picks one by position, in the
// order they were added: 0 is "Rank", 1 is "Note".
constexpr std::int32_t kNamed = 15000499;

// A placed object with one property of each kind after its transform, and
// two named ones; it logs each change call with what the values were then.
class Probe : public CsgTransformed {
public:
    // Both pointers are borrowed and not freed here. The log may be null, but the document is read
    // whenever a log is given.
    Probe(std::vector<std::string>* log, SceneKernelDocument* doc) : m_log(log), m_doc(doc) {
        // Registration takes the addresses of members, which are already constructed when this
        // body runs. The probe must stay at one address while registered.
        RegisterProperty(kIntId, &count);
        RegisterProperty(kDoubleId, &height);
        RegisterProperty(kBoolId, &visible);
        RegisterProperty(kStringId, &label);
        AddProperty(new CqvIntProperty("Rank"), true);
        AddProperty(new CqvStringProperty("Note"), true);
    }
    // The base class reacts first, so the line shows the state after its handling. std::to_string
    // prints a double with six decimals and a bool as 0 or 1, hence texts such as "tx 0.000000
    // events 0 modified 0".
    void OnPropertyChanged(std::int32_t dataId) override {
        CsgTransformed::OnPropertyChanged(dataId);
        if (m_log != nullptr)
            // What subscribers and the document had seen at that moment.
            m_log->push_back("Changed " + std::to_string(dataId) + " tx " +
                             std::to_string(GetTransformParams().GetTranslation().x) + " events " +
                             std::to_string(m_doc->recorder.events.size()) + " modified " +
                             std::to_string(m_doc->Database().IsModified()));
    }
    // The tests also read and write these fields directly, past the kernel, to set starting values
    // and to check what an edit stored.
    CqvIntProperty count{"Count"};
    CqvDoubleProperty height{"Height"};
    CqvBoolProperty visible{"Visible"};
    CqvStringProperty label{"Label"};

private:
    std::vector<std::string>* m_log;
    SceneKernelDocument* m_doc;
};

// Subscribes on construction and copies each refusal's text into a string of its own, so the
// messages can be compared after the notifier is gone.
class RejectionRecorder : public CqvSubscriber {
public:
    RejectionRecorder() { Subscribe(CqvDataRejectedNotifier::kClassId); }
    void Notify(CqvNotifier& notifier) override {
        if (auto* rejected = dynamic_cast<CqvDataRejectedNotifier*>(&notifier))
            messages.emplace_back(rejected->GetMessage().ToCharString());
    }
    std::vector<std::string> messages;
};

class EntityProperties : public ::testing::Test {
protected:
    // The starting values 5 and 2.0 are what later undo checks expect to find again. They are
    // written before insertion and straight into the fields, so they leave no undo step.
    Probe* AddProbe() {
        auto* probe = new Probe(&log, &doc);
        probe->count.m_value = 5;
        probe->height.m_value = 2.0;
        doc.kernel.InsertEntity(probe, false, false, -1);
        return probe;
    }
    // Adds to the selection without emptying it; a test that switches to another entity calls
    // DeselectAll first. The clearing comes last so that notices caused by selecting do not count
    // in the test. Refusal messages are not cleared here.
    void Select(std::initializer_list<CqvEntity*> entities) {
        for (CqvEntity* e : entities)
            doc.scene.SelectEntity(e, false);
        doc.recorder.Clear();
        log.clear();
    }
    // A component of -1 addresses a plain property. For the transform id 15000000 the components
    // run 0-2 translation, 3-5 rotation, 6-8 scaling and 9-11 pivot.
    void SetInt(std::int32_t id, std::int32_t value, std::int32_t param = -1) {
        CqvDataControl request;
        request.Init(id, -1, param);
        request.SetInt(value);
        doc.kernel.SetValue(request);
    }
    void SetDouble(std::int32_t id, double value, std::int32_t param = -1) {
        CqvDataControl request;
        request.Init(id, -1, param);
        request.SetDouble(value);
        doc.kernel.SetValue(request);
    }
    // The kernel writes its answer into the request itself. Check IsEnabled or HasDouble before
    // using the value, since a selection without a common value yields none.
    CqvDataControl Get(std::int32_t id, std::int32_t param = -1) {
        CqvDataControl request;
        request.Init(id, -1, param);
        doc.kernel.GetValue(request);
        return request;
    }

    SceneKernelDocument doc;
    std::vector<std::string> log;
    RejectionRecorder rejections;
};

// Compared letter for letter with the published text. The case table keeps c_str() pointers into
// these strings, so they must outlive it, as namespace-scope constants do.
const std::string kIntMessage = "This value must be an integer between 1 and 40.";
const std::string kDoubleMessage = "This value must be greater than 0.";

} // namespace

// The rows share one probe and accepted values stay in place, so the order of rows matters: the
// last accepted row for each property decides the values checked after the loop.
TEST_F(EntityProperties, RefusedValuesPublishTheirMessageAndBuildNoAction) {
    struct Case {
        const char* name;
        std::int32_t id;
        std::int32_t param;
        bool integer;
        double value;
        const char* message; // null: accepted
    };
    // NaN compares false with everything, so a check written as "refuse if value <= limit" would
    // let it through. The table covers it for a plain double and for a translation, where negative
    // numbers are otherwise fine.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"int 0", kIntId, -1, true, 0, kIntMessage.c_str()},
        {"int 1", kIntId, -1, true, 1, nullptr},
        {"int 40", kIntId, -1, true, 40, nullptr},
        {"int 41", kIntId, -1, true, 41, kIntMessage.c_str()},
        {"double 0.001", kDoubleId, -1, false, 0.001, kDoubleMessage.c_str()},
        {"double 0.0011", kDoubleId, -1, false, 0.0011, nullptr},
        {"double NaN", kDoubleId, -1, false, nan, kDoubleMessage.c_str()},
        {"double infinite", kDoubleId, -1, false, std::numeric_limits<double>::infinity(), kDoubleMessage.c_str()},
        {"scaling 0", 15000000, 6, false, 0, kDoubleMessage.c_str()},
        {"scaling 0.001", 15000000, 7, false, 0.001, kDoubleMessage.c_str()},
        {"scaling 0.002", 15000000, 8, false, 0.002, nullptr},
        {"translation NaN", 15000000, 1, false, nan, kDoubleMessage.c_str()},
        {"translation -5", 15000000, 1, false, -5, nullptr},
    };
    Probe* probe = AddProbe();
    Select({probe});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, because a refusal must leave exactly one message.
        rejections.messages.clear();
        const int steps = doc.Actions().GetUndoCount();
        // A copy, not a reference: it has to keep the transform from before the edit for the
        // comparison below.
        const CsgTransformParams transform = probe->GetTransformParams();
        if (c.integer)
            SetInt(c.id, static_cast<std::int32_t>(c.value), c.param);
        else
            SetDouble(c.id, c.value, c.param);
        if (c.message == nullptr) {
            EXPECT_TRUE(rejections.messages.empty());
            EXPECT_EQ(doc.Actions().GetUndoCount(), steps + 1);
        } else {
            EXPECT_EQ(rejections.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(doc.Actions().GetUndoCount(), steps);
            EXPECT_TRUE(probe->GetTransformParams() == transform);
        }
    }
    // Count goes from 5 to 1 to 40; the refused 0 and 41 leave no trace.
    EXPECT_EQ(probe->count.m_value, 40);
    EXPECT_DOUBLE_EQ(probe->height.m_value, 0.0011);
    EXPECT_DOUBLE_EQ(probe->GetTransformParams().GetScaling().z, 0.002);
    EXPECT_DOUBLE_EQ(probe->GetTransformParams().GetTranslation().y, -5);
    // A component past the pivot's three changes nothing.
    const int steps = doc.Actions().GetUndoCount();
    // An unknown component differs from a refused value: it is dropped without any message.
    rejections.messages.clear();
    SetDouble(15000000, 3.0, 12);
    EXPECT_EQ(doc.Actions().GetUndoCount(), steps);
    EXPECT_TRUE(rejections.messages.empty());
}

TEST_F(EntityProperties, MultipleSelectionShowsOnlyACommonValue) {
    auto* a = new CsgCube(2.0f, 1, 1, 1);
    auto* b = new CsgCube(2.0f, 1, 1, 1);
    doc.kernel.InsertEntity(a, false, false, -1);
    doc.kernel.InsertEntity(b, false, false, -1);
    Select({a, b});
    // The size is offered for editing only while a cube is unedited, so the checks below depend on
    // this.
    ASSERT_TRUE(a->IsUnedited());
    b->SetSize(2.0f);
    CqvDataControl same = Get(CsgCube::kSizeId);
    EXPECT_TRUE(same.IsEnabled());
    EXPECT_DOUBLE_EQ(same.GetDouble(), 2.0);

    // Within 1e-10 is the same value.
    static_cast<CqvDoubleProperty*>(b->GetPropertyById(CsgCube::kSizeId))->m_value = 2.0 + 5e-11;
    // The sizes differ by 5e-11, half the tolerance. The value goes straight into the property
    // because a float near 2 cannot express so small a difference.
    EXPECT_TRUE(Get(CsgCube::kSizeId).IsEnabled());
    b->SetSize(3.0f);
    CqvDataControl differ = Get(CsgCube::kSizeId);
    EXPECT_FALSE(differ.IsEnabled());
    // A disabled answer carries no number at all, rather than the size of one of the cubes.
    EXPECT_FALSE(differ.HasDouble());

    b->SetSize(2.0f);
    // The sizes are equal again, so what disables the answer now is the edited state of a single
    // cube in the selection.
    a->SetUnedited(false);
    EXPECT_FALSE(Get(CsgCube::kSizeId).IsEnabled());
    EXPECT_FALSE(Get(Csg3DPrimitive::kXSubdivisionsId).IsEnabled());
    // The transform stays editable.
    EXPECT_TRUE(Get(15000000, 0).IsEnabled());
}

// In the rows below the locator lets just its translation be edited, while the coordinate system
// also accepts rotation; scaling and pivot are read-only for both.
TEST_F(EntityProperties, LocatorAndCoordinateSystemShowReadOnlyComponents) {
    auto* locator = new CsgLocator(&doc.Database());
    auto* space = new CsgWorldSpace;
    doc.kernel.InsertEntity(locator, false, false, -1);
    doc.kernel.InsertEntity(space, false, false, -1);
    struct Case {
        CqvEntity* entity;
        int param;
        bool readOnly;
    };
    const std::vector<Case> cases = {{locator, 0, false}, {locator, 3, true}, {locator, 6, true},
                                     {locator, 10, true}, {space, 0, false},  {space, 4, false},
                                     {space, 7, true},    {space, 11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        // Without this the previous row's entity would stay selected, and the answer would cover
        // both.
        doc.scene.DeselectAll();
        Select({c.entity});
        CqvDataControl answer = Get(15000000, c.param);
        EXPECT_TRUE(answer.IsEnabled());
        // The read-only flag may be absent from an answer; absent counts as editable.
        EXPECT_EQ(answer.HasReadOnly() && answer.IsReadOnly(), c.readOnly);
    }
    // A scaling edit on the coordinate system changes nothing.
    doc.scene.DeselectAll();
    Select({space});
    const int steps = doc.Actions().GetUndoCount();
    SetDouble(15000000, 4.0, 6);
    EXPECT_EQ(doc.Actions().GetUndoCount(), steps);
    EXPECT_DOUBLE_EQ(space->GetTransformParams().GetScaling().x, 1.0);
}

TEST_F(EntityProperties, RotationOfTwoObjectsIsOneGroupOfTwoActions) {
    Probe* a = AddProbe();
    Probe* b = AddProbe();
    CsgTransformParams moved;
    moved.SetTranslation({1, 2, 3});
    moved.SetRotation({0, 0.5, 0});
    // Written past the kernel, so this placement adds no undo step to the two counted below.
    b->GetTransformParams() = moved;
    Select({a, b});
    // Rotations are entered in degrees and stored in radians: 90 becomes pi / 2. Just the x
    // component is replaced, so b keeps its own translation and its y rotation of 0.5.
    SetDouble(15000000, 90.0, 3);
    EXPECT_EQ(doc.Actions().GetUndoCount(), 2);
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, -1);
    // Two steps under one label: the label list counts groups, the undo count single actions.
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_NEAR(a->GetTransformParams().GetRotation().x, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(b->GetTransformParams().GetRotation().x, std::numbers::pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(b->GetTransformParams().GetTranslation().x, 1.0);
    EXPECT_DOUBLE_EQ(b->GetTransformParams().GetTranslation().z, 3.0);
    EXPECT_DOUBLE_EQ(b->GetTransformParams().GetRotation().y, 0.5);
    // Both objects now share the x rotation, so a common value exists, and it is converted back to
    // degrees.
    EXPECT_NEAR(Get(15000000, 3).GetDouble(), 90.0, 1e-9);
    doc.Actions().UndoGroup(0, false);
    EXPECT_DOUBLE_EQ(a->GetTransformParams().GetRotation().x, 0.0);
    EXPECT_TRUE(b->GetTransformParams() == moved);
}

// The selection is worked through in order: a takes 0.5, the cube refuses it with the integer
// message, and c is not reached and keeps 2.0. What was done before the refusal is not rolled
// back.
TEST_F(EntityProperties, RefusalAtTheSecondEntityKeepsTheFirstChangeAndClosesTheGroup) {
    Probe* a = AddProbe();
    auto* b = new CsgCube(2.0f, 1, 1, 1);
    doc.kernel.InsertEntity(b, false, false, -1);
    Probe* c = AddProbe();
    // The cube's id 15000002 is an integer: the value passes the double
    // check of the probes only.
    Select({a, b, c});
    SetDouble(kDoubleId, 0.5);
    ASSERT_EQ(a->height.m_value, 0.5);
    EXPECT_DOUBLE_EQ(c->height.m_value, 2.0);
    EXPECT_EQ(doc.Actions().GetUndoCount(), 1);
    EXPECT_EQ(rejections.messages, std::vector<std::string>{kIntMessage});
    // The group is closed: the next change is a step of its own.
    doc.scene.DeselectAll();
    Select({c});
    SetDouble(kDoubleId, 0.7);
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, -1);
    // Had the first group stayed open, the second change would have joined it and one label would
    // be listed.
    EXPECT_EQ(labels.size(), 2u);
}

TEST_F(EntityProperties, ActionsAlternateBetweenTwoValuesThroughTheKernelWrites) {
    Probe* probe = AddProbe();
    probe->label.m_value = "old";
    Select({probe});
    // Reset after the setup, so that the logged flag shows whether the entity is told before or
    // after the document is marked modified.
    doc.Database().SetModified(false);

    doc.kernel.ChangeIntProperty(probe, kIntId, 7);
    // The entity first, then the notice, then the modified flag.
    EXPECT_EQ(log, (Texts{"Changed 15000001 tx 0.000000 events 0 modified 0"}));
    EXPECT_EQ(doc.Events(), (Texts{"Data 15000001/31"}));
    EXPECT_TRUE(doc.Database().IsModified());
    doc.Actions().Undo(1, false);
    EXPECT_EQ(probe->count.m_value, 5);
    doc.Actions().Redo(1);
    EXPECT_EQ(probe->count.m_value, 7);

    doc.kernel.ChangeStringProperty(probe, kStringId, "new");
    doc.kernel.ChangeBoolProperty(probe, kBoolId, true);
    doc.kernel.ChangeDoubleProperty(probe, kDoubleId, 4.5);
    // Takes back the string, bool and double changes together; the count stays at 7.
    doc.Actions().Undo(3, false);
    EXPECT_EQ(probe->label.m_value, CqvString("old"));
    EXPECT_FALSE(probe->visible.m_value);
    EXPECT_DOUBLE_EQ(probe->height.m_value, 2.0);
    doc.Actions().Redo(3);
    EXPECT_EQ(probe->label.m_value, CqvString("new"));
    EXPECT_TRUE(probe->visible.m_value);
    EXPECT_DOUBLE_EQ(probe->height.m_value, 4.5);

    // The transform write tells the entity while the old transform stands.
    log.clear();
    doc.recorder.Clear();
    CsgTransformParams moved;
    moved.SetTranslation({3, 0, 0});
    doc.Database().SetModified(false);
    doc.kernel.ChangeTransformProperty(probe, 15000000, moved);
    EXPECT_EQ(log, (Texts{"Changed 15000000 tx 0.000000 events 0 modified 0"}));
    EXPECT_DOUBLE_EQ(probe->GetTransformParams().GetTranslation().x, 3.0);
    EXPECT_EQ(doc.Events(), (Texts{"Data 15000000/31"}));
    doc.Actions().Undo(1, false);
    EXPECT_DOUBLE_EQ(probe->GetTransformParams().GetTranslation().x, 0.0);
    // A write of the value already there still writes and publishes.
    doc.recorder.Clear();
    // The count is still 7 from the earlier redo, as undoing the transform did not touch it, so
    // this writes an equal value.
    doc.kernel.ChangeIntProperty(probe, kIntId, 7);
    EXPECT_EQ(doc.Events(), (Texts{"Data 15000001/31"}));
}

TEST_F(EntityProperties, NamedPropertiesGoThroughTheNamedIdBothWays) {
    Probe* probe = AddProbe();
    Select({probe});
    SetInt(kNamed, 99, 0);
    EXPECT_EQ(static_cast<CqvIntProperty*>(probe->FindProperty("Rank"))->m_value, 99);
    EXPECT_EQ(log.size(), 1u);
    // rfind with start position 0 tests for a prefix. The modified flag at the end of the line is
    // left out, as this test does not reset it beforehand.
    EXPECT_EQ(log[0].rfind("Changed 15000499 tx 0.000000 events 0", 0), 0u);
    EXPECT_EQ(doc.Events(), (Texts{"Data 15000499/31"}));
    EXPECT_EQ(Get(kNamed, 0).GetInt(), 99);
    log.clear();
    doc.recorder.Clear();
    doc.Actions().Undo(1, false);
    EXPECT_EQ(static_cast<CqvIntProperty*>(probe->FindProperty("Rank"))->m_value, 0);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Changed 15000499 tx 0.000000 events 0", 0), 0u);
    EXPECT_EQ(doc.Events(), (Texts{"Data 15000499/31"}));
    // A position with no property changes nothing.
    SetInt(kNamed, 5, 7);
    // Zero because the one earlier step was undone above and the edit at position 7 added none.
    EXPECT_EQ(doc.Actions().GetUndoCount(), 0);
    EXPECT_FALSE(Get(kNamed, 7).IsEnabled());
    // Strings by name keep the value read before.
    CqvDataControl request;
    request.Init(kNamed, -1, 1);
    request.SetString("hello");
    doc.kernel.SetValue(request);
    doc.Actions().Undo(1, false);
    EXPECT_EQ(static_cast<CqvStringProperty*>(probe->FindProperty("Note"))->m_value, CqvString(""));
    doc.Actions().Redo(1);
    EXPECT_EQ(Get(kNamed, 1).GetString(), CqvString("hello"));
}
