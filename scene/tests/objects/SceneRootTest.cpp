/*
 * Checks the scene's own state against a real database, without drawing anything: its defaults,
 * the selection, its answers to notifiers and the lookup of faces by material. Tests act either by
 * calling the scene or by publishing a notifier to which it is subscribed, then read back the
 * scene, the entities and the database. The selection is kept twice, as a flag on each entity and
 * as a list of ids in the database, and several tests compare the two. A Recorder logs the notices
 * that go out, in order of arrival. It hears nothing published before it was created, so where it
 * is created in a test matters.
 */
#include "database/document/CqvDatabase.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "kernel/notices/CqvDatabaseLoadedNotifier.h"
#include "kernel/notices/CqvSelectionChangeNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "mesh/CqvFace.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/drawing/CsgCameraMaterial.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/graph/CsgGroup.h"
#include "scene/drawing/CsgLocatorMaterial.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"
#include "scene/tests/SceneMeshFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

// With no context and empty redraw calls, a request to repaint has no effect here.
// GetSelectionMaterial is not overridden, so the defaults test sees the scene's own answer.
class TestScene : public CsgScene {
public:
    using CsgScene::CsgScene;
    CsgDrawContext* GetActiveDrawContext() override { return nullptr; }
    void RedrawActiveView() override {}
    void RedrawAllViews() override {}
    void PropagateViewOptions() override {}
};

// Records what reaches the subscribers of the scene and selection notifiers.
class Recorder : public CqvSubscriber {
public:
    Recorder() {
        Subscribe(CsgNotifier::kClassId);
        Subscribe(CqvSelectionChangeNotifier::kClassId);
    }
    void Notify(CqvNotifier& n) override {
        // Logged in order of arrival and compared as a whole list, so a notice that is missing,
        // repeated or out of order fails a test.
        events.emplace_back(n.GetClassId(), n.GetSubId());
        // The cast gives null for other notifiers, so only selection changes add an entry to
        // changes. That list can therefore be shorter than events.
        if (auto* change = dynamic_cast<CqvSelectionChangeNotifier*>(&n))
            changes.push_back({change->GetOperation(), change->GetKindBefore(), change->GetKindAfter(),
                               change->GetIdsBefore(), change->GetIdsAfter()});
    }
    // Keeps its own copies of the id sets, so they can still be compared after the notifier is
    // gone.
    struct Change {
        int operation, kindBefore, kindAfter;
        std::set<std::int32_t> before, after;
    };
    std::vector<std::pair<int, int>> events;
    std::vector<Change> changes;
};

// The pairs match what the Recorder stores: class id first, then sub id. The two scene notices
// share a class id and differ only in the sub id.
const std::pair<int, int> kSelectionChange{1000004, 0};
const std::pair<int, int> kSceneSelection{15000000, 3};
const std::pair<int, int> kModeChanged{15000000, 4};

// Reads the flags on the faces themselves and returns indices in ascending order, so a test can
// compare with a plain list such as {1}.
std::vector<int> SelectedFaces(CsgMesh& mesh) {
    std::vector<int> out;
    for (int i = 0; i < mesh.GetFaces().GetCount(); ++i)
        if (mesh.GetFace(i)->selected)
            out.push_back(i);
    return out;
}

// Reads the database's side of the selection, not the entity flags. The ids go into a set so that
// the order of selecting does not matter.
std::set<std::int32_t> DatabaseSelection(CqvDatabase& db) {
    std::set<std::int32_t> ids;
    CqvDequeIterator<std::int32_t> it = db.GetSelection(kEntityKind);
    for (it.First(); !it.IsDone(); it.Next())
        ids.insert(*it.GetCurrent());
    return ids;
}

class SceneRootTest : public testing::Test {
protected:
    // The boxes all sit in the same place, which is harmless because nothing here is drawn or
    // picked.
    CsgMesh* AddBox() {
        auto* mesh = new CsgMesh;
        scenetest::BuildBox(mesh->GetTopoMesh());
        db.AddEntity(mesh, false);
        return mesh;
    }
    // Declared before the scene, which keeps its address and so has to be destroyed first.
    CqvDatabase db{true};
    TestScene scene{&db};
};

} // namespace

TEST_F(SceneRootTest, Defaults) {
    EXPECT_EQ(scene.GetSelectionMode(), 4);
    EXPECT_EQ(scene.GetHoveredObject(), nullptr);
    EXPECT_EQ(scene.GetActiveObject(), nullptr);
    EXPECT_EQ(scene.GetHighlightedFaceGroup(), -1);
    EXPECT_TRUE(scene.GetIncludeHiddenMeshes());
    EXPECT_FALSE(scene.IsRebuildRequested());
    EXPECT_EQ(scene.GetDefaultMaterial(), nullptr);
    EXPECT_EQ(scene.GetLocatorMaterial(), nullptr);
    EXPECT_EQ(scene.GetCameraMaterial(), nullptr);
    EXPECT_EQ(scene.GetFirstManipulatorMaterial(), nullptr);
    EXPECT_EQ(scene.GetSelectionMaterial(), nullptr);
    EXPECT_EQ(scene.GetManipulatorMaterial(), nullptr);
    EXPECT_EQ(scene.GetFaceNormalsMaterial(), nullptr);
    EXPECT_EQ(scene.GetEntityMap(), &db);
    AddBox();
    AddBox();
    CqvMapIterator<CqvEntity*> it;
    scene.GetEntities(it);
    EXPECT_EQ(it.GetCount(), 2);
    // The subscriptions the scene lives on.
    EXPECT_TRUE(scene.IsSubscribed(1000000, 1));
    EXPECT_TRUE(scene.IsSubscribed(1000000, 0));
    EXPECT_TRUE(scene.IsSubscribed(15000000, 0));
    EXPECT_TRUE(scene.IsSubscribed(15000000, 2));
    EXPECT_TRUE(scene.IsSubscribed(15000000, 7));
    // Sub id 3 is the notice that goes out when the selection changes; the scene does not listen
    // to it.
    EXPECT_FALSE(scene.IsSubscribed(15000000, 3));
}

TEST_F(SceneRootTest, SelectionModeChanges) {
    struct Case {
        int from, to;
        bool clears;
    };
    // Each row gives the old mode, the new mode and whether selected components are dropped. Among
    // modes 1 to 3, going up clears and going down keeps: 1 to 3 drops the marks, 3 to 1 leaves
    // them. Entering 4 clears from any other mode listed, and setting the same mode again keeps
    // them.
    const Case cases[] = {
        {4, 4, false}, {3, 4, true},  {1, 4, true},  {6, 4, true}, {5, 4, true},  {4, 3, false},
        {1, 3, true},  {2, 3, true},  {6, 3, false}, {1, 2, true}, {3, 2, false}, {4, 2, false},
        {2, 1, false}, {3, 1, false}, {4, 6, true},  {3, 6, true}, {6, 6, false}, {4, 5, false},
    };
    CsgMesh* selected = AddBox();
    CsgMesh* other = AddBox();
    // Only this mesh is selected. The other one gets a marked face too, to show that a mode change
    // leaves meshes outside the selection alone.
    scene.SelectEntity(selected, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The starting mode is set before the faces are marked and before the Recorder exists.
        // Otherwise this first change could clear the marks, and its notice would be counted.
        scene.SetSelectionMode(c.from);
        selected->SetFaceSelected(1, true);
        other->SetFaceSelected(2, true);
        Recorder recorder;
        scene.SetSelectionMode(c.to);
        EXPECT_EQ(scene.GetSelectionMode(), c.to);
        EXPECT_EQ(SelectedFaces(*selected), c.clears ? std::vector<int>{} : std::vector<int>{1});
        EXPECT_EQ(SelectedFaces(*other), std::vector<int>{2}); // not a selected mesh
        // One notice in every row, also for 4 to 4 and 6 to 6. Dropping the marked faces sends no
        // selection notice of its own.
        EXPECT_EQ(recorder.events, (std::vector<std::pair<int, int>>{kModeChanged}));
        // Both meshes are wiped so that no mark carries over into the next row.
        selected->ClearSelection();
        other->ClearSelection();
    }
}

TEST_F(SceneRootTest, SelectingAndDeselecting) {
    CsgMesh* a = AddBox();
    CsgMesh* b = AddBox();
    const int ia = a->GetId(), ib = b->GetId();
    using Ids = std::set<std::int32_t>;
    using Events = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::function<void()> act;
        Events events;
        // 1 for selecting and 3 for deselecting. Rows that expect no notice hold 0, which is not
        // compared.
        int operation; // of the selection notifier, when published
        Ids before, after;
    };
    CqvCollection<CqvEntity*> both;
    both.Add(a);
    both.Add(b);
    const CqvCollection<CqvEntity*> none;
    // The rows are steps of one sequence, each starting from the selection the previous one left,
    // so they cannot be reordered or removed alone. A notice goes out even when nothing changes,
    // as in selecting a selected entity, but an empty collection sends none.
    const Case cases[] = {
        {"select one",
         [&] { scene.SelectEntity(a, true); },
         {kSelectionChange, kSceneSelection},
         1,
         {},
         {ia}},
        {"select an already selected one",
         [&] { scene.SelectEntity(a, true); },
         {kSelectionChange, kSceneSelection},
         1,
         {ia},
         {ia}},
        {"select two",
         [&] { scene.SelectEntities(both, true); },
         {kSelectionChange, kSceneSelection},
         1,
         {ia},
         {ia, ib}},
        {"an empty collection", [&] { scene.SelectEntities(none, true); }, {}, 0, {}, {}},
        {"deselect without notice", [&] { scene.DeselectEntity(b, false); }, {}, 0, {}, {}},
        {"deselect one not selected",
         [&] { scene.DeselectEntity(b, true); },
         {kSelectionChange, kSceneSelection},
         3,
         {ia},
         {ia}},
        {"deselect both",
         [&] { scene.DeselectEntities(both, true); },
         {kSelectionChange, kSceneSelection},
         3,
         {ia},
         {}},
        {"an empty collection to deselect", [&] { scene.DeselectEntities(none, true); }, {}, 0, {}, {}},
        {"select without notice", [&] { scene.SelectEntities(both, false); }, {}, 0, {}, {}},
    };
    // Entry i is the selection after step i. For example, "select two" leaves both, the empty
    // collection changes nothing, and "deselect without notice" takes b out and leaves {ia}. A new
    // step needs an entry here as well.
    const Ids afterEach[] = {{ia}, {ia}, {ia, ib}, {ia, ib}, {ia}, {ia}, {}, {}, {ia, ib}};
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each step, so it holds only the notices of that step.
        Recorder recorder;
        c.act();
        EXPECT_EQ(recorder.events, c.events);
        if (!c.events.empty()) {
            // An assertion that stops the test, because the lines below read entry 0.
            ASSERT_EQ(recorder.changes.size(), 1u);
            EXPECT_EQ(recorder.changes[0].operation, c.operation);
            EXPECT_EQ(recorder.changes[0].before, c.before);
            EXPECT_EQ(recorder.changes[0].after, c.after);
            EXPECT_EQ(recorder.changes[0].kindAfter, kEntityKind);
        }
        const Ids& expected = afterEach[step++];
        // The database, the flags and GetSelectedEntities must all agree after each step, whether
        // or not a notice was sent.
        EXPECT_EQ(DatabaseSelection(db), expected);
        EXPECT_EQ(a->IsSelected(), expected.count(ia) == 1);
        EXPECT_EQ(b->IsSelected(), expected.count(ib) == 1);
        CqvCollection<CqvEntity*> selected;
        scene.GetSelectedEntities(selected);
        EXPECT_EQ(selected.GetCount(), static_cast<int>(expected.size()));
    }

    // Selected by its flag alone: left as it is, the database gains nothing,
    // and the notices still go out.
    scene.DeselectEntities(both, false);
    // SetSelected touches only the flag, and SelectEntity goes by that flag. An entity marked this
    // way stays out of the database's selection until it is deselected and selected again.
    b->SetSelected(true);
    Recorder recorder;
    scene.SelectEntity(b, true);
    EXPECT_EQ(DatabaseSelection(db), Ids{});
    EXPECT_EQ(recorder.events, (Events{kSelectionChange, kSceneSelection}));

    // An entity that no database keeps changes only its flag.
    CsgGroup loose;
    scene.SelectEntity(&loose, false);
    EXPECT_TRUE(loose.IsSelected());
    EXPECT_FALSE(db.HasSelection(GetElementKind(loose.GetId())));
    EXPECT_EQ(db.GetActiveSelectionKind(), kEntityKind);
}

TEST_F(SceneRootTest, SelectAllAndDeselectAllKeepTheDatabaseSelection) {
    CsgMesh* a = AddBox();
    CsgMesh* b = AddBox();
    auto* group = new CsgGroup;
    db.AddEntity(group, false);
    auto* material = new CsgDefaultMaterial;
    db.AddEntity(material, false);
    using Ids = std::set<std::int32_t>;

    // Listens from here to the check that events is empty, so it covers SelectAll, the silent
    // SelectEntity calls and DeselectAll.
    Recorder recorder;
    scene.SelectAll(); // objects: the meshes only
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(group->IsSelected());
    EXPECT_EQ(DatabaseSelection(db), (Ids{a->GetId(), b->GetId()}));
    EXPECT_EQ(db.GetActiveSelectionKind(), kEntityKind);

    // A group and a material are selected by hand because SelectAll leaves them out. They show how
    // far DeselectAll reaches: the group is released, the material is not.
    scene.SelectEntity(group, false);
    scene.SelectEntity(material, false);
    a->SetFaceSelected(0, true);
    scene.DeselectAll(); // every placed object; other entities stay
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_FALSE(group->IsSelected());
    EXPECT_TRUE(material->IsSelected());
    EXPECT_EQ(DatabaseSelection(db), (Ids{material->GetId()}));
    // DeselectAll also drops selected faces, not just the selection of the mesh itself.
    EXPECT_EQ(SelectedFaces(*a), std::vector<int>{});
    // Checked before the mode change below, which would send a notice of its own.
    EXPECT_TRUE(recorder.events.empty());

    // Locator mode selects the meshes too.
    scene.SetSelectionMode(5);
    scene.SelectAll();
    // The material is still there from before: SelectAll adds to the selection and does not
    // replace it.
    EXPECT_EQ(DatabaseSelection(db), (Ids{a->GetId(), b->GetId(), material->GetId()}));
}

TEST_F(SceneRootTest, SelectAllComponentsOfSelectedMeshes) {
    struct Case {
        int mode;
        int faces, edges, vertices; // selected in the selected mesh afterwards
    };
    // Faces bring their edges and vertices, edges their vertices.
    const Case cases[] = {{3, 6, 12, 8}, {2, 0, 12, 8}, {1, 0, 0, 8}, {6, 0, 0, 0}};
    CsgMesh* selected = AddBox();
    CsgMesh* other = AddBox();
    scene.SelectEntity(selected, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        scene.SetSelectionMode(c.mode);
        selected->ClearSelection();
        // Cleared after ClearSelection, so that a raised flag can only come from SelectAll.
        selected->ClearGeometryChanged();
        other->ClearGeometryChanged();
        scene.SelectAll();
        CqvCollection<CqvFace*> faces;
        CqvCollection<CqvEdge*> edges;
        CqvCollection<CqvVertex*> vertices;
        selected->GetSelectedFaces(faces);
        selected->GetSelectedEdges(edges);
        selected->GetSelectedVertices(vertices);
        EXPECT_EQ(faces.GetCount(), c.faces);
        EXPECT_EQ(edges.GetCount(), c.edges);
        EXPECT_EQ(vertices.GetCount(), c.vertices);
        // Expected in mode 6 as well, although no component gets selected there.
        EXPECT_TRUE(selected->IsGeometryChanged());
        EXPECT_FALSE(other->IsGeometryChanged());
        EXPECT_FALSE(other->HasSelectedFaces() || other->HasSelectedEdges() || other->HasSelectedVertices());
        EXPECT_FALSE(other->IsSelected());
    }
}

TEST_F(SceneRootTest, UpdateNotifications) {
    CsgMesh* mesh = AddBox();
    auto* object = new CsgGroup; // not a mesh, as a locator is not
    db.AddEntity(object, false);
    struct Case {
        const char* what;
        std::set<int> ids;
        bool meshChanged;
    };
    // An update marks only the meshes it names. Ids of other objects, or ids that nobody has, are
    // passed over without harm, also when they stand next to a mesh's id.
    const Case cases[] = {
        {"naming a non-mesh object", {object->GetId()}, false},
        {"naming nobody", {}, false},
        {"naming an id that is gone", {0x04FFFFF0}, false},
        {"naming the mesh", {object->GetId(), mesh->GetId()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mesh->ClearGeometryChanged();
        // Called for its side effect: taking the flag resets it, so the call after the publish
        // reports this update alone.
        mesh->TakeChangedFlag();
        CsgUpdateEntityNotifier update;
        update.GetIds() = c.ids;
        // The subscribers have run by the time this returns, which is why the checks can follow
        // directly.
        CqvPublisher::Publish(update);
        EXPECT_EQ(mesh->IsGeometryChanged(), c.meshChanged);
        EXPECT_EQ(mesh->TakeChangedFlag(), c.meshChanged);
        // An update never asks for a rebuild here, unlike the additions and removals in the next
        // test.
        EXPECT_FALSE(scene.IsRebuildRequested());
    }
}

TEST_F(SceneRootTest, AddRemoveAndDocumentNotifications) {
    struct Case {
        const char* what;
        std::function<void()> publish;
        bool forgets; // active object, material pointers and user lists
    };
    // The notifiers are sent without any ids, so the scene must react to the kind of notice alone.
    // Adding keeps what the scene knows; the other three make it forget, since its pointers may
    // lead to entities that are gone.
    const Case cases[] = {
        {"added",
         [] {
             CsgAddEntityNotifier n;
             CqvPublisher::Publish(n);
         },
         false},
        {"removed",
         [] {
             CsgRemoveEntityNotifier n;
             CqvPublisher::Publish(n);
         },
         true},
        {"emptied",
         [] {
             CqvDatabaseEmptiedNotifier n;
             CqvPublisher::Publish(n);
         },
         true},
        {"loaded",
         [] {
             CqvDatabaseLoadedNotifier n;
             CqvPublisher::Publish(n);
         },
         true},
    };
    CsgMesh* mesh = AddBox();
    auto* defaults = new CsgDefaultMaterial;
    auto* locators = new CsgLocatorMaterial;
    auto* cameras = new CsgCameraMaterial;
    auto* manips = new CsgManipulatorMaterial;
    for (CqvEntity* e : std::vector<CqvEntity*>{defaults, locators, cameras, manips})
        db.AddEntity(e, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All the state is set up again for each row, because a row that forgets has dropped it.
        scene.SetRebuildRequested(false);
        scene.SetHoveredObject(mesh);
        scene.SetActiveObject(mesh);
        scene.SetDefaultMaterial(defaults);
        scene.SetLocatorMaterial(locators);
        scene.SetCameraMaterial(cameras);
        scene.SetFirstManipulatorMaterial(manips);
        defaults->SetNeedsRebuild(false);
        // Adding a user must not raise the rebuild flag just lowered, or the rows that forget
        // would fail the last check.
        defaults->AddUser(mesh);
        c.publish();
        EXPECT_TRUE(scene.IsRebuildRequested());
        // The hovered object is dropped in every row, also on an addition, which leaves the active
        // object in place.
        EXPECT_EQ(scene.GetHoveredObject(), nullptr);
        EXPECT_EQ(scene.GetActiveObject(), c.forgets ? nullptr : mesh);
        EXPECT_EQ(scene.GetDefaultMaterial(), c.forgets ? nullptr : defaults);
        EXPECT_EQ(scene.GetLocatorMaterial(), c.forgets ? nullptr : locators);
        EXPECT_EQ(scene.GetCameraMaterial(), c.forgets ? nullptr : cameras);
        EXPECT_EQ(scene.GetFirstManipulatorMaterial(), c.forgets ? nullptr : manips);
        EXPECT_EQ(defaults->HasUser(mesh), !c.forgets);
        // Only an addition reaches the known default material.
        EXPECT_EQ(defaults->NeedsRebuild(), !c.forgets);
        // The addition keeps the user list, so it is emptied here to keep the mesh from carrying
        // over into the next row.
        defaults->ClearUsers();
    }
}

// The mesh is made known in as many places as possible before it goes: two user lists, a face
// group, the selection, and the hovered and active objects. Each is a pointer or id that could be
// followed after the delete.
TEST_F(SceneRootTest, NothingReadsARemovedMeshOrMaterial) {
    CsgMesh* mesh = AddBox();
    CsgMesh* kept = AddBox();
    auto* defaults = new CsgDefaultMaterial;
    db.AddEntity(defaults, false);
    auto* user = new CsgTexturableColorMaterial;
    db.AddEntity(user, false);
    const int group = scene.NewFaceGroupForMaterial(user);
    mesh->GetFace(0)->AddMaterialId(group);
    defaults->AddUser(mesh);
    user->AddUser(mesh);
    scene.SelectEntity(mesh, false);
    scene.SetHoveredObject(mesh);
    scene.SetActiveObject(mesh);
    scene.SetDefaultMaterial(defaults);

    // The mesh and the default material leave the document and are deleted.
    for (CqvEntity* gone : std::vector<CqvEntity*>{mesh, defaults}) {
        // The id is read first because it is still needed for the notice once the entity has left
        // the database.
        const int id = gone->GetId();
        ASSERT_EQ(db.RemoveEntity(id, true), gone);
        CsgRemoveEntityNotifier removed;
        removed.GetIds().insert(id);
        // The order matters: out of the database, then the notice, then the delete. Subscribers
        // drop their pointers while the entity is still alive, and a lookup by id no longer finds
        // it.
        CqvPublisher::Publish(removed);
        delete gone;
    }
    EXPECT_EQ(scene.GetHoveredObject(), nullptr);
    EXPECT_EQ(scene.GetActiveObject(), nullptr);
    EXPECT_EQ(scene.GetDefaultMaterial(), nullptr);
    // This material stays in the document, yet its user list must be emptied too, as it held the
    // deleted mesh.
    EXPECT_EQ(user->GetUsers().GetCount(), 0);

    // Everything the scene does afterwards stays away from them (ASan).
    CsgAddEntityNotifier added;
    CqvPublisher::Publish(added);
    CsgUpdateEntityNotifier update;
    update.GetIds() = {kept->GetId(), 0x04000001};
    CqvPublisher::Publish(update);
    scene.InvalidateAll();
    scene.SelectAll();
    scene.DeselectAll();
    scene.SetSelectionMode(3);
    scene.SelectAll();
    CqvCollection<CqvFace*> faces;
    // The only face in the material's group went with the deleted mesh, and the kept mesh has
    // none, so nothing is found.
    EXPECT_EQ(scene.GetFacesOfMaterial(user, faces), 0);
    EXPECT_EQ(scene.GetMeshesOfMaterial(user).GetCount(), 0);
    CqvCollection<CqvEntity*> selected;
    scene.GetSelectedEntities(selected);
    // In mode 3 SelectAll works on the components of selected meshes. DeselectAll left no mesh
    // selected, so it selects nothing.
    EXPECT_EQ(selected.GetCount(), 0);
    EXPECT_TRUE(user->NeedsRebuild());
}

TEST_F(SceneRootTest, InvalidateAllFlagsMeshesAndMaterials) {
    CsgMesh* mesh = AddBox();
    auto* material = new CsgTexturableColorMaterial;
    db.AddEntity(material, false);
    // The mesh's flag is lowered and the drawer marked valid first, so the checks below show what
    // InvalidateAll changes.
    mesh->ClearGeometryChanged();
    material->GetFaceDrawer().SetValid();
    scene.InvalidateAll();
    EXPECT_TRUE(mesh->IsGeometryChanged());
    EXPECT_TRUE(material->NeedsRebuild());
    EXPECT_FALSE(material->GetFaceDrawer().IsValid());
}

// Faces carry group ids, not materials, and a material can have several groups. A query by
// material has to gather all of its groups, as with a1 and a2 of the first material.
TEST_F(SceneRootTest, FaceGroupQueries) {
    auto* first = new CsgTexturableColorMaterial;
    auto* second = new CsgTexturableColorMaterial;
    auto* unused = new CsgTexturableColorMaterial;
    for (CqvEntity* e : std::vector<CqvEntity*>{first, second, unused})
        db.AddEntity(e, false);
    const int a1 = scene.NewFaceGroupForMaterial(first);
    const int b1 = scene.NewFaceGroupForMaterial(second);
    const int a2 = scene.NewFaceGroupForMaterial(first);
    const int empty = scene.NewFaceGroupForMaterial(unused); // no face carries it

    // Three meshes; the third has no material on any face.
    CsgMesh* m1 = AddBox();
    CsgMesh* m2 = AddBox();
    CsgMesh* m3 = AddBox();
    m1->GetFace(0)->AddMaterialId(a1);
    m1->GetFace(1)->AddMaterialId(a1);
    m1->GetFace(2)->AddMaterialId(b1);
    m1->GetFace(3)->AddMaterialId(a2);
    for (int f = 0; f < 6; ++f)
        m2->GetFace(f)->AddMaterialId(b1);
    m2->GetFace(5)->AddMaterialId(a2); // one face, two materials

    // The expected counts, from the faces' own ids.
    const auto count = [&](CsgMesh* mesh, std::initializer_list<int> groups) {
        int n = 0;
        for (int f = 0; f < mesh->GetFaces().GetCount(); ++f)
            for (int g : groups)
                n += mesh->GetFace(f)->HasMaterialId(g) ? 1 : 0;
        return n;
    };
    const std::vector<CsgMesh*> meshes{m1, m2, m3};
    // From the setup above, a1 is on 2 faces, b1 on 1 + 6 = 7 and a2 on 1 + 1 = 2. The last two
    // ids are on no face and give an empty result.
    for (int group : {a1, b1, a2, empty, 99}) {
        SCOPED_TRACE(group);
        int expected = 0;
        for (CsgMesh* m : meshes)
            expected += count(m, {group});
        CqvCollection<CqvFace*> faces;
        faces.Add(nullptr); // queries append
        // The return value is the size of the whole collection, not the number of faces added. For
        // a1 that is 2 faces plus the null entry, so 3. The loop below starts at 1 to skip that
        // entry.
        EXPECT_EQ(scene.GetFacesOfGroup(group, faces), expected + 1);
        for (int i = 1; i < faces.GetCount(); ++i)
            EXPECT_TRUE(faces[i]->HasMaterialId(group));
    }
    struct MaterialCase {
        const char* what;
        CsgMaterial* material;
        std::initializer_list<int> groups;
        std::vector<CsgMesh*> meshes;
    };
    // The first material should find 2 + 2 = 4 faces through its two groups and the second 7. A
    // null material is allowed and finds no faces and no meshes.
    const MaterialCase materials[] = {
        {"first", first, {a1, a2}, {m1, m2}},
        {"second", second, {b1}, {m1, m2}},
        {"unused", unused, {empty}, {}},
        {"null", nullptr, {}, {}},
    };
    for (const MaterialCase& c : materials) {
        SCOPED_TRACE(c.what);
        int expected = 0;
        for (CsgMesh* m : meshes)
            expected += count(m, c.groups);
        CqvCollection<CqvFace*> faces;
        EXPECT_EQ(scene.GetFacesOfMaterial(c.material, faces), expected);
        for (CsgMesh* m : meshes) {
            // A fresh collection for each mesh, because the queries append and would otherwise add
            // up the counts.
            CqvCollection<CqvFace*> own;
            EXPECT_EQ(scene.GetMeshFacesOfMaterial(m, c.material, own), count(m, c.groups));
            // Every face returned must belong to the mesh that was asked, not to another one with
            // the same material.
            for (int i = 0; i < own.GetCount(); ++i)
                EXPECT_GE(m->IndexOfFace(own[i]), 0);
        }
        const CqvCollection<CsgMesh*> using_ = scene.GetMeshesUsingMaterial(c.material);
        std::vector<CsgMesh*> found;
        for (int i = 0; i < using_.GetCount(); ++i)
            found.push_back(using_[i]);
        // Compared as a list, so order and repeats count. The meshes come in the order they were
        // added, each once, although m1 has three faces with the first material.
        EXPECT_EQ(found, c.meshes);
    }
}
