/*
 * Exercises the material node tree from both ends: nodes built and linked by hand, and a
 * CPlxProperty that reads and writes the same tree through plain getters and setters. A surface
 * hands out nodes whose parent is already the property's root, but SetChild is what links a node
 * into the tree and passes its ownership on. Nodes left unlinked have to be destroyed by the test
 * itself. Setters on the property create the node they need, and later reads search the tree for
 * it. The last test covers the billboard record, which stores its values without a tree.
 */
#include "zur/materials/CChessNode.h"
#include "zur/records/CPlxBillboardTexture.h"
#include "zur/materials/CColorNode.h"
#include "zur/materials/CMapNode.h"
#include "zur/materials/CPlxProperty.h"
#include "zur/materials/CTNode.h"

#include <gtest/gtest.h>


using namespace AvZur;

namespace {

TEST(NodeTree, KindsDefaultsAndAsQueries)
{
    CPlxProperty property;
    CPlxSurface& surface = *property.getSurface();
    // These four nodes know the root as their parent, yet none becomes its child, so the property
    // does not destroy them and the loop at the end must.
    CMapNode* map = surface.newMapNode();
    CTNode* t = surface.newTNode();
    CChessNode* chess = surface.newChessNode();
    CColorNode* color = surface.newColorNode();
    EXPECT_EQ(map->GetKind(), 2);
    EXPECT_EQ(map->AsMap(), map);
    // An As query for another kind answers null, so callers can test and convert in one step.
    EXPECT_EQ(map->AsColor(), nullptr);
    EXPECT_EQ(t->GetKind(), 3);
    EXPECT_EQ(t->AsT(), t);
    EXPECT_EQ(chess->GetKind(), 1);
    EXPECT_EQ(chess->AsChess(), chess);
    EXPECT_EQ(color->GetKind(), 4);
    EXPECT_EQ(color->AsColor(), color);
    EXPECT_EQ(property.node()->GetKind(), 0);
    EXPECT_EQ(property.node()->AsRoot(), &property);
    EXPECT_EQ(map->GetParent(), property.node());

    // The axes are read through the base class, so the defaults checked here belong to the
    // projection part of the node.
    CProjectionNode* projection = map;
    EXPECT_EQ(projection->getAxisW(), (Vector3D{0, 0, 1}));
    EXPECT_EQ(projection->getAxisU(), (Vector3D{1, 0, 0}));
    EXPECT_EQ(projection->getAxisV(), (Vector3D{0, 1, 0}));
    EXPECT_EQ(projection->GetChild(), nullptr);
    EXPECT_EQ(chess->getPattern(), 2);
    EXPECT_EQ(color->getColorA(), (CPlxColor{{0, 100, 100, 100}}));
    EXPECT_EQ(color->getValueA(), 6.0);
    EXPECT_EQ(color->getValueB(), 1.0);
    EXPECT_EQ(color->getValueC(), 6.0);

    // This has to happen while the property is still alive, since the nodes refer to its root as
    // their parent.
    for (CTCENode* node : std::initializer_list<CTCENode*>{map, t, chess, color})
        node->Destroy();
}

TEST(NodeTree, SettersKeepTheirRanges)
{
    // A node may be made without a parent; it then belongs to the caller until SetChild or
    // Destroy.
    CMapNode* map = new CMapNode(nullptr);
    // A false result means the value was out of range, not that it was refused: the nearest limit
    // is stored, so 400 becomes 360 and -0.2 becomes 0.
    EXPECT_FALSE(map->setAngle(400));
    EXPECT_EQ(map->getAngle(), 360.0);
    EXPECT_FALSE(map->setFractionU(-0.2));
    EXPECT_EQ(map->getFractionU(), 0.0);
    EXPECT_TRUE(map->setFractionV(0.25));
    EXPECT_FALSE(map->setVValue(1.5));
    EXPECT_EQ(map->getVValue(), 1.0);
    // The name and the file are one string, read back here through the other accessor.
    map->setName("file:///x.jpg");
    EXPECT_STREQ(map->getFile(), "file:///x.jpg");
    map->Destroy();

    CColorNode* color = new CColorNode(nullptr);
    // The upper limit here is 2, unlike the 1 that the property's own setValue1 keeps to further
    // down.
    EXPECT_FALSE(color->setValueB(2.5));
    EXPECT_EQ(color->getValueB(), 2.0);
    EXPECT_FALSE(color->setValueA(-1));
    EXPECT_EQ(color->getValueA(), 0.0);
    EXPECT_TRUE(color->setValueC(3));
    color->Destroy();
}

TEST(NodeTree, ChildrenAreOwned)
{
    CChessNode* chess = new CChessNode(nullptr);
    CColorNode* first = new CColorNode(nullptr);
    CMapNode* second = new CMapNode(nullptr);
    chess->SetChild(first);
    chess->SetChild(first); // the same node again changes nothing
    EXPECT_EQ(chess->GetChild(), first);
    EXPECT_EQ(first->GetParent(), chess);
    chess->SetSecondChild(second);
    EXPECT_EQ(second->GetParent(), chess);
    // Gives the second child a child of its own, so that the replacement below has a whole subtree
    // to destroy.
    second->SetChild(new CColorNode(nullptr));
    // Replacing destroys the former child (ASan sees a leak or a double free otherwise).
    chess->SetSecondChild(new CColorNode(nullptr));
    // Passing null destroys the first child as well as unlinking it; the pointer first is dangling
    // from here on.
    chess->SetChild(nullptr);
    EXPECT_EQ(chess->GetChild(), nullptr);

    CColorNode* leaf = new CColorNode(nullptr);
    // A colour node takes no children, but it still takes ownership of what it is given, so the
    // caller must not use or destroy that node afterwards.
    leaf->SetChild(new CMapNode(nullptr)); // destroyed at once
    EXPECT_EQ(leaf->GetChild(), nullptr);
    leaf->Destroy();
    chess->Destroy();
}

TEST(Property, FacadeOverTheTree)
{
    CPlxProperty property;
    EXPECT_EQ(property.getColorA(), (CPlxColor{{0, 100, 100, 100}}));
    double valueA = 0;
    property.getValueA(&valueA);
    EXPECT_EQ(valueA, 6.0);
    EXPECT_EQ(property.child(), nullptr); // the getters create nothing
    // Without a map node the mapping reads as -1 and the file as an empty string, never null.
    EXPECT_EQ(property.getMapping(), -1);
    EXPECT_STREQ(property.getMapFile(), "");
    // Both start as true so that the false seen below proves the getter writes its outputs even
    // when it returns false.
    bool x = true, y = true;
    EXPECT_FALSE(property.getMapXYFlags(&x, &y));
    EXPECT_FALSE(x);
    double fv = 0, fu = 0;
    EXPECT_FALSE(property.getMapFactors(&fv, &fu));
    EXPECT_EQ(fv, 1.0);

    EXPECT_FALSE(property.setValue1(1.5));
    EXPECT_EQ(property.getValue1(), 1.0);
    EXPECT_FALSE(property.setValue2(-2.0));
    EXPECT_EQ(property.getValue2(), 0.0);

    // The first write creates the colour node that the getters above did without.
    property.setColorB(CPlxColor{{0, 1, 2, 3}});
    ASSERT_NE(property.child(), nullptr);
    CTCENode* colorNode = property.child();
    EXPECT_EQ(colorNode->GetKind(), 4);

    // A map node goes above the former tree.
    property.setMapFile("file:///C|/a.jpg");
    ASSERT_EQ(property.child()->GetKind(), 2);
    EXPECT_EQ(property.child()->GetChild(), colorNode);
    // The colour is still found although its node now sits one level deeper, below the map node.
    EXPECT_EQ(property.getColorB(), (CPlxColor{{0, 1, 2, 3}}));
    EXPECT_STREQ(property.getMapFile(), "file:///C|/a.jpg");

    // A mapping above the range is stored as the highest one, so 7 reads back as 6.
    property.setMapping(7);
    EXPECT_EQ(property.getMapping(), 6);
    for (int mapping : {0, 1, 6, 2, 5}) {
        property.setMapping(mapping);
        EXPECT_EQ(property.getMapping(), mapping);
    }

    // The w axis is the normalized cross product of u and v: (2,0,0) x (0,0,5) is (0,-10,0), which
    // gives (0,-1,0).
    property.setMapFrame({1, 2, 3}, {2, 0, 0}, {0, 0, 5});
    CMapNode* map = property.findMapNode();
    EXPECT_EQ(map->getAxisW(), (Vector3D{0, -1, 0}));
    property.setMapFrame({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    EXPECT_EQ(map->getAxisW(), (Vector3D{0, -1, 0})); // parallel axes leave w
    // Although w stayed as it was, the parallel u and v themselves were stored.
    Vector3D origin, u, v;
    EXPECT_TRUE(property.getMapFrame(&origin, &u, &v));
    EXPECT_EQ(v, (Vector3D{2, 0, 0}));

    property.setMapXYFlags(true, false);
    EXPECT_TRUE(property.getMapXYFlags(&x, &y));
    EXPECT_TRUE(x);
    EXPECT_FALSE(y);
    property.setMapNFlags(true, false);
    // Each variable starts as the opposite of the value expected, so a getter that wrote nothing
    // would be noticed.
    bool n = false, flag17 = true;
    EXPECT_TRUE(property.getMapNFlags(&n, &flag17));
    EXPECT_TRUE(n);
    EXPECT_FALSE(flag17);
    property.setMapFactors(2.0, 3.0);
    EXPECT_TRUE(property.getMapFactors(&fv, &fu));
    EXPECT_EQ(fv, 2.0);
    EXPECT_EQ(fu, 3.0);
    property.setMapColor(CPlxColor{{0, 9, 8, 7}});
    CPlxColor mapColor;
    EXPECT_TRUE(property.getMapColor(&mapColor));
    EXPECT_EQ(mapColor, map->getColor23c());

    // A map node with its K flag set is passed over: a new one goes on top.
    map->setKFlag(true);
    property.setMapFile("file:///b.jpg");
    EXPECT_NE(property.findMapNode(), map);
    EXPECT_EQ(property.child()->GetChild(), map);
}

TEST(Property, SurfaceAndRoot)
{
    // Allocated with new because the Destroy call at the end deletes the property; an object on
    // the stack would be destroyed twice.
    CPlxProperty* property = new CPlxProperty;
    CPlxSurface* surface = property->getSurface();
    surface->setURL("file:///u");
    EXPECT_STREQ(property->getURL(), "file:///u");
    EXPECT_EQ(surface->getNode()->AsRoot(), property);
    CColorNode* color = surface->newColorNode();
    surface->getNode()->SetChild(color);
    // The property now reads its colour from the node that was linked in by hand.
    EXPECT_EQ(property->getColorA(), color->getColorA());
    surface->getNode()->SetChild(color); // the same child again keeps it
    EXPECT_EQ(property->child(), color);
    surface->getNodeForWriting()->Destroy(); // the whole property
}

TEST(BillboardCutSet, StartsEmptyAndStoresWhatItIsGiven)
{
    CPlxBillboardTexture cutSet;
    EXPECT_STREQ(cutSet.getURL(), "");
    EXPECT_EQ(*cutSet.getOrigin(), (Vector3D{0, 0, 0}));
    EXPECT_EQ(cutSet.getWidth(), 0.0);
    EXPECT_FALSE(cutSet.getCutOut1());
    EXPECT_EQ(*cutSet.getCutOut2Color(), CPlxColor{});
    EXPECT_FALSE(cutSet.getCutSet());
    cutSet.setName("file:///leaf.png");
    // Name and URL share one string, so a null URL also clears the name, and it reads back as
    // empty rather than null.
    cutSet.setURL(nullptr);
    EXPECT_STREQ(cutSet.getName(), "");
    cutSet.setXAxis({1, 0, 0});
    cutSet.setHeight(-2.5); // stored unchecked
    cutSet.setCutOut1Color({{0, 1, 2, 3}});
    EXPECT_EQ(*cutSet.getXAxis(), (Vector3D{1, 0, 0}));
    EXPECT_EQ(cutSet.getHeight(), -2.5);
    EXPECT_EQ(*cutSet.getCutOut1Color(), (CPlxColor{{0, 1, 2, 3}}));
}

} // namespace
