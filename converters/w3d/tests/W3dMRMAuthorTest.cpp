/*
 * Tests the normal grid, the pass that joins close parts, and the author that turns a mesh into an
 * ordered list of changes, one for each position it keeps. The grid is checked against a slow
 * search written out here, the pass against a small host that holds its edges in a set. The usual
 * path of an author test is fixture mesh, Generate, ExpectFaithful, FreeOutput. ExpectFaithful
 * does the main checking: it compares output with input, then replays the changes down to an empty
 * mesh and up again. A result is freed through the author that made it, and only after the last
 * read from it.
 */
#include "converters/w3d/mesh/CIFXNormalGrid.h"
#include "converters/w3d/author/CIFXProximityPass.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/author/MRMAuthorInterface.h"
#include "converters/w3d/tests/W3dMeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using w3dtest::MeshBuilder;

TEST(W3dNormalGrid, SizesCellsAndNearest) {
    std::vector<float> normals;
    // The normals circle the z axis at a fixed height of 0.8. They have length 1, since 0.36 +
    // 0.64 = 1, and 400 steps of 0.05 radians make a little over three turns, so later normals
    // fall between earlier ones without repeating them.
    for (int i = 0; i < 400; ++i) {
        const float a = 0.05f * static_cast<float>(i);
        normals.insert(normals.end(), {std::sin(a) * 0.6f, std::cos(a) * 0.6f, 0.8f});
    }
    struct Case {
        std::uint32_t count, columns, rows;
    };
    // The expected sizes fit half the square root of the count for columns and half of that for
    // rows, with a floor of 5 and 3. 400 gives 10 and 5, 144 gives 6 and 3, while 16 would give 2
    // and 1 and so gets the floor, as does a count of 0.
    for (const Case& c : {Case{16, 5, 3}, Case{400, 10, 5}, Case{0, 5, 3}, Case{144, 6, 3}}) {
        CIFXNormalGrid grid;
        grid.Build(normals.data(), c.count);
        EXPECT_EQ(grid.Columns(), c.columns) << c.count;
        EXPECT_EQ(grid.Rows(), c.rows) << c.count;
    }
    CIFXNormalGrid grid;
    grid.Build(normals.data(), 400);
    // Cells are numbered row by row from the +z end. With 10 columns and 5 rows, straight up must
    // land below 10 and straight down at 40 or above.
    EXPECT_LT(grid.CellOf(0, 0, 1), grid.Columns());
    EXPECT_GE(grid.CellOf(0, 0, -1), (grid.Rows() - 1) * grid.Columns());
    // Every filed normal is its own nearest.
    std::uint32_t index = 0;
    // Elements 30 to 32 are the components of normal 10, hence the expected index.
    ASSERT_TRUE(grid.Nearest(normals[30], normals[31], normals[32], &index));
    EXPECT_EQ(index, 10u);
    // Pointing straight down, nine cells around hold nothing: all are searched.
    const float up[] = {0, 0, 1, 0.6f, 0, 0.8f};
    CIFXNormalGrid two;
    two.Build(up, 2);
    // Distance is measured in angles, not along the sphere. The direction has a polar angle of
    // about 2.69 and an azimuth of 1.57. Normal 1 has 0.64 and 1.57, a squared distance of about
    // 4.2; normal 0 has 0 and 0, about 9.7. Index 1 wins.
    ASSERT_TRUE(two.Nearest(0.5f, 0, -0.9f, &index));
    EXPECT_EQ(index, 1u);
    CIFXNormalGrid empty;
    empty.Build(nullptr, 0);
    // With no normals filed there is no index to give, so the call reports false instead of an
    // index of 0.
    EXPECT_FALSE(empty.Nearest(0, 0, 1, &index));
}

// The nearest normal by the plain rule: the nine cells around the
// direction's cell walked row by row, column by column, each cell's normals in
// index order, the first of equal distance winning; all normals when the nine
// cells hold none.
std::uint32_t PlainNearest(const std::vector<float>& normals, std::uint32_t rows, std::uint32_t columns, float x,
                           float y, float z) {
    // Turns a direction into its polar angle from +z and its azimuth. A z that rounding has pushed
    // past 1 would make acos return NaN, so it gets the angle 0. The azimuth takes x before y, so
    // it is 0 along +y, and at the pole, where both are 0, atan2 gives 0 as well.
    const auto angles = [](float a, float b, float c, float* p, float* q) {
        *p = (c > 1.0f || c < -1.0f) ? 0.0f : std::acos(c);
        *q = std::atan2(a, b);
    };
    const auto cell = [&](float p, float q, std::int64_t* r, std::int64_t* c) {
        // Both angles are scaled to the range 0 to 1 before they are multiplied by the cell
        // counts; the azimuth runs from minus pi to pi and is shifted first.
        float u = p / 3.1415927f, v = (q + 3.1415927f) / 6.2831855f;
        // The negated test also catches NaN, which goes to cell 0. A value of 1 is pulled back to
        // 0.999 to stay inside the grid: with 5 rows it gives 4.995 and so row 4, where 1.0 would
        // give row 5, one past the last.
        u = !(u >= 0.0f) ? 0.0f : u >= 1.0f ? 0.999f : u;
        v = !(v >= 0.0f) ? 0.0f : v >= 1.0f ? 0.999f : v;
        *r = static_cast<std::int64_t>(static_cast<float>(rows) * u);
        *c = static_cast<std::int64_t>(static_cast<float>(columns) * v);
    };
    float p, q;
    angles(x, y, z, &p, &q);
    std::int64_t r0, c0;
    cell(p, q, &r0, &c0);
    std::uint32_t best = 0;
    float bestD = 0;
    bool found = false;
    const std::uint32_t n = static_cast<std::uint32_t>(normals.size() / 3);
    // The order of this walk decides ties between cells, so it must stay rows outside, columns
    // inside, both from -1 to 1.
    for (std::int64_t dr = -1; dr <= 1; ++dr)
        for (std::int64_t dc = -1; dc <= 1; ++dc) {
            // Adding the count before the remainder keeps the value from going negative: row 0
            // with dr -1 and 5 rows gives 4 % 5 = 4. Rows wrap as well as columns, so a direction
            // in the top row also looks at the bottom row.
            const std::int64_t r = (r0 + rows + dr) % rows, c = (c0 + columns + dc) % columns;
            for (std::uint32_t i = 0; i < n; ++i) {
                float pi, qi;
                angles(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2], &pi, &qi);
                std::int64_t ri, ci;
                cell(pi, qi, &ri, &ci);
                if (ri != r || ci != c)
                    continue;
                // Only the cells wrap, not the difference of azimuths: 3.1 and -3.1 count as 6.2
                // apart although they nearly meet.
                const float d = (pi - p) * (pi - p) + (qi - q) * (qi - q);
                // The strict comparison lets the first of two equal distances win, which matters
                // for the repeated normals in the test below.
                if (!found || d < bestD) {
                    best = i;
                    bestD = d;
                    found = true;
                }
            }
        }
    // The fallback runs only when the nine cells held nothing. found stays false throughout, so i
    // == 0 is what sets the first best distance.
    for (std::uint32_t i = 0; i < n && !found; ++i) {
        float pi, qi;
        angles(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2], &pi, &qi);
        const float d = (pi - p) * (pi - p) + (qi - q) * (qi - q);
        if (i == 0 || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

TEST(W3dNormalGrid, NearestFollowsThePlainRule) {
    // Normals crowded round the pole, with repeats, and spread ones.
    std::vector<float> normals;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same sequence on
    // every run, so a failing query number can be reproduced. The top 24 bits divided by 2 to the
    // 24th fit a float exactly and lie from 0 up to but not including 1.
    std::uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 600; ++i) {
        // Two of three normals get x and y within 0.05 of the axis before scaling to unit length,
        // which crowds a few cells. Every fifth points down.
        const float spread = i % 3 == 0 ? 1.0f : 0.1f;
        float v[3] = {spread * (next() - 0.5f), spread * (next() - 0.5f), i % 5 == 0 ? -1.0f : 1.0f};
        const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        normals.insert(normals.end(), {v[0] / l, v[1] / l, v[2] / l});
        // Every seventh normal is filed twice in a row, 86 repeats that make 686 normals in all. A
        // query nearest to such a pair has two equal distances and must return the lower index.
        if (i % 7 == 0)
            normals.insert(normals.end(), {v[0] / l, v[1] / l, v[2] / l});
    }
    CIFXNormalGrid grid;
    grid.Build(normals.data(), static_cast<std::uint32_t>(normals.size() / 3));
    for (int q = 0; q < 600; ++q) {
        // Even queries stay close to the axis and odd ones spread out. Those with q divisible by 4
        // point down, and being even they also stay near the axis, where the azimuth changes
        // fastest.
        const float spread = q % 2 ? 2.0f : 0.2f;
        const float x = spread * (next() - 0.5f), y = spread * (next() - 0.5f), z = q % 4 ? 1.0f : -0.7f;
        const float l = std::sqrt(x * x + y * y + z * z);
        std::uint32_t index = 0;
        ASSERT_TRUE(grid.Nearest(x / l, y / l, z / l, &index));
        // The plain search is given the grid's own row and column counts, so the comparison is
        // about the search and not about how the grid chose its size.
        ASSERT_EQ(index, PlainNearest(normals, grid.Rows(), grid.Columns(), x / l, y / l, z / l)) << q;
    }
}

// Keeps the graph the pass works on in plain containers, so a test can copy a host and read its
// edges after a run.
struct PointHost : CIFXProximityPass::Host {
    std::vector<float> points;
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::uint32_t VertexCount() const override { return static_cast<std::uint32_t>(points.size() / 3); }
    const float* Position(std::uint32_t v) const override { return &points[3 * v]; }
    void Neighbours(std::uint32_t v, std::vector<std::uint32_t>* out) const override {
        out->clear();
        // An edge is stored once, smaller index first, so v has to be looked for at both ends.
        for (const auto& e : edges) {
            if (e.first == v)
                out->push_back(e.second);
            if (e.second == v)
                out->push_back(e.first);
        }
    }
    // Ordering the two ends makes a-b and b-a the same entry, and the set ignores an edge it
    // already has. The edge counts in the test rely on both.
    void FindOrMakeEdge(std::uint32_t a, std::uint32_t b) override { edges.insert({std::min(a, b), std::max(a, b)}); }
    bool StopRequested() const override { return false; }
};

TEST(W3dProximityPass, JoinsCloseParts) {
    // Two triangles: 0-1-2 and 3-4-5, where 3 sits on top of 2 and 4 is near 1.
    PointHost host;
    host.points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1.05f, 0, 0, 3, 3, 3};
    host.edges = {{0, 1}, {1, 2}, {0, 2}, {3, 4}, {4, 5}, {3, 5}};
    // The copies are taken before the first run, since Run adds its edges to the host it is given.
    PointHost same = host;
    PointHost wider = host;
    EXPECT_EQ(CIFXProximityPass::Run(host, 0.0f, false, nullptr, 1000), 1);
    // Distance 0 works as a tiny distance: the coincident pair is joined.
    EXPECT_TRUE(host.edges.count({2, 3}));
    EXPECT_EQ(host.edges.size(), 7u);
    // Positions 1 and 4 are 0.05 apart, so 0.1 joins them as well as 2 and 3: 6 + 2 = 8 edges.
    // Both joins link the same two parts, so one join does not rule out another in the same run.
    EXPECT_EQ(CIFXProximityPass::Run(wider, 0.1f, false, nullptr, 1000), 1);
    EXPECT_TRUE(wider.edges.count({1, 4}));
    EXPECT_TRUE(wider.edges.count({2, 3}));
    EXPECT_EQ(wider.edges.size(), 8u);
    // Within one connected part no extra edge is made, however close.
    same.edges.insert({2, 3});
    same.edges.insert({1, 4});
    const std::size_t before = same.edges.size();
    // With a distance of 2 many pairs are in reach, such as 0 and 3 at distance 1, but 2-3 and 1-4
    // already make one part of everything, so the count stays at 8.
    EXPECT_EQ(CIFXProximityPass::Run(same, 2.0f, false, nullptr, 1000), 1);
    EXPECT_EQ(same.edges.size(), before);
}

// Holds one reference to an author component for the length of a test. A copy would release that
// reference a second time, so it is not to be passed by value.
struct Author {
    MRMAuthorInterface* author = nullptr;
    Author() { EXPECT_EQ(IFXCreateComponent(CID_CIFXMRMAuthor, IID_MRMAuthorInterface, &author), IFX_OK); }
    ~Author() { author->Release(); }
};

// Base settings shared by the author tests; those that need another option OR its flag on, which
// leaves the base bits in place.
MultiResolutionParams ExporterParams() {
    MultiResolutionParams p;
    p.flags = 0x180;
    p.normalMode = 1;
    p.creaseAngle = 75.0f;
    return p;
}

// Half the length of the cross product of two edges. A face that names a corner twice has a zero
// edge and so an area of 0.
float Area(const Imesh& m, std::uint32_t f) {
    const auto p = [&](int c) {
        const float* q = &m.positions[3 * m.faces[3 * f + static_cast<std::uint32_t>(c)]];
        return std::array<float, 3>{q[0], q[1], q[2]};
    };
    const auto a = p(0), b = p(1), c = p(2);
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
    return 0.5f * std::sqrt(x * x + y * y + z * z);
}

// The output equals the input up to its orders (without left-out faces), and
// the changes replayed down to nothing and up again rebuild it, every
// resolution using only a prefix of each array.
void ExpectFaithful(const Imesh& in, const GenerationResult& out, bool normals) {
    const Imesh& m = out.mesh;
    ASSERT_EQ(out.positionOrder.size(), in.positionCount);
    for (std::uint32_t p = 0; p < in.positionCount; ++p) {
        // A negative entry marks a position that was left out, so it has no output to compare
        // with.
        const std::int32_t k = out.positionOrder[p];
        if (k < 0)
            continue;
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(m.positions[3 * static_cast<std::uint32_t>(k) + static_cast<std::uint32_t>(a)],
                      in.positions[3 * p + static_cast<std::uint32_t>(a)]);
    }
    std::uint32_t kept = 0;
    for (std::uint32_t f = 0; f < in.faceCount; ++f) {
        const std::int32_t g = out.faceOrder[f];
        if (g < 0) {
            // Only a face of tiny or zero area may be missing; a larger one that is dropped fails
            // here.
            EXPECT_LE(Area(in, f), 0.000011920929f) << "face " << f << " dropped";
            continue;
        }
        ++kept;
        const auto gu = static_cast<std::uint32_t>(g);
        const ImeshFaceAttributes& ia = in.faceAttributes[f];
        const ImeshFaceAttributes& oa = m.faceAttributes[gu];
        EXPECT_EQ(oa.material, ia.material);
        for (std::uint32_t c = 0; c < 3; ++c) {
            // Corners are compared one by one, so a face has to keep its corner order as well as
            // its set of positions.
            EXPECT_EQ(static_cast<std::int32_t>(m.faces[3 * gu + c]), out.positionOrder[in.faces[3 * f + c]]);
            // normals is false when the author builds its own normals, as these have no
            // counterpart in the input.
            for (int a = 0; normals && a < 3; ++a)
                EXPECT_EQ(m.normals[3 * oa.normals[c] + static_cast<std::uint32_t>(a)],
                          in.normals[3 * ia.normals[c] + static_cast<std::uint32_t>(a)]);
            for (int a = 0; in.texCoordCount && a < 2; ++a)
                EXPECT_EQ(m.texCoords[2 * oa.texCoords[c] + static_cast<std::uint32_t>(a)],
                          in.texCoords[2 * ia.texCoords[c] + static_cast<std::uint32_t>(a)]);
        }
    }
    EXPECT_EQ(m.faceCount, kept);
    // There is one change for each position left in the output, which is why the changes can take
    // the mesh down to nothing. The ASSERT leaves only this helper, so the caller still goes on to
    // free the result.
    ASSERT_EQ(out.changes.changeCount, m.positionCount);

    Imesh r = m;
    // Undoing has to run from the last change to the first, because each change was recorded
    // against the resolution just below it.
    for (std::uint32_t k = out.changes.changeCount; k-- > 0;)
        IFXApplyChange(&r, out.changes.changes[k], false);
    EXPECT_EQ(r.positionCount, 0u);
    EXPECT_EQ(r.faceCount, 0u);
    EXPECT_EQ(r.normalCount, 0u);
    EXPECT_EQ(r.texCoordCount, 0u);
    // Counts only grow on the way up, so a corner in range stays in range:
    // only the faces a change adds or touches need a look.
    for (std::uint32_t k = 0; k < out.changes.changeCount; ++k) {
        const ResolutionChange& change = out.changes.changes[k];
        // The face count has to be read before the change is applied, as the faces it adds are
        // those from here up to the new count.
        const std::uint32_t firstNew = r.faceCount;
        IFXApplyChange(&r, change, true);
        std::vector<std::uint32_t> look;
        for (std::uint32_t f = firstNew; f < r.faceCount; ++f)
            look.push_back(f);
        for (const ChangeUpdate& u : change.updates)
            look.push_back(u.face);
        for (std::uint32_t f : look)
            for (std::uint32_t c = 0; c < 3; ++c) {
                // The face itself is checked first, since the lines below index the arrays with
                // it. k + 1 is the number of positions present after change k.
                ASSERT_LT(f, r.faceCount) << "resolution " << k + 1;
                ASSERT_LT(r.faces[3 * f + c], r.positionCount) << "resolution " << k + 1;
                if (normals) {
                    ASSERT_LT(r.faceAttributes[f].normals[c], r.normalCount) << "resolution " << k + 1;
                }
                if (in.texCoordCount) {
                    ASSERT_LT(r.faceAttributes[f].texCoords[c], r.texCoordCount) << "resolution " << k + 1;
                }
            }
    }
    // Faces and attributes must come back exactly, which shows that going down lost nothing that
    // going up needs.
    EXPECT_EQ(r.faces, m.faces);
    for (std::uint32_t f = 0; f < m.faceCount; ++f)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(r.faceAttributes[f].normals[c], m.faceAttributes[f].normals[c]);
            EXPECT_EQ(r.faceAttributes[f].texCoords[c], m.faceAttributes[f].texCoords[c]);
        }
}

TEST(W3dMRMAuthor, FixturesReplayToTheirInput) {
    struct Case {
        const char* name;
        Imesh mesh;
    };
    Case cases[] = {{"tetrahedron", w3dtest::Tetrahedron()}, {"grid", w3dtest::Grid(6)},
                    {"cube", w3dtest::Cube()},               {"two-material cube", w3dtest::Cube(true)},
                    {"sphere", w3dtest::UvSphere(6, 8)}, {"fin", w3dtest::Fin()}};
    Author a;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MultiResolutionParams params = ExporterParams();
        GenerationResult* out = nullptr;
        ASSERT_EQ(a.author->Generate(&c.mesh, &params, &out), IFX_OK);
        ASSERT_NE(out, nullptr);
        // No fixture has a position that may be left out, so the counts agree exactly.
        EXPECT_EQ(out->mesh.positionCount, c.mesh.positionCount);
        ExpectFaithful(c.mesh, *out, true);
        std::uint32_t moves = 0, normalMoves = 0;
        for (const ResolutionChange& rc : out->changes.changes)
            for (const ChangeUpdate& u : rc.updates) {
                // Codes up to 3 are counted as corner moves and 4 to 6 as changes of normals. The
                // replay alone would not show that a mesh had produced none of them.
                moves += u.code <= 3 ? 1 : 0;
                normalMoves += u.code >= 4 && u.code <= 6 ? 1 : 0;
            }
        // The fin's tips go with their own faces: no corner moves there.
        if (std::string(c.name) != "fin") {
            EXPECT_GT(moves, 0u);
        }
        // The limit leaves out the smallest meshes, the tetrahedron with 4 positions and the cubes
        // with 8.
        if (c.mesh.positionCount > 8) {
            EXPECT_GT(normalMoves, 0u);
        }
        EXPECT_EQ(a.author->FreeOutput(out), IFX_OK);
    }
}

TEST(W3dMRMAuthor, SingleTriangleGivesThreeChanges) {
    MeshBuilder b;
    b.Position(0, 0, 0);
    b.Position(1, 0, 0);
    b.Position(0, 1, 0);
    b.Normal(0, 0, 1);
    b.Face({0, 1, 2}, {0, 0, 0}, {IFX_IMESH_NO_INDEX, IFX_IMESH_NO_INDEX, IFX_IMESH_NO_INDEX});
    Author a;
    const MultiResolutionParams params = ExporterParams();
    GenerationResult* out = nullptr;
    ASSERT_EQ(a.author->Generate(&b.mesh, &params, &out), IFX_OK);
    const ChangeList& list = out->changes;
    ASSERT_EQ(list.changeCount, 3u);
    EXPECT_EQ(list.changes[0].facesAdded, 0u);
    // The first change has no earlier position to grow from, so it names position 0 as both the
    // removed one and the survivor.
    EXPECT_EQ(list.changes[0].removedPosition, 0u);
    EXPECT_EQ(list.changes[0].survivorPosition, 0u);
    EXPECT_EQ(list.changes[0].normalsAdded, 0u);
    EXPECT_EQ(list.changes[1].facesAdded, 0u);
    // A face can only appear once its three corners exist, so the first two changes add a bare
    // position and the third brings the face with the single normal its corners share.
    EXPECT_EQ(list.changes[2].facesAdded, 1u);
    EXPECT_EQ(list.changes[2].normalsAdded, 1u);
    EXPECT_EQ(list.faceCount, 1u);
    ExpectFaithful(b.mesh, *out, true);
    a.author->FreeOutput(out);
}

TEST(W3dMRMAuthor, TinyFacesAreLeftOut) {
    Imesh mesh = w3dtest::Grid(2);
    MeshBuilder b;
    // The builder works on a copy, so mesh keeps the grid's own counts for the comparisons below.
    b.mesh = mesh;
    // A face of area 0.00001 away from the grid, and a face with a corner twice.
    const std::uint32_t p = b.Position(5, 5, 0), q = b.Position(5.002f, 5, 0), r = b.Position(5, 5.01f, 0);
    b.Normal(0, 0, 1);
    b.Normal(0, 0, 1);
    b.Normal(0, 0, 1);
    // Its edges of 0.002 and 0.01 meet at a right angle, so the area is 0.5 * 0.002 * 0.01 =
    // 0.00001, just under the limit of about 0.0000119 that ExpectFaithful allows.
    b.Plain(p, q, r);
    b.Plain(0, 1, 1);
    Author a;
    const MultiResolutionParams params = ExporterParams();
    GenerationResult* out = nullptr;
    ASSERT_EQ(a.author->Generate(&b.mesh, &params, &out), IFX_OK);
    EXPECT_EQ(out->faceOrder[mesh.faceCount], -1);
    EXPECT_EQ(out->faceOrder[mesh.faceCount + 1], -1);
    // No kept face uses p, so it goes with its face. Positions 0 and 1 stay, as the grid's own
    // faces use them.
    EXPECT_EQ(out->positionOrder[p], -1);
    EXPECT_EQ(out->mesh.faceCount, mesh.faceCount);
    EXPECT_EQ(out->mesh.positionCount, mesh.positionCount);
    ExpectFaithful(b.mesh, *out, true);
    a.author->FreeOutput(out);
}

TEST(W3dMRMAuthor, ProtectedPositionsGoLast) {
    Imesh mesh = w3dtest::Grid(4);
    std::uint32_t guarded[] = {12, 3};
    MultiResolutionParams params = ExporterParams();
    params.flags |= IFX_MRM_PROTECTED;
    params.protectedCount = 2;
    params.protectedPositions = guarded;
    Author a;
    GenerationResult* out = nullptr;
    ASSERT_EQ(a.author->Generate(&mesh, &params, &out), IFX_OK);
    // Low output numbers belong to the positions that are removed last. Two protected positions
    // therefore take numbers 0 and 1, in either order.
    EXPECT_LT(out->positionOrder[12], 2);
    EXPECT_LT(out->positionOrder[3], 2);
    ExpectFaithful(mesh, *out, true);
    a.author->FreeOutput(out);
}

TEST(W3dMRMAuthor, RefusesBadInput) {
    Author a;
    GenerationResult* out = nullptr;
    MeshBuilder two;
    two.Position(0, 0, 0);
    two.Position(1, 0, 0);
    EXPECT_EQ(a.author->Generate(&two.mesh, nullptr, &out), IFX_E_UNDEFINED);
    EXPECT_EQ(out, nullptr);

    Imesh badPosition = w3dtest::Tetrahedron();
    // The tetrahedron has positions 0 to 3, so 4 is the first index out of range. The texture case
    // below likewise uses the count itself.
    badPosition.faces[4] = 4;
    Imesh badNormal = w3dtest::Tetrahedron();
    badNormal.faceAttributes[1].normals[2] = 9;
    Imesh badTexture = w3dtest::UvSphere(3, 4);
    badTexture.faceAttributes[0].texCoords[0] = badTexture.texCoordCount;
    Imesh shortArrays = w3dtest::Tetrahedron();
    // The count claims more faces than the arrays hold, which has to be found before any face is
    // read.
    shortArrays.faceCount = 5;
    for (Imesh* m : {&badPosition, &badNormal, &badTexture, &shortArrays})
        EXPECT_EQ(a.author->Generate(m, nullptr, &out), IFX_E_UNDEFINED);

    Imesh tetra = w3dtest::Tetrahedron();
    MultiResolutionParams params;
    params.size = 60;
    EXPECT_EQ(a.author->Generate(&tetra, &params, &out), IFX_E_UNDEFINED);
    // The size goes back to 56 so that the next refusals come from the protected positions and not
    // from the size again.
    params.size = 56;
    std::uint32_t guarded[] = {4};
    params.flags = IFX_MRM_PROTECTED;
    params.protectedCount = 1;
    params.protectedPositions = guarded;
    EXPECT_EQ(a.author->Generate(&tetra, &params, &out), IFX_E_UNDEFINED);
    // A count of 1 with no array behind it is refused too.
    params.protectedPositions = nullptr;
    EXPECT_EQ(a.author->Generate(&tetra, &params, &out), IFX_E_UNDEFINED);
    // A null out pointer does nothing.
    EXPECT_EQ(a.author->Generate(&tetra, nullptr, nullptr), IFX_OK);
    EXPECT_EQ(a.author->FreeOutput(nullptr), IFX_E_UNDEFINED);
}

// The call-backs are lambdas without captures that receive only an int, so they reach the author
// and the recorded values through these globals.
MRMAuthorInterface* g_stopping = nullptr;
std::vector<int> g_progress;

TEST(W3dMRMAuthor, ProgressReportsAndAStopFailsTheGeneration) {
    Author a;
    Imesh grid = w3dtest::Grid(4);
    MultiResolutionParams params = ExporterParams();
    params.flags |= IFX_MRM_PROGRESS | IFX_MRM_PROGRESS_INTERVAL;
    params.progressInterval = 1;
    params.progressCallback = [](int value) { g_progress.push_back(value); };
    GenerationResult* out = nullptr;
    ASSERT_EQ(a.author->Generate(&grid, &params, &out), IFX_OK);
    ASSERT_FALSE(g_progress.empty());
    EXPECT_EQ(g_progress.front(), -1);
    EXPECT_GT(g_progress.size(), 10u);
    a.author->FreeOutput(out);
    // A stop asked for from the progress call-back ends the generation.
    g_stopping = a.author;
    params.progressCallback = [](int value) {
        // The first report is -1, so the test for 0 or more lets it pass and asks for the stop at
        // a later report.
        if (value >= 0)
            g_stopping->Stop();
    };
    EXPECT_EQ(a.author->Generate(&grid, &params, &out), IFX_E_UNDEFINED);
    EXPECT_EQ(out, nullptr);
    // No stop is pending afterwards.
    params.flags &= ~IFX_MRM_PROGRESS;
    ASSERT_EQ(a.author->Generate(&grid, &params, &out), IFX_OK);
    a.author->FreeOutput(out);
}

TEST(W3dMRMAuthor, GenerationSlotsAreReusedLowestFirst) {
    Author a;
    Imesh tetra = w3dtest::Tetrahedron();
    GenerationResult* first = nullptr;
    GenerationResult* second = nullptr;
    ASSERT_EQ(a.author->Generate(&tetra, nullptr, &first), IFX_OK);
    ASSERT_EQ(a.author->Generate(&tetra, nullptr, &second), IFX_OK);
    EXPECT_EQ(first->handle, 0u);
    EXPECT_EQ(second->handle, 1u);
    Author other;
    // A result is tied to its author: another author refuses it and leaves it intact, so the right
    // one can still free it.
    EXPECT_EQ(other.author->FreeOutput(first), IFX_E_UNDEFINED);
    EXPECT_EQ(a.author->FreeOutput(first), IFX_OK);
    GenerationResult* third = nullptr;
    ASSERT_EQ(a.author->Generate(&tetra, nullptr, &third), IFX_OK);
    // Handles 0 and 1 were taken and 0 was freed, so the third result gets 0 again and not 2.
    EXPECT_EQ(third->handle, 0u);
    a.author->FreeOutput(second);
    a.author->FreeOutput(third);
}

TEST(W3dMRMAuthor, FanOf70000TrianglesKeepsEveryUpdateOfItsChange) {
    std::uint32_t twin = 0;
    // 70000 is chosen above 65535: a 16-bit count of updates would wrap to 70000 - 65536 = 4464.
    Imesh fan = w3dtest::Fan(70000, &twin);
    MultiResolutionParams params = ExporterParams();
    params.flags |= IFX_MRM_PROTECTED | IFX_MRM_MERGE_DISTANCE;
    params.mergeDistance = 0;
    params.protectedCount = 1;
    params.protectedPositions = &twin;
    Author a;
    GenerationResult* out = nullptr;
    ASSERT_EQ(a.author->Generate(&fan, &params, &out), IFX_OK);
    // The centre leaves first, so its change is the last.
    const ResolutionChange& last = out->changes.changes.back();
    EXPECT_EQ(last.removedPosition, out->mesh.positionCount - 1);
    EXPECT_EQ(out->positionOrder[0], static_cast<std::int32_t>(out->mesh.positionCount - 1));
    // No face is lost when the centre goes. Each triangle keeps three corners, one of them moved,
    // which gives one update for each of the 70000.
    EXPECT_EQ(last.facesAdded, 0u);
    EXPECT_EQ(last.updateCount, 70000u);
    EXPECT_EQ(last.updates.size(), 70000u);
    ExpectFaithful(fan, *out, true);
    a.author->FreeOutput(out);
}

TEST(W3dMRMAuthor, MaterialAreaCostsAfterAGivenNumberOfCollapses) {
    // A sphere whose upper half is a second material.
    Imesh sphere = w3dtest::UvSphere(6, 8);
    for (std::uint32_t f = 0; f < sphere.faceCount; ++f)
        if (sphere.positions[3 * sphere.faces[3 * f] + 2] > 0.1f)
            sphere.faceAttributes[f].material = 1;
    sphere.materialCount = 2;
    Author a;
    std::vector<std::int32_t> orders[3];
    const std::int32_t after[3] = {-1, 0, 10};
    for (int k = 0; k < 3; ++k) {
        MultiResolutionParams params = ExporterParams();
        params.flags |= IFX_MRM_AREA_MODE;
        params.areaModeAfter = after[k];
        GenerationResult* out = nullptr;
        ASSERT_EQ(a.author->Generate(&sphere, &params, &out), IFX_OK);
        ExpectFaithful(sphere, *out, true);
        // The order is copied out because the result is freed at the end of each round.
        orders[k] = out->positionOrder;
        a.author->FreeOutput(out);
    }
    // The measure changes which positions go first.
    EXPECT_NE(orders[0], orders[1]);
}

TEST(W3dMRMAuthor, ErrorArrayAndNormalsPerPosition) {
    Imesh grid = w3dtest::Grid(3);
    // The array has one entry more than there are positions. Filling it with -1 makes an entry
    // that was never written fail the check below, which starts at 1.
    std::vector<float> errors(grid.positionCount + 1, -1.0f);
    MultiResolutionParams params;
    params.flags = IFX_MRM_ERROR_ARRAY | IFX_MRM_NORMAL_MODE;
    params.normalMode = 0;
    params.errorArray = errors.data();
    Author a;
    GenerationResult* out = nullptr;
    ASSERT_EQ(a.author->Generate(&grid, &params, &out), IFX_OK);
    for (std::size_t k = 1; k < errors.size(); ++k)
        EXPECT_GE(errors[k], 0.0f) << k;
    // A flat grid: every position's normal is the plane's.
    ASSERT_EQ(out->mesh.normalCount, out->mesh.positionCount);
    for (std::uint32_t v = 0; v < out->mesh.normalCount; ++v)
        EXPECT_NEAR(std::fabs(out->mesh.normals[3 * v + 2]), 1.0f, 1e-6f);
    EXPECT_TRUE(out->mesh.contents & IFX_IMESH_NORMAL_PER_POSITION);
    ExpectFaithful(grid, *out, false);
    a.author->FreeOutput(out);
}

} // namespace
