#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgVertexFan.h"
#include "scene/tests/SceneMeshFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// GetSmoothNormal from a face, and the number of faces it summed.
struct Smooth {
    CqvVect3<double> sum;
    int faces = 0;
};
Smooth SmoothFrom(const CqvVertex& v, const CqvFace* face) {
    Smooth out;
    out.sum = v.GetSmoothNormal(
        face,
        [](void* context, const CqvFace* f) {
            ++static_cast<Smooth*>(context)->faces;
            return f->GetNormal();
        },
        &out);
    return out;
}

} // namespace

// The fan reader hands every half-edge of a vertex's list to the caller, in
// the list's order, even once a sharp edge has made the fan one it will not
// sweep; the sweep gives each face's normal function the place the caller
// gave that face, and sums what GetSmoothNormal sums, bit for bit. The
// fields have sharp edges inside, borders, and a fan of more sides than the
// reader keeps.
TEST(VertexFanTest, ReadsEverySideAndSweepsWithTheCallersPlaces) {
    struct Case {
        int cells;
        int spokes;
    };
    // The larger field's fans take half-edges made far apart, whose indices
    // share places in the reader's look-up of its sides.
    for (const Case c : {Case{4, 3}, Case{4, 20}, Case{24, 3}}) {
        SCOPED_TRACE(c.cells);
        SCOPED_TRACE(c.spokes);
        CsgMesh mesh;
        scenetest::BuildBumpyField(mesh.GetTopoMesh(), c.cells, c.spokes);
        // Each face's place: its position in the list, shifted so that no
        // place is the position by chance.
        std::map<const CqvFace*, int> place;
        for (int k = 0; k < mesh.GetFaceCount(); ++k)
            place[mesh.GetFace(k)] = 1000 + k;
        int sharpFans = 0;
        int swept = 0;
        CsgVertexFan fan;
        for (int i = 0; i < mesh.GetVertexCount(); ++i) {
            const CqvVertex& v = *mesh.GetVertex(i);
            SCOPED_TRACE(i);
            std::vector<const CqvHalfEdge*> seen;
            const int count = fan.Read(v, [&](const CqvHalfEdge* h, CqvFace* f) {
                seen.push_back(h);
                EXPECT_EQ(f, h->face.Get());
                return f != nullptr ? place.at(f) : -1;
            });
            const CqvHalfEdgeList& around = v.halfEdges;
            ASSERT_EQ(static_cast<int>(seen.size()), around.GetCount());
            bool sharp = false;
            int faces = 0;
            for (int j = 0; j < around.GetCount(); ++j) {
                EXPECT_EQ(seen[static_cast<std::size_t>(j)], around[j].Get());
                sharp = sharp || around[j]->edge->sharp;
                faces += around[j]->face != nullptr ? 1 : 0;
            }
            EXPECT_EQ(count, sharp ? -1 : faces);
            if (count < 0) {
                ++sharpFans;
                continue;
            }
            for (int j = 0; j < around.GetCount(); ++j) {
                const CqvFace* face = around[j]->face;
                if (face == nullptr)
                    continue;
                CqvVect3<double> sum;
                int summed = 0;
                const bool followed = fan.Sweep(
                    &v, face,
                    [&](const CqvFace* f, int slot) {
                        EXPECT_EQ(slot, place.at(f));
                        return f->GetNormal();
                    },
                    sum, summed);
                // Every fan of these fields is one the reader can follow
                // once it keeps all of its sides (up to 16): refusing one
                // would leave each of its corners to the slow sweep.
                EXPECT_EQ(followed, around.GetCount() <= 16);
                if (!followed)
                    continue;
                const Smooth expected = SmoothFrom(v, face);
                EXPECT_EQ(sum.x, expected.sum.x);
                EXPECT_EQ(sum.y, expected.sum.y);
                EXPECT_EQ(sum.z, expected.sum.z);
                EXPECT_EQ(summed, expected.faces);
                ++swept;
            }
        }
        // Both kinds of fan were met.
        EXPECT_GT(sharpFans, 0);
        EXPECT_GT(swept, 0);
    }
}
