/*
 * Exercises CsgKernel bare, attached to a recording server, and inside a SceneKernelDocument whose
 * recorder turns published notices into text. The first tests sweep ids through the server and
 * check which requests reach the kernel's handlers, then cover start values, the options command,
 * shot sizes and calibration flags. The entity tests push a small tree through InsertEntity and
 * RemoveEntity and compare three things: the ids in the database, the selection and the exact list
 * of events. Events accumulate until the recorder is cleared, so a test clears it after its setup.
 * Entities belong to the tests, not to the database, and must be out of it before they are
 * destroyed.
 */
#include "SceneKernelDocument.h"

#include "database/shots/CqvShot.h"
#include "kernel/data/CqvDataControl.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgGroup.h"
#include "scene/graph/CsgTransformed.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Passing through a set sorts the ids and drops duplicates, so callers may list them in any order
// and still match the recorder's text.
std::string Ids(std::initializer_list<std::int32_t> ids) {
    return SceneEventRecorder::Ids(std::set<std::int32_t>(ids));
}

// Knows which part each id was registered with, and of which kind.
class RegistryServer : public CqvDataServer {
public:
    // Notes the registration and then forwards it; without the forward the base server could not
    // route the GetValue and SetValue calls of the sweep.
    void RegisterValueId(std::int32_t id, CqvDataServerPart* part) override {
        values[id] = part;
        CqvDataServer::RegisterValueId(id, part);
    }
    void RegisterActionId(std::int32_t id, CqvDataServerPart* part) override {
        actions[id] = part;
        CqvDataServer::RegisterActionId(id, part);
    }
    void RegisterCommandId(std::int32_t id, CqvDataServerPart* part) override {
        commands[id] = part;
        CqvDataServer::RegisterCommandId(id, part);
    }
    // A second registration of an id overwrites the first, so the part found here is the last one
    // registered. The pointers are not owned.
    std::map<std::int32_t, CqvDataServerPart*> values, actions, commands;
};

// Tells which requests reach the property handlers.
class ProbeKernel : public CsgKernel {
public:
    // Both handlers note the id and leave the request untouched, which is why a request that ends
    // here still counts as unserved.
    void SetPropertyValue(CqvDataControl& r) override { setIds.push_back(r.GetId()); }
    void GetPropertyValue(CqvDataControl& r) override { getIds.push_back(r.GetId()); }
    std::vector<std::int32_t> setIds, getIds;
};

} // namespace

// Sweeps from three ids below the block to five above it, so both borders are crossed: 14999999
// and 15000597 must be unknown, 15000000 and 15000596 known.
TEST(SceneKernelIds, SweepServesExactlyTheBlock) {
    RegistryServer server;
    CqvKernel main;
    ProbeKernel kernel;
    // The kernel learns of the server here, so the registration maps are worth reading only after
    // this call.
    kernel.Attach(&main, &server, nullptr);
    EXPECT_TRUE(server.actions.empty());
    std::vector<std::int32_t> expectedGets, expectedSets;
    for (std::int32_t id = 14999997; id <= 15000601; ++id) {
        SCOPED_TRACE(id);
        const bool value = id >= 15000000 && id <= 15000596;
        const bool command = id == 15000001;
        const auto v = server.values.find(id);
        EXPECT_EQ(v != server.values.end(), value);
        // EXPECT_EQ does not stop the test, so the iterator is checked again before it is
        // dereferenced.
        if (v != server.values.end()) {
            EXPECT_EQ(v->second, static_cast<CqvDataServerPart*>(&kernel));
        }
        // Asks the base server as well as the recording map, which also shows that the override
        // passed the registration on.
        EXPECT_EQ(server.HasCommandId(id), command);
        EXPECT_EQ(server.commands.count(id) == 1, command);

        CqvDataControl get;
        get.Init(id);
        server.GetValue(get);
        // Outside the kernel's own values and view options nothing answers
        // but the property handler, which this kernel probes.
        if (id < CsgKernel::kFirstKernelValueId || id > CsgKernel::kLastViewOptionId) {
            EXPECT_TRUE(get.IsUnserved());
            const std::uint32_t asked = CqvDataControl::kIdGiven | CqvDataControl::kIndexGiven |
                                        CqvDataControl::kParamGiven | CqvDataControl::kContextGiven;
            // Bits that describe the request itself are masked out; any bit left over would mean
            // that something had answered.
            EXPECT_EQ(get.GetAnswerFlags() & ~asked, 0u);
        }
        // A new control keeps flags left by the read from leaking into the write.
        CqvDataControl set;
        set.Init(id);
        set.SetInt(7);
        server.SetValue(set);
        // The registered values run to 15000596, but property handlers see just the part up to
        // 15000499: that id lands in both lists, 15000500 in neither, although the server knows
        // it.
        if (id >= 15000000 && id <= 15000499) {
            expectedGets.push_back(id);
            expectedSets.push_back(id);
        }
    }
    // Comparing vectors checks order and repetition too: each id has to arrive once, in sweep
    // order.
    EXPECT_EQ(kernel.getIds, expectedGets);
    EXPECT_EQ(kernel.setIds, expectedSets);

    CqvDataControl action;
    action.Init(15000001);
    action.SetEnabled(false);
    // No action id was registered, so the kernel is asked directly. The control starts disabled,
    // so the enabled state afterwards must come from the kernel's answer.
    kernel.GetActionValue(action);
    EXPECT_FALSE(action.IsUnserved());
    EXPECT_TRUE(action.IsEnabled());
}

// This kernel is never attached, so the getters must give these values without a server, scene or
// document behind them.
TEST(SceneKernelIds, StartsWithTheDialogDefaults) {
    CsgKernel kernel;
    EXPECT_EQ(kernel.GetTextureScaleFactor(), 50);
    EXPECT_EQ(kernel.GetScene(), nullptr);
    EXPECT_EQ(kernel.GetWorldSpace(), nullptr);
    EXPECT_EQ(kernel.GetLocatorKernel(), nullptr);
    EXPECT_TRUE(kernel.GetShareTextureImage());
    EXPECT_FALSE(kernel.GetOpenMappingEditor());
    EXPECT_FALSE(kernel.GetSeveralMaterials());
    EXPECT_EQ(kernel.GetRequiredTexturePixels(), 0);
    EXPECT_EQ(kernel.GetLargestShotSize(), 0);
    EXPECT_EQ(kernel.GetMappingMeshChoice(), 0);
    EXPECT_EQ(kernel.GetMappingFaceGroupChoice(), 0);
    EXPECT_EQ(kernel.GetMaterialChoice(), 0);
    EXPECT_TRUE(kernel.GetCalibrationQuality().m_points.empty());
    EXPECT_TRUE(kernel.GetCalibrationQuality().m_shots.empty());
    // A new kernel counts as out of date and as waiting for its first calibration, while none is
    // running.
    EXPECT_TRUE(kernel.NeedsRecalibration());
    EXPECT_FALSE(kernel.IsCalibrating());
    EXPECT_TRUE(kernel.IsFirstCalibrationPending());
    EXPECT_EQ(kernel.GetSnapshotFileName(), CqvString("snapshot.jpg"));
    EXPECT_EQ(kernel.GetSnapshotWidth(), 1600);
    EXPECT_EQ(kernel.GetSnapshotHeight(), 1200);
    const CsgTextureExtractionOptions& options = kernel.GetWorkingExtractionOptions();
    EXPECT_TRUE(options.m_useUnfold);
    EXPECT_EQ(options.m_textureSizeMode, 1);
    EXPECT_EQ(options.m_customSquareSide, 100);
}

// Two halves: foreign ids must leave both option sets alone, then 15000001 must copy working to
// committed on apply and committed back to working on reset.
TEST(SceneKernelIds, OnlyTheOptionsCommandCopiesTheSixFields) {
    // The values differ from those a new kernel holds, for example a side of 640 against 100, so a
    // copy that did or did not happen shows.
    auto edited = [](CsgTextureExtractionOptions& o) {
        o.m_useUnfold = false;
        o.m_useHiddenObjectsForVisibility = true;
        o.m_keepFormerSettingsForAllMaterials = true;
        o.m_shotSelection = 1;
        o.m_textureSizeMode = 2;
        o.m_customSquareSide = 640;
    };
    // Compares field by field; a field added to the options is not covered until it is added here
    // and in the lambda above.
    auto same = [](const CsgTextureExtractionOptions& a, const CsgTextureExtractionOptions& b) {
        return a.m_useUnfold == b.m_useUnfold &&
               a.m_useHiddenObjectsForVisibility == b.m_useHiddenObjectsForVisibility &&
               a.m_keepFormerSettingsForAllMaterials == b.m_keepFormerSettingsForAllMaterials &&
               a.m_shotSelection == b.m_shotSelection && a.m_textureSizeMode == b.m_textureSizeMode &&
               a.m_customSquareSide == b.m_customSquareSide;
    };
    const CsgTextureExtractionOptions defaults;
    // Takes both neighbours of the command id, the last value id and two ids outside the block.
    // Each gets its own kernel, so no round inherits another's options.
    for (std::int32_t id : {15000000, 15000002, 15000596, 1000001, -1}) {
        SCOPED_TRACE(id);
        CsgKernel kernel;
        edited(kernel.GetWorkingExtractionOptions());
        kernel.ApplyCommand(id);
        EXPECT_TRUE(same(kernel.GetCommittedExtractionOptions(), defaults));
        kernel.ResetCommand(id);
        // The committed set still equals the defaults, so a reset that did act would have made the
        // working set equal to them as well.
        EXPECT_FALSE(same(kernel.GetWorkingExtractionOptions(), defaults));
    }

    SceneKernelDocument doc;
    CsgKernel& kernel = doc.kernel;
    edited(kernel.GetWorkingExtractionOptions());
    ASSERT_TRUE(doc.server.CanApplyCommand(15000001));
    doc.server.ApplyCommand(15000001);
    EXPECT_TRUE(same(kernel.GetCommittedExtractionOptions(), kernel.GetWorkingExtractionOptions()));
    // Equality of the two sets alone would also hold if applying had thrown the edits away; this
    // rules that out.
    EXPECT_FALSE(same(kernel.GetCommittedExtractionOptions(), defaults));
    // The dialog edits again and is cancelled: the working set comes back.
    kernel.GetWorkingExtractionOptions() = defaults;
    doc.server.ResetCommand(15000001);
    EXPECT_TRUE(same(kernel.GetWorkingExtractionOptions(), kernel.GetCommittedExtractionOptions()));
    EXPECT_EQ(kernel.GetWorkingExtractionOptions().m_customSquareSide, 640);
}

// Works by pixel count, not by side length: 4000 x 3000 gives 12,000,000 pixels and 48,000,000 as
// the result, beating 3000 x 3900 with 11,700,000. For the last case 50000 x 20000 x 4 is
// 4,000,000,000, above INT32_MAX, so the result stops there instead of wrapping.
TEST(SceneKernelState, LargestShotSizeIsFourTimesTheLargestPixelCount) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"no shots", {}, 0},
        {"largest wins", {{640, 480}, {4000, 3000}, {3000, 3900}}, 48000000},
        {"unknown sizes count as empty", {{-1, -1}, {-2, 100}, {10, 10}}, 400},
        {"beyond 32 bits is clamped", {{50000, 20000}}, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneKernelDocument doc;
        for (const auto& [w, h] : c.sizes) {
            auto* shot = new CqvShot;
            shot->SetImageSize(w, h);
            doc.Database().AddShot(shot, false);
        }
        // Runs after the last shot is in, because the shots were added without publishing and the
        // size is asked for explicitly.
        doc.kernel.UpdateLargestShotSize();
        EXPECT_EQ(doc.kernel.GetLargestShotSize(), c.expected);
    }
}

// The recorder is not cleared in between, so the event count grows: one after the invalidation,
// two after the load, and still two once the first-calibration flag has been cleared and set.
TEST(SceneKernelState, CalibrationFlagsAndTheSceneChangedNotice) {
    SceneKernelDocument doc;
    CsgKernel& kernel = doc.kernel;
    // The flag starts out true; unless it is lowered first, the check after the invalidation would
    // prove nothing. Lowering it publishes nothing, as the single event below shows.
    kernel.SetNeedsRecalibration(false);
    kernel.InvalidateCalibration();
    EXPECT_TRUE(kernel.NeedsRecalibration());
    EXPECT_EQ(doc.Events(), (Texts{"Data 15000596/31"}));

    kernel.SetNeedsRecalibration(false);
    kernel.OnDocumentLoaded();
    EXPECT_TRUE(kernel.NeedsRecalibration());
    EXPECT_EQ(doc.Events().size(), 2u);

    kernel.ClearFirstCalibrationPending();
    EXPECT_FALSE(kernel.IsFirstCalibrationPending());
    kernel.SetFirstCalibrationPending();
    EXPECT_TRUE(kernel.IsFirstCalibrationPending());
    EXPECT_EQ(doc.Events().size(), 2u);
}

namespace {

// A group with two children, the first holding a grandchild; none in the
// database yet. Deleting the top deletes nothing else, so the fixture keeps
// every node.
struct Tree {
    // The order of these calls sets the child order, and the removal test relies on child1 coming
    // before child2.
    Tree() {
        child1->SetParent(top.get());
        child2->SetParent(top.get());
        grandchild->SetParent(child1.get());
    }
    // A test has to call Release before the tree goes out of scope, or the database would be left
    // with pointers to deleted nodes.
    ~Tree() {
        // Leaves first: nothing must still be listed in the database.
        grandchild.reset();
        // Matches the order in which the members would be destroyed anyway, but spelled out it
        // survives a reordering of the fields.
        child2.reset();
        child1.reset();
        top.reset();
    }
    std::unique_ptr<CsgGroup> top = std::make_unique<CsgGroup>();
    std::unique_ptr<CsgGroup> child1 = std::make_unique<CsgGroup>();
    std::unique_ptr<CsgTransformed> child2 = std::make_unique<CsgTransformed>();
    std::unique_ptr<CsgTransformed> grandchild = std::make_unique<CsgTransformed>();
    // Same order as the columns of the inserted table in InsertTable, which is indexed in step
    // with this list.
    std::vector<CqvEntity*> All() { return {top.get(), child1.get(), child2.get(), grandchild.get()}; }
};

// Puts the kind in the bits above the counter. The counter must fit into kElementCounterBits, or
// it would run into the kind.
constexpr std::int32_t EntityId(int counter) {
    return (kEntityKind << kElementCounterBits) | counter;
}

// Takes every entity out of the database without publishing, so the tree
// can delete them.
void Release(SceneKernelDocument& doc) {
    for (std::int32_t id : doc.EntityIds())
        doc.Database().RemoveEntity(id, false);
}

} // namespace

TEST(SceneKernelEntities, InsertTable) {
    // New passes -1 and lets an id be chosen, FreeKept asks for an id nobody holds, and Taken asks
    // for the occupant's id.
    enum class Id { New, FreeKept, Taken };
    struct Case {
        const char* name;
        bool recursive;
        Id id;
        // Which of top, child1, child2, grandchild go in.
        std::vector<bool> inserted;
    };
    const Case cases[] = {
        {"recursive, new ids", true, Id::New, {true, true, true, true}},
        {"alone, new id", false, Id::New, {true, false, false, false}},
        {"recursive, kept id", true, Id::FreeKept, {true, true, true, true}},
        {"alone, kept id", false, Id::FreeKept, {true, false, false, false}},
        {"recursive, taken id", true, Id::Taken, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneKernelDocument doc;
        Tree tree;
        CsgTransformed occupant;
        const std::int32_t occupied = EntityId(40);
        // Goes straight to the database, bypassing the kernel under test. It is an ASSERT because
        // the Taken case means nothing without an occupant.
        ASSERT_TRUE(doc.Database().InsertEntity(&occupant, occupied, false));
        const std::int32_t asked = c.id == Id::New ? -1 : c.id == Id::FreeKept ? EntityId(90) : occupied;
        doc.recorder.Clear();

        const std::int32_t id = doc.kernel.InsertEntity(tree.top.get(), false, c.recursive, asked);

        EXPECT_EQ(id, tree.top->GetId());
        if (c.id == Id::FreeKept) {
            EXPECT_EQ(id, asked);
        } else {
            // A taken id is replaced by another one; the insertion neither fails nor pushes the
            // occupant out.
            EXPECT_NE(id, occupied);
        }
        EXPECT_EQ(doc.Database().GetEntity(occupied), &occupant);
        std::set<std::int32_t> expected;
        const std::vector<CqvEntity*> all = tree.All();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Comparing the pointer and not just the presence of the id matters: a node left
            // outside could carry an id under which some other entity is stored.
            const bool in = doc.Database().GetEntity(all[i]->GetId()) == all[i];
            EXPECT_EQ(in, c.inserted[i]) << i;
            if (in)
                expected.insert(all[i]->GetId());
        }
        // Together with the occupant this must be the whole content, so stray insertions are
        // caught as well as lacking ones.
        std::set<std::int32_t> inDatabase = expected;
        inDatabase.insert(occupied);
        EXPECT_EQ(doc.EntityIds(), inDatabase);
        // One add notifier with every inserted id, nothing selected.
        EXPECT_EQ(doc.Events(), (Texts{"Add" + SceneEventRecorder::Ids(expected)}));
        EXPECT_TRUE(doc.SelectedIds().empty());
        EXPECT_TRUE(doc.Database().IsModified());
        // The occupant lives on the stack and the nodes belong to the tree, so both must leave the
        // database before this round ends.
        doc.Database().RemoveEntity(occupied, false);
        Release(doc);
    }
}

TEST(SceneKernelEntities, InsertLeavesAnEntityAlreadyInWhereItIs) {
    SceneKernelDocument doc;
    Tree tree;
    // The second child is in the document already; its group comes later.
    const std::int32_t childId = doc.kernel.InsertEntity(tree.child2.get(), false, false, -1);
    doc.recorder.Clear();
    // The recursion meets child2, which is in already: it keeps its id and is left out of the
    // notice, which names the three others.
    doc.kernel.InsertEntity(tree.top.get(), false, true, -1);
    EXPECT_EQ(tree.child2->GetId(), childId);
    EXPECT_EQ(doc.EntityIds().size(), 4u);
    EXPECT_EQ(doc.Events(),
              (Texts{"Add" + Ids({tree.top->GetId(), tree.child1->GetId(), tree.grandchild->GetId()})}));
    // Again: everything is in, so nothing is announced.
    doc.recorder.Clear();
    // A repeated insertion still returns the entity's present id, so the caller need not know that
    // nothing happened.
    EXPECT_EQ(doc.kernel.InsertEntity(tree.top.get(), false, true, -1), tree.top->GetId());
    EXPECT_TRUE(doc.Events().empty());
    EXPECT_EQ(doc.EntityIds().size(), 4u);
    // Null yields -1 and no event, even with selecting and recursion asked for.
    EXPECT_EQ(doc.kernel.InsertEntity(nullptr, true, true, -1), -1);
    EXPECT_TRUE(doc.Events().empty());
    Release(doc);
}

TEST(SceneKernelEntities, InsertWithSelectLeavesOnlyTheNewEntitySelected) {
    SceneKernelDocument doc;
    Tree tree;
    CsgTransformed a, b;
    const std::int32_t idA = doc.kernel.InsertEntity(&a, false, false, -1);
    const std::int32_t idB = doc.kernel.InsertEntity(&b, true, false, -1);
    // Inserting b with selection leaves b selected, and false here adds a to it, so two old
    // entities have to be deselected below.
    doc.scene.SelectEntity(&a, false);
    ASSERT_EQ(doc.SelectedIds(), (std::set<std::int32_t>{idA, idB}));
    doc.recorder.Clear();

    const std::int32_t id = doc.kernel.InsertEntity(tree.top.get(), true, true, -1);

    EXPECT_EQ(doc.SelectedIds(), std::set<std::int32_t>{id});
    EXPECT_TRUE(tree.top->IsSelected());
    EXPECT_FALSE(a.IsSelected());
    EXPECT_FALSE(b.IsSelected());
    // Selection applies to the inserted top alone, although its descendants went in with it.
    EXPECT_FALSE(tree.child1->IsSelected());
    const std::string added =
        "Add" + Ids({id, tree.child1->GetId(), tree.child2->GetId(), tree.grandchild->GetId()});
    // The deselection is silent: one selection change, from nothing.
    EXPECT_EQ(doc.Events(), (Texts{added, "Selection{}>" + Ids({id}), "SelectionChanged"}));
    // Both objects are on the stack and must not stay listed when they are destroyed.
    doc.Database().RemoveEntity(idA, false);
    doc.Database().RemoveEntity(idB, false);
    Release(doc);
}

TEST(SceneKernelEntities, RemoveTable) {
    struct Case {
        const char* name;
        bool recursive;
        bool missing;
    };
    const Case cases[] = {{"recursive", true, false}, {"alone", false, false}, {"missing id", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneKernelDocument doc;
        Tree tree;
        // The top goes in selected, so the removal also has to clear the selection.
        doc.kernel.InsertEntity(tree.top.get(), true, true, -1);
        const std::int32_t top = tree.top->GetId(), c1 = tree.child1->GetId(), c2 = tree.child2->GetId(),
                           gc = tree.grandchild->GetId();
        doc.recorder.Clear();
        if (c.missing) {
            EXPECT_EQ(doc.kernel.RemoveEntity(EntityId(999), c.recursive), nullptr);
            // -1 names no entity here, though the database reads it as the first.
            EXPECT_EQ(doc.kernel.RemoveEntity(-1, c.recursive), nullptr);
            EXPECT_TRUE(doc.Events().empty());
            EXPECT_EQ(doc.EntityIds().size(), 4u);
            Release(doc);
            continue;
        }
        // The pointer comes back to the caller and nothing is deleted; the tree still owns the
        // node.
        EXPECT_EQ(doc.kernel.RemoveEntity(top, c.recursive), tree.top.get());
        // Each entity gets its own pair of notices, and the pair is complete before the next
        // entity's begins.
        Texts expected = {"BeforeRemove" + Ids({top}), "Remove" + Ids({top})};
        if (c.recursive) {
            // Parent before children, depth first in child order.
            for (std::int32_t id : {c1, gc, c2}) {
                expected.push_back("BeforeRemove" + Ids({id}));
                expected.push_back("Remove" + Ids({id}));
            }
            EXPECT_TRUE(doc.EntityIds().empty());
        } else {
            // Removed alone, the top leaves its descendants in the database even though child1 and
            // child2 still name it as parent.
            EXPECT_EQ(doc.EntityIds(), (std::set<std::int32_t>{c1, c2, gc}));
        }
        // The list is exact, so it also shows that dropping the selected top announces no
        // selection change.
        EXPECT_EQ(doc.Events(), expected);
        // Removed entities are unselected and keep their ids and links.
        EXPECT_TRUE(doc.SelectedIds().empty());
        EXPECT_FALSE(tree.top->IsSelected());
        EXPECT_EQ(tree.top->GetId(), top);
        EXPECT_EQ(tree.child1->GetParent(), tree.top.get());
        // After a removal without recursion three nodes are still listed and have to go before the
        // tree does.
        Release(doc);
    }
}

TEST(SceneKernelEntities, SubscribersSeeTheDatabaseBeforeAndAfterTheRemoval) {
    SceneKernelDocument doc;
    CsgTransformed object;
    const std::int32_t id = doc.kernel.InsertEntity(&object, false, false, -1);
    struct Watcher : CqvSubscriber {
        // Subscribing by class alone delivers both removal notices. The watcher is created after
        // the insertion, so the add notice is not among the entries.
        Watcher(CqvDatabase& d, std::int32_t i) : db(d), id(i) { Subscribe(CsgNotifier::kClassId); }
        void Notify(CqvNotifier& n) override {
            // Looks the entity up while the notice is being delivered; a check after RemoveEntity
            // returned could not tell the two moments apart.
            seen.push_back(db.GetEntity(id) != nullptr);
            (void)n;
        }
        CqvDatabase& db;
        std::int32_t id;
        std::vector<bool> seen;
    } watcher(doc.Database(), id);
    // Before-remove finds the entity still there, remove finds it gone, hence true then false. The
    // call also takes the stack object out before it is destroyed.
    doc.kernel.RemoveEntity(id, true);
    EXPECT_EQ(watcher.seen, (std::vector<bool>{true, false}));
}
