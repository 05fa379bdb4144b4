// The undo of edits that rebuild a mesh (triangulate, subdivide, invert
// normals) gives back the texture records of every mapping channel, each on
// its own channel, and the current channel of each corner.
#include "MeshActionFixtures.h"
#include "SceneKernelDocument.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

namespace {

using Corner = std::tuple<double, double, double, double, double, double>;
// What one corner carries: its texture coordinates by channel, and the channel it has current.
struct Records {
    std::map<int, std::tuple<double, double, double>> byChannel;
    int current = 0;
    bool operator==(const Records&) const = default;
};
using Mapping = std::map<Corner, Records>;

// Every corner of every face, named by where it starts and ends.
Mapping MappingOf(CsgMesh& mesh) {
    Mapping mapping;
    // The result is keyed by positions, not by pointers or indices, so it stays comparable after
    // an edit and its undo have rebuilt or reordered the faces.
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        CqvHalfEdge* h = mesh.GetFace(i)->halfEdge;
        do {
            const CqvVertex* a = h->origin;
            const CqvVertex* b = h->next->origin;
            // Two faces sharing an edge run along it in opposite directions, so their corners get
            // separate keys. The entry is created even when the corner has no texture record.
            Records& r = mapping[{a->x, a->y, a->z, b->x, b->y, b->z}];
            // A channel holding null is left out and so compares equal to a channel that is
            // absent.
            for (const auto& [channel, uv] : h->uvs)
                if (uv != nullptr)
                    r.byChannel[channel] = {uv->u, uv->v, uv->w};
            r.current = h->channel;
            h = h->next;
        } while (h != mesh.GetFace(i)->halfEdge);
    }
    return mapping;
}

// Channels 0 and 2 on every corner, the second one current.
void MapTwoChannels(CsgMesh& mesh) {
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        CqvHalfEdge* h = mesh.GetFace(i)->halfEdge;
        int k = 0;
        do {
            for (const int channel : {0, 2}) {
                // u tells face and corner apart and v repeats the channel: corner 3 of face 2 gets
                // u = 2.75, with v = 0 on channel 0 and v = 2 on channel 2. A record restored on
                // the wrong corner or channel therefore shows up.
                auto* uv = new CqvUV(CqvVect3<double>(i + 0.25 * k, channel, 1));
                mesh.GetTopoMesh().AdoptUV(uv);
                h->SetUV(channel, uv);
            }
            // Differs from the default of 0 in Records, so a current channel that is lost and
            // reset to 0 is noticed.
            h->channel = 2;
            h = h->next;
            ++k;
        } while (h != mesh.GetFace(i)->halfEdge);
    }
}

TEST(MeshChannelsUndo, EveryChannelComesBack) {
    // The lambdas give three kernel calls with different parameters one common signature.
    const struct {
        const char* name;
        std::function<void(CsgKernel&, CqvCollection<CsgMesh*>&)> edit;
    } cases[] = {
        {"triangulate", [](CsgKernel& k, CqvCollection<CsgMesh*>& m) { k.Triangulate(m, true); }},
        {"subdivide", [](CsgKernel& k, CqvCollection<CsgMesh*>& m) { k.Subdivide(m, true, 0); }},
        {"invert normals", [](CsgKernel& k, CqvCollection<CsgMesh*>& m) { k.InvertNormals(m); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps the undo count below free of earlier edits.
        SceneKernelDocument doc;
        CsgMesh* mesh = meshact::MakeMesh(meshact::Shape::Cube);
        doc.kernel.InsertEntity(mesh, false, false, -1);
        MapTwoChannels(*mesh);
        const Mapping before = MappingOf(*mesh);
        // 6 faces with 4 corners each. Fewer entries would mean that two corners shared a key and
        // hid each other.
        ASSERT_EQ(before.size(), 24u);
        CqvCollection<CsgMesh*> meshes;
        meshes.Add(mesh);
        c.edit(doc.kernel, meshes);
        // The edit has to be a single undo step, since the one Undo below must revert all of it.
        // The count also covers the insertion, which must add no step.
        ASSERT_EQ(doc.Actions().GetUndoCount(), 1);
        doc.Actions().Undo(1, false);
        EXPECT_EQ(MappingOf(*mesh), before);
    }
}

} // namespace
