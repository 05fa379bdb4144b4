/*
 * Checks that compiled meshes, and the rings of faces around their edges, can be moved to any
 * resolution and back. Each test authors a mesh, compiles it into a mesh set with its updates, and
 * puts a holder over them; the neighbour holder needs neighbour data built from the position map
 * first. Expected results are worked out separately, by scanning the step maps, by asking for a
 * mesh at a given resolution, or by grouping faces by the positions of their edges. The update
 * holder changes the shared meshes in place, so anything to be compared later is copied before the
 * next move.
 */
#include "converters/w3d/mesh/CIFXNeighbourData.h"
#include "converters/w3d/mesh/CIFXNeighbourHolder.h"
#include "converters/w3d/mesh/CIFXStepIndex.h"
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"
#include "converters/w3d/tests/W3dMeshFixtures.h"
#include "converters/w3d/tests/W3dPipeline.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using w3dtest::Authored;
using w3dtest::Compiled;

// Copies only the faces in use at the moment, so the result changes with the resolution. The
// product is taken in size_t so that it cannot wrap at 32 bits.
std::vector<std::uint32_t> Corners(const CIFXMesh* mesh) {
    return {mesh->Faces(), mesh->Faces() + std::size_t{mesh->FaceCount()} * 3};
}

// Every face a material of its own: as many compiled meshes as faces, most
// of them untouched by any one step.
Imesh MaterialPerFace(Imesh mesh) {
    // The mesh came in by value, so the caller's copy keeps its materials.
    for (std::uint32_t f = 0; f < mesh.faceCount; ++f)
        mesh.faceAttributes[f].material = f;
    mesh.materialCount = mesh.faceCount;
    return mesh;
}

TEST(W3dStepIndex, ListsTheMeshesOfEachStepOrRefusesMapsThatDoNotRise) {
    Authored a;
    w3dtest::Author(MaterialPerFace(w3dtest::UvSphere(4, 5)), &a);
    Compiled c;
    ASSERT_EQ(w3dtest::Compile(a, 135.0f, &c), IFX_OK);
    CIFXStepIndex index;
    ASSERT_TRUE(index.Build(c.updates));
    const std::uint32_t steps = c.updates.AuthorStepCount();
    ASSERT_EQ(index.StepCount(), steps);
    std::vector<std::vector<std::uint32_t>> expected(steps);
    // StepMap turns a mesh's own step k into a step of the whole. Meshes are visited in rising
    // order, so each expected list rises too, and the index has to list them in that same order.
    for (std::uint32_t m = 0; m < c.updates.MeshCount(); ++m)
        for (std::uint32_t k = 0; k < c.updates.Steps(m)->stepCount; ++k)
            expected[static_cast<std::size_t>((*c.updates.StepMap(m))[k])].push_back(m);
    for (std::uint32_t w = 0; w < steps; ++w)
        EXPECT_EQ(std::vector<std::uint32_t>(index.Begin(w), index.End(w)), expected[w]) << w;

    // A map that repeats a step or names one past the last is left to the
    // walk over every mesh.
    for (const std::int32_t bad : {-1, static_cast<std::int32_t>(steps)}) {
        // Compiled afresh for each bad value, since the map is overwritten below.
        Compiled d;
        ASSERT_EQ(w3dtest::Compile(a, 135.0f, &d), IFX_OK);
        std::uint32_t m = 0;
        // Looks for the first mesh that has a step, because only then is there a first map entry
        // to spoil. It relies on the compiled sphere having such a mesh.
        while (d.updates.Steps(m)->stepCount == 0)
            ++m;
        (*d.updates.StepMap(m))[0] = bad;
        EXPECT_FALSE(index.Build(d.updates)) << bad;
        // The index was built with success above, so this also shows that a failed Build does not
        // keep the earlier order.
        EXPECT_FALSE(index.Ordered());
    }
}

TEST(W3dUpdateSetHolder, MovesEveryMeshToTheResolution) {
    for (const Imesh& authored : {w3dtest::Cube(true), MaterialPerFace(w3dtest::UvSphere(4, 5))}) {
        Authored a;
        w3dtest::Author(authored, &a);
        Compiled c;
        ASSERT_EQ(w3dtest::Compile(a, 135.0f, &c), IFX_OK);
        CIFXUpdateSetHolder holder;
        ASSERT_EQ(holder.Initialize(&c.set, &c.updates), IFX_OK);
        const std::uint32_t full = c.updates.AuthorStepCount();
        // A new holder stands at full resolution, with every step applied.
        EXPECT_EQ(holder.GetResolution(), full);
        EXPECT_EQ(holder.GetMaxResolution(), full);
        // What the update set alone gives, taken while the meshes stand in full.
        std::map<std::pair<std::uint32_t, std::uint32_t>, w3dtest::MeshAt> at;
        for (std::uint32_t r = 0; r <= full; ++r)
            for (std::uint32_t m = 0; m < c.set.MeshCount(); ++m)
                at[{m, r}] = w3dtest::CompiledAt(c, m, r);
        // The order mixes long and short moves in both directions: down to 0, up to 3 and 8, down
        // to 1, up to 5. Expecting 8 back also needs a mesh with at least eight steps, as a higher
        // request stops at the maximum.
        for (std::uint32_t r : {0u, 3u, 8u, 1u, 5u}) {
            EXPECT_EQ(holder.SetResolution(r), r);
            for (std::uint32_t m = 0; m < c.set.MeshCount(); ++m) {
                const w3dtest::MeshAt& expected = at[{m, r}];
                const CIFXMesh* mesh = c.set.Mesh(m);
                ASSERT_EQ(mesh->FaceCount(), expected.faceCount) << r;
                EXPECT_EQ(mesh->VertexCount(), expected.vertexCount) << r;
                // Only the first 3 * faceCount corners of the expected mesh count; its array may
                // be longer than the faces in use.
                EXPECT_EQ(Corners(mesh),
                          std::vector<std::uint32_t>(expected.faces.begin(),
                                                     expected.faces.begin() + 3 * expected.faceCount))
                    << r;
            }
        }
        // Above the maximum it stops there.
        EXPECT_EQ(holder.SetResolution(full + 7), full);
        // Joins the corners of all meshes in order, so two resolutions can be compared as a whole.
        const auto all = [&] {
            std::vector<std::uint32_t> corners;
            for (std::uint32_t m = 0; m < c.set.MeshCount(); ++m) {
                const std::vector<std::uint32_t> more = Corners(c.set.Mesh(m));
                corners.insert(corners.end(), more.begin(), more.end());
            }
            return corners;
        };
        holder.SetResolution(5);
        const std::vector<std::uint32_t> at5 = all();
        holder.SetResolution(2);
        // Makes sure resolution 2 really differs from 5; otherwise the restore below could pass
        // without doing anything.
        EXPECT_NE(all(), at5);
        EXPECT_EQ(holder.RestorePrevious(), 5u);
        EXPECT_EQ(all(), at5);
        holder.SetResolution(full);
    }
}

TEST(W3dUpdateSetHolder, RefusesASetOfAnotherMeshCount) {
    Authored a;
    w3dtest::Author(w3dtest::Cube(true), &a);
    Compiled c;
    ASSERT_EQ(w3dtest::Compile(a, 135.0f, &c), IFX_OK);
    CIFXCompiledUpdateSet three;
    ASSERT_EQ(three.Allocate(3), IFX_OK);
    CIFXUpdateSetHolder holder;
    EXPECT_EQ(holder.Initialize(&c.set, &three), IFX_E_UNDEFINED);
    // A refused Initialize leaves no update set in the holder.
    EXPECT_EQ(holder.GetUpdateSet(), nullptr);
    // Updates naming faces past a mesh are refused too.
    c.updates.Steps(0)->faceUpdates[0].face = 5000;
    // The mesh counts agree this time, so the face index 5000 is what gets it refused.
    EXPECT_EQ(holder.Initialize(&c.set, &c.updates), IFX_E_UNDEFINED);
}

// Faces of every ring equal the faces that share the edge by position.
void ExpectRingsMatchAdjacency(const Compiled& c, const CIFXNeighbourHolder& holder,
                               const CIFXNeighbourData& data,
                               const std::vector<std::vector<std::uint32_t>>& positionOf, std::uint32_t r) {
    // Groups the faces in use by edge, across all meshes, with no help from the neighbour data.
    // The key holds positions and not vertices, because faces of different meshes that meet at an
    // edge have vertices of their own there.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::set<std::pair<std::uint32_t, std::uint32_t>>>
        byEdge;
    const auto edgeOf = [&](std::uint32_t m, std::uint32_t f, std::uint32_t corner) {
        // An edge is named by the corner opposite to it: corner 0 stands for the edge between
        // corners 1 and 2, corner 2 for the one between 0 and 1. Sorting the two positions gives
        // both directions the same key, so (7, 3) and (3, 7) become (3, 7).
        const std::uint32_t* v = c.set.Mesh(m)->Faces() + 3 * std::size_t{f};
        const std::uint32_t a = positionOf[m][v[(corner + 1) % 3]], b = positionOf[m][v[(corner + 2) % 3]];
        return std::make_pair(std::min(a, b), std::max(a, b));
    };
    for (std::uint32_t m = 0; m < c.set.MeshCount(); ++m)
        for (std::uint32_t f = 0; f < c.set.Mesh(m)->FaceCount(); ++f)
            for (std::uint32_t k = 0; k < 3; ++k)
                byEdge[edgeOf(m, f, k)].insert({m, f});
    for (std::uint32_t m = 0; m < c.set.MeshCount(); ++m)
        for (std::uint32_t f = 0; f < c.set.Mesh(m)->FaceCount(); ++f)
            for (std::uint32_t k = 0; k < 3; ++k) {
                std::set<std::pair<std::uint32_t, std::uint32_t>> ring;
                IFXRingEntry x{m, f, k};
                // Follows successors until the starting entry comes round again. The limit of 64
                // ends the walk if a broken ring never gets back there. An edge with one face has
                // to give a ring of that face alone.
                for (int i = 0; i < 64; ++i) {
                    ring.insert({x.mesh, x.face});
                    x = holder.Successor(x);
                    if (x == IFXRingEntry{m, f, k})
                        break;
                }
                EXPECT_EQ(ring, byEdge[edgeOf(m, f, k)])
                    << "resolution " << r << " mesh " << m << " face " << f << " corner " << k;
            }
    (void)data;
}

TEST(W3dNeighbourHolder, RingsFollowTheResolution) {
    struct Case {
        const char* name;
        Imesh mesh;
    };
    Case cases[] = {{"tetrahedron", w3dtest::Tetrahedron()},
                    {"grid", w3dtest::Grid(3)},
                    {"cube", w3dtest::Cube()},
                    {"two-material cube", w3dtest::Cube(true)},
                    {"sphere", w3dtest::UvSphere(5, 6)},
                    {"fin", w3dtest::Fin()},
                    {"a material per face", MaterialPerFace(w3dtest::UvSphere(4, 5))}};
    for (Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        Authored a;
        w3dtest::Author(cs.mesh, &a);
        Compiled c;
        ASSERT_EQ(w3dtest::Compile(a, 135.0f, &c), IFX_OK);
        // Has to come before the neighbour holder is initialized, which is given this data.
        ASSERT_EQ(c.set.BuildNeighbourData(&c.map), IFX_OK);
        CIFXUpdateSetHolder holder;
        ASSERT_EQ(holder.Initialize(&c.set, &c.updates), IFX_OK);
        CIFXNeighbourHolder neighbours;
        ASSERT_EQ(neighbours.Initialize(&c.set, &holder, c.set.NeighbourData(), &c.updates, &c.map), IFX_OK);
        // Setting up the neighbour holder must leave the meshes at full resolution.
        EXPECT_EQ(holder.GetResolution(), c.updates.AuthorStepCount());
        std::vector<std::vector<std::uint32_t>> positionOf(c.set.MeshCount());
        // Sized by capacity and not by the current count, so that any vertex of the mesh has a
        // slot at any resolution.
        for (std::uint32_t m = 0; m < c.set.MeshCount(); ++m)
            positionOf[m].assign(c.set.Mesh(m)->VertexCapacity(), 0);
        // Turns the position map round: it lists the mesh and vertex pairs of each position, while
        // the edge keys need the position of a given vertex.
        for (std::uint32_t p = 0; p < c.map.PositionCount(0); ++p)
            for (std::uint32_t i = 0; i < c.map.PairCount(0, p); ++i)
                positionOf[c.map.Pairs(0, p)[i].mesh][c.map.Pairs(0, p)[i].vertex] = p;
        const std::uint32_t full = c.updates.AuthorStepCount();
        // Counts down to 0 with an unsigned index: for full = 3 the body sees 3, 2, 1, 0. Testing
        // before the decrement keeps r from wrapping inside the body.
        for (std::uint32_t r = full + 1; r-- > 0;) {
            holder.SetResolution(r);
            // The faces come from the meshes and the rings from the neighbour holder, so both must
            // stand at r before they are compared.
            neighbours.SetStep(r);
            ExpectRingsMatchAdjacency(c, neighbours, *c.set.NeighbourData(), positionOf, r);
        }
        // The way back up checks that each step taken off is put back, starting from the state
        // that the way down left at 0.
        for (std::uint32_t r = 0; r <= full; ++r) {
            holder.SetResolution(r);
            neighbours.SetStep(r);
            ExpectRingsMatchAdjacency(c, neighbours, *c.set.NeighbourData(), positionOf, r);
        }
    }
}

TEST(W3dNeighbourHolder, SplicingAStepTwiceRestoresEveryRing) {
    std::uint32_t lists = 0;
    for (const Imesh& mesh :
         {w3dtest::UvSphere(5, 6), w3dtest::Grid(4), w3dtest::Cube(true), w3dtest::Tetrahedron()}) {
        Authored a;
        w3dtest::Author(mesh, &a);
        Compiled c;
        ASSERT_EQ(w3dtest::Compile(a, 135.0f, &c), IFX_OK);
        ASSERT_EQ(c.set.BuildNeighbourData(&c.map), IFX_OK);
        CIFXUpdateSetHolder holder;
        ASSERT_EQ(holder.Initialize(&c.set, &c.updates), IFX_OK);
        CIFXNeighbourHolder neighbours;
        ASSERT_EQ(neighbours.Initialize(&c.set, &holder, c.set.NeighbourData(), &c.updates, &c.map), IFX_OK);
        const CIFXNeighbourData& data = *c.set.NeighbourData();
        // Copies the raw bytes of all neighbour records, so a change in any field shows up in the
        // comparison.
        const auto snapshot = [&] {
            std::vector<std::uint8_t> bytes;
            for (std::uint32_t m = 0; m < data.MeshCount(); ++m) {
                const auto* r = reinterpret_cast<const std::uint8_t*>(data.Records(m));
                bytes.insert(bytes.end(), r, r + data.RecordCount(m) * sizeof(IFXNeighbourRecord));
            }
            return bytes;
        };
        // The neighbour holder stays at full resolution throughout, so each step's list is spliced
        // into the same rings. That works because the step before has put them back.
        for (std::uint32_t w = 0; w < c.updates.AuthorStepCount(); ++w) {
            const std::vector<IFXNeighbourChange>& list = neighbours.GetChangeList(w);
            // At most one record per position in a step.
            std::set<std::uint32_t> positions;
            // insert reports false in second when the position was already there, which fails the
            // test.
            for (const IFXNeighbourChange& change : list)
                EXPECT_TRUE(positions.insert(change.position).second) << "step " << w;
            if (list.empty())
                continue;
            ++lists;
            const std::vector<std::uint8_t> before = snapshot();
            // Both passes run through the list forwards, not the second in reverse, so the rings
            // come back only if the changes of one step do not disturb each other.
            for (int twice = 0; twice < 2; ++twice)
                for (const IFXNeighbourChange& change : list)
                    neighbours.Splice(change.first, change.second);
            EXPECT_EQ(snapshot(), before) << "step " << w;
        }
        // A step past the last one gives an empty list and not an error.
        EXPECT_TRUE(neighbours.GetChangeList(c.updates.AuthorStepCount() + 5).empty());
    }
    // Steps with empty lists are skipped above, so without this count the test could pass without
    // a single splice.
    EXPECT_GT(lists, 0u);
}

} // namespace
