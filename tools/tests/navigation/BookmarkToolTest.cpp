// The bookmark tool: view bookmarks stored and recalled with Ctrl and the
// digits 6 to 0 through the controller's key routing, bit for bit; digits
// with other modifiers or on the keypad do nothing; selection bookmarks of
// every mode recalled through the scene kernel, after deletions, and let go
// of meshes before they are deleted.
#include "NavigationToolHarness.h"

#include "../../scene/tests/SceneMeshFixtures.h"

#include "mesh/CqvFace.h"
#include "platform/win/pfWinTypes.h"
#include "scene/objects/CsgMesh.h"
#include "toolkit/core/CqvToolController.h"
#include "tools/navigation/CtfBookmarkTool.h"

#include <cstring>
#include <set>

namespace {

using namespace navtest;
using E = CqvToolEvent;

// Compares the bytes of the matrix and frustum numbers, since == would take 0.0 and -0.0 for equal
// and would call a NaN different from itself.
void ExpectBitForBit(const CsgCamera& a, const CsgCamera& b) {
    const CqvMatrix4 ma = a.GetWorldMatrix(), mb = b.GetWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Copied into locals to give memcmp addresses to read.
            const double x = ma(r, c), y = mb(r, c);
            EXPECT_EQ(std::memcmp(&x, &y, sizeof(double)), 0) << r << "," << c;
        }
    const CsgCamera::Frustum fa = a.GetFrustum(), fb = b.GetFrustum();
    EXPECT_EQ(std::memcmp(fa.data(), fb.data(), sizeof(double) * 6), 0);
    EXPECT_EQ(a.GetImagePlaneDistance(), b.GetImagePlaneDistance());
    EXPECT_EQ(a.GetAspectRatio(), b.GetAspectRatio());
}

// Keys take the same road as in use, through the controller to a secondary tool. The tests keep a
// pointer to the tool to look into its slots and to call it directly.
class BookmarkTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        bookmarks = new CtfBookmarkTool;
        ASSERT_TRUE(controller.AddSecondaryTool(bookmarks));
    }
    // A key pressed and released through the controller.
    void Key(std::int32_t vk, std::uint32_t flags = 0, CqvPane* pane = nullptr) {
        // Press and release carry the same flags and pane. Both are needed, as a release counts
        // only after a press that matched.
        controller.OnKeyDown(VirtualKey(vk, flags, pane));
        controller.OnKeyUp(VirtualKey(vk, flags, pane));
    }
    // Changes direction, position and frustum together, all from x, so different values give
    // cameras that differ in everything a bookmark has to bring back. For x = 0.37 the frustum
    // runs from -0.37 to 0.74 across.
    void Move(double x) {
        CsgFreeCamEditor editor(view.GetWorkingCamera());
        editor.SaveCamera();
        editor.Orbit(x, 0.2 * x);
        editor.Pan(x, -x);
        view.GetWorkingCamera()->SetFrustum(-x, 2.0 * x, -0.3, 0.7, 1.0, 50.0);
    }
    // The box has to be in the database before it can be bookmarked, since bookmarks name their
    // meshes by id.
    CsgMesh* AddBox(const Vect& at) {
        auto* mesh = new CsgMesh;
        scenetest::BuildBox(mesh->GetTopoMesh());
        mesh->GetTransformParams().SetTranslation(at);
        mesh->OnPropertyChanged(-1);
        Db().AddEntity(mesh, false);
        return mesh;
    }

    CqvToolController controller;
    CtfBookmarkTool* bookmarks = nullptr;
};

TEST_F(BookmarkTest, CtrlSixAMoveAndSixRestoreTheCameraBitForBit) {
    Move(0.37);
    // A copy, not a pointer, because the working camera is changed in place by the moves that
    // follow.
    const CsgCamera stored = *view.GetWorkingCamera();
    Key('6', E::kCtrl);
    ASSERT_NE(bookmarks->GetViewBookmark(0), nullptr);
    Move(1.3);
    // Fills a second slot, so that the recalls below also show that storing one view leaves the
    // other alone.
    Key('0', E::kCtrl);
    const CsgCamera second = *view.GetWorkingCamera();
    // Leaves both stored views, so a recall that did nothing would be noticed.
    Move(-0.8);
    const int redraws = view.redraws;
    Key('6');
    ExpectBitForBit(*view.GetWorkingCamera(), stored);
    EXPECT_GT(view.redraws, redraws);
    Key('0');
    ExpectBitForBit(*view.GetWorkingCamera(), second);
    // An empty slot recalls nothing.
    Key('8');
    ExpectBitForBit(*view.GetWorkingCamera(), second);
}

TEST_F(BookmarkTest, DigitsWithShiftOrAltOrOnTheKeypadOrOnAnotherPaneDoNothing) {
    Move(0.5);
    Key('6', E::kCtrl);
    Move(0.9);
    const CsgCamera moved = *view.GetWorkingCamera();
    // The camera now differs from the one in slot 0, so any of these keys that recalled it would
    // show in the comparison below.
    Key('6', E::kShift);
    Key('6', E::kAlt);
    Key('6', E::kCtrl | E::kShift);
    // The keypad digits have virtual key codes of their own, so this key is not '6' even though it
    // types the same character.
    Key(VK_NUMPAD0 + 6);
    Key('6', 0, &otherPane);
    ExpectBitForBit(*view.GetWorkingCamera(), moved);
    // The other direction: none of these may store. 7 belongs to slot 1, which has been empty so
    // far and must stay so.
    Key('7', E::kCtrl | E::kShift);
    Key(VK_NUMPAD0 + 7, E::kCtrl);
    Key('7', E::kCtrl, &otherPane);
    EXPECT_EQ(bookmarks->GetViewBookmark(1), nullptr);
    Key('1', E::kAlt | E::kCtrl);
    // A selection slot exists from the start, and mode 0 marks it as never stored.
    EXPECT_EQ(bookmarks->GetSelectionBookmark(1)->mode, 0);
    // A release whose press matched nothing does nothing either.
    controller.OnKeyUp(VirtualKey('6', 0));
    ExpectBitForBit(*view.GetWorkingCamera(), moved);
}

TEST_F(BookmarkTest, SelectionsOfEveryModeComeBack) {
    CsgMesh* a = AddBox(Vect(0.0, 0.0, 0.0));
    CsgMesh* b = AddBox(Vect(5.0, 0.0, 0.0));
    // The type is the number the host is told when a selection of that mode is recalled; objects,
    // tried at the end, give 0.
    struct Case {
        const char* name;
        std::int32_t mode;
        std::int32_t type;
    } cases[] = {{"vertices", CsgScene::kVertexMode, 3},
                 {"edges", CsgScene::kEdgeMode, 2},
                 {"faces", CsgScene::kFaceMode, 1}};
    // Turns the selected elements into a set of indices, so the order in which they were selected
    // does not matter.
    const auto selected = [](CsgMesh* mesh, std::int32_t mode) {
        std::set<int> out;
        if (mode == CsgScene::kVertexMode) {
            CqvCollection<CqvVertex*> v;
            mesh->GetSelectedVertices(v);
            for (int i = 0; i < v.GetCount(); ++i)
                out.insert(mesh->IndexOfVertex(v[i]));
        } else if (mode == CsgScene::kEdgeMode) {
            CqvCollection<CqvEdge*> e;
            mesh->GetSelectedEdges(e);
            for (int i = 0; i < e.GetCount(); ++i)
                out.insert(mesh->IndexOfEdge(e[i]));
        } else {
            CqvCollection<CqvFace*> f;
            mesh->GetSelectedFaces(f);
            for (int i = 0; i < f.GetCount(); ++i)
                out.insert(mesh->IndexOfFace(f[i]));
        }
        return out;
    };
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.SetSelectionMode(c.mode);
        CqvCollection<CsgMesh*> meshes;
        CqvCollection<int> indices;
        // The two lists run in parallel: entry i of one names the mesh and entry i of the other
        // the element in it. Mesh a therefore appears twice, for elements 1 and 4, and b once, for
        // 2.
        for (const auto& [mesh, index] : {std::pair{a, 1}, {a, 4}, {b, 2}}) {
            meshes.Add(mesh);
            indices.Add(index);
        }
        if (c.mode == CsgScene::kVertexMode)
            kernel.NewVerticesSelection(meshes, indices);
        else if (c.mode == CsgScene::kEdgeMode)
            kernel.NewEdgesSelection(meshes, indices);
        else
            kernel.NewFacesSelection(meshes, indices);
        // Makes sure the selection is right before it is stored, so that a failure further down
        // points at the bookmark.
        ASSERT_EQ(selected(a, c.mode), (std::set<int>{1, 4}));
        // Digits 1, 2 and 3 in turn, so each case has a slot of its own.
        Key('0' + number, E::kCtrl);
        EXPECT_EQ(bookmarks->GetSelectionBookmark(number)->mode, c.mode);
        // Another selection in object mode, then the bookmark.
        scene.SetSelectionMode(CsgScene::kObjectMode);
        // Together with the mode change this forces the recall to bring back both the mode and the
        // elements.
        kernel.NewTransformedSelection(b);
        // Emptied so that the last choice read below must come from the recall.
        host.choices.clear();
        Key('0' + number);
        EXPECT_EQ(scene.GetSelectionMode(), c.mode);
        EXPECT_EQ(selected(a, c.mode), (std::set<int>{1, 4}));
        EXPECT_EQ(selected(b, c.mode), (std::set<int>{2}));
        ASSERT_FALSE(host.choices.empty());
        EXPECT_EQ(host.choices.back(), std::make_pair(CtfBookmarkTool::kSelectionTypeId, c.type));
        ++number;
    }

    // Objects by id.
    scene.SetSelectionMode(CsgScene::kObjectMode);
    CqvCollection<CqvEntity*> both;
    both.Add(a);
    both.Add(b);
    kernel.NewTransformedSelection(both);
    bookmarks->StoreSelection(5);
    // Narrows the selection to one object, so a count of two can only come from the bookmark.
    kernel.NewTransformedSelection(a);
    bookmarks->RestoreSelection(5);
    CqvCollection<CqvEntity*> now;
    scene.GetSelectedEntities(now);
    EXPECT_EQ(now.GetCount(), 2);
    EXPECT_EQ(host.choices.back(), std::make_pair(CtfBookmarkTool::kSelectionTypeId, 0));
}

TEST_F(BookmarkTest, AFaceBookmarkAfterItsMeshsDeletionSelectsNoneOfIt) {
    CsgMesh* a = AddBox(Vect(0.0, 0.0, 0.0));
    CsgMesh* b = AddBox(Vect(5.0, 0.0, 0.0));
    scene.SetSelectionMode(CsgScene::kFaceMode);
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<int> indices;
    meshes.Add(a);
    indices.Add(0);
    meshes.Add(a);
    indices.Add(3);
    meshes.Add(b);
    indices.Add(5);
    kernel.NewFacesSelection(meshes, indices);
    bookmarks->StoreSelection(3);

    // Delete, as the Delete command does.
    CqvCollection<CsgMesh*> doomed;
    doomed.Add(a);
    // Called before the deletion, while the mesh is still in the database. It drops the whole
    // entry filed under the mesh's id and leaves that of b in place.
    bookmarks->ForgetMeshes(doomed);
    EXPECT_EQ(bookmarks->GetSelectionBookmark(3)->faces.count(a->GetId()), 0u);
    CqvCollection<CqvEntity*> entities;
    entities.Add(a);
    kernel.DeleteEntities(entities);
    ASSERT_EQ(Db().GetEntity(a->GetId()), nullptr);
    // Clears the face selection, so that face 5 of b can only be selected again by the recall.
    kernel.ResetFacesSelection();
    bookmarks->RestoreSelection(3);
    CqvCollection<CqvFace*> faces;
    b->GetSelectedFaces(faces);
    ASSERT_EQ(faces.GetCount(), 1);
    EXPECT_EQ(b->IndexOfFace(faces[0]), 5);

    // Brought back by Undo under the same id, the mesh stays out of the bookmark.
    for (int i = 0; i < 5 && Db().GetEntity(a->GetId()) == nullptr; ++i)
        main.UndoGroups(1);
    // Undo brings back the very same object, not a copy, so the pointer a stays good for the
    // checks below.
    ASSERT_EQ(Db().GetEntity(a->GetId()), a);
    bookmarks->RestoreSelection(3);
    CqvCollection<CqvFace*> ofA;
    a->GetSelectedFaces(ofA);
    // The id is valid again, but forgetting took it out of the stored bookmark, and undoing the
    // deletion does not put it back.
    EXPECT_EQ(ofA.GetCount(), 0);
}

TEST_F(BookmarkTest, AnObjectBookmarkSwitchesTheModeEvenWhenNoneOfItsObjectsExists) {
    CsgMesh* a = AddBox(Vect(0.0, 0.0, 0.0));
    CsgMesh* b = AddBox(Vect(5.0, 0.0, 0.0));
    scene.SetSelectionMode(CsgScene::kObjectMode);
    CqvCollection<CqvEntity*> both;
    both.Add(a);
    both.Add(b);
    kernel.NewTransformedSelection(both);
    bookmarks->StoreSelection(2);
    // Forgetting a mesh drops its id from object bookmarks.
    CqvCollection<CsgMesh*> forget;
    forget.Add(a);
    bookmarks->ForgetMeshes(forget);
    EXPECT_EQ(bookmarks->GetSelectionBookmark(2)->objectIds, (std::vector<std::int32_t>{b->GetId()}));
    // The id of b is still in the bookmark but no longer names anything in the database.
    kernel.DeleteEntities(both);
    scene.SetSelectionMode(CsgScene::kFaceMode);
    host.choices.clear();
    // Read after the deletion, so that the comparison covers the recall alone, which must not add
    // an undo step.
    const int undo = main.GetUndoCount();
    bookmarks->RestoreSelection(2);
    EXPECT_EQ(scene.GetSelectionMode(), CsgScene::kObjectMode);
    // The number is written out where the other tests use kSelectionTypeId, so a change of that
    // constant shows up here. The host must be told exactly once.
    EXPECT_EQ(host.choices, (std::vector<std::pair<std::int32_t, std::int32_t>>{{8000056, 0}}));
    EXPECT_EQ(main.GetUndoCount(), undo);

    // Never stored, or outside 1 to 5: nothing happens.
    host.choices.clear();
    // Slot 4 is in range but empty, the others are out of range. For 4 the store goes to 9
    // instead, so that slot 4 is still empty when it is checked at the end.
    for (int number : {4, 0, 6, -1}) {
        bookmarks->RestoreSelection(number);
        bookmarks->StoreSelection(number == 4 ? 9 : number);
    }
    EXPECT_EQ(scene.GetSelectionMode(), CsgScene::kObjectMode);
    EXPECT_TRUE(host.choices.empty());
    // A number out of range has no slot at all, while an unused one in range has a slot with mode
    // 0.
    EXPECT_EQ(bookmarks->GetSelectionBookmark(0), nullptr);
    EXPECT_EQ(bookmarks->GetSelectionBookmark(4)->mode, 0);
}

} // namespace
