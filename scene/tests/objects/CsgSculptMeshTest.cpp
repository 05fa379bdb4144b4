// The sculpt mesh over its tetrahedralization: the surface of fully solid
// data against Qhull's convex hull, the solid test through the viewing
// directions, the point offsets, the refusals and highlights of fills and
// carves, forced states across a rebuild, random editing followed by a clean
// rebuild, and the mesh drawn and picked through the object's matrix.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "SceneGLFixture.h"
#include "SceneMeshFixtures.h"
#include "mesh/tests/MeshInvariants.h"
#include "scene/objects/CsgSculptMesh.h"
#include "scene/delaunay/DelaunayTree.h"

// posix_spawnp takes the environment as an argument, and POSIX leaves the declaration of environ
// to the program. It has to stand outside the unnamed namespace, where it would name a different
// variable.
extern char** environ;

namespace {

using Vect = CsgTransformed::Vect;
using Triangle = std::array<int, 3>;

// The same seed gives the same list on every run, so a test can build its data again instead of
// keeping it. Coordinates lie in the cube from -half up to half.
std::vector<Vect> RandomPoints(unsigned seed, int count, double half) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(-half, half);
    std::vector<Vect> points;
    for (int i = 0; i < count; ++i) {
        // Declarators are evaluated from left to right, which fixes which draw becomes x, y and z.
        // Three calls written as arguments of emplace_back could run in any order.
        const double x = u(random), y = u(random), z = u(random);
        points.emplace_back(x, y, z);
    }
    return points;
}

// Every current tetrahedron, reached through the history graph's children.
std::vector<Tetrahedron*> CurrentTetrahedra(DelaunayTree& tree) {
    std::vector<Tetrahedron*> out;
    // A node can be a child of several others in the history graph. The set serves only as a
    // membership test, so each tetrahedron is listed once and the order of the result comes from
    // the child lists, not from addresses.
    std::unordered_set<Tetrahedron*> seen;
    std::vector<Tetrahedron*> stack{tree.GetRoot()};
    while (!stack.empty()) {
        Tetrahedron* t = stack.back();
        stack.pop_back();
        if (t == nullptr || !seen.insert(t).second)
            continue;
        // A current tetrahedron goes into the result and is not searched further; one that is no
        // longer current only leads on to its children.
        if (t->IsCurrent())
            out.push_back(t);
        else
            for (Tetrahedron* c : t->m_children)
                stack.push_back(c);
    }
    return out;
}

// True for a finite tetrahedron whose four corners all carry label 1, the label of inserted
// points. The eight bounding corners carry -1 and the starting origin neither value, so a
// tetrahedron touching any of those is refused.
bool IsDataTetrahedron(const Tetrahedron* t) {
    if (t->m_infiniteCount != 0)
        return false;
    for (const ColorPoint3d* p : t->m_corners)
        if (p->label != 1)
            return false;
    return true;
}

Vect Position(const ColorPoint3d* p) {
    return Vect(p->x, p->y, p->z);
}

// Centroid of face i of t (the corners other than i), in the mesh's space.
Vect FaceCentroid(const Tetrahedron* t, int i) {
    Vect sum(0.0, 0.0, 0.0);
    // Face i is named after the corner it leaves out: for i = 2 the loop takes corners 3, 0 and 1.
    // The neighbour across that face has the same index in m_neighbours.
    for (int k = 1; k < 4; ++k)
        sum = sum + Position(t->m_corners[(i + k) % 4]);
    return sum * (1.0 / 3.0);
}

Vect Centroid(const CqvFace* f) {
    return f->GetCentroid();
}

// Data points without a viewing direction, every tetrahedron between them
// forced solid: the solid region is their convex hull.
void BuildForcedHull(CsgSculptMesh& mesh, const std::vector<Vect>& points) {
    // A zero direction gives no evidence of solidity, so after this loop only the forced states
    // below decide what is solid.
    for (const Vect& p : points)
        mesh.InsertPoint(p, Vect(0.0, 0.0, 0.0));
    // The states are set after the last insertion, because inserting a point replaces tetrahedra
    // and a state set earlier could stay on one that is no longer current. They are set before
    // BuildSurface, which turns them into triangles.
    for (Tetrahedron* t : CurrentTetrahedra(*mesh.GetTetrahedralization()))
        if (IsDataTetrahedron(t))
            t->m_state = Tetrahedron::kForcedSolid;
    mesh.BuildSurface();
}

// Facets of the convex hull by Qhull's qconvex (Debian package qhull-bin),
// triangulated ("Qt"), as sorted index triples; nothing when it cannot run.
std::optional<std::set<Triangle>> QhullHull(const std::vector<Vect>& points) {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/tf-sculpt-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return std::nullopt;
    const std::string in = std::string(folder) + "/points.txt";
    const std::string out = std::string(folder) + "/hull.txt";
    {
        std::FILE* f = std::fopen(in.c_str(), "w");
        if (f == nullptr)
            return std::nullopt;
        // Qhull reads the dimension first, then the number of points, then one point per line. Its
        // output names points by their position in this list, which is therefore also the index
        // into points.
        std::fprintf(f, "3\n%zu\n", points.size());
        for (const Vect& p : points)
            std::fprintf(f, "%.17g %.17g %.17g\n", p.x, p.y, p.z);
        std::fclose(f);
    }
    // Option "i" prints the point indices of each facet. The strings in args own the text that
    // argv points to, so args must stay unchanged until the process has been started.
    std::vector<std::string> args{"qconvex", "i", "Qt", "TI", in, "TO", out};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // The argument list of a spawned program ends with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    std::optional<std::set<Triangle>> result;
    // The program is looked up on PATH. A failed start, an abnormal end and a non-zero exit code
    // all leave result empty, which the caller reads as no answer from Qhull.
    if (posix_spawnp(&pid, "qconvex", nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::ifstream hull(out);
            int count = 0;
            if (hull >> count) {
                std::set<Triangle> facets;
                for (int i = 0; i < count; ++i) {
                    Triangle t{};
                    hull >> t[0] >> t[1] >> t[2];
                    // Sorting drops the winding, so a facet compares equal whichever corner it
                    // starts from and whichever way round it is listed.
                    std::sort(t.begin(), t.end());
                    facets.insert(t);
                }
                // The stream is tested once after the loop: a file that ends early or holds
                // something other than numbers sets its fail state, and the partial facets are
                // dropped.
                if (hull)
                    result = facets;
            }
        }
    }
    // rmdir removes only an empty folder, so both files go first. Removing an output file that was
    // never written just fails without effect.
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(folder);
    return result;
}

// The input point nearest a mesh vertex (the offsets move points by less
// than 0.0002); -1 when none is that close.
int NearestPoint(const std::vector<Vect>& points, const Vect& at) {
    int best = -1;
    // This limit is a squared distance, like d2 below: 1e-6 stands for 0.001 in length. The
    // comparison is strict, so of two equally near points the one with the lower index wins.
    double bestDistance = 1e-6;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vect d = points[i] - at;
        const double d2 = d.Dot(d);
        if (d2 < bestDistance) {
            bestDistance = d2;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int NearestPoint(const std::vector<Vect>& points, const CqvVertex* v) {
    return NearestPoint(points, Vect(v->x, v->y, v->z));
}

// Used for every invariant check in these tests: when an edit removes triangles, the vertices that
// lose their last triangle have to go too.
MeshCheckOptions NoLoneVertices() {
    MeshCheckOptions options;
    options.allowLoneVertices = false;
    return options;
}

// The closed surface: every element consistent, no border, a sphere.
void ExpectClosedSphere(CsgSculptMesh& mesh) {
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh(), NoLoneVertices()));
    EXPECT_FALSE(mesh.GetTopoMesh().HasBorder());
    // Vertices minus edges plus faces is 2 for one sphere, as in a tetrahedron with 4 - 6 + 4. Two
    // separate spheres would give 4 and a torus 0, so this also shows that the surface is in one
    // piece and without handles.
    EXPECT_EQ(EulerCharacteristic(mesh.GetTopoMesh()), 2);
}

// The state of every current tetrahedron, to show that a refused edit
// changed nothing.
std::map<const Tetrahedron*, int> States(CsgSculptMesh& mesh) {
    // The keys are the tetrahedra themselves, so comparing two of these maps also shows that none
    // was replaced, not only that the states agree.
    std::map<const Tetrahedron*, int> states;
    for (Tetrahedron* t : CurrentTetrahedra(*mesh.GetTetrahedralization()))
        states[t] = t->m_state;
    return states;
}

// The tetrahedron listed solid whose face carries the mesh face (matched by
// centroid), with that face's index.
bool FindSolidFaceOf(CsgSculptMesh& mesh, const CqvFace* f, Tetrahedron*& t, int& face) {
    // The mesh face and the tetrahedron corners are both in the mesh's own space, so the centroids
    // compare without the object's matrix.
    const Vect c = Centroid(f);
    for (Tetrahedron* s : CurrentTetrahedra(*mesh.GetTetrahedralization())) {
        if (s->m_solid == 0 || s->m_infiniteCount != 0)
            continue;
        for (int i = 0; i < 4; ++i) {
            const Vect d = FaceCentroid(s, i) - c;
            // The limit is squared, so centroids within 1e-9 count as equal. Asking for a free
            // neighbour keeps out faces between two solids, which carry no triangle. The two
            // outputs are written only on success.
            if (d.Dot(d) < 1e-18 && s->m_neighbours[i]->m_solid == 0) {
                t = s;
                face = i;
                return true;
            }
        }
    }
    return false;
}

TEST(SculptMesh, ForcedSolidDataGivesTheirConvexHull) {
    // One plain tetrahedron tells whether qconvex runs at all. After that, a missing answer for
    // the real data is a failure and not a reason to skip.
    const std::vector<Vect> probe{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const bool haveQhull = QhullHull(probe).has_value();
    struct Case {
        unsigned seed;
        int count;
    } cases[] = {{1, 5}, {2, 40}, {3, 400}, {4, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " points");
        const std::vector<Vect> points = RandomPoints(c.seed, c.count, 10.0);
        CsgSculptMesh mesh;
        // Insertion shifts each point by small pseudo-random offsets; the fixed seed makes them
        // the same on each run.
        mesh.SeedJitter(c.seed);
        BuildForcedHull(mesh, points);
        ExpectClosedSphere(mesh);
        // Every triangle recorded, each normal leaving the solid region.
        EXPECT_EQ(mesh.GetBoundaryRecords().GetCount(), mesh.GetFaceCount());
        // The mean of the points lies strictly inside their hull, so the vector from it to any
        // hull triangle must agree in direction with that triangle's outward normal.
        Vect inside(0.0, 0.0, 0.0);
        for (const Vect& p : points)
            inside = inside + p * (1.0 / static_cast<double>(points.size()));
        std::set<Triangle> triangles;
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            CqvFace* f = mesh.GetFace(i);
            EXPECT_GT(f->GetNormal().Dot(Centroid(f) - inside), 0.0);
            CqvCollection<CqvVertex*> corners;
            f->GetVertices(corners);
            ASSERT_EQ(corners.GetCount(), 3);
            Triangle t{};
            for (int k = 0; k < 3; ++k)
                t[static_cast<std::size_t>(k)] = NearestPoint(points, corners[k]);
            std::sort(t.begin(), t.end());
            // After sorting, the smallest index comes first, so this one check catches a -1 for
            // any of the three corners.
            EXPECT_GE(t[0], 0);
            triangles.insert(t);
        }
        // The set drops repeats. Equal sizes therefore mean that no two mesh triangles stand on
        // the same three input points.
        EXPECT_EQ(static_cast<int>(triangles.size()), mesh.GetFaceCount());
        if (haveQhull) {
            const std::optional<std::set<Triangle>> hull = QhullHull(points);
            ASSERT_TRUE(hull.has_value());
            EXPECT_EQ(triangles, *hull);
        }
    }
    // Without Qhull the checks on closedness, normals and records have still run for every case;
    // only the comparison is reported as skipped.
    if (!haveQhull)
        GTEST_SKIP() << "qconvex (qhull-bin) is not installed: the hull was not compared";
}

TEST(SculptMesh, ViewingDirectionsDecideTheSolidTetrahedra) {
    // A regular tetrahedron: its circumcentre is its centroid, the origin.
    const Vect corners[4] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    struct Case {
        const char* name;
        double along; // direction = along * corner
        int faces;
    } cases[] = {{"seen from outside", 3.0, 4}, {"seen from inside", -1.0, 0}, {"no direction", 0.0, 0}};
    // With factor 3 the corner (1, 1, 1) gets the direction (3, 3, 3), away from the centre, and
    // the tetrahedron becomes solid with four faces. With -1 it gets (-1, -1, -1), through the
    // inside, and nothing is solid.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsgSculptMesh mesh;
        for (const Vect& p : corners)
            mesh.InsertPoint(p, p * c.along);
        mesh.BuildSurface();
        EXPECT_EQ(mesh.GetFaceCount(), c.faces);
        if (c.faces > 0) {
            ExpectClosedSphere(mesh);
            EXPECT_EQ(mesh.GetVertexCount(), 4);
        }
        // The directions are kept at unit length (a zero one stays zero).
        for (const ColorPoint3d* p : mesh.GetTetrahedralization()->GetPoints())
            if (p->label == 1) {
                ASSERT_NE(p->direction, nullptr);
                // The dot product is the squared length: (3, 3, 3) goes in with 27 and has to be
                // kept with 1.
                EXPECT_NEAR(p->direction->Dot(*p->direction), c.along == 0.0 ? 0.0 : 1.0, 1e-12);
            }
    }
}

TEST(SculptMesh, PointsTakeSmallOffsetsAndCoincidentOnesAreRefused) {
    const Vect point(1.5, -2.25, 3.0);
    CsgSculptMesh mesh;
    mesh.SeedJitter(77);
    // A second generator with the same seed replays the draws of the mesh. This works only while
    // each insertion, refused ones included, draws exactly twice, first for x and then for y.
    std::minstd_rand same(77);
    // Twenty by ten offsets: sixty tries repeat some of them.
    std::vector<std::array<double, 2>> expected;
    std::set<std::pair<unsigned, unsigned>> seen;
    for (int i = 0; i < 60; ++i) {
        mesh.InsertPoint(point, Vect(0.0, 0.0, 2.0));
        const unsigned dx = static_cast<unsigned>(same() % 20), dy = static_cast<unsigned>(same() % 10);
        // Only the first use of an offset pair is expected to be kept. A draw of 3 and 4 gives x =
        // 1.5 + 0.00003 and y = -2.25 - 0.00004; x is only raised and y only lowered.
        if (seen.insert({dx, dy}).second)
            expected.push_back({point.x + static_cast<double>(dx) * 0.00001,
                                point.y - static_cast<double>(dy) * 0.00001});
    }
    // Proves that at least one pair came up twice, without which no refusal would have been
    // tested.
    ASSERT_LT(expected.size(), 60u);
    std::vector<std::array<double, 2>> kept;
    int corners = 0;
    for (const ColorPoint3d* p : mesh.GetTetrahedralization()->GetPoints()) {
        if (p->label == -1)
            ++corners;
        if (p->label != 1)
            continue;
        kept.push_back({p->x, p->y});
        EXPECT_EQ(p->z, point.z);
        // The direction went in as (0, 0, 2) and has to come back at unit length.
        EXPECT_EQ(p->direction->x, 0.0);
        EXPECT_EQ(p->direction->y, 0.0);
        EXPECT_EQ(p->direction->z, 1.0);
    }
    EXPECT_EQ(corners, 8);
    // This compares exact doubles in order, so the kept points must be listed in the order of
    // insertion and the offsets computed with the same arithmetic as above.
    EXPECT_EQ(kept, expected);

    mesh.Reset();
    EXPECT_EQ(mesh.GetTetrahedralization()->GetPoints().size(), 9u); // the origin and the corners
}

// The surface in step with the solid region: one triangle for each face
// between a solid and a free tetrahedron, its normal leaving the solid one,
// and one record for each triangle, kept in its tetrahedron's slot.
void ExpectSurfaceFollowsTheSolids(CsgSculptMesh& mesh) {
    DelaunayTree& tree = *mesh.GetTetrahedralization();
    std::multiset<std::array<long long, 3>> expected, got;
    // Rounding to millionths makes centroids comparable as integers, for instance 1.2345678
    // becomes 1234568. The two sides add up their corners in different orders and may differ in
    // the last bits.
    auto key = [](const Vect& c) {
        return std::array<long long, 3>{std::llround(c.x * 1e6), std::llround(c.y * 1e6), std::llround(c.z * 1e6)};
    };
    for (Tetrahedron* t : CurrentTetrahedra(tree)) {
        // Infinite tetrahedra are passed over as owners of a face but still count as neighbours in
        // the loop below, so a hull face with one of them outside is expected too.
        if (t->m_infiniteCount != 0 || !tree.IsSolid(t))
            continue;
        for (int i = 0; i < 4; ++i)
            if (!tree.IsSolid(t->m_neighbours[i]))
                expected.insert(key(FaceCentroid(t, i)));
    }
    ASSERT_EQ(mesh.GetBoundaryRecords().GetCount(), mesh.GetFaceCount());
    for (int i = 0; i < mesh.GetBoundaryRecords().GetCount(); ++i) {
        const CqvRefFace* r = mesh.GetBoundaryRecords()[i];
        ASSERT_TRUE(mesh.GetTopoMesh().IsListed(r->face));
        const int slot = r->tetrahedron->IndexOfNeighbour(r->neighbour);
        // The slot is checked before it is used as an index into the records and the corners of
        // the tetrahedron.
        ASSERT_LT(slot, 4);
        EXPECT_EQ(r->tetrahedron->m_faceRecords[slot], r);
        EXPECT_NE(r->tetrahedron->m_solid, 0);
        EXPECT_EQ(r->neighbour->m_solid, 0);
        const Vect c = Centroid(r->face);
        // The corner with the slot's index lies opposite the face, inside the solid tetrahedron.
        // An outward normal therefore has a negative product with the vector towards it.
        EXPECT_LT(r->face->GetNormal().Dot(Position(r->tetrahedron->m_corners[slot]) - c), 0.0);
        got.insert(key(c));
    }
    std::vector<std::array<long long, 3>> extra, missing;
    // set_difference needs sorted ranges, which multisets provide, and it respects repeats: a face
    // covered by two triangles but expected once leaves one entry in extra.
    std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(), std::back_inserter(missing));
    EXPECT_TRUE(extra.empty() && missing.empty()) << extra.size() << " extra, " << missing.size() << " missing";
}

TEST(SculptMesh, RandomFillsAndCarvesKeepTheSurfaceAndRebuildCleanly) {
    // Counted before the inner block and compared after it, when the mesh has been destroyed, so
    // any entity left alive by the edits and rebuilds shows up.
    const scenetest::LiveEntities before;
    {
        CsgSculptMesh mesh;
        mesh.GetTransformParams().SetTranslation(Vect(2.0, 1.0, -6.0));
        mesh.GetTransformParams().SetRotation(Vect(0.7, -0.3, 0.2));
        mesh.OnPropertyChanged(-1);
        mesh.SeedJitter(5);
        BuildForcedHull(mesh, RandomPoints(31, 120, 3.0));
        std::mt19937 random(8);
        int changes = 0;
        // The loop ends when the surface is gone, since the choice of a random face below would
        // otherwise take a remainder by zero.
        for (int step = 0; step < 240 && mesh.GetFaceCount() > 0; ++step) {
            const int faces = mesh.GetFaceCount();
            // Edits take world points, so the centroid goes through the object's matrix, which is
            // deliberately not the identity here.
            const Vect click =
                mesh.LocalToWorld(Centroid(mesh.GetFace(static_cast<int>(random() % static_cast<unsigned>(faces)))));
            mesh.HighlightAt(click);
            // Hides the entity count of the same name outside this block; here it is the mesh
            // before the edit.
            const std::string before = MeshSignature(mesh.GetTopoMesh());
            // About one edit in three is a fill and the others are carves.
            if (random() % 3 == 0)
                mesh.FillAt(click);
            else
                mesh.CarveAt(click);
            // An edit may be refused and leave the mesh as it was. Only real changes are counted,
            // and the check after the loop asks for more than 100 of them so that the test cannot
            // pass on refusals.
            changes += MeshSignature(mesh.GetTopoMesh()) != before ? 1 : 0;
            ASSERT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh(), NoLoneVertices())) << "step " << step;
            if (step % 10 == 0)
                ExpectSurfaceFollowsTheSolids(mesh);
            // Holds at steps 59, 119, 179 and 239. The mesh is then rebuilt from the states alone
            // and editing goes on upon the new triangles.
            if (step % 60 == 59) {
                mesh.Clear();
                mesh.BuildSurface();
                ASSERT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh(), NoLoneVertices()));
                ExpectSurfaceFollowsTheSolids(mesh);
            }
        }
        EXPECT_GT(changes, 100);
        mesh.Clear();
        mesh.BuildSurface();
        EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh(), NoLoneVertices()));
        ExpectSurfaceFollowsTheSolids(mesh);
        // Once Reset has dropped the data, a rebuild has nothing to make triangles from.
        mesh.Reset();
        mesh.Clear();
        mesh.BuildSurface();
        EXPECT_EQ(mesh.GetFaceCount(), 0);
        EXPECT_EQ(mesh.GetBoundaryRecords().GetCount(), 0);
    }
    EXPECT_EQ(scenetest::LiveEntities(), before);
}

// One interior tetrahedron of random data forced solid, the rest free: a
// surface of four triangles.
class SingleSolid : public testing::Test {
protected:
    void SetUp() override {
        mesh.GetTransformParams().SetTranslation(Vect(5.0, -1.0, 2.0));
        mesh.GetTransformParams().SetRotation(Vect(0.3, 0.2, -0.4));
        mesh.OnPropertyChanged(-1);
        for (const Vect& p : RandomPoints(9, 40, 4.0))
            mesh.InsertPoint(p, Vect(0.0, 0.0, 0.0));
        for (Tetrahedron* t : CurrentTetrahedra(*mesh.GetTetrahedralization())) {
            // The tetrahedron and its four neighbours must all be made of data points. Each of its
            // faces then borders a finite free tetrahedron, which the tests rely on when they
            // click on any of the four.
            bool interior = IsDataTetrahedron(t);
            for (const Tetrahedron* n : t->m_neighbours)
                interior = interior && IsDataTetrahedron(n);
            if (interior) {
                solid = t;
                break;
            }
        }
        // A fatal failure in SetUp keeps the test body from running, so the tests can use solid
        // without checking it.
        ASSERT_NE(solid, nullptr);
        solid->m_state = Tetrahedron::kForcedSolid;
        mesh.BuildSurface();
        ASSERT_EQ(mesh.GetFaceCount(), 4);
    }
    Vect World(const Vect& local) const { return mesh.LocalToWorld(local); }

    CsgSculptMesh mesh;
    Tetrahedron* solid = nullptr;
};

TEST_F(SingleSolid, FillNeedsTwoSolidSidesAndBothSidesMustDiffer) {
    const std::string before = MeshSignature(mesh.GetTopoMesh());
    const auto states = States(mesh);
    // In front of each triangle: a free tetrahedron touching the solid one by
    // that face only.
    for (int i = 0; i < 4; ++i)
        mesh.FillAt(World(FaceCentroid(solid, i)));
    // Far from the solid one: the location ends between two free ones.
    mesh.FillAt(World(Vect(300.0, 300.0, 300.0)));
    mesh.CarveAt(World(Vect(300.0, 300.0, 300.0)));
    EXPECT_EQ(MeshSignature(mesh.GetTopoMesh()), before);
    EXPECT_EQ(States(mesh), states);
}

TEST_F(SingleSolid, HighlightShowsOnlyWhatHasTwoOppositeNeighbours) {
    // The solid tetrahedron has four free neighbours and is shown. The free one across face 2
    // touches a single solid tetrahedron, so it is not.
    mesh.HighlightAt(World(FaceCentroid(solid, 2)));
    EXPECT_EQ(mesh.GetSolidHighlight(), solid);
    EXPECT_EQ(mesh.GetFreeHighlight(), nullptr);
    mesh.ClearHighlight();
    EXPECT_EQ(mesh.GetSolidHighlight(), nullptr);
}

TEST_F(SingleSolid, CarveRemovesTheTrianglesOfARebuiltSurface) {
    // Taken while the four triangles still exist, so the count after the carve must be lower.
    const scenetest::LiveEntities live;
    Tetrahedron* front = solid->m_neighbours[1];
    mesh.HighlightAt(World(FaceCentroid(solid, 1)));
    // The flag is cleared after the highlight and just before the carve, so that only the carve
    // can have set it again.
    mesh.ClearGeometryChanged();
    mesh.CarveAt(World(FaceCentroid(solid, 1)));
    EXPECT_TRUE(mesh.IsGeometryChanged());
    EXPECT_EQ(mesh.GetSolidHighlight(), nullptr);
    // A carve forces both sides of the clicked face free, including the one in front that was free
    // already.
    EXPECT_EQ(solid->m_state, Tetrahedron::kForcedFree);
    EXPECT_EQ(front->m_state, Tetrahedron::kForcedFree);
    // Every neighbour is free: the four welded triangles go with their
    // edges and vertices.
    EXPECT_EQ(mesh.GetFaceCount(), 0);
    EXPECT_EQ(mesh.GetEdgeCount(), 0);
    EXPECT_EQ(mesh.GetVertexCount(), 0);
    EXPECT_EQ(mesh.GetBoundaryRecords().GetCount(), 0);
    for (CqvRefFace* r : solid->m_faceRecords)
        EXPECT_EQ(r, nullptr);
    EXPECT_LT(scenetest::LiveEntities().faces, live.faces);

    // The forced state belongs to the tetrahedron and not to the triangles, so it outlives Clear
    // and keeps the rebuilt surface empty.
    mesh.Clear();
    mesh.BuildSurface();
    EXPECT_EQ(mesh.GetFaceCount(), 0);
    EXPECT_EQ(solid->m_state, Tetrahedron::kForcedFree);
}

TEST_F(SingleSolid, ClearedMeshForgetsItsTrianglesBeforeTheRebuild) {
    // The records named triangles that Clear deleted: a carve in between
    // must not reach them.
    mesh.Clear();
    EXPECT_EQ(mesh.GetBoundaryRecords().GetCount(), 0);
    for (const CqvRefFace* r : solid->m_faceRecords)
        EXPECT_EQ(r, nullptr);
    // Clear leaves the tetrahedralization in place, so a carve still finds its two sides and sets
    // their states although there is no triangle to remove.
    mesh.CarveAt(World(FaceCentroid(solid, 3)));
    EXPECT_EQ(solid->m_state, Tetrahedron::kForcedFree);
    EXPECT_EQ(mesh.GetFaceCount(), 0);
    mesh.BuildSurface();
    EXPECT_EQ(mesh.GetFaceCount(), 0);
}

TEST_F(SingleSolid, DuplicateIsAPlainMesh) {
    std::unique_ptr<CqvEntity> copy(mesh.Clone());
    // The copy must not be a sculpt mesh any more, only a CsgMesh with the same geometry.
    EXPECT_EQ(dynamic_cast<CsgSculptMesh*>(copy.get()), nullptr);
    auto* plain = dynamic_cast<CsgMesh*>(copy.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(MeshSignature(plain->GetTopoMesh()), MeshSignature(mesh.GetTopoMesh()));
}

// The convex hull of random data, placed away from the identity.
class Hull : public testing::Test {
protected:
    void SetUp() override {
        mesh.GetTransformParams().SetTranslation(Vect(-3.0, 4.0, 1.0));
        mesh.GetTransformParams().SetRotation(Vect(-0.2, 0.5, 0.1));
        mesh.OnPropertyChanged(-1);
        points = RandomPoints(21, 150, 5.0);
        BuildForcedHull(mesh, points);
        ASSERT_GT(mesh.GetFaceCount(), 4);
        // Kept as the surface before any edit; a test carves and fills and then compares with it.
        original = Triangles();
    }
    Vect World(const Vect& local) const { return mesh.LocalToWorld(local); }
    // The surface as sorted triples of input points.
    std::multiset<Triangle> Triangles() {
        // Triples of input indices do not depend on the order of faces or vertices, nor on whether
        // triangles share vertices. A patched surface can thus be compared with a welded one,
        // which a mesh signature need not allow.
        std::multiset<Triangle> out;
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            CqvCollection<CqvVertex*> corners;
            mesh.GetFace(i)->GetVertices(corners);
            Triangle t{};
            for (int k = 0; k < 3 && k < corners.GetCount(); ++k)
                t[static_cast<std::size_t>(k)] = NearestPoint(points, corners[k]);
            std::sort(t.begin(), t.end());
            out.insert(t);
        }
        return out;
    }
    // A hull triangle whose solid tetrahedron has that face alone on the
    // hull and its fourth corner inside.
    bool FindLoneHullFace(Tetrahedron*& s, int& face) {
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            if (!FindSolidFaceOf(mesh, mesh.GetFace(i), s, face))
                continue;
            // With exactly one free neighbour, carving the tetrahedron takes one triangle away and
            // uncovers three.
            int free = 0;
            for (const Tetrahedron* n : s->m_neighbours)
                free += n->m_solid == 0 ? 1 : 0;
            // The apex is compared by exact coordinates with every surface vertex. If it were on
            // the hull already, the carve would make the surface touch itself there and the
            // rebuilt mesh would no longer be a plain sphere.
            const ColorPoint3d* apex = s->m_corners[face];
            bool apexOnHull = false;
            for (int f = 0; f < mesh.GetFaceCount() && !apexOnHull; ++f) {
                CqvCollection<CqvVertex*> corners;
                mesh.GetFace(f)->GetVertices(corners);
                for (int k = 0; k < corners.GetCount(); ++k)
                    apexOnHull = apexOnHull || (corners[k]->x == apex->x && corners[k]->y == apex->y &&
                                                corners[k]->z == apex->z);
            }
            // When the search fails, both outputs may still hold the last rejected candidate, so
            // the result has to be checked before they are used.
            if (free == 1 && !apexOnHull)
                return true;
        }
        return false;
    }

    CsgSculptMesh mesh;
    std::vector<Vect> points;
    std::multiset<Triangle> original;
};

TEST_F(Hull, FillOfTheOutsideAndEditsInsideTheSolidAreRefused) {
    const std::string before = MeshSignature(mesh.GetTopoMesh());
    const auto states = States(mesh);
    // Outside every hull triangle lies a tetrahedron with a bounding corner.
    for (int i = 0; i < mesh.GetFaceCount(); i += 7)
        mesh.FillAt(World(Centroid(mesh.GetFace(i))));
    // A face between two solid tetrahedra.
    Tetrahedron* s = nullptr;
    int face = 0;
    ASSERT_TRUE(FindSolidFaceOf(mesh, mesh.GetFace(0), s, face));
    const int inner = (face + 1) % 4;
    // The next face round need not be an inner one, so this is checked before the clicks that
    // depend on it.
    ASSERT_NE(s->m_neighbours[inner]->m_solid, 0);
    mesh.FillAt(World(FaceCentroid(s, inner)));
    mesh.CarveAt(World(FaceCentroid(s, inner)));
    mesh.HighlightAt(World(FaceCentroid(s, inner)));
    EXPECT_EQ(mesh.GetSolidHighlight(), nullptr);
    EXPECT_EQ(mesh.GetFreeHighlight(), nullptr);
    EXPECT_EQ(MeshSignature(mesh.GetTopoMesh()), before);
    EXPECT_EQ(States(mesh), states);
}

TEST_F(Hull, CarveAndFillPatchTheSurfaceAndForcedStatesSurviveARebuild) {
    Tetrahedron* s = nullptr;
    int face = 0;
    ASSERT_TRUE(FindLoneHullFace(s, face));
    // Remembered now, because its state is checked after the carve and again after the rebuild.
    Tetrahedron* outside = s->m_neighbours[face];
    const int faces = mesh.GetFaceCount();
    const Vect click = World(FaceCentroid(s, face));

    // No blue outline for a tetrahedron with a single free neighbour, none
    // red for the outside; the carve happens all the same.
    mesh.HighlightAt(click);
    EXPECT_EQ(mesh.GetSolidHighlight(), nullptr);
    EXPECT_EQ(mesh.GetFreeHighlight(), nullptr);
    mesh.CarveAt(click);
    EXPECT_EQ(s->m_state, Tetrahedron::kForcedFree);
    EXPECT_EQ(outside->m_state, Tetrahedron::kForcedFree);
    // One hull triangle goes and three inner ones appear: -1 + 3 = 2.
    EXPECT_EQ(mesh.GetFaceCount(), faces + 2);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh(), NoLoneVertices()));
    EXPECT_EQ(mesh.GetBoundaryRecords().GetCount(), mesh.GetFaceCount());
    // The three new triangles stand on their own vertices and face into the
    // carved tetrahedron.
    int patches = 0;
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        CqvFace* f = mesh.GetFace(i);
        CqvCollection<CqvVertex*> corners;
        f->GetVertices(corners);
        CqvCollection<CqvFace*> around;
        corners[0]->GetFaces(around);
        // In a welded closed surface every vertex belongs to several triangles. A first corner
        // with a single triangle therefore marks one of the new patches.
        if (around.GetCount() != 1)
            continue;
        ++patches;
        for (int a = 0; a < 4; ++a) {
            const Vect d = FaceCentroid(s, a) - Centroid(f);
            if (d.Dot(d) < 1e-18) {
                // The clicked face now lies between two free tetrahedra, so no patch may cover it.
                EXPECT_NE(a, face);
                // The carved tetrahedron is free now, and the patch belongs to the solid on the
                // other side. Its normal points towards the corner opposite the face, the reverse
                // of the surface before the carve.
                EXPECT_GT(f->GetNormal().Dot(Position(s->m_corners[a]) - Centroid(f)), 0.0);
            }
        }
    }
    EXPECT_EQ(patches, 3);

    // Filling it again from one of its inner faces: a red outline first.
    const int inner = (face + 1) % 4;
    // The carved tetrahedron is free with three solid neighbours, so it qualifies for the outline
    // of a fill.
    mesh.HighlightAt(World(FaceCentroid(s, inner)));
    EXPECT_EQ(mesh.GetFreeHighlight(), s);
    mesh.FillAt(World(FaceCentroid(s, inner)));
    EXPECT_EQ(s->m_state, Tetrahedron::kForcedSolid);
    EXPECT_EQ(s->m_neighbours[inner]->m_state, Tetrahedron::kForcedSolid);
    EXPECT_EQ(mesh.GetFaceCount(), faces);
    // The fill has to take away the three patches and put the hull triangle back, not merely
    // restore the number of triangles.
    EXPECT_EQ(Triangles(), original);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh(), NoLoneVertices()));

    // Carved once more, then rebuilt: the states hold and the surface is
    // welded again, the hull face giving way to the three inner faces.
    mesh.CarveAt(click);
    mesh.Clear();
    mesh.BuildSurface();
    EXPECT_EQ(s->m_state, Tetrahedron::kForcedFree);
    EXPECT_EQ(outside->m_state, Tetrahedron::kForcedFree);
    EXPECT_EQ(s->m_neighbours[inner]->m_state, Tetrahedron::kForcedSolid);
    ExpectClosedSphere(mesh);
    auto triple = [&](int i) {
        Triangle t{};
        // Gives the input indices of the three corners of face i of the carved tetrahedron, sorted
        // like the entries of Triangles().
        for (int k = 1; k < 4; ++k)
            t[static_cast<std::size_t>(k - 1)] = NearestPoint(points, Position(s->m_corners[(i + k) % 4]));
        std::sort(t.begin(), t.end());
        return t;
    };
    std::multiset<Triangle> expected = original;
    // Erasing through the iterator removes one entry; erasing by value would remove all equal ones
    // and could hide a doubled triangle.
    expected.erase(expected.find(triple(face)));
    for (int i = 0; i < 4; ++i)
        if (i != face)
            expected.insert(triple(i));
    EXPECT_EQ(Triangles(), expected);
}

// On screen: the default test camera looks down -z at a field ten units wide.
class SculptDrawing : public SceneGLFixture {
protected:
    // Moves and turns the object so that drawing and picking have to go through its matrix.
    void Place(CsgSculptMesh& mesh) {
        mesh.GetTransformParams().SetTranslation(Vect(0.6, -0.4, 0.5));
        mesh.GetTransformParams().SetRotation(Vect(0.4, -0.6, 0.2));
        mesh.OnPropertyChanged(-1);
    }
    // The nearest mesh face along the pick ray of a pixel, on the CPU; -1
    // for none.
    static int CastRay(CsgMesh& mesh, const Vect& o, const Vect& d) {
        double best = 1e300;
        int found = -1;
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            CqvCollection<CqvVertex*> c;
            mesh.GetFace(i)->GetVertices(c);
            // The corners are taken to world space because the ray is given there.
            const Vect p0 = mesh.LocalToWorld(Vect(c[0]->x, c[0]->y, c[0]->z));
            const Vect e1 = mesh.LocalToWorld(Vect(c[1]->x, c[1]->y, c[1]->z)) - p0;
            const Vect e2 = mesh.LocalToWorld(Vect(c[2]->x, c[2]->y, c[2]->z)) - p0;
            const Vect q = d.Cross(e2);
            const double det = e1.Dot(q);
            // A determinant near zero means that the ray runs parallel to the triangle's plane.
            // Its sign is not tested, so triangles count from both sides.
            if (std::fabs(det) < 1e-14)
                continue;
            const Vect sv = o - p0;
            const double u = sv.Dot(q) / det;
            const Vect r = sv.Cross(e1);
            const double v = d.Dot(r) / det;
            const double t = e2.Dot(r) / det;
            // u and v are the weights of the second and third corner and t is the distance along
            // the ray in units of d. Hits outside the triangle, behind the origin or no nearer
            // than the best so far are dropped.
            if (u < 0 || v < 0 || u + v > 1 || t <= 0 || t >= best)
                continue;
            best = t;
            found = i;
        }
        return found;
    }
    int CountPixels(const CqvColor& colour) {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w * h * 3));
        // OpenGL pads rows to four bytes by default. A row of 101 pixels has 303 bytes and would
        // take 304, which would shift the colours and overrun a buffer sized without padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        int count = 0;
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            count += CqvColor(rgb[i], rgb[i + 1], rgb[i + 2]) == colour ? 1 : 0;
        return count;
    }
};

TEST_F(SculptDrawing, PickTakesTheNearestTriangleThroughTheObjectsMatrix) {
    CsgSculptMesh mesh;
    Place(mesh);
    BuildForcedHull(mesh, RandomPoints(4, 30, 2.0));
    context.SetPickSize(1);
    int over = 0;
    for (int y = 5; y < h; y += 10)
        for (int x = 5; x < w; x += 10) {
            CsgTransformed::Homogeneous o;
            Vect d;
            context.GetPickRay(CqvPoint(x, y), o, d);
            const int expected = CastRay(mesh, Vect(o[0], o[1], o[2]), d);
            // The starting values differ from any expected result, so a pick that reports a hit
            // without filling them in would fail the checks.
            Vect hit(7, 7, 7);
            int mode = 2, component = -1;
            const bool found = mesh.PickAt(CqvPoint(x, y), context, hit, mode, component);
            // A pixel within a pick square of an edge may go either way.
            if (found != (expected >= 0) || (found && component != expected)) {
                bool edge = false;
                for (int k = 0; k < 4; ++k) {
                    // The four turns probe the pixel's diagonal neighbours: (-1, -1), (1, -1),
                    // (-1, 1) and (1, 1). A mismatch is accepted only if the ray through one of
                    // them meets another triangle, or none.
                    context.GetPickRay(CqvPoint2d(x + (k % 2 ? 1.0 : -1.0), y + (k / 2 ? 1.0 : -1.0)), o, d);
                    edge = edge || CastRay(mesh, Vect(o[0], o[1], o[2]), d) != expected;
                }
                EXPECT_TRUE(edge) << x << ", " << y;
                continue;
            }
            if (!found)
                continue;
            ++over;
            // A hit is reported at the centroid of the picked triangle, not at the point under the
            // cursor. That puts it exactly on the face between the two tetrahedra an edit needs.
            const Vect centre = mesh.LocalToWorld(Centroid(mesh.GetFace(component)));
            EXPECT_NEAR(hit.x, centre.x, 1e-9);
            EXPECT_NEAR(hit.y, centre.y, 1e-9);
            EXPECT_NEAR(hit.z, centre.z, 1e-9);
        }
    // Ensures that enough pixels really met the mesh for the comparison to mean something.
    EXPECT_GT(over, 10);

    // The picked centroid, a world point, carves the tetrahedron behind it.
    Vect hit;
    int mode = 2, component = -1;
    double x = 0, y = 0;
    // The middle of the data cube, projected to the screen, gives a pixel that should lie over the
    // hull; the assertion below confirms it.
    GluProject(mesh.LocalToWorld(Vect(0.0, 0.0, 0.0)), x, y);
    ASSERT_TRUE(mesh.PickAt(CqvPoint(static_cast<int>(x), static_cast<int>(y)), context, hit, mode, component));
    const int faces = mesh.GetFaceCount();
    mesh.CarveAt(hit);
    // A carve may add or remove triangles, depending on how many neighbours are solid, so only a
    // difference is asked for.
    EXPECT_NE(mesh.GetFaceCount(), faces);
    EXPECT_TRUE(CheckMeshInvariants(mesh.GetTopoMesh(), NoLoneVertices()));
}

TEST_F(SculptDrawing, SolidHighlightIsOutlinedInBlue) {
    CsgSculptMesh mesh;
    Place(mesh);
    for (const Vect& p : RandomPoints(9, 40, 2.0))
        mesh.InsertPoint(p, Vect(0.0, 0.0, 0.0));
    Tetrahedron* solid = nullptr;
    // Takes the first tetrahedron made of data points. Its neighbours need not be such, unlike in
    // the SingleSolid fixture; it is enough that they stay free.
    for (Tetrahedron* t : CurrentTetrahedra(*mesh.GetTetrahedralization()))
        if (IsDataTetrahedron(t) && solid == nullptr)
            solid = t;
    ASSERT_NE(solid, nullptr);
    solid->m_state = Tetrahedron::kForcedSolid;
    mesh.BuildSurface();
    const CqvColor blue(0, 0, 255), red(255, 0, 0);

    // Drawn once without a highlight, to show that no blue comes from the mesh itself.
    mesh.Draw(context, nullptr);
    EXPECT_EQ(CountPixels(blue), 0);
    mesh.HighlightAt(mesh.LocalToWorld(FaceCentroid(solid, 0)));
    ASSERT_EQ(mesh.GetSolidHighlight(), solid);
    LoadCamera();
    mesh.Draw(context, nullptr);
    EXPECT_GT(CountPixels(blue), 20);
    EXPECT_EQ(CountPixels(red), 0);
    // Drawing the outline must leave the line width at OpenGL's default of 1 for whatever is drawn
    // next.
    EXPECT_EQ(GetFloat(GL_LINE_WIDTH), 1.0f);
    mesh.ClearHighlight();
    LoadCamera();
    mesh.Draw(context, nullptr);
    EXPECT_EQ(CountPixels(blue), 0);
}

} // namespace
