// Reference counting, invalidation, names, composites, visitors and the
// print protocol shared by every graph node.
#include "GraphTestSupport.h"

#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/nodes/CqvENodeCompositeVector.h"
#include "calibration/graph/nodes/CqvENodeAddressSet.h"
#include "calibration/graph/nodes/CqvENodeCast.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/nodes/CqvENodeMono.h"
#include "calibration/graph/nodes/CqvENodePool.h"
#include "calibration/graph/residuals/CqvENodeResidualProj.h"
#include "calibration/graph/visitors/CqvEVisitorMapFlagCollector.h"
#include "calibration/graph/visitors/CqvEVisitorMapFlagSetter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RefCase {
    const char* name;
    // Runs on a counted node with two would-be fathers; answers the number
    // of destructions expected before the final release.
    std::function<void(CqvENode*, CqvENode*, CqvENode*)> steps;
    std::size_t destroyedAfterSteps;
};

TEST(GraphNode, ReferenceCounting) {
    const std::vector<RefCase> cases = {
        {"father added twice, removed once",
         [](CqvENode* n, CqvENode* f, CqvENode*) {
             n->AddFather(f);
             n->AddFather(f);
             n->RemoveFather(f);
         },
         1},
        {"two fathers, first removed",
         [](CqvENode* n, CqvENode* f, CqvENode* g) {
             n->AddFather(f);
             n->AddFather(g);
             n->RemoveFather(f);
         },
         0},
        {"two fathers, both removed",
         [](CqvENode* n, CqvENode* f, CqvENode* g) {
             n->AddFather(f);
             n->AddFather(g);
             n->RemoveFather(g);
             n->RemoveFather(f);
         },
         1},
        {"orphan released by a stranger", [](CqvENode* n, CqvENode* f, CqvENode*) { n->RemoveFather(f); }, 1},
        {"root holding itself",
         [](CqvENode* n, CqvENode*, CqvENode*) {
             n->AddFather(n);
             n->Evaluate();
             n->Invalidate();
             n->RemoveFather(n);
         },
         1},
    };
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tally::Reset();
        PlainNode f, g;
        auto* node = new Counted<PlainNode>();
        c.steps(node, &f, &g);
        EXPECT_EQ(Tally::destroyed, c.destroyedAfterSteps);
        for (CqvENode* father : {static_cast<CqvENode*>(&f), static_cast<CqvENode*>(&g)})
            if (Tally::Live().count(node))
                node->RemoveFather(father);
        EXPECT_EQ(Tally::destroyed, 1u);
        EXPECT_EQ(Tally::destroyedTwice, 0u);
    }
}

TEST(GraphNode, InvalidationStopsAtAnInvalidNode) {
    PlainNode top, middle;
    auto* leaf = new ScalarLeaf(1.0, true);
    RootHolder hold(leaf);
    leaf->AddFather(&middle);
    middle.AddFather(&top);
    top.Evaluate();
    middle.Evaluate();
    leaf->Evaluate();
    leaf->Invalidate();
    EXPECT_FALSE(leaf->IsValid());
    EXPECT_FALSE(middle.IsValid());
    EXPECT_FALSE(top.IsValid());

    // An invalid node does not pass invalidation on, even to a valid father.
    top.Evaluate();
    leaf->Invalidate();
    EXPECT_TRUE(top.IsValid());
    leaf->RemoveFather(&middle);
}

TEST(GraphNode, NamesAreInterned) {
    PlainNode a, b, c;
    EXPECT_STREQ(a.GetName(), "node");
    a.SetName("focal length");
    b.SetName(std::string("focal length").c_str());
    c.SetName("distortion");
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_NE(a.GetName(), c.GetName());
    EXPECT_EQ(PlainNode().GetName(), InternNodeName("node"));
}

std::string AddressText(const void* p) {
    return std::to_string(static_cast<long long>(reinterpret_cast<std::intptr_t>(p)));
}

TEST(GraphPrint, HeaderBodyAndFooterOfAPlainNode) {
    PlainNode node;
    std::ostringstream out;
    out << static_cast<const CqvPrintable&>(node);
    EXPECT_EQ(out.str(), "CqvENode (" + AddressText(&node) + ")\n" +
                             "  Fathers (0):\n"
                             "  Name: node\n"
                             "  Valid: 0; Init:0\n"
                             "\n");
}

TEST(GraphPrint, IndentationStopsAtForty) {
    EXPECT_EQ(NextIndent(0), 2);
    EXPECT_EQ(NextIndent(38), 40);
    EXPECT_EQ(NextIndent(39), 40);
    EXPECT_EQ(NextIndent(40), 40);

    // A vector composite holding a leaf, printed at 39: the body at 40 and
    // the son, a level deeper, also at 40.
    auto* composite = new CqvENodeCompositeVector(2);
    RootHolder hold(composite);
    composite->SetSon(0, new ScalarLeaf(2.5, true));
    std::ostringstream out;
    composite->Print(out, 39);
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_GE(all.size(), 6u);
    EXPECT_EQ(all[0], std::string(39, ' ') + "CqvENodeCompositeVector (" + AddressText(composite) + ")");
    const std::string forty(40, ' ');
    EXPECT_EQ(all[1].rfind(forty + "Fathers (1): ", 0), 0u) << all[1];
    EXPECT_EQ(all[4], forty + "Sons (2)");
    EXPECT_EQ(all[5].rfind(forty + "CqvENodeLeaf<double> (", 0), 0u) << all[5];
    EXPECT_EQ(all[6].rfind(forty + "Fathers (1): ", 0), 0u) << all[6];
    EXPECT_EQ(all[7], forty + "Name: node");
    EXPECT_EQ(all[8], forty + "Valid: 0; Init:1");
    EXPECT_EQ(all[9], "Value: 2.5");
    EXPECT_EQ(all[10], "Editable: 1; Locked: 0");
    EXPECT_EQ(all[11], std::string(40, ' '));
    EXPECT_EQ(all[12], forty + "NULL");
}

TEST(GraphPrint, MapPrintsOneKeyLinePerEntry) {
    auto* map = new CqvENodeCompositeMap();
    RootHolder hold(map);
    map->SetSon(3, nullptr);
    map->SetSon(1, new PlainNode());
    std::ostringstream out;
    map->PrintBody(out, 0);
    const std::string text = out.str();
    const auto key1 = text.find("Key: 1\n");
    const auto key3 = text.find("Key: 3\n");
    ASSERT_NE(key1, std::string::npos);
    ASSERT_NE(key3, std::string::npos);
    EXPECT_LT(key1, key3);
    EXPECT_NE(text.find("Sons (2)\n"), std::string::npos);
    // The null son adds nothing after its key line.
    EXPECT_EQ(text.substr(key3), "Key: 3\n");
}

TEST(GraphComposite, SetSonLinksReplacesAndInvalidates) {
    auto* composite = new CqvENodeCompositeVector(3);
    RootHolder hold(composite);
    auto* a = new ScalarLeaf(1.0, true);
    composite->SetSon(0, a);
    composite->Evaluate();
    ASSERT_TRUE(composite->IsValid());

    // The same node again changes nothing and does not invalidate.
    composite->SetSon(0, a);
    EXPECT_TRUE(composite->IsValid());
    EXPECT_EQ(a->GetFathers().size(), 1u);

    // Positions outside the composite change nothing.
    composite->SetSon(3, a);
    composite->SetSon(-1, a);
    EXPECT_TRUE(composite->IsValid());
    EXPECT_EQ(composite->GetSon(3), nullptr);

    // One null son: not initialised, but evaluation covers the others.
    composite->SetSon(1, new ScalarLeaf(2.0, true));
    EXPECT_FALSE(composite->IsValid());
    EXPECT_FALSE(composite->IsInitialized());
    composite->Evaluate();
    EXPECT_TRUE(composite->IsValid());
    EXPECT_TRUE(composite->GetSon(1)->IsValid());
    composite->SetSon(2, new ScalarLeaf(3.0, true));
    EXPECT_TRUE(composite->IsInitialized());

    // After RemoveAllSons there are no positions left to set.
    composite->RemoveAllSons();
    EXPECT_EQ(composite->GetSonCount(), 0);
    auto* refused = new ScalarLeaf(4.0, true);
    composite->SetSon(0, refused);
    EXPECT_TRUE(refused->HasNoFathers());
    refused->RemoveFather(nullptr);
}

TEST(GraphComposite, ReplacingTheSonThatHoldsTheNewSon) {
    // The new son is held only through the old son: linking it first keeps
    // it alive when the old son goes.
    Tally::Reset();
    auto* composite = new CqvENodeCompositeVector(1);
    RootHolder hold(composite);
    auto* old = new Counted<CqvENodeCompositeVector>(1);
    auto* inner = new Counted<ScalarLeaf>(7.0, true);
    old->SetSon(0, inner);
    composite->SetSon(0, old);
    composite->SetSon(0, inner);
    EXPECT_EQ(Tally::destroyed, 1u);
    EXPECT_EQ(composite->GetSon(0), inner);
    EXPECT_EQ(inner->GetFathers().size(), 1u);
    EXPECT_EQ(*inner->GetData(), 7.0);

    // The same through the map and the mono node.
    auto* map = new CqvENodeCompositeMap();
    RootHolder holdMap(map);
    auto* oldMapSon = new CqvENodeCompositeVector(1);
    auto* mapInner = new Counted<ScalarLeaf>(8.0, true);
    oldMapSon->SetSon(0, mapInner);
    map->SetSon(5, oldMapSon);
    map->SetSon(5, mapInner);
    EXPECT_EQ(map->GetSon(5), mapInner);

    auto* mono = new CqvENodeMono();
    RootHolder holdMono(mono);
    auto* oldMonoSon = new CqvENodeMono();
    auto* monoInner = new Counted<ScalarLeaf>(9.0, true);
    oldMonoSon->SetSon(monoInner);
    mono->SetSon(oldMonoSon);
    mono->SetSon(monoInner);
    EXPECT_EQ(mono->GetSon(), monoInner);
    EXPECT_TRUE(mono->IsInitialized());
}

TEST(GraphComposite, MapSonsAndRemoval) {
    auto* map = new CqvENodeCompositeMap();
    RootHolder hold(map);
    EXPECT_EQ(map->GetSon(4), nullptr);
    map->SetSon(4, nullptr);
    EXPECT_EQ(map->GetSon(4), nullptr);
    EXPECT_EQ(map->GetSons().size(), 1u);
    map->RemoveSon(99);
    EXPECT_EQ(map->GetSons().size(), 1u);

    Tally::Reset();
    map->SetSon(4, new Counted<PlainNode>());
    map->Evaluate();
    map->RemoveSon(4);
    EXPECT_EQ(Tally::destroyed, 1u);
    EXPECT_TRUE(map->GetSons().empty());
    // Removing a son does not invalidate the map.
    EXPECT_TRUE(map->IsValid());
}

TEST(GraphComposite, MonoWithoutSon) {
    auto* mono = new CqvENodeMono();
    RootHolder hold(mono);
    EXPECT_FALSE(mono->IsInitialized());
    mono->Evaluate();
    EXPECT_TRUE(mono->IsValid());
    std::ostringstream out;
    mono->PrintBody(out, 0);
    EXPECT_NE(out.str().find("Son:\n  NULL\n"), std::string::npos);
}

TEST(GraphComposite, CollectSharedSons) {
    auto* a = new CqvENodeCompositeVector(2);
    auto* b = new CqvENodeCompositeVector(1);
    RootHolder holdA(a), holdB(b);
    auto* shared = new ScalarLeaf(1.0, true);
    a->SetSon(0, shared);
    a->SetSon(1, new ScalarLeaf(2.0, true));
    b->SetSon(0, shared);
    std::set<CqvENode*> found;
    a->CollectSharedSons(found);
    EXPECT_EQ(found, std::set<CqvENode*>{shared});
}

class RecordingVisitor : public CqvEVisitor {
public:
    explicit RecordingVisitor(const CqvENode* stopAt = nullptr) : m_stopAt(stopAt) {}
    bool Visit(CqvENode* node) override {
        visited.push_back(node);
        return node != m_stopAt;
    }
    std::vector<CqvENode*> visited;

private:
    const CqvENode* m_stopAt;
};

TEST(GraphVisitor, VisitsOnceAndStopsEarly) {
    // root -> (a, b); a and b both hold shared; b also holds a null position.
    auto* root = new CqvENodeCompositeVector(2);
    RootHolder hold(root);
    auto* a = new CqvENodeCompositeVector(1);
    auto* b = new CqvENodeCompositeVector(2);
    auto* shared = new ScalarLeaf(1.0, true);
    a->SetSon(0, shared);
    b->SetSon(0, shared);
    root->SetSon(0, a);
    root->SetSon(1, b);

    RecordingVisitor all;
    EXPECT_TRUE(all.Traverse(root));
    EXPECT_EQ(all.visited, (std::vector<CqvENode*>{root, a, shared, b}));
    // A second start on the same visitor at a visited node visits nothing.
    EXPECT_TRUE(all.Traverse(b));
    EXPECT_EQ(all.visited.size(), 4u);

    RecordingVisitor stopAtStart(root);
    EXPECT_FALSE(stopAtStart.Traverse(root));
    EXPECT_EQ(stopAtStart.visited, std::vector<CqvENode*>{root});

    // A stop deep inside ends the whole walk.
    RecordingVisitor stopInside(shared);
    EXPECT_FALSE(stopInside.Traverse(root));
    EXPECT_EQ(stopInside.visited, (std::vector<CqvENode*>{root, a, shared}));
}

TEST(GraphVisitor, FlagsSavedAndRestoredWithAMask) {
    auto* root = new CqvENodeCompositeVector(2);
    RootHolder hold(root);
    auto* x = new ScalarLeaf(1.0, true);
    auto* y = new ScalarLeaf(true); // not initialised
    root->SetSon(0, x);
    root->SetSon(1, y);
    root->Evaluate();

    std::map<const CqvENode*, int> saved;
    CqvEVisitorMapFlagCollector collect(true, &saved);
    EXPECT_TRUE(collect.Traverse(root));
    EXPECT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[x], 0x1 | 0x2 | 0x10);
    EXPECT_EQ(saved[y], 0x1 | 0x2);

    // Change everything, then bring back valid and initialised only.
    x->SetLocked(true);
    x->SetEditable(false);
    y->SetData(5.0);
    y->SetLocked(true);
    root->Invalidate();
    CqvEVisitorMapFlagSetter restore(true, &saved, 0x11);
    EXPECT_TRUE(restore.Traverse(root));
    EXPECT_EQ(x->GetFlags(), 0x1u | 0x4 | 0x10);
    EXPECT_EQ(y->GetFlags(), 0x1u | 0x2 | 0x4);
    EXPECT_TRUE(root->IsValid());
    EXPECT_FALSE(y->IsInitialized());
}

} // namespace

// The fathers stay a set in address order through any mix of adds and
// removals, repeated ones included: the same contents as a std::set fed
// the same steps. The second sequence keeps to one or two fathers, where
// the only father is kept in place and a second one moves both out.
TEST(GraphNode, FathersStayASetInAddressOrder) {
    std::vector<char> storage(64);
    const auto at = [&](int i) { return reinterpret_cast<CqvENode*>(&storage[static_cast<std::size_t>(i)]); };
    // Positive: insert; negative: erase; in and out of order.
    const std::vector<std::vector<int>> sequences = {
        {5, 9, 2, 9, 60, 1, -9, 33, -4, -1, 7, 2, -60, -5, 40, 3, -2, -33, 1},
        {-4, 4, 4, -5, -4, -4, 8, 4, -4, 3, -8, 8, -8, -3, 6, 2, -6, -2, 9},
    };
    for (const std::vector<int>& steps : sequences) {
        CqvEFatherSet fathers;
        std::set<CqvENode*> reference;
        for (int step : steps) {
            SCOPED_TRACE(step);
            if (step > 0) {
                EXPECT_EQ(fathers.insert(at(step)), reference.insert(at(step)).second);
            } else {
                EXPECT_EQ(fathers.erase(at(-step)), reference.erase(at(-step)));
            }
            EXPECT_EQ(std::vector<CqvENode*>(fathers.begin(), fathers.end()),
                      std::vector<CqvENode*>(reference.begin(), reference.end()));
            EXPECT_EQ(fathers.size(), reference.size());
            EXPECT_EQ(fathers.empty(), reference.empty());
            for (int probe : {2, 3, 8})
                EXPECT_EQ(fathers.count(at(probe)), reference.count(at(probe))) << probe;
        }
        for (CqvENode* node : std::vector<CqvENode*>(reference.begin(), reference.end()))
            EXPECT_EQ(fathers.erase(node), 1u);
        EXPECT_TRUE(fathers.empty());
        EXPECT_EQ(fathers.begin(), fathers.end());
        EXPECT_EQ(fathers.erase(at(1)), 0u);
    }
}

// Blocks of a pool are distinct, aligned, whole and reused; once none is in
// use the pool keeps its chunks and carves them again from the first.
TEST(GraphNode, PoolBlocksAreDistinctReusedAndGivenBack) {
    CqvENodePool pool(40);
    ASSERT_GE(pool.BlockSize(), 40u);
    EXPECT_EQ(pool.BlockSize() % alignof(std::max_align_t), 0u);
    std::vector<void*> blocks;
    for (int i = 0; i < 5000; ++i) {
        blocks.push_back(pool.Allocate());
        std::memset(blocks.back(), i % 251, 40);
    }
    EXPECT_GT(pool.ChunkCount(), 1u);
    EXPECT_EQ(pool.InUse(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % alignof(std::max_align_t), 0u);
        const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
        ASSERT_TRUE(bytes[0] == i % 251 && bytes[39] == i % 251) << "block " << i << " overlaps another";
    }
    pool.Release(blocks[7]);
    EXPECT_EQ(pool.Allocate(), blocks[7]);
    for (void* block : blocks)
        pool.Release(block);
    EXPECT_EQ(pool.InUse(), 0u);
    const std::size_t chunks = pool.ChunkCount();
    std::vector<void*> again;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        again.push_back(pool.Allocate());
    EXPECT_EQ(again, blocks);
    EXPECT_EQ(pool.ChunkCount(), chunks);
    for (void* block : again)
        pool.Release(block);
}

namespace {

struct WiderResidual : CqvENodeResidualProj {
    WiderResidual() : CqvENodeResidualProj(nullptr, nullptr, nullptr) {}
    double extra[4] = {0.0, 0.0, 0.0, 0.0};
};

} // namespace

// Residual nodes come from their pool and go back to it when let go of; a
// derived node of another size is not carved from it.
TEST(GraphNode, ResidualNodesUseTheirPool) {
    CqvENodePool& pool = CqvENodePool::For<CqvENodeResidualProj>();
    const std::size_t before = pool.InUse();
    std::vector<CqvENode*> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(new CqvENodeResidualProj(nullptr, nullptr, nullptr));
        nodes.back()->AddFather(nodes.back());
    }
    EXPECT_EQ(pool.InUse(), before + 3);
    CqvENode* wider = new WiderResidual();
    wider->AddFather(wider);
    EXPECT_EQ(pool.InUse(), before + 3);
    wider->RemoveFather(wider);
    for (CqvENode* node : nodes)
        node->RemoveFather(node);
    EXPECT_EQ(pool.InUse(), before);
}

// The visited set of a walk answers as a std::set fed the same addresses,
// through its growth (addresses 16 and 8 bytes apart, as nodes and their
// parts lie, each twice); the null address counts as there.
TEST(GraphNode, AddressSetAnswersAsASet) {
    std::vector<char> storage(40000);
    CqvENodeAddressSet set;
    std::set<const void*> reference;
    EXPECT_FALSE(set.contains(&storage[0]));
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < storage.size(); i += round ? 8 : 16) {
            const void* address = &storage[i];
            ASSERT_EQ(set.insert(address), reference.insert(address).second) << i << " round " << round;
        }
    EXPECT_EQ(set.size(), reference.size());
    for (std::size_t i = 0; i < storage.size(); i += 4)
        ASSERT_EQ(set.contains(&storage[i]), reference.count(&storage[i]) == 1) << i;
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_TRUE(set.contains(nullptr));
    EXPECT_EQ(set.size(), reference.size());
}

namespace {

struct MarkedLeaf : CqvENodeLeaf<double> {
    MarkedLeaf() : CqvENodeLeaf<double>(2.5, true) {}
};

} // namespace

// A cast with the usual type tried first answers as dynamic_cast: for the
// usual type, a type derived from it, an unrelated node and null, const or
// not.
TEST(GraphNode, CastExpectingAnswersAsDynamicCast) {
    CqvENodeLeaf<double> leaf(1.5, true);
    MarkedLeaf marked;
    CqvENodeCompositeVector composite(2);
    for (CqvENode* node : {static_cast<CqvENode*>(&leaf), static_cast<CqvENode*>(&marked),
                           static_cast<CqvENode*>(&composite), static_cast<CqvENode*>(nullptr)}) {
        EXPECT_EQ((CastExpecting<CqvENodeLeaf<double>, CqvEDataHolder<double>>(node)),
                  dynamic_cast<CqvEDataHolder<double>*>(node));
        const CqvENode* constant = node;
        EXPECT_EQ((CastExpecting<CqvENodeLeaf<double>, const CqvEDataArrayInterface>(constant)),
                  dynamic_cast<const CqvEDataArrayInterface*>(constant));
    }
    const auto* holder = CastExpecting<CqvENodeLeaf<double>, CqvEDataHolder<double>>(static_cast<CqvENode*>(&marked));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(*holder->GetData(), 2.5);
}
