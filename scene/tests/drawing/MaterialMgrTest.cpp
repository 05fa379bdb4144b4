/*
 * Checks how materials keep their users and face groups, and how a manager numbers those groups
 * across materials. Each group number is recorded twice: in the owning material's own list, and in
 * the manager as a link back to the owner. The fixture adds two materials to a database, and the
 * manager finds them there by the serial part of their id. The expected numbers depend on the
 * order of calls, since numbering starts at 1 and rises with each new group.
 */
#include "database/document/CqvDatabase.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/drawing/CsgMaterialMgr.h"
#include "scene/tests/SceneMeshFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TestMaterial : public CsgMaterial {
public:
    void Begin(CsgDrawContext&) override {}
    void End(CsgDrawContext&) override {}
    void Apply(CsgDrawContext&) override {}
};

std::vector<int> Ids(const CqvCollection<int>& list) {
    std::vector<int> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list[i]);
    return out;
}

std::vector<int> GroupsOf(const CsgMaterial& m) {
    CqvCollection<int> out;
    m.GetFaceGroups(out);
    return Ids(out);
}

// The database is declared before the manager because the manager takes its address; members are
// built in declaration order and destroyed in reverse.
class MaterialMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        first = new TestMaterial;
        second = new TestMaterial;
        database.AddEntity(first, false);
        database.AddEntity(second, false);
    }
    CqvDatabase database{true};
    CsgMaterialMgr manager{&database};
    TestMaterial* first = nullptr;
    TestMaterial* second = nullptr;
};

} // namespace

TEST(MaterialTest, UsersAndFaceGroupLists) {
    TestMaterial m;
    EXPECT_EQ(m.GetName(), "Material");
    EXPECT_FALSE(m.IsActive());
    CqvEntity a, b;
    m.AddUser(&a);
    m.AddUser(&a);
    EXPECT_TRUE(m.IsActive());
    EXPECT_TRUE(m.HasUser(&a));
    EXPECT_FALSE(m.HasUser(&b));
    // The user list is no set: the same user added twice counts twice.
    EXPECT_EQ(m.GetUsers().GetCount(), 2);
    m.ClearUsers();
    EXPECT_EQ(m.GetUsers().GetCount(), 0);
    EXPECT_FALSE(m.IsActive());
    // Clearing the users sets the active state back to the default, so the material now stays
    // active with no users.
    m.SetDefaultActive(true);
    m.ClearUsers();
    EXPECT_TRUE(m.IsActive());

    // The steps run on one material, so each expected list builds on the step before. Removal
    // takes the first match only: {5, 3, 5} without 5 gives {3, 5}.
    struct Step {
        const char* what;
        int add;    // 0: none
        int remove; // 0: none
        std::vector<int> after;
    };
    const Step steps[] = {
        {"add 5", 5, 0, {5}},
        {"add 3", 3, 0, {5, 3}},
        {"add 5 again", 5, 0, {5, 3, 5}},
        {"remove one of the two", 0, 5, {3, 5}},
        {"remove an absent id", 0, 8, {3, 5}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.add)
            m.AddFaceGroup(s.add);
        if (s.remove)
            m.RemoveFaceGroup(s.remove);
        EXPECT_EQ(GroupsOf(m), s.after);
    }
    m.ClearFaceGroups();
    EXPECT_TRUE(GroupsOf(m).empty());
}

TEST_F(MaterialMgrTest, NumbersGroupsAndFindsTheirOwners) {
    EXPECT_EQ(manager.NewFaceGroupForMaterial(first), 1);
    EXPECT_EQ(manager.NewFaceGroupForMaterial(second), 2);
    EXPECT_EQ(manager.NewFaceGroupForMaterial(first), 3);
    EXPECT_EQ(manager.NewFaceGroupForMaterial(nullptr), -1);
    EXPECT_EQ(GroupsOf(*first), (std::vector<int>{1, 3}));

    const int serial = GetElementCounter(first->GetId());
    // An owner id holds 4 in its top byte and the serial below it, so serial 1 would give
    // 0x04000001.
    EXPECT_EQ(manager.GetFaceGroupOwner(1), (4 << 24) | serial);
    EXPECT_EQ(manager.GetFaceGroupOwner(1), first->GetId());
    EXPECT_EQ(manager.GetFaceGroupOwnerSerial(3), serial);
    EXPECT_EQ(manager.GetFaceGroupOwner(4), -1);
    EXPECT_EQ(manager.GetFaceGroupOwnerSerial(0), -1);

    CqvCollection<int> groups;
    // The 99 put in beforehand shows that the call appends to the list and does not clear it.
    groups.Add(99);
    manager.GetFaceGroupsOfMaterial(first, groups);
    EXPECT_EQ(Ids(groups), (std::vector<int>{99, 1, 3}));

    manager.GetLoadedIds()[12] = first->GetId();
    manager.Clear();
    EXPECT_TRUE(manager.GetLoadedIds().empty());
    EXPECT_EQ(manager.GetFaceGroupOwner(1), -1);
    EXPECT_EQ(manager.NewFaceGroupForMaterial(second), 1);
}

TEST_F(MaterialMgrTest, RemovesGroupsOnlyOfMaterialsItFinds) {
    manager.NewFaceGroupForMaterial(first);                                          // 1
    // The manager records a serial without checking that a material has it.
    const int loose = manager.NewFaceGroup(GetElementCounter(first->GetId()) + 100); // 2: no such material
    manager.NewFaceGroupForMaterial(second);                                         // 3
    manager.NewFaceGroupForMaterial(first);                                          // 4

    // With no material found for the serial, the removal does nothing and the record stays.
    manager.RemoveFaceGroup(loose);
    EXPECT_NE(manager.GetFaceGroupOwner(loose), -1);
    manager.RemoveFaceGroup(1);
    EXPECT_EQ(manager.GetFaceGroupOwner(1), -1);
    EXPECT_EQ(GroupsOf(*first), std::vector<int>{4});

    CqvTopoMesh mesh;
    auto faces = scenetest::BuildBox(mesh);
    // Faces carry group numbers, not entity ids: 3 belongs to the second material, 4 to the first.
    faces[0]->AddMaterialId(3);
    faces[1]->AddMaterialId(4);
    EXPECT_TRUE(manager.MaterialHasFace(second, faces[0]));
    EXPECT_FALSE(manager.MaterialHasFace(first, faces[0]));
    EXPECT_TRUE(manager.MaterialHasFace(first, faces[1]));
    EXPECT_FALSE(manager.MaterialHasFace(first, nullptr));

    manager.RemoveMaterialFaceGroups(first);
    EXPECT_TRUE(GroupsOf(*first).empty());
    EXPECT_EQ(manager.GetFaceGroupOwner(4), -1);
    EXPECT_EQ(manager.GetFaceGroupOwner(3), second->GetId());
    // The numbering goes on; removed numbers are not given again.
    EXPECT_EQ(manager.NewFaceGroupForMaterial(first), 5);
}
