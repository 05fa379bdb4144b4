// Undo steps that must give back exactly what was there: group links of
// objects that enter and leave the document, flags that an edit rebuilds, and
// records that an undo cannot work out from the edited mesh alone.
#include "MeshActionFixtures.h"
#include "SceneKernelDocument.h"

#include "database/shots/CqvLocator.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/objects/CsgCube.h"
#include "scene/actions/CsgExtrudeAction.h"
#include "scene/graph/CsgGroup.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgManipTransformLink.h"
#include "scene/actions/CsgMergeMeshAction.h"
#include "scene/actions/CsgMeshSetActions.h"
#include "scene/actions/CsgSplitActions.h"
#include "scene/graph/CsgTransformTarget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using meshact::Shape;

namespace {

std::vector<CsgTransformed*> Children(const CsgGroup& group) {
    std::vector<CsgTransformed*> out;
    for (int i = 0; i < group.GetChildCount(); ++i)
        out.push_back(group.GetChild(i));
    return out;
}

double BoxWidth(CsgGroup& group) {
    CsgBoundingBox box;
    group.GetBoundingBox(box, true);
    return box.GetSize().x;
}

// A group at the root holding two unit cubes side by side, and a cube that is
// a root of its own.
struct GroupedMeshes {
    GroupedMeshes() {
        group = new CsgGroup;
        first = meshact::MakeMesh(Shape::Cube);
        second = meshact::MakeMesh(Shape::Cube);
        loose = meshact::MakeMesh(Shape::Cube);
        second->GetTransformParams().SetTranslation(CqvVect3<double>(0, 2, 0));
        loose->GetTransformParams().SetTranslation(CqvVect3<double>(0, 0, 5));
        first->SetParent(group);
        second->SetParent(group);
        doc.kernel.InsertEntity(group, false, true, -1);
        doc.kernel.InsertEntity(loose, false, false, -1);
    }
    CqvCollection<CsgMesh*> Meshes(std::initializer_list<CsgMesh*> meshes) {
        CqvCollection<CsgMesh*> out;
        for (CsgMesh* m : meshes)
            out.Add(m);
        return out;
    }

    SceneKernelDocument doc;
    CsgGroup* group;
    CsgMesh* first;
    CsgMesh* second;
    CsgMesh* loose;
};

// The project as saved, always to the same path: the file names its path.
class SavedProject {
public:
    SavedProject() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tfexact-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern;
    }
    ~SavedProject() {
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }
    std::string Bytes(CqvDatabase& database) const {
        const std::filesystem::path path = m_folder / "p.qvi";
        if (m_folder.empty() || !database.SaveQvml(CqvString(path.string()), 2, -1, false))
            return "";
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path m_folder;
};

} // namespace

// The mirror copy joins its source's group; its undo takes it out of the
// group as well as out of the document, and redo puts it back in place.
TEST(ExactUndo, MirrorOfAGroupChildLeavesTheGroupOnUndo) {
    GroupedMeshes g;
    const double width = BoxWidth(*g.group);
    CsgMesh* mirror = g.doc.kernel.MirrorObject(g.first, CqvVect3<double>(3, 0, 0), CqvVect3<double>(1, 0, 0));
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(Children(*g.group), (std::vector<CsgTransformed*>{g.first, g.second, mirror}));
    EXPECT_GT(BoxWidth(*g.group), width);

    g.doc.Actions().Undo(1, false);
    EXPECT_EQ(g.doc.Database().GetEntity(mirror->GetId()), nullptr);
    EXPECT_EQ(Children(*g.group), (std::vector<CsgTransformed*>{g.first, g.second}));
    EXPECT_TRUE(mirror->IsRoot());
    EXPECT_DOUBLE_EQ(BoxWidth(*g.group), width);

    g.doc.Actions().Redo(1);
    EXPECT_EQ(g.doc.Database().GetEntity(mirror->GetId()), mirror);
    EXPECT_EQ(Children(*g.group), (std::vector<CsgTransformed*>{g.first, g.second, mirror}));
}

// A duplicate of a group child names the group as its parent: it is listed
// there too, or it would be neither drawn nor saved, and its undo takes it out.
TEST(ExactUndo, DuplicateOfAGroupChildJoinsTheGroup) {
    GroupedMeshes g;
    CqvCollection<CqvEntity*> list;
    list.Add(g.second);
    g.doc.kernel.Duplicate(list);
    ASSERT_EQ(g.group->GetChildCount(), 3);
    CsgTransformed* copy = g.group->GetChild(2);
    EXPECT_EQ(g.doc.Database().GetEntity(copy->GetId()), copy);
    g.doc.Actions().Undo(1, false);
    EXPECT_EQ(Children(*g.group), (std::vector<CsgTransformed*>{g.first, g.second}));
    g.doc.Actions().Redo(1);
    EXPECT_EQ(Children(*g.group), (std::vector<CsgTransformed*>{g.first, g.second, copy}));
}

// Merged sources leave their group with the document and come back at the
// index they had; a group deleted and restored meanwhile brings back no
// source the merge holds, so closing the document frees each mesh once.
TEST(ExactUndo, MergedGroupChildrenLeaveTheGroupAndComeBackInPlace) {
    GroupedMeshes g;
    const std::vector<CsgTransformed*> before = Children(*g.group);
    const std::set<std::int32_t> ids = g.doc.EntityIds();
    g.doc.kernel.PerformAction(new CsgMergeMeshAction(g.Meshes({g.first, g.loose})), false);
    EXPECT_EQ(Children(*g.group), (std::vector<CsgTransformed*>{g.second}));
    EXPECT_TRUE(g.first->IsRoot());

    g.doc.Actions().Undo(1, false);
    EXPECT_EQ(Children(*g.group), before);
    EXPECT_EQ(g.doc.EntityIds(), ids);
    g.doc.Actions().Redo(1);
    EXPECT_EQ(Children(*g.group), (std::vector<CsgTransformed*>{g.second}));

    // The group leaves with its children and comes back: the merged source
    // must stay out.
    g.doc.kernel.DeleteObject(g.group->GetId());
    g.doc.Actions().Undo(1, false);
    EXPECT_EQ(g.doc.Database().GetEntity(g.first->GetId()), nullptr);
    EXPECT_EQ(Children(*g.group), (std::vector<CsgTransformed*>{g.second}));
}

TEST(ExactUndo, MergeOfAWholeGroupSurvivesTheGroupsDeletionAndTheClose) {
    const scenetest::LiveEntities start;
    {
        GroupedMeshes g;
        g.doc.kernel.PerformAction(new CsgMergeMeshAction(g.Meshes({g.first, g.second})), false);
        EXPECT_EQ(g.group->GetChildCount(), 0);
        g.doc.kernel.DeleteObject(g.group->GetId());
        g.doc.Actions().Undo(1, false);
        EXPECT_EQ(g.doc.Database().GetEntity(g.first->GetId()), nullptr);
        EXPECT_EQ(g.doc.Database().GetEntity(g.second->GetId()), nullptr);
    }
    EXPECT_EQ(scenetest::LiveEntities{}, start);
}

// Inverting the normals keeps the component selection, so an earlier sharp
// edge edit finds its edges again when it is undone after the inversion's undo.
TEST(ExactUndo, InvertNormalsKeepsTheSelectionThatEarlierEditsUndoOn) {
    SceneKernelDocument doc;
    CsgMesh* mesh = meshact::MakeMesh(Shape::Cube);
    doc.kernel.InsertEntity(mesh, false, false, -1);
    for (int i : {1, 4, 7})
        mesh->SetEdgeSelected(i, true);
    mesh->SetFaceSelected(2, true);
    mesh->SetVertexSelected(3, true);
    const std::string start = meshact::State(*mesh);
    CqvCollection<CsgMesh*> meshes;
    meshes.Add(mesh);
    doc.kernel.PerformAction(new CsgEditSharpEdgesAction(meshes, true), false);
    const std::string sharp = meshact::State(*mesh);
    doc.kernel.PerformAction(new CsgInvertNormalsAction(meshes), false);
    for (int i : {1, 4, 7})
        EXPECT_TRUE(mesh->GetEdge(i)->selected) << i;
    EXPECT_TRUE(mesh->GetFace(2)->selected);
    EXPECT_TRUE(mesh->GetVertex(3)->selected);

    doc.Actions().Undo(1, false);
    EXPECT_EQ(meshact::State(*mesh), sharp);
    doc.Actions().Undo(1, false);
    EXPECT_EQ(meshact::State(*mesh), start);
}

namespace {

using Points = CqvCollection<CqvVect3<double>>;
using meshact::PathOf;

struct LoneQuadSplit {
    const char* name;
    std::function<CqvAction*(CsgMesh&)> make;
    int faces, edges;
};

class LoneQuadSplits : public ::testing::TestWithParam<LoneQuadSplit> {};

} // namespace

// A face with no neighbour cannot be merged back with its split-off part: the
// undo takes the split back from its record instead, to the same state.
TEST_P(LoneQuadSplits, UndoGivesTheQuadBack) {
    const LoneQuadSplit& c = GetParam();
    SceneKernelDocument doc;
    auto* mesh = new CsgMesh;
    scenetest::BuildFaces(mesh->GetTopoMesh(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    meshact::Decorate(mesh->GetTopoMesh());
    mesh->SetFaceSelected(0, true);
    doc.kernel.InsertEntity(mesh, false, false, -1);
    const std::string before = meshact::State(*mesh);

    doc.kernel.PerformAction(c.make(*mesh), false);
    ASSERT_EQ(mesh->GetFaceCount(), c.faces);
    EXPECT_EQ(mesh->GetEdgeCount(), c.edges);
    const std::string after = meshact::State(*mesh);
    doc.Actions().Undo(1, false);
    EXPECT_TRUE(CheckMeshInvariants(mesh->GetTopoMesh()));
    EXPECT_EQ(meshact::State(*mesh), before);
    doc.Actions().Redo(1);
    EXPECT_TRUE(CheckMeshInvariants(mesh->GetTopoMesh()));
    EXPECT_EQ(meshact::State(*mesh), after);
    doc.Actions().Undo(1, false);
    EXPECT_EQ(meshact::State(*mesh), before);
}

INSTANTIATE_TEST_SUITE_P(
    ExactUndo, LoneQuadSplits,
    ::testing::Values(
        LoneQuadSplit{"OppositeCorners",
                      [](CsgMesh& m) {
                          return new CsgSplitAction(&m, m.GetFace(0), m.GetVertex(0), m.GetVertex(2), Points());
                      },
                      2, 5},
        LoneQuadSplit{"AlongAPath",
                      [](CsgMesh& m) {
                          return new CsgSplitAction(&m, m.GetFace(0), m.GetVertex(1), m.GetVertex(3),
                                                    PathOf({{0.4, 0.6, 0}, {0.3, 0.8, 0}}));
                      },
                      2, 7},
        LoneQuadSplit{"EdgePointToCorner",
                      [](CsgMesh& m) {
                          return new CsgSplitAction(&m, m.GetFace(0),
                                                    FindEdgeBetween(m.GetVertex(0), m.GetVertex(1)),
                                                    CqvVect3<double>(0.5, 0, 0), m.GetVertex(2), Points());
                      },
                      2, 6}),
    [](const ::testing::TestParamInfo<LoneQuadSplit>& info) { return info.param.name; });

// A split's undo after a save (which lists the texture records afresh, in
// another order) frees only the records made for the path's corners, and
// gives back a corner selected on its own, which merging the cut edge back
// clears.
TEST(ExactUndo, SplitUndoneAfterASaveKeepsRecordsAndCornerSelection) {
    SceneKernelDocument doc;
    CsgMesh* mesh = meshact::MakeMesh(Shape::Grid);
    doc.kernel.InsertEntity(mesh, false, false, -1);
    mesh->SetVertexSelected(7, true);
    const std::string before = meshact::State(*mesh);
    doc.kernel.PerformAction(new CsgSplitAction(mesh, mesh->GetFace(5),
                                                FindEdgeBetween(mesh->GetVertex(6), mesh->GetVertex(7)),
                                                CqvVect3<double>(1.5, 1, 0), mesh->GetVertex(12),
                                                PathOf({{1.6, 1.4, 0}, {1.8, 1.7, 0}})),
                             false);
    ASSERT_EQ(mesh->GetFaceCount(), 17);
    const SavedProject project;
    ASSERT_FALSE(project.Bytes(doc.Database()).empty());
    doc.Actions().Undo(1, false);
    EXPECT_TRUE(CheckMeshInvariants(mesh->GetTopoMesh()));
    EXPECT_EQ(meshact::State(*mesh), before);
}

// A primitive's parameters rebuild its mesh: once the mesh is edited the
// kernel changes none of them, as the property page shows them disabled.
TEST(ExactUndo, AnEditedPrimitiveKeepsItsParameters) {
    SceneKernelDocument doc;
    auto* cube = new CsgCube(2.0f, 1, 1, 1);
    doc.kernel.InsertEntity(cube, false, false, -1);
    doc.kernel.ChangeDoubleProperty(cube, CsgCube::kSizeId, 3.0);
    EXPECT_EQ(doc.Actions().GetUndoCount(), 1);
    EXPECT_DOUBLE_EQ(CsgKernel::GetDoubleProperty(cube, CsgCube::kSizeId), 3.0);

    cube->SetFaceSelected(0, true);
    doc.kernel.PerformAction(new CsgExtrudeAction(cube, 0.5), false);
    const std::string edited = meshact::State(*cube);
    doc.kernel.ChangeDoubleProperty(cube, CsgCube::kSizeId, 5.0);
    doc.kernel.ChangeIntProperty(cube, CsgCube::kXSubdivisionsId, 3);
    EXPECT_EQ(doc.Actions().GetUndoCount(), 2);
    EXPECT_EQ(meshact::State(*cube), edited);
    doc.Actions().Undo(1, false);
    doc.Actions().Redo(1);
    EXPECT_EQ(meshact::State(*cube), edited);
}

// An unedited primitive whose faces took a material and whose components are
// selected: a parameter change rebuilds the mesh without them, its undo gives
// them back, its redo rebuilds as the change did.
TEST(ExactUndo, UndoingAParameterChangeGivesBackMaterialsAndSelection) {
    const struct {
        const char* what;
        std::function<void(CsgKernel&, CsgCube*)> change;
    } cases[] = {
        {"subdivisions", [](CsgKernel& k, CsgCube* cube) { k.ChangeIntProperty(cube, CsgCube::kXSubdivisionsId, 2); }},
        {"size", [](CsgKernel& k, CsgCube* cube) { k.ChangeDoubleProperty(cube, CsgCube::kSizeId, 3.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneKernelDocument doc;
        auto* cube = new CsgCube(2.0f, 1, 1, 1);
        doc.kernel.InsertEntity(cube, false, false, -1);
        CqvCollection<int> ids;
        ids.Add(5);
        cube->GetFace(1)->SetMaterialIds(ids);
        cube->GetFace(3)->SetMaterialIds(ids);
        cube->SetFaceSelected(1, true);
        cube->SetEdgeSelected(4, true);
        cube->SetVertexSelected(2, true);
        ASSERT_TRUE(cube->IsUnedited());
        const std::string before = meshact::State(*cube);
        c.change(doc.kernel, cube);
        ASSERT_EQ(doc.Actions().GetUndoCount(), 1);
        const std::string changed = meshact::State(*cube);
        doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(*cube), before);
        doc.Actions().Redo(1);
        EXPECT_EQ(meshact::State(*cube), changed);
        doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(*cube), before);
    }
}

// A whole-mesh undo, and the rebuild of a normal inversion, keep the order in
// which each vertex lists its half-edges, which the texture-coordinate numbers
// of a save follow; a split's undo leaves them out of the edges' order.
TEST(ExactUndo, MeshRebuildsKeepTheSavedTextureCoordinateNumbers) {
    const std::vector<std::function<CqvAction*(CsgMesh*)>> edits = {
        [](CsgMesh* m) { return new CsgExtrudeAction(m, 0.5); },
        [](CsgMesh* m) {
            CqvCollection<CsgMesh*> meshes;
            meshes.Add(m);
            return new CsgInvertNormalsAction(meshes);
        },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(i);
        SceneKernelDocument doc;
        CsgMesh* mesh = meshact::MakeMesh(Shape::Grid);
        mesh->SetFaceSelected(0, true);
        doc.kernel.InsertEntity(mesh, false, false, -1);
        auto edge = [mesh](int a, int b) { return FindEdgeBetween(mesh->GetVertex(a), mesh->GetVertex(b)); };
        doc.kernel.PerformAction(new CsgSplitAction(mesh, mesh->GetFace(5), edge(6, 7), CqvVect3<double>(1.5, 1, 0),
                                                    edge(11, 12), CqvVect3<double>(1.5, 2, 0), Points()),
                                 false);
        doc.Actions().Undo(1, false);
        const SavedProject project;
        const std::string saved = project.Bytes(doc.Database());
        ASSERT_FALSE(saved.empty());

        doc.kernel.PerformAction(edits[i](mesh), false);
        doc.Actions().Undo(1, false);
        EXPECT_EQ(project.Bytes(doc.Database()), saved);
    }
}

namespace {

// Every vertex coordinate to the last bit.
std::string ExactVertices(CsgMesh& mesh) {
    std::string out;
    char text[128];
    for (int i = 0; i < mesh.GetVertexCount(); ++i) {
        const CqvVertex* v = mesh.GetVertex(i);
        std::snprintf(text, sizeof text, "(%a %a %a)", v->x, v->y, v->z);
        out += text;
    }
    return out;
}

} // namespace

// The vertices of a drag come back as they were, not as the frames carry
// their positions back, which rounds in the last digits.
TEST(ExactUndo, VertexDragsGiveBackTheVerticesToTheLastDigit) {
    enum class Kind { Translate, Rotate, Scale };
    for (Kind kind : {Kind::Translate, Kind::Rotate, Kind::Scale}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SceneKernelDocument doc;
        CsgMesh* mesh = meshact::MakeMesh(Shape::LPrism);
        mesh->GetTransformParams().SetRotation(CqvVect3<double>(0.3, -0.7, 0.2));
        mesh->GetTransformParams().SetScaling(CqvVect3<double>(1.3, 0.7, 2.1));
        doc.kernel.InsertEntity(mesh, false, false, -1);
        CsgTransformParams frame;
        frame.SetTranslation(CqvVect3<double>(0.1, 0.2, 0.3));
        frame.SetRotation(CqvVect3<double>(0.2, 0.1, -0.4));
        CsgManipTransformLink::Owner owner(frame);
        CsgTransformTargetMap targets;
        CsgTransformTarget& target = targets[mesh];
        target.object = mesh;
        target.transform = mesh->GetTransformParams();
        for (int i = 0; i < mesh->GetVertexCount(); ++i) {
            const CqvVertex* v = mesh->GetVertex(i);
            target.vertexPositions[i] =
                frame.InverseTransformPoint(mesh->LocalToWorld(CqvVect3<double>(v->x, v->y, v->z)));
        }
        const std::string before = ExactVertices(*mesh);
        if (kind == Kind::Translate)
            doc.kernel.TranslateVertices(targets, owner.GetLink(), CqvVect3<double>(0.3, 0.1, -0.7));
        else if (kind == Kind::Rotate)
            doc.kernel.RotateVertices(targets, owner.GetLink(), CqvVect3<double>(0.9, -0.3, 0.4));
        else
            doc.kernel.ScaleVertices(targets, owner.GetLink(), CqvVect3<double>(1.7, 0.3, 1.1));
        EXPECT_NE(ExactVertices(*mesh), before);
        doc.Actions().Undo(1, false);
        EXPECT_EQ(ExactVertices(*mesh), before);
        doc.Actions().Redo(1);
        doc.Actions().Undo(1, false);
        EXPECT_EQ(ExactVertices(*mesh), before);
    }
}

// A locator's document point moved with its object comes back to its
// coordinates to the last digit, and stays marked as placed, as the object's
// move always leaves it.
TEST(ExactUndo, AnObjectMoveGivesBackTheLocatorPointToTheLastDigit) {
    SceneKernelDocument doc;
    auto* point = new CqvLocator;
    point->m_x = 0.1, point->m_y = 0.2, point->m_z = 0.3;
    point->m_hasPosition = false;
    auto* locator = new CsgLocator(&doc.Database());
    locator->SetLocatorId(doc.Database().AddLocator(point, false));
    doc.kernel.InsertEntity(locator, false, false, -1);
    CsgTransformParams frame;
    CsgManipTransformLink::Owner owner(frame);
    CsgTransformTargetMap targets;
    targets[locator].object = locator;
    targets[locator].transform = locator->GetTransformParams();

    doc.kernel.TranslateTransformed(targets, owner.GetLink(), CqvVect3<double>(0.7, 0.35, -0.9));
    EXPECT_NE(point->m_x, 0.1);
    doc.Actions().Undo(1, false);
    EXPECT_EQ(point->m_x, 0.1);
    EXPECT_EQ(point->m_y, 0.2);
    EXPECT_EQ(point->m_z, 0.3);
    EXPECT_TRUE(point->m_hasPosition);
}

namespace {

// Every component a transform is built from, to the last bit.
std::string ExactTransform(const CsgTransformParams& t) {
    std::string out;
    char text[128];
    for (const CqvVect3<double>& v :
         {t.GetTranslation(), t.GetRotation(), t.GetScaling(), t.GetRotationPivotOffset(), t.GetScalingPivotOffset(),
          t.GetRotationCompensation(), t.GetScalingCompensation(), t.GetRotationAxis()}) {
        std::snprintf(text, sizeof text, "(%a %a %a)", v.x, v.y, v.z);
        out += text;
    }
    return out;
}

} // namespace

// Setting a rotation or a scaling back recomputes the pivot compensations,
// which rounds: the undo gives the whole transform back instead.
TEST(ExactUndo, ObjectRotationsAndScalingsComeBackToTheLastDigit) {
    for (bool rotate : {true, false}) {
        SCOPED_TRACE(rotate);
        SceneKernelDocument doc;
        CsgMesh* mesh = meshact::MakeMesh(Shape::Cube);
        CsgTransformParams& placed = mesh->GetTransformParams();
        placed.SetTranslation(CqvVect3<double>(0.3, -1.7, 2.9));
        placed.SetRotation(CqvVect3<double>(0.3, 1.1, -0.7));
        placed.SetScaling(CqvVect3<double>(0.83, 0.89, 1.95));
        placed.SetRotationPivot(CqvVect3<double>(0.65, 1.65, 0.93));
        placed.SetScalingPivot(CqvVect3<double>(0.65, 1.65, 0.93));
        doc.kernel.InsertEntity(mesh, false, false, -1);
        const std::string before = ExactTransform(placed);
        CsgTransformParams frame;
        CsgManipTransformLink::Owner owner(frame);
        CsgTransformTargetMap targets;
        // The entry holds the transform at the end of the drag.
        const CqvVect3<double> value = rotate ? CqvVect3<double>(-0.4, 0.2, 0.9) : CqvVect3<double>(1.37, 0.71, 0.53);
        targets[mesh].object = mesh;
        targets[mesh].transform = placed;
        rotate ? targets[mesh].transform.SetRotation(value) : targets[mesh].transform.SetScaling(value);
        if (rotate)
            doc.kernel.RotateTransformed(targets, owner.GetLink(), value);
        else
            doc.kernel.ScaleTransformed(targets, owner.GetLink(), value);
        const std::string done = ExactTransform(mesh->GetTransformParams());
        EXPECT_NE(done, before);
        for (int round = 0; round < 3; ++round) {
            doc.Actions().Undo(1, false);
            EXPECT_EQ(ExactTransform(mesh->GetTransformParams()), before) << round;
            doc.Actions().Redo(1);
            EXPECT_EQ(ExactTransform(mesh->GetTransformParams()), done) << round;
        }
    }
}
