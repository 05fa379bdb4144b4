/*
 * Exercises scene nodes, a light and user property lists through their interfaces, creating
 * objects by class id and checking result codes. The node tests build their trees in a Scene,
 * which binds a fresh scene graph and takes the world node from its node palette; Group then hangs
 * named groups under a given parent. FirstChild and NextSibling read single links, and Children
 * chains them into a list to compare with the expected order. Pointers from Group are borrowed
 * from the palette, so a test that needs a node after its Scene is gone must retain it.
 */
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/LightInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/scene/UserPropertyListInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Scene {
    SceneGraphInterface* graph = nullptr;
    PaletteInterface* nodes = nullptr;
    NodeInterface* world = nullptr;
    // Uses EXPECT checks because the fatal ASSERT macros return from the function, which a
    // constructor does not allow.
    Scene() {
        EXPECT_EQ(IFXCreateComponent(CID_CIFXSceneGraph, IID_SceneGraphInterface, &graph), IFX_OK);
        EXPECT_EQ(graph->BindCoreServices(nullptr), IFX_OK);
        EXPECT_EQ(graph->GetPalette(kIFXNodePalette, &nodes), IFX_OK);
        // Id 0 is the palette's default entry; in the node palette it is the world, so a new graph
        // already has a root to hang nodes on.
        EXPECT_EQ(nodes->GetResourceInterface(0, IID_NodeInterface, reinterpret_cast<void**>(&world)),
                  IFX_OK);
    }
    ~Scene() {
        IFXRelease(world);
        IFXRelease(nodes);
        IFXRelease(graph);
    }
    // The node is bound to the graph before SetParent, which refuses an unbound node with
    // IFX_E_NOT_INITIALIZED. The returned pointer carries no reference of its own, so callers
    // don't release it.
    NodeInterface* Group(const char* name, NodeInterface* parent) {
        NodeInterface* node = nullptr;
        EXPECT_EQ(IFXCreateComponent(CID_CIFXGroup, IID_NodeInterface, &node), IFX_OK);
        EXPECT_EQ(node->BindSceneGraph(graph), IFX_OK);
        std::uint32_t id = 0;
        EXPECT_EQ(nodes->AddText(name, &id), IFX_OK);
        // Must come before the Release below: from here on the palette's reference keeps the node
        // alive.
        EXPECT_EQ(nodes->SetResource(id, node), IFX_OK);
        EXPECT_EQ(node->SetParent(parent), IFX_OK);
        node->Release(); // the palette holds it
        return node;
    }
};

// Null for a node without children, because the pointer starts null and the result code is
// ignored. Callers treat the result as borrowed.
NodeInterface* FirstChild(NodeInterface* n) {
    NodeInterface* c = nullptr;
    n->GetFirstChild(&c);
    return c;
}
// Null after the last sibling, which is what ends the loop in Children.
NodeInterface* NextSibling(NodeInterface* n) {
    NodeInterface* c = nullptr;
    n->GetNextSibling(&c);
    return c;
}

// Children keep the order in which they were added, and the links are checked forwards and
// backwards. The later steps depend on the tree that the earlier ones left.
TEST(W3dNode, SiblingOrderAndCycles) {
    Scene s;
    NodeInterface* a = s.Group("A", s.world);
    NodeInterface* b = s.Group("B", s.world);
    NodeInterface* c = s.Group("C", s.world);
    EXPECT_EQ(FirstChild(s.world), a);
    EXPECT_EQ(NextSibling(a), b);
    EXPECT_EQ(NextSibling(b), c);
    NodeInterface* prev = nullptr;
    EXPECT_EQ(c->GetPreviousSibling(&prev), IFX_OK);
    EXPECT_EQ(prev, b);
    std::uint32_t count = 0;
    // Counted before D exists, so the world has no grandchildren yet and 3 is just A, B and C.
    EXPECT_EQ(s.world->CountChildren(0, &count), IFX_OK);
    EXPECT_EQ(count, 3u);

    // A parent below the node changes nothing.
    NodeInterface* d = s.Group("D", a);
    // D is a child of A, so this would close a loop. Both calls answer IFX_OK although nothing
    // moves, so only reading the parent back shows the refusal.
    EXPECT_EQ(a->SetParent(d), IFX_OK);
    EXPECT_EQ(a->SetParent(a), IFX_OK);
    NodeInterface* parent = nullptr;
    a->GetParent(&parent);
    EXPECT_EQ(parent, s.world);

    // Moving B under C closes the gap between A and C.
    EXPECT_EQ(b->SetParent(c), IFX_OK);
    EXPECT_EQ(NextSibling(a), c);
    c->GetPreviousSibling(&prev);
    EXPECT_EQ(prev, a);
    EXPECT_EQ(FirstChild(c), b);

    // Unbound nodes and nodes of another scene graph cannot be parents.
    NodeInterface* loose = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXGroup, IID_NodeInterface, &loose), IFX_OK);
    EXPECT_EQ(loose->SetParent(s.world), IFX_E_NOT_INITIALIZED);
    Scene other;
    loose->BindSceneGraph(other.graph);
    // The node itself is bound now, so the error changes: the world belongs to the first graph and
    // the node to the second.
    EXPECT_EQ(loose->SetParent(s.world), IFX_E_INVALID_POINTER);
    loose->Release();
}

// Direct children only, from first to last; grandchildren are not visited.
std::vector<NodeInterface*> Children(NodeInterface* n) {
    std::vector<NodeInterface*> out;
    for (NodeInterface* c = FirstChild(n); c; c = NextSibling(c))
        out.push_back(c);
    return out;
}

// New children go after the last one however the list changed before: the
// last leaving, the only one leaving, one moving back in.
TEST(W3dNode, ChildrenAreAddedAfterTheLastWhateverLeftBefore) {
    Scene s;
    std::vector<NodeInterface*> expected;
    for (int i = 0; i < 300; ++i)
        expected.push_back(s.Group(("N" + std::to_string(i)).c_str(), s.world));
    EXPECT_EQ(Children(s.world), expected);
    NodeInterface* last = expected.back();
    // The test's own reference keeps the node usable while it is out of the tree; the Release at
    // the end of the test pairs with it.
    last->Retain();
    EXPECT_EQ(last->Detach(), IFX_OK);
    expected.pop_back();
    // N299 has left, so the new node has to link behind N298.
    NodeInterface* added = s.Group("Added", s.world);
    expected.push_back(added);
    EXPECT_EQ(Children(s.world), expected);
    // The first moves to the end.
    ASSERT_EQ(expected.front()->SetParent(s.world), IFX_OK);
    // Setting the parent a node already has still moves it: N0 leaves the front and ends up behind
    // Added.
    expected.push_back(expected.front());
    expected.erase(expected.begin());
    EXPECT_EQ(Children(s.world), expected);
    NodeInterface* prev = nullptr;
    expected.back()->GetPreviousSibling(&prev);
    EXPECT_EQ(prev, added);
    // A parent whose only child left takes a new first child.
    NodeInterface* holder = s.Group("Holder", s.world);
    ASSERT_EQ(last->SetParent(holder), IFX_OK);
    ASSERT_EQ(last->SetParent(s.world), IFX_OK);
    // Holder's list is empty again after having had a last child. A stale link to that child would
    // hang the next one behind a node that now belongs to the world.
    EXPECT_EQ(FirstChild(holder), nullptr);
    NodeInterface* child = s.Group("Child", holder);
    EXPECT_EQ(Children(holder), std::vector<NodeInterface*>{child});
    // It came back to the world after Holder was added, so it stands behind Holder.
    EXPECT_EQ(Children(s.world).back(), last);
    last->Release();
}

// Elements 12 to 14 of a matrix hold the translation, and a child's world matrix combines its own
// local matrix with its parent's.
TEST(W3dNode, MatricesPropagate) {
    Scene s;
    NodeInterface* parent = s.Group("P", s.world);
    NodeInterface* child = s.Group("C", parent);
    // Elements 3, 7, 11 and 15 are given as 1, 2, 3 and 4, but the matrix is stored with 0, 0, 0
    // and 1 there, while the translation 10, 20, 30 is kept.
    float m[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 10, 20, 30, 4};
    ASSERT_EQ(parent->SetLocalMatrix(m), IFX_OK);
    float out[16];
    ASSERT_EQ(parent->GetLocalMatrix(out), IFX_OK);
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_EQ(out[7], 0.0f);
    EXPECT_EQ(out[11], 0.0f);
    EXPECT_EQ(out[15], 1.0f);
    EXPECT_EQ(out[12], 10.0f);

    const float t[3] = {1, 2, 3};
    ASSERT_EQ(child->SetTranslation(t), IFX_OK);
    ASSERT_EQ(child->GetWorldMatrix(out), IFX_OK);
    // Both matrices are unrotated, so the offsets just add: 10 + 1, 20 + 2, 30 + 3.
    EXPECT_EQ(out[12], 11.0f);
    EXPECT_EQ(out[13], 22.0f);
    EXPECT_EQ(out[14], 33.0f);

    // A later change of the parent reaches the child's world matrix: a
    // quarter turn about z, so the child's offset (1, 2) turns to (-2, 1).
    float turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    ASSERT_EQ(parent->SetLocalMatrix(turn), IFX_OK);
    // The world matrix was already read once, so a result kept from that read would still give 11,
    // 22, 33.
    ASSERT_EQ(child->GetWorldMatrix(out), IFX_OK);
    EXPECT_FLOAT_EQ(out[12], 5.0f - 2.0f);
    EXPECT_FLOAT_EQ(out[13], 1.0f);
    EXPECT_FLOAT_EQ(out[14], 3.0f);
    // The child has no rotation of its own, so the parent's first row (0, 1, 0) shows up
    // unchanged.
    EXPECT_FLOAT_EQ(out[1], 1.0f);
}

TEST(W3dNode, LightStampsItsResourceAndPropertiesAreShared) {
    Scene s;
    LightInterface* light = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXLight, IID_LightInterface, &light), IFX_OK);
    // Starts at 9 so that the 0 read back proves the call wrote it.
    std::uint32_t id = 9;
    EXPECT_EQ(light->GetLightResourceId(&id), IFX_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(light->SetLightResourceId(0), IFX_E_UNDEFINED);
    LightResourceInterface* resource = nullptr;
    // The resource is reached through the scene graph's palette, so both calls fail until the
    // light is bound.
    EXPECT_EQ(light->GetLightResource(&resource), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(light->TakeStamp(), IFX_E_NOT_INITIALIZED);
    ASSERT_EQ(light->BindSceneGraph(s.graph), IFX_OK);

    // A stand-in resource: any scene element in the light palette is stamped.
    SceneElementInterface* stand = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXMixerConstruct, IID_SceneElementInterface, &stand), IFX_OK);
    stand->BindSceneGraph(s.graph);
    PaletteInterface* lights = nullptr;
    ASSERT_EQ(s.graph->GetPalette(kIFXLightPalette, &lights), IFX_OK);
    ASSERT_EQ(lights->AddText("Sun", &id), IFX_OK);
    ASSERT_EQ(lights->SetResource(id, stand), IFX_OK);
    ASSERT_EQ(light->SetLightResourceId(id), IFX_OK);
    // Advancing the counter first keeps an earlier stamp from passing for the one the light hands
    // on.
    ASSERT_EQ(s.graph->AdvanceChangeCounter(), IFX_OK);
    ASSERT_EQ(light->TakeStamp(), IFX_OK);
    std::uint32_t current = 0;
    EXPECT_EQ(stand->HasCurrentStamp(&current), IFX_OK);
    EXPECT_EQ(current, 1u);
    light->SetWritePriority(7, 1, 0);
    EXPECT_EQ(stand->GetWritePriority(), 7u);

    UserPropertyListInterface* first = nullptr;
    UserPropertyListInterface* second = nullptr;
    ASSERT_EQ(light->GetUserPropertyList(&first), IFX_OK);
    ASSERT_EQ(light->GetUserPropertyList(&second), IFX_OK);
    // Both calls give the same list, so a change made through one pointer is seen through the
    // other. Each call also gives a reference, hence the two releases.
    EXPECT_EQ(first, second);
    IFXString text;
    first->GetPropertyText(&text);
    // The text of a new list is a single space, not an empty string.
    EXPECT_STREQ(text.Raw(), " ");
    first->Release();
    second->Release();
    stand->Release();
    lights->Release();
    light->Release();
}

TEST(W3dNode, NodesOutliveTheirSceneGraph) {
    NodeInterface* kept = nullptr;
    {
        Scene s;
        kept = s.Group("Kept", s.world);
        // Group's pointer is borrowed, so without this the node could go away together with the
        // palette.
        kept->Retain();
    }
    SceneGraphInterface* graph = nullptr;
    // The node outlives the graph and reports that it has none, instead of handing out a pointer
    // to a destroyed one.
    EXPECT_EQ(kept->GetSceneGraph(&graph), IFX_E_NOT_INITIALIZED);
    kept->Release();
}

TEST(W3dUserProperties, PairsAndWholeKeys) {
    UserPropertyListInterface* list = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXUserPropertyList, IID_UserPropertyListInterface, &list), IFX_OK);
    // The order is chosen to catch partial matches: a plain search for "a" would hit the end of
    // "ba" and give 2, and one for "b" would hit its start. A blank and a line break also stand
    // between pairs.
    IFXString text("ba=2; a=1;\r\nb=3;");
    ASSERT_EQ(list->SetPropertyText(&text), IFX_OK);
    const struct {
        const char* key;
        IFXRESULT result;
        const char* value;
    } cases[] = {
        {"a", IFX_OK, "1"}, {"ba", IFX_OK, "2"}, {"b", IFX_OK, "3"}, {"c", IFX_E_PROPERTY_NOT_FOUND, ""}};
    for (const auto& c : cases) {
        IFXString key(c.key), value;
        // Looked up before ParseProperties is called, so finding a value does not depend on it.
        EXPECT_EQ(list->FindPropertyValue(&key, &value), c.result) << c.key;
        if (c.result == IFX_OK) {
            EXPECT_STREQ(value.Raw(), c.value) << c.key;
        }
    }
    ASSERT_EQ(list->ParseProperties(), IFX_OK);
    std::uint32_t count = 0;
    EXPECT_EQ(list->GetPropertyCount(&count), IFX_OK);
    EXPECT_EQ(count, 3u);
    IFXString key;
    // Indexes start at 0 and follow the text: 0 is "ba", 1 is "a", 2 is "b", and 3 is already out
    // of range.
    EXPECT_EQ(list->GetPropertyKey(1, &key), IFX_OK);
    EXPECT_STREQ(key.Raw(), "a");
    EXPECT_EQ(list->GetPropertyKey(3, &key), IFX_E_PROPERTY_BAD_INDEX);

    IFXString empty("a=1;b=;c=2;");
    list->SetPropertyText(&empty);
    IFXString b("b"), value;
    EXPECT_EQ(list->FindPropertyValue(&b, &value), IFX_E_PROPERTY_NO_VALUE);
    ASSERT_EQ(list->ParseProperties(), IFX_OK);
    EXPECT_EQ(list->GetPropertyCount(&count), IFX_OK);
    // Parsing succeeds, yet one pair is counted although two have values, so the pair without a
    // value costs more than its own entry.
    EXPECT_EQ(count, 1u);
    list->Release();
}

} // namespace
