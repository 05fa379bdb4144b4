// The smooth subdivision object: one step on small meshes with known
// results, vertex and face points against OpenSubdiv's Catmull-Clark level
// one (reference in tests/data/subdivision, written by OsdLevelOne.cpp there),
// interior edge points by their own rule (mean of midpoint and the two face
// centroids), creases set through Rebuild, selection and material ids handed
// to the quads, a failing edge split that leaves the result as it was, the
// crease lists.
#include "app/shell/CsgSubMesh.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "mesh/tests/MeshInvariants.h"
#include "scene/graph/CsgGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using P = CqvVect3<double>;

P At(const CqvVertex* v) {
    return P(v->x, v->y, v->z);
}

double Distance(const P& a, const P& b) {
    const P d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

std::string Show(const P& p) {
    std::ostringstream out;
    out.precision(17);
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

// The vertices of the mesh are exactly the expected points, one for one.
::testing::AssertionResult HasExactlyThePoints(CsgMesh& mesh, const std::vector<P>& expected,
                                               double tolerance = 1e-9) {
    CqvEntityList<CqvVertex>& vertices = mesh.GetVertices();
    if (vertices.GetCount() != static_cast<int>(expected.size()))
        return ::testing::AssertionFailure()
               << vertices.GetCount() << " vertices, expected " << expected.size();
    std::vector<bool> used(expected.size(), false);
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const P p = At(vertices[i]);
        int best = -1;
        for (std::size_t k = 0; k < expected.size(); ++k)
            if (!used[k] && Distance(p, expected[k]) <= tolerance &&
                (best < 0 || Distance(p, expected[k]) < Distance(p, expected[best])))
                best = static_cast<int>(k);
        if (best < 0)
            return ::testing::AssertionFailure()
                   << "vertex " << i << " at " << Show(p) << " is no expected point";
        used[static_cast<std::size_t>(best)] = true;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AllQuads(CsgMesh& mesh) {
    CqvEntityList<CqvFace>& faces = mesh.GetFaces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        faces[i]->GetVertices(corners);
        if (corners.GetCount() != 4)
            return ::testing::AssertionFailure()
                   << "face " << i << " has " << corners.GetCount() << " corners";
    }
    return ::testing::AssertionSuccess();
}

// A mesh on the given positions and faces (vertex indices, loop order).
void Build(CsgMesh& mesh, const std::vector<P>& positions, const std::vector<std::vector<int>>& faces) {
    CqvTopoMeshAPI api(&mesh.GetTopoMesh());
    std::vector<CqvVertex*> v;
    for (const P& p : positions)
        v.push_back(api.AddVertex(p));
    for (const auto& f : faces) {
        CqvCollection<CqvVertex*> chain;
        for (int i : f)
            chain.Add(v[static_cast<std::size_t>(i)]);
        ASSERT_NE(api.AddFace(chain), nullptr);
    }
    mesh.SetGeometryChanged();
}

void BuildSquare(CsgMesh& mesh) {
    Build(mesh, {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)}, {{0, 1, 2, 3}});
}

void BuildCubeOfTwo(CsgMesh& mesh) {
    std::vector<P> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    Build(mesh, corners,
          {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
}

// The edges of a mesh given as faces, each once, with the faces beside it.
std::map<std::pair<int, int>, std::vector<int>> EdgeFaces(const std::vector<std::vector<int>>& faces) {
    std::map<std::pair<int, int>, std::vector<int>> edges;
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (std::size_t i = 0; i < faces[f].size(); ++i) {
            int a = faces[f][i], b = faces[f][(i + 1) % faces[f].size()];
            if (a > b)
                std::swap(a, b);
            edges[{a, b}].push_back(static_cast<int>(f));
        }
    return edges;
}

P Centroid(const std::vector<P>& positions, const std::vector<int>& face) {
    P c(0.0);
    for (int i : face)
        c += positions[static_cast<std::size_t>(i)];
    return c * (1.0 / face.size());
}

struct SmallCase {
    const char* name;
    std::function<void(CsgMesh&)> build;
    std::vector<P> expected;
    int faces;
};

void PrintTo(const SmallCase& c, std::ostream* os) {
    *os << c.name;
}

class SmallMeshes : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallMeshes, OneStepGivesTheKnownQuadsAndPoints) {
    const SmallCase& c = GetParam();
    CsgMesh source;
    c.build(source);
    const std::string before = MeshSignature(source.GetTopoMesh());
    CsgSubMesh sub(source);
    sub.Smooth();
    CsgMesh* result = sub.GetSmoothResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(CheckMeshInvariants(result->GetTopoMesh()));
    EXPECT_EQ(result->GetFaceCount(), c.faces);
    EXPECT_EQ(sub.GetSmoothFaceCount(), c.faces);
    EXPECT_TRUE(AllQuads(*result));
    EXPECT_TRUE(HasExactlyThePoints(*result, c.expected, 1e-12));
    // The source and the cage stay as they were.
    EXPECT_EQ(MeshSignature(source.GetTopoMesh()), before);
    EXPECT_EQ(MeshSignature(sub.GetTopoMesh()), before);
}

std::vector<P> SquarePoints() {
    return {P(0.125, 0.125, 0), P(0.875, 0.125, 0), P(0.875, 0.875, 0), P(0.125, 0.875, 0), P(0.5, 0, 0),
            P(1, 0.5, 0),       P(0.5, 1, 0),       P(0, 0.5, 0),       P(0.5, 0.5, 0)};
}

// Corners at (5/9) * (+-1, +-1, +-1), edge points with two coordinates at
// +-2/3, face points at the face centres.
std::vector<P> CubePoints() {
    std::vector<P> points;
    for (int i = 0; i < 8; ++i)
        points.emplace_back((i & 1 ? 5.0 : -5.0) / 9, (i & 2 ? 5.0 : -5.0) / 9, (i & 4 ? 5.0 : -5.0) / 9);
    for (int axis = 0; axis < 3; ++axis)
        for (int s = 0; s < 4; ++s) {
            const double u = s & 1 ? 2.0 / 3 : -2.0 / 3, w = s & 2 ? 2.0 / 3 : -2.0 / 3;
            points.push_back(axis == 0 ? P(0, u, w) : axis == 1 ? P(u, 0, w) : P(u, w, 0));
        }
    for (int axis = 0; axis < 3; ++axis)
        for (double s : {-1.0, 1.0})
            points.push_back(axis == 0 ? P(s, 0, 0) : axis == 1 ? P(0, s, 0) : P(0, 0, s));
    return points;
}

INSTANTIATE_TEST_SUITE_P(SubMesh, SmallMeshes,
                         ::testing::Values(SmallCase{"square", BuildSquare, SquarePoints(), 4},
                                           SmallCase{"cube", BuildCubeOfTwo, CubePoints(), 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// One mesh of the reference file.
struct Reference {
    std::string name;
    std::vector<P> vertices;
    std::vector<std::vector<int>> faces;
    std::vector<P> vertexPoints;
    std::vector<P> facePoints;
    std::map<std::pair<int, int>, P> borderPoints;
};

std::vector<Reference> ReadReferences() {
    std::vector<Reference> out;
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/subdivision/level-one.txt");
    std::string line;
    auto point = [](std::istringstream& s) {
        P p;
        s >> p.x >> p.y >> p.z;
        return p;
    };
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "mesh") {
            out.emplace_back();
            s >> out.back().name;
        } else if (out.empty() || tag.empty() || tag[0] == '#' || tag == "end") {
            continue;
        } else if (tag == "v") {
            out.back().vertices.push_back(point(s));
        } else if (tag == "f") {
            int n = 0;
            s >> n;
            std::vector<int> face(static_cast<std::size_t>(n));
            for (int& i : face)
                s >> i;
            out.back().faces.push_back(face);
        } else if (tag == "vp") {
            out.back().vertexPoints.push_back(point(s));
        } else if (tag == "fp") {
            out.back().facePoints.push_back(point(s));
        } else if (tag == "bp") {
            int a = 0, b = 0;
            s >> a >> b;
            out.back().borderPoints[{std::min(a, b), std::max(a, b)}] = point(s);
        }
    }
    return out;
}

TEST(SubMeshReference, VertexAndFacePointsAreCatmullClarkLevelOne) {
    const std::vector<Reference> references = ReadReferences();
    ASSERT_FALSE(references.empty()) << "reference file missing";
    bool open = false, closed = false;
    for (const Reference& r : references) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(r.vertexPoints.size(), r.vertices.size());
        ASSERT_EQ(r.facePoints.size(), r.faces.size());
        (r.borderPoints.empty() ? closed : open) = true;
        CsgMesh source;
        Build(source, r.vertices, r.faces);
        CsgSubMesh sub(source);
        sub.Smooth();
        CsgMesh* result = sub.GetSmoothResult();
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(CheckMeshInvariants(result->GetTopoMesh()));
        EXPECT_TRUE(AllQuads(*result));
        std::size_t sides = 0;
        for (const auto& f : r.faces)
            sides += f.size();
        EXPECT_EQ(result->GetFaceCount(), static_cast<int>(sides));

        // The originals keep their places in the list and move to their
        // vertex points.
        for (std::size_t i = 0; i < r.vertices.size(); ++i) {
            const CqvVertex* v = result->GetVertex(static_cast<int>(i));
            ASSERT_NE(v, nullptr);
            EXPECT_LT(Distance(At(v), r.vertexPoints[i]), 1e-9)
                << "vertex " << i << " at " << Show(At(v)) << ", reference " << Show(r.vertexPoints[i]);
        }
        // Every point of the result: vertex and face points by the
        // reference, border edge points by the reference, interior edge
        // points by their own rule.
        std::vector<P> expected = r.vertexPoints;
        expected.insert(expected.end(), r.facePoints.begin(), r.facePoints.end());
        for (const auto& [ends, faces] : EdgeFaces(r.faces)) {
            const P mid = (r.vertices[static_cast<std::size_t>(ends.first)] +
                           r.vertices[static_cast<std::size_t>(ends.second)]) *
                          0.5;
            if (faces.size() == 2) {
                expected.push_back((mid + Centroid(r.vertices, r.faces[static_cast<std::size_t>(faces[0])]) +
                                    Centroid(r.vertices, r.faces[static_cast<std::size_t>(faces[1])])) *
                                   (1.0 / 3.0));
            } else {
                const auto it = r.borderPoints.find(ends);
                ASSERT_NE(it, r.borderPoints.end());
                expected.push_back(it->second);
            }
        }
        EXPECT_TRUE(HasExactlyThePoints(*result, expected));
    }
    EXPECT_TRUE(open);
    EXPECT_TRUE(closed);
}

// A 2 x 2 grid whose middle vertex (index 4) is raised to z = 1; the four
// edges at it run to 3 (left), 5 (right), 1 (down) and 7 (up).
void BuildTent(CsgMesh& mesh) {
    std::vector<P> positions;
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i)
            positions.emplace_back(i, j, i == 1 && j == 1 ? 1.0 : 0.0);
    Build(mesh, positions, {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}});
}

struct CreaseCase {
    const char* name;
    std::vector<int> creaseEdgeEnds; // the middle vertex's neighbours
    bool creaseVertex;
    P middle; // where the middle vertex goes
};

void PrintTo(const CreaseCase& c, std::ostream* os) {
    *os << c.name;
}

class SubMeshCreases : public ::testing::TestWithParam<CreaseCase> {};

TEST_P(SubMeshCreases, RebuildSmoothsListedCreasesLikeBorders) {
    const CreaseCase& c = GetParam();
    CsgMesh source;
    BuildTent(source);
    CsgSubMesh sub(source);
    CqvVertex* middle = sub.GetVertex(4);
    for (int end : c.creaseEdgeEnds) {
        CqvEdge* e = FindEdgeBetween(middle, sub.GetVertex(end));
        ASSERT_NE(e, nullptr);
        sub.GetCreaseEdges().Add(e);
    }
    if (c.creaseVertex)
        sub.GetCreaseVertices().Add(middle);
    sub.Rebuild();

    CsgMesh* result = sub.GetSmoothResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(CheckMeshInvariants(result->GetTopoMesh()));
    EXPECT_EQ(result->GetFaceCount(), 16);
    const CqvVertex* moved = result->GetVertex(4);
    ASSERT_NE(moved, nullptr);
    EXPECT_LT(Distance(At(moved), c.middle), 1e-12) << Show(At(moved));
    // A crease edge's point is its midpoint (z 1/2); a smooth one's is the
    // mean of the midpoint and the two face centroids (z 1/3), above the
    // same spot.
    for (int end : {1, 3, 5, 7}) {
        const bool crease =
            std::find(c.creaseEdgeEnds.begin(), c.creaseEdgeEnds.end(), end) != c.creaseEdgeEnds.end();
        const P mid = (P(1, 1, 1) + At(source.GetVertex(end))) * 0.5;
        std::vector<CqvVertex*> found;
        for (int i = 0; i < result->GetVertexCount(); ++i) {
            const P p = At(result->GetVertex(i));
            if (std::hypot(p.x - mid.x, p.y - mid.y) < 1e-9)
                found.push_back(result->GetVertex(i));
        }
        ASSERT_EQ(found.size(), 1u) << "edge point towards " << end;
        EXPECT_NEAR(found[0]->z, crease ? 0.5 : 1.0 / 3.0, 1e-12) << "edge point towards " << end;
        // The split edge hands its crease flag to its new vertex and both
        // halves, so a further step keeps the crease.
        const CqvEdge* inner = FindEdgeBetween(result->GetVertex(4), found[0]);
        const CqvEdge* outer = FindEdgeBetween(found[0], result->GetVertex(end));
        ASSERT_NE(inner, nullptr);
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(found[0]->reservedFlag, crease) << end;
        EXPECT_EQ(inner->reservedFlag, crease) << end;
        EXPECT_EQ(outer->reservedFlag, crease) << end;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SubMesh, SubMeshCreases,
    ::testing::Values(
        // n = 4, F at z 1/4, E at z 1/2: ((n - 3) + F + 2E) / n.
        CreaseCase{"none", {}, false, P(1, 1, (1 + 0.25 + 1.0) / 4)},
        // Crease vertex alone: no crease edge at it, so it stays.
        CreaseCase{"vertexOnly", {}, true, P(1, 1, 1)},
        // One crease edge to the right: ((n - 2) v + F + M) / n.
        CreaseCase{"oneEdge", {5}, false, (P(1, 1, 1) * 2.0 + P(1, 1, 0.25) + P(1.5, 1, 0.5)) * 0.25},
        // A crease line through it: (2v + 2M) / 4.
        CreaseCase{"line", {3, 5}, false, P(1, 1, 0.75)},
        CreaseCase{"threeEdges", {3, 5, 7}, false, P(1, 1, 1)},
        CreaseCase{"fourEdges", {1, 3, 5, 7}, false, P(1, 1, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SubMesh, SelectedFaceGivesSelectedQuadsWithItsMaterialIds) {
    CsgMesh source;
    Build(source, {P(0, 0, 0), P(1, 0, 0), P(2, 0, 0), P(0, 1, 0), P(1, 1, 0), P(2, 1, 0)},
          {{0, 1, 4, 3}, {1, 2, 5, 4}});
    source.GetFace(0)->AddMaterialId(3);
    source.GetFace(0)->AddMaterialId(7);
    source.GetFace(1)->AddMaterialId(5);
    source.SetFaceSelected(0, true);
    CsgSubMesh sub(source);
    sub.Smooth();
    CsgMesh* result = sub.GetSmoothResult();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetFaceCount(), 8);
    int selected = 0;
    for (int i = 0; i < result->GetFaceCount(); ++i) {
        const CqvFace* f = result->GetFace(i);
        const bool left = f->GetCentroid().x < 1.0;
        EXPECT_EQ(f->selected, left) << "quad " << i;
        EXPECT_EQ(f->HasMaterialId(3), left) << "quad " << i;
        EXPECT_EQ(f->HasMaterialId(7), left) << "quad " << i;
        EXPECT_EQ(f->HasMaterialId(5), !left) << "quad " << i;
        EXPECT_EQ(f->materialIds.GetCount(), left ? 2 : 1) << "quad " << i;
        selected += f->selected ? 1 : 0;
    }
    EXPECT_EQ(selected, 4);
}

// Fails the chosen edge split of a step.
class FailingSplits : public CsgSubMesh {
public:
    using CsgSubMesh::CsgSubMesh;
    CqvEdge* SplitEdgeInHalf(CqvEdge* edge) override {
        if (calls++ == failAt)
            return nullptr;
        return CsgSubMesh::SplitEdgeInHalf(edge);
    }
    int failAt = -1;
    int calls = 0;
};

class SubMeshSplitFailure : public ::testing::TestWithParam<int> {};

TEST_P(SubMeshSplitFailure, LeavesTheResultAsBeforeTheStep) {
    CsgMesh source;
    BuildCubeOfTwo(source);
    source.GetFace(2)->AddMaterialId(4);
    source.SetFaceSelected(2, true);
    FailingSplits sub(source);
    CsgMesh* before = sub.GetSmoothResult();
    ASSERT_NE(before, nullptr);
    const std::string signature = MeshSignature(before->GetTopoMesh());
    sub.failAt = GetParam();
    EXPECT_FALSE(sub.SubdivideOnce());
    EXPECT_EQ(sub.GetSmoothResult(), before);
    EXPECT_EQ(MeshSignature(before->GetTopoMesh()), signature);
    EXPECT_TRUE(CheckMeshInvariants(before->GetTopoMesh()));
    EXPECT_EQ(sub.GetSmoothFaceCount(), 6);
    // The next step runs in full from the unchanged result.
    sub.failAt = -1;
    EXPECT_TRUE(sub.SubdivideOnce());
    EXPECT_EQ(sub.GetSmoothFaceCount(), 24);
    EXPECT_TRUE(HasExactlyThePoints(*sub.GetSmoothResult(), CubePoints(), 1e-12));
}

// The first, a middle and the last of the cube's twelve edges.
INSTANTIATE_TEST_SUITE_P(SubMesh, SubMeshSplitFailure, ::testing::Values(0, 5, 11));

TEST(SubMesh, NoResultMeansNothingToSmooth) {
    CsgSubMesh empty;
    EXPECT_EQ(empty.GetSmoothResult(), nullptr);
    EXPECT_FALSE(empty.SubdivideOnce());
    empty.Smooth();
    empty.Rebuild();
    EXPECT_EQ(empty.GetSmoothResult(), nullptr);
    EXPECT_EQ(empty.GetSmoothFaceCount(), 0);
    EXPECT_EQ(empty.GetLevelCount(), 1);
    EXPECT_FALSE(empty.SplitFaceIntoQuads(nullptr));
    EXPECT_EQ(empty.SplitEdgeInHalf(nullptr), nullptr);
}

TEST(SubMesh, SplitsOnlyElementsOfTheResult) {
    CsgMesh source;
    BuildSquare(source);
    CsgSubMesh sub(source);
    CsgMesh* result = sub.GetSmoothResult();
    ASSERT_NE(result, nullptr);
    const std::string before = MeshSignature(result->GetTopoMesh());
    // The cage's own edge and face are not the result's.
    EXPECT_EQ(sub.SplitEdgeInHalf(sub.GetEdge(0)), nullptr);
    EXPECT_FALSE(sub.SplitFaceIntoQuads(sub.GetFace(0)));
    EXPECT_EQ(MeshSignature(result->GetTopoMesh()), before);
    EXPECT_EQ(sub.GetEdgeCount(), 4);
    // The result's edge splits at its middle, the new vertex and edge listed.
    CqvEdge* half = sub.SplitEdgeInHalf(result->GetEdge(0));
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(CheckMeshInvariants(result->GetTopoMesh()));
    EXPECT_EQ(result->GetEdgeCount(), 5);
    EXPECT_NE(result->IndexOfEdge(half), -1);
    const CqvVertex* middle = CommonVertex(result->GetEdge(0), half);
    ASSERT_NE(middle, nullptr);
    EXPECT_NE(result->IndexOfVertex(middle), -1);
    CqvVertex *a = nullptr, *b = nullptr;
    result->GetEdge(0)->GetVertices(a, b);
    CqvVertex *c = nullptr, *d = nullptr;
    half->GetVertices(c, d);
    const P far = At(a == middle ? b : a), other = At(c == middle ? d : c);
    EXPECT_LT(Distance(At(middle), (far + other) * 0.5), 1e-12);
}

TEST(SubMesh, CopiesPlacementAndMeshButNotTheSourceGroup) {
    auto group = std::make_unique<CsgGroup>();
    CsgMesh source;
    BuildSquare(source);
    source.GetTransformParams().SetTranslation(CsgTransformed::Vect(1, 2, 3));
    group->AddChild(&source);
    ASSERT_EQ(source.GetParent(), group.get());
    auto sub = std::make_unique<CsgSubMesh>(source);
    sub->Smooth();
    EXPECT_EQ(sub->GetTransformParams().GetTranslation().y, 2.0);
    EXPECT_EQ(sub->GetParent(), nullptr);
    ASSERT_NE(sub->GetSmoothResult(), nullptr);
    EXPECT_EQ(sub->GetSmoothResult()->GetParent(), nullptr);
    EXPECT_EQ(group->GetChildCount(), 1);
    // The cage is a copy: editing the source leaves it.
    source.GetVertex(0)->x = 9;
    EXPECT_EQ(sub->GetVertex(0)->x, 0.0);
    // Neither the object nor its result reaches the group once it is gone.
    group->RemoveAllChildren();
    group.reset();
    sub.reset();
}

TEST(SubMesh, SmoothingASmoothObjectStartsFromItsCage) {
    CsgMesh source;
    BuildCubeOfTwo(source);
    CsgSubMesh first(source);
    first.Smooth();
    ASSERT_EQ(first.GetSmoothFaceCount(), 24);
    CsgSubMesh second(static_cast<CsgMesh&>(first));
    second.Smooth();
    EXPECT_EQ(second.GetSmoothFaceCount(), 24);
    EXPECT_TRUE(HasExactlyThePoints(*second.GetSmoothResult(), CubePoints(), 1e-12));
    // A further Smooth subdivides the current result once more.
    first.Smooth();
    EXPECT_EQ(first.GetSmoothFaceCount(), 96);
    EXPECT_TRUE(CheckMeshInvariants(first.GetSmoothResult()->GetTopoMesh()));
    // CopySmoothResult takes the other's result as it stands.
    second.CopySmoothResult(first);
    EXPECT_EQ(second.GetSmoothFaceCount(), 96);
    EXPECT_EQ(MeshSignature(second.GetSmoothResult()->GetTopoMesh()),
              MeshSignature(first.GetSmoothResult()->GetTopoMesh()));
}

TEST(SubMesh, CreaseListsFollowTheSelection) {
    CsgMesh source;
    BuildTent(source);
    CsgSubMesh sub(source);
    CqvEdge* e = sub.GetEdge(0);
    ASSERT_NE(e, nullptr);
    sub.SetEdgeSelected(0, true);
    sub.AddAllCreaseEdges();
    sub.AddSelectedCreaseEdges();
    sub.AddSelectedCreaseEdges();
    const int all = sub.GetEdgeCount();
    EXPECT_EQ(sub.GetCreaseEdges().GetCount(), all + 2);
    // Removing once takes out every occurrence, and only those.
    sub.RemoveSelectedCreaseEdges();
    EXPECT_EQ(sub.GetCreaseEdges().GetCount(), all - 1);
    for (int i = 0; i < sub.GetCreaseEdges().GetCount(); ++i)
        EXPECT_NE(sub.GetCreaseEdges()[i], e);

    sub.ClearCreases();
    sub.SetEdgeSelected(0, false);
    sub.SetFaceSelected(3, true);
    sub.AddSelectedFaceCreaseEdges();
    CqvCollection<CqvEdge*> sides;
    sub.GetFace(3)->GetEdges(sides);
    ASSERT_EQ(sub.GetCreaseEdges().GetCount(), sides.GetCount());
    for (int i = 0; i < sides.GetCount(); ++i)
        EXPECT_EQ(sub.GetCreaseEdges()[i], sides[i]);
    EXPECT_EQ(sub.GetCreaseFaces().GetCount(), 0);
    sub.GetCreaseFaces().Add(sub.GetFace(3));
    sub.GetCreaseFaces().Add(sub.GetFace(1));
    sub.GetCreaseFaces().Add(sub.GetFace(3));
    sub.RemoveSelectedCreaseFaces();
    ASSERT_EQ(sub.GetCreaseFaces().GetCount(), 1);
    EXPECT_EQ(sub.GetCreaseFaces()[0], sub.GetFace(1));

    sub.SetVertexSelected(4, true);
    sub.AddSelectedCreaseVertices();
    sub.AddSelectedCreaseVertices();
    sub.GetCreaseVertices().Add(sub.GetVertex(0));
    sub.RemoveSelectedCreaseVertices();
    ASSERT_EQ(sub.GetCreaseVertices().GetCount(), 1);
    EXPECT_EQ(sub.GetCreaseVertices()[0], sub.GetVertex(0));

    sub.ClearCreases();
    EXPECT_EQ(sub.GetCreaseEdges().GetCount() + sub.GetCreaseVertices().GetCount() +
                  sub.GetCreaseFaces().GetCount(),
              0);
}

TEST(SubMesh, RebuildSkipsCreasesDeletedFromTheCageAndDropsOldFlags) {
    CsgMesh source;
    BuildTent(source);
    CsgSubMesh sub(source);
    CqvVertex* middle = sub.GetVertex(4);
    CqvEdge* right = FindEdgeBetween(middle, sub.GetVertex(5));
    CqvEdge* left = FindEdgeBetween(middle, sub.GetVertex(3));
    sub.GetCreaseEdges().Add(left);
    sub.GetCreaseEdges().Add(right);
    sub.Rebuild();
    EXPECT_TRUE(right->reservedFlag);
    // The right crease leaves the list, the left one leaves the cage.
    sub.SetEdgeSelected(sub.IndexOfEdge(right), true);
    sub.RemoveSelectedCreaseEdges();
    // Both faces along the left crease go, and the edge with them (it is
    // not read again: the list keeps a pointer to freed memory).
    sub.DeleteFace(sub.GetFace(0));
    sub.DeleteFace(sub.GetFace(1));
    for (int i = 0; i < sub.GetEdgeCount(); ++i) {
        CqvVertex *a = nullptr, *b = nullptr;
        sub.GetEdge(i)->GetVertices(a, b);
        ASSERT_FALSE(a->x + b->x == 1 && a->y == 1 && b->y == 1) << "the left crease is still there";
    }
    sub.Rebuild();
    EXPECT_FALSE(right->reservedFlag);
    CsgMesh* result = sub.GetSmoothResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(CheckMeshInvariants(result->GetTopoMesh(), {true, true}));
    for (int i = 0; i < result->GetEdgeCount(); ++i)
        EXPECT_FALSE(result->GetEdge(i)->reservedFlag) << i;
}

TEST(SubMesh, VerticesWithoutFacesKeepTheirPlace) {
    CsgMesh source;
    BuildSquare(source);
    CqvTopoMeshAPI api(&source.GetTopoMesh());
    ASSERT_NE(api.AddVertex(5, 5, 5), nullptr);
    CqvVertex* a = api.AddVertex(3, 0, 0);
    CqvVertex* b = api.AddVertex(4, 1, 0);
    ASSERT_NE(api.AddEdge(a, b), nullptr);
    ASSERT_EQ(source.GetVertexCount(), 7);
    CsgSubMesh sub(source);
    sub.Smooth();
    CsgMesh* result = sub.GetSmoothResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(CheckMeshInvariants(result->GetTopoMesh(), {true, true}));
    // The square as alone; the lone vertex and the ends of the faceless
    // edge where they were, the edge split at its middle.
    std::vector<P> expected = SquarePoints();
    expected.insert(expected.end(), {P(5, 5, 5), P(3, 0, 0), P(4, 1, 0), P(3.5, 0.5, 0)});
    EXPECT_TRUE(HasExactlyThePoints(*result, expected, 1e-12));
    EXPECT_EQ(result->GetFaceCount(), 4);
}

} // namespace
