// Leaves, vector composites, modifiers, the observation table and the
// observation node.
#include "GraphTestSupport.h"

#include "calibration/graph/nodes/CqvENodeCompositeVector.h"
#include "calibration/graph/nodes/CqvENodeTransfo3dDefault.h"
#include "calibration/graph/residuals/CqvENode_ext.h"
#include "calibration/graph/visitors/CqvEVisitorLockSetter.h"
#include "calibration/graph/residuals/CqvObservationTable.h"
#include "foundation/geometry/RotationParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// leaf <- middle <- top, all evaluated.
struct Chain {
    // Members are initialised in the order they are declared, so hold must stay below top or it
    // would be given an unset pointer.
    Chain() : top(new CqvENodeCompositeVector(1)), middle(new CqvENodeCompositeVector(1)), hold(top) {
        top->SetSon(0, middle);
    }
    // Evaluating after the leaf is attached makes the chain valid; only from that state can a
    // later change be seen to invalidate it.
    void Attach(CqvENode* leaf) {
        middle->SetSon(0, leaf);
        top->Evaluate();
    }
    CqvENodeCompositeVector* top;
    CqvENodeCompositeVector* middle;
    RootHolder hold;
};

TEST(GraphLeaf, ChangesInvalidateUpToTheRoot) {
    struct Case {
        const char* name;
        double before;
        double after;
        bool invalidates;
    };
    // The change test has no tolerance: nextafter(1.0, 2.0) differs from 1.0 by one bit and still
    // counts. NaN on either side does not count as a change, which a plain != would not give,
    // since NaN is unequal to everything.
    const Case cases[] = {
        {"same value", 2.0, 2.0, false},
        {"different value", 2.0, 2.5, true},
        {"last bit", 1.0, std::nextafter(1.0, 2.0), true},
        {"NaN stored", 2.0, kNaN, false},
        {"value stored over NaN", kNaN, 3.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain;
        auto* leaf = new ScalarLeaf(c.before, true);
        chain.Attach(leaf);
        // Without this precondition the invalidating cases would pass even if SetData did nothing
        // to the fathers.
        ASSERT_TRUE(chain.top->IsValid());
        leaf->SetData(c.after);
        EXPECT_EQ(chain.top->IsValid(), !c.invalidates);
        EXPECT_EQ(chain.middle->IsValid(), !c.invalidates);
        // The value is stored either way.
        if (std::isnan(c.after))
            EXPECT_TRUE(std::isnan(*leaf->GetData()));
        else
            EXPECT_EQ(*leaf->GetData(), c.after);
        EXPECT_TRUE(leaf->IsInitialized());
    }

    // A vector leaf changes when any component does.
    Chain chain;
    auto* point = new CqvENodeLeaf<V3>(V3(1, 2, 3), true);
    chain.Attach(point);
    point->SetData(V3(1, 2, 3));
    EXPECT_TRUE(chain.top->IsValid());
    // Only z differs, 3 against 3.5, and that is enough to invalidate the whole chain.
    point->SetData(V3(1, 2, 3.5));
    EXPECT_FALSE(chain.top->IsValid());
}

TEST(GraphLeaf, SwitchesAndConstruction) {
    // A lone bool is the editable switch, not a value: the leaf reads 0.0, not 1.0, and counts as
    // uninitialised until SetData is called.
    ScalarLeaf* uninitialised = new ScalarLeaf(true);
    RootHolder hold(uninitialised);
    EXPECT_FALSE(uninitialised->IsInitialized());
    EXPECT_EQ(*uninitialised->GetData(), 0.0);
    uninitialised->SetLocked(true);
    EXPECT_TRUE(uninitialised->IsLocked());
    EXPECT_TRUE(uninitialised->IsEditable());
    // The two switches are independent: clearing editable leaves the lock as it was.
    uninitialised->SetEditable(false);
    EXPECT_TRUE(uninitialised->IsLocked());
    EXPECT_FALSE(uninitialised->IsEditable());
    // Storing the 0.0 it already holds still marks the leaf initialised, and neither the lock nor
    // the cleared editable switch stops the write.
    uninitialised->SetData(0.0);
    EXPECT_TRUE(uninitialised->IsInitialized());
}

TEST(GraphLeaf, CloneRules) {
    struct Case {
        const char* name;
        bool initialised;
        bool editable;
        bool locked;
    };
    const Case cases[] = {
        {"locked editable initialised", true, true, true},
        {"plain initialised", true, false, false},
        {"uninitialised editable", false, true, true},
    };
    // A clone takes over the value, the editable switch and the initialised state, but neither the
    // lock nor the fathers. The first and third cases set the lock so that losing it shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* father = new CqvENodeCompositeVector(1);
        RootHolder hold(father);
        auto* leaf = c.initialised ? new CqvENodeLeaf<V2>(V2(1.5, -2.0), c.editable)
                                   : new CqvENodeLeaf<V2>(c.editable);
        leaf->SetLocked(c.locked);
        father->SetSon(0, leaf);
        leaf->Evaluate();
        auto* clone = dynamic_cast<CqvENodeLeaf<V2>*>(leaf->Clone());
        ASSERT_NE(clone, nullptr);
        RootHolder holdClone(clone);
        // The source leaf has two fathers' worth of context here, its composite included, yet the
        // clone knows only the holder added just above.
        EXPECT_EQ(clone->GetFathers().size(), 1u); // only the holder
        EXPECT_FALSE(clone->IsLocked());
        EXPECT_EQ(clone->IsEditable(), c.editable);
        EXPECT_EQ(clone->IsInitialized(), c.initialised);
        EXPECT_EQ(clone->GetData()->x, c.initialised ? 1.5 : 0.0);
        EXPECT_EQ(clone->GetData()->y, c.initialised ? -2.0 : 0.0);
    }
}

TEST(GraphVectorNode, AssemblesItsLeaves) {
    auto* point = new Point3Node(false);
    RootHolder hold(point);
    // The three component leaves exist as soon as the node is built, and the constructor's false
    // is passed on to each as its editable switch.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(point->GetComponentLeaf(i), nullptr);
        EXPECT_FALSE(point->GetComponentLeaf(i)->IsEditable());
        EXPECT_FALSE(point->GetComponentLeaf(i)->IsInitialized());
    }
    EXPECT_STREQ(point->GetComponentLeaf(0)->GetName(), "x");
    EXPECT_STREQ(point->GetComponentLeaf(2)->GetName(), "z");
    EXPECT_FALSE(point->IsInitialized());
    SetVector(point, V3(1, 2, 3));
    EXPECT_TRUE(point->IsInitialized());
    point->Evaluate();
    EXPECT_EQ(point->GetData()->z, 3.0);
    // Writing to a component leaf invalidates the composite, whose own data shows the new value
    // only after the next Evaluate.
    point->GetComponentLeaf(1)->SetData(-4.0);
    EXPECT_FALSE(point->IsValid());
    point->Evaluate();
    EXPECT_EQ(point->GetData()->y, -4.0);

    // The array view of the composite never writes: its leaves are the
    // parameters.
    const double values[3] = {7, 8, 9};
    // Ignored by design of the node: x stays 1, not 7. To change a point, write to its leaves.
    point->SetFromArray(values, 0);
    EXPECT_EQ(point->GetData()->x, 1.0);
    double copy[4] = {};
    // The second argument is the start index in the target, so the values 1, -4, 3 land in copy[1]
    // to copy[3], which is why the array has four entries.
    point->CopyToArray(copy, 1);
    EXPECT_EQ(copy[1], 1.0);
    EXPECT_EQ(copy[2], -4.0);

    EXPECT_EQ(GetVectorComponentLeaf(point, 2), point->GetComponentLeaf(2));
    // An index past the last component gives null, and so does a node that is not a vector
    // composite, such as a plain leaf.
    EXPECT_EQ(GetVectorComponentLeaf(point, 3), nullptr);
    EXPECT_EQ(GetVectorComponentLeaf(point->GetComponentLeaf(0), 0), nullptr);

    // Clones share only the process-wide modifier.
    auto* clone = dynamic_cast<Point3Node*>(point->Clone());
    ASSERT_NE(clone, nullptr);
    RootHolder holdClone(clone);
    EXPECT_NE(clone->GetComponentLeaf(0), point->GetComponentLeaf(0));
    // Sons 0 to 2 are the component leaves and son 3 is the modifier. The leaves are duplicated,
    // while the modifier pointer is the same in both nodes.
    EXPECT_EQ(clone->GetSon(3), point->GetSon(3));
    clone->Evaluate();
    EXPECT_EQ(clone->GetData()->y, -4.0);
}

TEST(GraphValue, RotationHolderArrayViewIsARotationVector) {
    auto* rotation = new CqvENodeGeneral3Rotation(1, false);
    RootHolder hold(rotation);
    CqvEDataHolder<CqvEMatrixRot3>& holder = *rotation;
    // The parameter view has three numbers although the matrix itself has nine entries.
    EXPECT_EQ(holder.GetDataSize(), 3);
    const double zero[3] = {0.0, 0.0, 0.0};
    // A zero vector has no axis, so this is the degenerate case of the conversion; the result must
    // equal the identity exactly, not just nearly.
    holder.SetFromArray(zero, 0);
    const CqvEMatrixRot3 identity;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ((*holder.GetData())[i], identity[i]);
    // The read starts at index 1, so 9.0 must be skipped. The length of (0.1, -0.2, 0.3) is about
    // 0.37, well below pi, so the same vector comes back rather than another one for the same
    // rotation.
    const double v[4] = {9.0, 0.1, -0.2, 0.3};
    holder.SetFromArray(v, 1);
    double back[3];
    holder.CopyToArray(back, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], v[i + 1], 1e-14);
}

TEST(GraphValue, Transfo3dClamp) {
    auto* modifier = new CqvENodeTransfo3dDefault();
    RootHolder hold(modifier);
    const CqvEMatrixRot3 in(RotationFromEulerAngles1(V3(0.2, 0.5, -0.3)));
    CqvEMatrixRot3 out;

    // No switch: a copy, answered false.
    EXPECT_FALSE(modifier->Modify(in, out));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(out[i], in[i]);

    struct Case {
        double angle;
        double expected;
    };
    // Limits [-0.1, 0.1] on the second angle.
    const Case cases[] = {{0.5, 0.1}, {-0.5, -0.1}, {0.05, 0.05}, {-0.1, -0.1}};
    modifier->SetAngleClamp(1, true, -0.1, 0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const CqvEMatrixRot3 r(RotationFromEulerAngles1(V3(0.2, c.angle, -0.3)));
        // The answer says that a clamp is switched on, not that the angle moved: it is true for
        // 0.05 as well, which lies inside the limits. The other two angles must survive the trip
        // through Euler angles.
        EXPECT_TRUE(modifier->Modify(r, out));
        const V3 angles = EulerAnglesFromRotation1(out);
        EXPECT_NEAR(angles.x, 0.2, 1e-12);
        EXPECT_NEAR(angles.y, c.expected, 1e-12);
        EXPECT_NEAR(angles.z, -0.3, 1e-12);
    }
    // An empty range gives the upper limit.
    modifier->SetAngleClamp(1, true, 0.3, 0.2);
    // The angle of in is 0.5. Applying the lower limit first leaves 0.5, then the upper one gives
    // 0.2; the opposite order would end at 0.3.
    modifier->Modify(in, out);
    EXPECT_NEAR(EulerAnglesFromRotation1(out).y, 0.2, 1e-12);

    // Positions pass unchanged; clones start with every switch off.
    V3 position;
    // The angle clamp is still on here, yet the position overload copies its input and answers
    // false.
    EXPECT_FALSE(modifier->Modify(V3(1, 2, 3), position));
    EXPECT_EQ(position.y, 2.0);
    auto* clone = dynamic_cast<CqvENodeTransfo3dDefault*>(modifier->Clone());
    ASSERT_NE(clone, nullptr);
    RootHolder holdClone(clone);
    EXPECT_FALSE(clone->IsAngleClamped(1));
    EXPECT_TRUE(clone->IsInitialized());
}

TEST(GraphValue, DefaultModifierIsSharedAndOutsideReferenceCounting) {
    auto* modifier = CqvENodeModifierDefault<V2>::Instance();
    EXPECT_EQ(modifier->Clone(), modifier);
    // For a counted node, dropping the last father destroys it. This instance must survive the
    // pair of calls, because composites throughout the process point to it.
    modifier->AddFather(modifier);
    modifier->RemoveFather(modifier);
    EXPECT_EQ(CqvENodeModifierDefault<V2>::Instance(), modifier);
    EXPECT_TRUE(modifier->GetFathers().empty());
    EXPECT_STREQ(modifier->GetClassName(), "CqvENodeModifierDefault<CqvPoint2D>");
    EXPECT_STREQ(CqvENodeModifierDefault<V3>::Instance()->GetClassName(),
                 "CqvENodeModifierDefault<CqvPoint3D>");
}

TEST(ObservationTable, BothViewsStayTogether) {
    CqvObservationTable table;
    table.AddObservation(1, 10, V2(1, 1));
    // Adding the same shot and feature again replaces the point: one entry remains, holding (2,
    // 3).
    table.AddObservation(1, 10, V2(2, 3));
    table.AddObservation(2, 10, V2(4, 5));
    table.AddObservation(2, 11, V2(6, 7));
    ASSERT_EQ(table.GetByShot().at(1).size(), 1u);
    EXPECT_EQ(table.GetByShot().at(1).at(10).y, 3.0);
    EXPECT_EQ(table.GetByFeature().at(10).at(1).x, 2.0);

    // The feature's key disappears from the by-feature view, while shot 1 keeps its key with an
    // empty map. Code that walks the by-shot view must therefore expect shots without
    // observations.
    EXPECT_TRUE(table.RemoveFeatureObservations(10));
    EXPECT_EQ(table.GetByFeature().count(10), 0u);
    EXPECT_TRUE(table.GetByShot().at(1).empty());
    EXPECT_EQ(table.GetByShot().at(2).size(), 1u);

    // Removing an unknown feature also answers true and must not create an entry: feature 11
    // remains, and so do shots 1 and 2.
    EXPECT_TRUE(table.RemoveFeatureObservations(99));
    EXPECT_EQ(table.GetByFeature().size(), 1u);
    EXPECT_EQ(table.GetByShot().size(), 2u);
}

// The one-array view of a feature's observations is the by-feature view
// after every step: adds in and out of shot order, overwrites, removals of
// one observation (present or not) and of a whole feature.
TEST(ObservationTable, ObserversMirrorTheByFeatureView) {
    enum Kind { Add, Remove, RemoveFeature };
    struct Step {
        Kind kind;
        int shot, feature;
        double x;
    };
    // Feature 1 holds shots 2, 3, 5 and 9 after the sixth step, with x values 4, 6, 1 and 3, since
    // the second add for shot 2 overwrote 2.0. Later steps remove shot 9, try the absent shot 4,
    // drop the whole feature and then start it anew with shot 4.
    const std::vector<Step> steps = {
        {Add, 5, 1, 1.0},        {Add, 2, 1, 2.0},  {Add, 9, 1, 3.0}, {Add, 2, 1, 4.0},
        {Add, 7, 2, 5.0},        {Add, 3, 1, 6.0},  {Remove, 9, 1, 0}, {Remove, 4, 1, 0},
        {Remove, 7, 2, 0},       {Add, 1, 2, 7.0},  {Add, 8, 3, 8.0}, {RemoveFeature, 0, 1, 0},
        {RemoveFeature, 0, 6, 0}, {Add, 4, 1, 9.0}, {Remove, 8, 3, 0},
    };
    CqvObservationTable table;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.kind << " " << step.shot << " " << step.feature);
        if (step.kind == Add)
            table.AddObservation(step.shot, step.feature, V2(step.x, -step.x));
        else if (step.kind == Remove)
            table.RemoveObservation(step.shot, step.feature);
        else
            table.RemoveFeatureObservations(step.feature);
        // The range goes beyond the features used in the steps, so the null answer for a feature
        // that was never added is checked too.
        for (int feature = 0; feature < 8; ++feature) {
            const auto view = table.GetByFeature().find(feature);
            const CqvObservationTable::Observers* observers = table.FindObservers(feature);
            // The pointer must be null exactly when the by-feature view has no key, including
            // after a feature's last observation is removed.
            ASSERT_EQ(observers != nullptr, view != table.GetByFeature().end()) << feature;
            if (!observers)
                continue;
            // Compared as sequences, so a right set of observers in the wrong shot order fails as
            // well.
            std::vector<std::pair<int, double>> flat, mapped;
            for (const CqvObservationTable::Observer& o : *observers)
                flat.emplace_back(o.shot, o.point.x);
            for (const auto& [shot, point] : view->second)
                mapped.emplace_back(shot, point.x);
            EXPECT_EQ(flat, mapped) << feature;
        }
    }
}

using ObservationNode = CqvENode_ext<CqvEExtMapMapAccessor<V2, int>>;

TEST(ObservationNode, ReadsTheTableWithoutInserting) {
    CqvObservationTable table;
    table.AddObservation(3, 7, V2(12.5, -4.0));
    // The keys follow the by-feature view: feature 7 first, then shot 3, the reverse of the
    // AddObservation arguments.
    auto* node = new ObservationNode(&table.GetByFeature(), 7, 3);
    RootHolder hold(node);
    EXPECT_TRUE(node->IsInitialized());
    node->Evaluate();
    EXPECT_EQ(node->GetData()->x, 12.5);
    EXPECT_EQ(node->GetData()->y, -4.0);

    // A pair that has gone leaves the held value; the table gains nothing.
    table.RemoveFeatureObservations(7);
    // Marks the held value stale so that Evaluate looks the pair up again. The failed lookup still
    // leaves the node valid, with its last value.
    node->Invalidate();
    node->Evaluate();
    EXPECT_TRUE(node->IsValid());
    EXPECT_EQ(node->GetData()->x, 12.5);
    EXPECT_TRUE(table.GetByFeature().empty());

    // This pair was never in the table, so there is no earlier value to keep and the data stays at
    // zero. A lookup through operator[] would add keys, which the check on the empty table would
    // catch.
    auto* missing = new ObservationNode(&table.GetByFeature(), 1, 2);
    RootHolder holdMissing(missing);
    missing->Evaluate();
    EXPECT_EQ(missing->GetData()->x, 0.0);
    EXPECT_TRUE(table.GetByFeature().empty());

    std::ostringstream out;
    node->PrintBody(out, 0);
    EXPECT_NE(out.str().find("Value: 12.5 -4\nCqvEExtMapMapAccessor<> : indexes( 7 , 3 )\n"),
              std::string::npos)
        << out.str();

    auto* clone = dynamic_cast<ObservationNode*>(node->Clone());
    ASSERT_NE(clone, nullptr);
    RootHolder holdClone(clone);
    // The clone copies the keys but shares the table by pointer, so the table must outlive clones
    // too.
    EXPECT_EQ(clone->GetAccessor().GetTable(), &table.GetByFeature());
    EXPECT_EQ(clone->GetAccessor().GetFirstKey(), 7);
    EXPECT_EQ(clone->GetAccessor().GetSecondKey(), 3);
}

TEST(GraphValue, LockSetterLocksEditableNodesOnly) {
    auto* root = new CqvENodeCompositeVector(3);
    RootHolder hold(root);
    auto* editable = new ScalarLeaf(1.0, true);
    // Built as not editable, yet it is locked below: the visitor goes by the type of the node, not
    // by this switch.
    auto* fixed = new ScalarLeaf(1.0, false);
    auto* point = new Point3Node(true);
    root->SetSon(0, editable);
    root->SetSon(1, fixed);
    root->SetSon(2, point);
    // The second argument is the state to set: true locks here, and false in the later visitor
    // unlocks.
    CqvEVisitorLockSetter lock(true, true);
    EXPECT_TRUE(lock.Traverse(root));
    EXPECT_TRUE(editable->IsLocked());
    EXPECT_TRUE(fixed->IsLocked()); // every leaf is an editable interface
    // The traversal goes below the root's direct sons, down to the component leaves inside the
    // point.
    EXPECT_TRUE(point->GetComponentLeaf(2)->IsLocked());
    CqvEVisitorLockSetter unlock(true, false);
    unlock.Traverse(root);
    EXPECT_FALSE(point->GetComponentLeaf(0)->IsLocked());
}

} // namespace
