/*
 * Exercises mesh storage, mesh sets and neighbour data by building small meshes from literal
 * points and triangles and reading the results back. MakeMesh allocates through a factory and
 * fills in positions and faces, PositionOf reads a position back through the mesh's own iterator,
 * and Ring walks neighbour records round an edge. The neighbour tests share one order of calls:
 * allocate the set, hand it meshes, call BuildNeighbourData with a vertex map or null, then
 * inspect the records. A mesh passed to SetMesh belongs to the set from then on; otherwise the
 * test frees it.
 */
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXNeighbourData.h"
#include "converters/w3d/scene/CIFXRecordFactory.h"
#include "converters/w3d/mesh/CIFXVertexMap.h"
#include "converters/w3d/mesh/IFXMeshFactory.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using Triangle = std::array<std::uint32_t, 3>;
using Point = std::array<float, 3>;

// The caller owns the returned mesh. Only positions and faces are written here, so a test that
// needs other attributes must fill them in itself.
CIFXMesh* MakeMesh(IFXMeshFactory& factory, std::uint32_t attributes,
                   const std::vector<Point>& points, const std::vector<Triangle>& triangles) {
    CIFXMesh* mesh = factory.CreateMesh();
    // EXPECT is used because gtest's ASSERT macros return void and so cannot appear in a function
    // that returns a value. A failed allocation is therefore reported but does not stop the
    // helper.
    EXPECT_EQ(mesh->AllocateMesh(attributes, static_cast<std::uint32_t>(points.size()),
                                 static_cast<std::uint32_t>(triangles.size())),
              IFX_OK);
    IFXIterator it;
    mesh->GetPositions(&it);
    for (const Point& p : points) {
        // A position is three floats, 12 bytes, but the step to the next one is the stride, since
        // attributes are interleaved. With attributes 0x13 the stride is 32, so 20 bytes of other
        // data are skipped per vertex.
        std::memcpy(it.pointer, p.data(), 12);
        it.pointer += it.stride;
    }
    // An empty vector may return a null data pointer, which memcpy does not accept even for zero
    // bytes. Faces are packed without gaps, 12 bytes for three 32-bit indices, so one copy fills
    // them.
    if (!triangles.empty())
        std::memcpy(mesh->Faces(), triangles.data(), triangles.size() * 12);
    return mesh;
}

// The index is not checked against VertexCount, which lets a test look at vertices that lie beyond
// the count but within the capacity.
Point PositionOf(const CIFXMesh& mesh, std::uint32_t v) {
    IFXIterator it;
    mesh.GetPositions(&it);
    Point p;
    std::memcpy(p.data(), it.pointer + std::size_t{v} * it.stride, 12);
    return p;
}

TEST(W3dCompiledMesh, LayoutFollowsTheAttributeWord) {
    struct Case {
        std::uint32_t attributes;
        std::array<int, 5> offsets;  // position, normal, diffuse, specular, texture
        std::uint32_t stride;
        std::uint32_t format;
    };
    // An absent attribute takes no room but still reports the running offset, so 0x11 gives 12 for
    // normal, diffuse, specular and texture alike. For 0x2F the sizes add up as 12 + 12 + 4 + 4 +
    // 16 = 48. In 0x06 the position is the absent one, so the normal also starts at 0.
    const Case cases[] = {
        {0x13, {0, 12, 24, 24, 24}, 32, 3},
        {0x11, {0, 12, 12, 12, 12}, 20, 2},
        {0x03, {0, 12, 24, 24, 24}, 24, 1},
        {0x2F, {0, 12, 24, 28, 32}, 48, 3},
        {0x21, {0, 12, 12, 12, 12}, 28, 0},
        {0x06, {0, 0, 12, 16, 16}, 16, 0},
    };
    CIFXRecordFactory* factory = new CIFXRecordFactory();
    for (const Case& c : cases) {
        // The trace prints the word in decimal, so a failure in the 0x13 row is reported as 19.
        SCOPED_TRACE(c.attributes);
        std::unique_ptr<CIFXMesh> mesh(factory->CreateMesh());
        EXPECT_EQ(mesh->GetFactory(), factory);
        ASSERT_EQ(mesh->AllocateMesh(c.attributes, 5, 7), IFX_OK);
        IFXVertexLayout layout;
        ASSERT_EQ(mesh->GetVertexLayout(&layout), IFX_OK);
        EXPECT_EQ(layout.positionOffset, c.offsets[0]);
        EXPECT_EQ(layout.normalOffset, c.offsets[1]);
        EXPECT_EQ(layout.diffuseOffset, c.offsets[2]);
        EXPECT_EQ(layout.specularOffset, c.offsets[3]);
        EXPECT_EQ(layout.textureOffset, c.offsets[4]);
        EXPECT_EQ(layout.stride, c.stride);
        EXPECT_EQ(layout.attributes, c.attributes);
        EXPECT_EQ(mesh->VertexFormat(), c.format);
        EXPECT_EQ(mesh->VertexCount(), 5u);
        EXPECT_EQ(mesh->VertexCapacity(), 5u);
        EXPECT_EQ(mesh->FaceCount(), 7u);
        EXPECT_EQ(mesh->FaceCapacity(), 7u);
        IFXIterator it;
        // The second texture set starts 8 bytes, two floats, after the first. The address is plain
        // arithmetic and is checked even for rows that have no second set; nothing is read through
        // it.
        mesh->GetTexCoords(&it, 1);
        EXPECT_EQ(it.pointer, layout.data + c.offsets[4] + 8);
        mesh->GetFaceLayout(&it);
        EXPECT_EQ(it.stride, 12u);
        EXPECT_EQ(it.pointer, reinterpret_cast<std::uint8_t*>(mesh->Faces()));
    }
    // Each unique_ptr ended with its loop pass, so no mesh from this factory is left when the test
    // gives up its reference.
    factory->Release();
}

TEST(W3dCompiledMesh, OtherLayoutKindsLeaveTheLayoutAlone) {
    // The same word 0x13 yields stride 32 and normal offset 12 in the layout test above. Zeros
    // here therefore show that GetVertexLayout wrote nothing for meshes of this factory, while
    // VertexFormat still answers 3.
    IFXMeshFactory factory(2);
    std::unique_ptr<CIFXMesh> mesh(factory.CreateMesh());
    ASSERT_EQ(mesh->AllocateMesh(0x13, 4, 2), IFX_OK);
    IFXVertexLayout layout;
    mesh->GetVertexLayout(&layout);
    EXPECT_EQ(layout.stride, 0u);
    EXPECT_EQ(layout.normalOffset, 0);
    EXPECT_EQ(mesh->VertexFormat(), 3u);
}

TEST(W3dCompiledMesh, QueryMeshAnswersOnlyItsOwnId) {
    CIFXMesh mesh;
    // The start value is one past the mesh and is never dereferenced. Being different from &mesh,
    // it shows that the matching query really writes the pointer, and the failing query must then
    // reset it to null.
    CIFXMesh* out = reinterpret_cast<CIFXMesh*>(&mesh + 1);
    EXPECT_EQ(mesh.QueryMesh(7001, &out), IFX_OK);
    EXPECT_EQ(out, &mesh);
    EXPECT_EQ(mesh.QueryMesh(7000, &out), IFX_E_UNDEFINED);
    EXPECT_EQ(out, nullptr);
}

TEST(W3dCompiledMesh, ReserveGrowsAndKeepsContents) {
    IFXMeshFactory factory;
    std::unique_ptr<CIFXMesh> mesh(
        MakeMesh(factory, 0x01, {{1, 2, 3}, {4, 5, 6}}, {{0, 1, 1}}));
    // Reserve takes the face capacity first and the vertex capacity second, the reverse of
    // AllocateMesh. Swapping the two would compile without complaint.
    ASSERT_EQ(mesh->Reserve(10, 20), IFX_OK);
    EXPECT_EQ(mesh->FaceCapacity(), 10u);
    EXPECT_EQ(mesh->VertexCapacity(), 20u);
    // Growth changes capacities only: the counts stay at 2 and 1, and the old contents are read
    // back through a newly fetched iterator and face pointer.
    EXPECT_EQ(mesh->VertexCount(), 2u);
    EXPECT_EQ(mesh->FaceCount(), 1u);
    EXPECT_EQ(PositionOf(*mesh, 1), (Point{4, 5, 6}));
    EXPECT_EQ(mesh->Faces()[1], 1u);
    ASSERT_EQ(mesh->Reserve(1, 1), IFX_OK);  // never shrinks
    EXPECT_EQ(mesh->FaceCapacity(), 10u);
    EXPECT_EQ(mesh->VertexCapacity(), 20u);
}

TEST(W3dCompiledMesh, CopyRangeCopiesSameAndDifferentLayouts) {
    IFXMeshFactory factory;
    std::unique_ptr<CIFXMesh> source(
        MakeMesh(factory, 0x13, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {{0, 1, 2}, {1, 2, 3}}));
    IFXIterator tex;
    source->GetTexCoords(&tex, 0);
    for (std::uint32_t v = 0; v < 4; ++v) {
        // The u value encodes the vertex index, so vertex 3 carries 1.5, the number looked for
        // after the second copy below.
        const float uv[2] = {0.5f * v, 0.25f};
        std::memcpy(tex.pointer + v * tex.stride, uv, 8);
    }

    // A fresh mesh takes the source's layout and the clipped ranges.
    std::unique_ptr<CIFXMesh> fresh(factory.CreateMesh());
    // Both ranges are inclusive, and the last vertex, 100, is clipped to 3. Data keeps its index
    // in the destination: vertex 3 stays vertex 3 and face 1 stays face 1. That is why the
    // capacities must reach 4 and 2 although only three vertices and one face are asked for.
    ASSERT_EQ(fresh->CopyRange(source.get(), 1, 100, 1, 1), IFX_OK);
    EXPECT_GE(fresh->VertexCapacity(), 4u);
    EXPECT_GE(fresh->FaceCapacity(), 2u);
    EXPECT_EQ(PositionOf(*fresh, 3), (Point{3, 3, 3}));
    EXPECT_EQ(fresh->Faces()[3], 1u);
    EXPECT_EQ(fresh->Faces()[5], 3u);

    // Positions only: the common attribute is copied vertex by vertex.
    std::unique_ptr<CIFXMesh> narrow(MakeMesh(factory, 0x11, {{9, 9, 9}, {9, 9, 9}}, {}));
    // The layouts 0x11 and 0x13 have position and one texture set in common, and the normals have
    // no place in the target. Strides of 20 and 32 rule out a single block copy. The target also
    // grows from 2 vertices to 4 to hold the range.
    ASSERT_EQ(narrow->CopyRange(source.get(), 0, 3, 0, 1), IFX_OK);
    EXPECT_EQ(narrow->VertexCapacity(), 4u);
    EXPECT_EQ(PositionOf(*narrow, 2), (Point{2, 2, 2}));
    IFXIterator narrowTex;
    narrow->GetTexCoords(&narrowTex, 0);
    float uv[2];
    std::memcpy(uv, narrowTex.pointer + 3 * narrowTex.stride, 8);
    EXPECT_EQ(uv[0], 1.5f);
    EXPECT_EQ(narrow->Faces()[5], 3u);

    // An empty range and a foreign source copy nothing.
    EXPECT_EQ(narrow->CopyRange(source.get(), 3, 2, 1, 0), IFX_OK);
    // A null source counts as nothing to do here and gives IFX_OK, whereas CopyFrom answers null
    // with IFX_E_INVALID_POINTER.
    EXPECT_EQ(narrow->CopyRange(nullptr, 0, 1, 0, 1), IFX_OK);
}

TEST(W3dCompiledMesh, CopyFromAllocatesMatchesOrCopiesCommonParts) {
    IFXMeshFactory factory;
    std::unique_ptr<CIFXMesh> source(
        MakeMesh(factory, 0x03, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}}));
    // Lowering the count leaves the capacity at 3. The copy below must reproduce both numbers, and
    // vertex 2 must arrive although it lies past the count, so the copying goes by capacity.
    source->SetVertexCount(2);

    std::unique_ptr<CIFXMesh> empty(factory.CreateMesh());
    ASSERT_EQ(empty->CopyFrom(source.get()), IFX_OK);
    EXPECT_EQ(empty->VertexCount(), 2u);
    EXPECT_EQ(empty->VertexCapacity(), 3u);
    EXPECT_EQ(empty->VertexFormat(), 1u);
    EXPECT_EQ(PositionOf(*empty, 2), (Point{0, 0, 1}));

    // Smaller and of another layout: counts fit this mesh, common parts copied.
    std::unique_ptr<CIFXMesh> small(MakeMesh(factory, 0x01, {{7, 7, 7}, {7, 7, 7}}, {}));
    source->SetVertexCount(3);
    // Unlike CopyRange, CopyFrom does not enlarge a mesh that already has storage. The source's 3
    // vertices are cut to the 2 that fit, and its one face is dropped because this mesh has room
    // for none.
    ASSERT_EQ(small->CopyFrom(source.get()), IFX_OK);
    EXPECT_EQ(small->VertexCount(), 2u);
    EXPECT_EQ(small->FaceCount(), 0u);
    EXPECT_EQ(PositionOf(*small, 1), (Point{0, 1, 0}));

    // A mesh that was never allocated is refused as a source with the same result as a null
    // pointer.
    CIFXMesh bare;
    EXPECT_EQ(small->CopyFrom(&bare), IFX_E_INVALID_POINTER);
    EXPECT_EQ(small->CopyFrom(nullptr), IFX_E_INVALID_POINTER);
}

TEST(W3dCompiledMesh, SwappingDiffuseTwiceRestoresColoursAndFlag) {
    IFXMeshFactory factory;
    CIFXMesh* mesh = factory.CreateMesh();
    ASSERT_EQ(mesh->AllocateMesh(0x07, 3, 0), IFX_OK);
    IFXIterator it;
    mesh->GetDiffuse(&it);
    for (std::uint8_t v = 0; v < 3; ++v) {
        const std::uint8_t colour[4] = {v, 10, static_cast<std::uint8_t>(20 + v), 255};
        std::memcpy(it.pointer + v * it.stride, colour, 4);
    }
    // The swap exchanges bytes 0 and 2 of each colour in place, so the iterator taken earlier
    // stays usable. Vertex 2 goes from {2, 10, 22, 255} to {22, 10, 2, 255}.
    ASSERT_EQ(mesh->SwapDiffuseOrder(), IFX_OK);
    EXPECT_EQ(mesh->DiffuseSwapped(), 1u);
    EXPECT_EQ(it.pointer[2 * it.stride], 22);
    EXPECT_EQ(it.pointer[2 * it.stride + 2], 2);
    // Diffuse and specular keep separate swap flags. The diffuse flag is a toggle that records the
    // current byte order, so the second swap has to bring it back to 0.
    EXPECT_EQ(mesh->SpecularSwapped(), 0u);
    mesh->SwapDiffuseOrder();
    EXPECT_EQ(mesh->DiffuseSwapped(), 0u);
    for (std::uint8_t v = 0; v < 3; ++v) {
        EXPECT_EQ(it.pointer[v * it.stride], v);
        EXPECT_EQ(it.pointer[v * it.stride + 2], 20 + v);
    }
    delete mesh;
}

TEST(W3dMeshSet, AllocateClearsAndOwnsMeshes) {
    IFXMeshFactory factory;
    CIFXMeshSet set;
    ASSERT_EQ(set.Allocate(3), IFX_OK);
    EXPECT_EQ(set.MeshCount(), 3u);
    for (std::uint32_t m = 0; m < 3; ++m) {
        EXPECT_EQ(set.Mesh(m), nullptr);
        EXPECT_EQ(set.MaterialId(m), 0u);
        EXPECT_EQ(set.FirstName(m)->GetStoredLength(), 0u);
    }
    EXPECT_EQ(set.NeighbourData(), nullptr);
    // SetMesh takes ownership, which is why the created meshes are not kept or deleted here.
    EXPECT_EQ(set.SetMesh(1, factory.CreateMesh()), IFX_OK);
    EXPECT_EQ(set.SetMesh(1, factory.CreateMesh()), IFX_OK);  // the first is freed
    EXPECT_EQ(set.SetMaterialId(2, 2), IFX_OK);
    EXPECT_EQ(set.MaterialId(2), 2u);
    // Valid indices run from 0 to 2. Index 3 is refused by SetMesh with an error, while the getter
    // has no result code and answers null instead.
    EXPECT_EQ(set.SetMesh(3, nullptr), IFX_E_BAD_INDEX);
    EXPECT_EQ(set.Mesh(3), nullptr);
    ASSERT_EQ(set.Allocate(1), IFX_OK);  // frees the meshes held
    EXPECT_EQ(set.Mesh(0), nullptr);
}

// Brute force: every triangle across the opposite edge, by shared positions.
struct Corner {
    std::uint32_t mesh, face;
    // The order is by mesh and then by face, as std::set needs. Neither comparison includes a
    // corner number, so a Corner identifies a triangle and two corners of the same triangle are
    // equal.
    bool operator<(const Corner& o) const { return mesh != o.mesh ? mesh < o.mesh : face < o.face; }
    bool operator==(const Corner& o) const { return mesh == o.mesh && face == o.face; }
};

// Follows the ring from (mesh, face, corner) and checks it visits exactly the
// triangles sharing that edge, once each, in the expected order when given.
std::vector<Corner> Ring(const CIFXNeighbourData& data, Corner start, int corner) {
    std::vector<Corner> ring{start};
    Corner at = start;
    int k = corner;
    // The limit keeps broken records from looping forever. It also means that a correct ring of
    // more than 100 triangles would be reported as not closing.
    for (int step = 0; step < 100; ++step) {
        const IFXNeighbourRecord& r = data.Records(at.mesh)[at.face];
        const Corner next{r.mesh[k], r.face[k]};
        // The low bits name the corner of the next triangle that lies opposite the same edge. They
        // replace k only after next has been read, because the mesh and face belong to the old
        // corner.
        k = r.cornerFlags[k] & IFX_NEIGHBOUR_CORNER_MASK;
        // The corner must match as well as the triangle, since a ring can only be closed at the
        // edge it began with. A border edge points at itself, so its ring closes at once with a
        // single entry.
        if (next.mesh == start.mesh && next.face == start.face && k == corner)
            return ring;
        ring.push_back(next);
        at = next;
    }
    ADD_FAILURE() << "ring does not close";
    return ring;
}

TEST(W3dNeighbourData, TwoTrianglesShareOneEdge) {
    IFXMeshFactory factory;
    // Position ids by vertex index through a map, or welded: the weld walks a
    // 2 x 2 x 2 grid in cell order, so vertices 1 and 2 get ids 2 and 1.
    CIFXVertexMap identity;
    ASSERT_EQ(identity.AddGroup(4), IFX_OK);
    // Row k holds the single pair of mesh 0 and vertex k, so each vertex is its own position and
    // the position ids equal the vertex indices.
    for (std::uint32_t k = 0; k < 4; ++k) {
        ASSERT_EQ(identity.AllocateRow(0, k, 1), IFX_OK);
        ASSERT_EQ(identity.AppendPair(0, k, 0, k), IFX_OK);
    }
    struct Case {
        const CIFXVertexMap* map;
        std::array<int, 3> directions;  // first's corner 0, second's corner 2, first's corner 1
    };
    for (const Case& c : {Case{&identity, {0, 4, 4}}, Case{nullptr, {4, 0, 4}}}) {
        SCOPED_TRACE(c.map != nullptr ? "map" : "weld");
        CIFXMeshSet set;
        ASSERT_EQ(set.Allocate(1), IFX_OK);
        // Triangles (0,1,2) and (2,1,3) share edge 1-2.
        set.SetMesh(0, MakeMesh(factory, 0x01, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                {{0, 1, 2}, {2, 1, 3}}));
        ASSERT_EQ(set.BuildNeighbourData(c.map), IFX_OK);
        const CIFXNeighbourData* data = set.NeighbourData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->MeshSet(), &set);
        const IFXNeighbourRecord* r = data->Records(0);
        // Edge 1-2 is opposite corner 0 of the first and corner 2 of the second.
        EXPECT_EQ(r[0].face[0], 1u);
        // The low two bits give the corner in the neighbouring triangle, so the two records must
        // name each other's corners: 2 here and 0 in the other direction.
        EXPECT_EQ(r[0].cornerFlags[0] & 3, 2);
        EXPECT_EQ(r[1].face[2], 0u);
        EXPECT_EQ(r[1].cornerFlags[2] & 3, 0);
        // Bit 4 is set when the edge, taken from corner k + 1 to corner k + 2, runs from the
        // higher position id to the lower. With the map, 1 to 2 gives 0 and 2 to 1 gives 4. The
        // weld exchanges those two ids and so exchanges the results. Edge 2 to 0 descends in both
        // cases, hence 4 twice.
        EXPECT_EQ(r[0].cornerFlags[0] & 4, c.directions[0]);
        EXPECT_EQ(r[1].cornerFlags[2] & 4, c.directions[1]);
        EXPECT_EQ(r[0].cornerFlags[1] & 4, c.directions[2]);
        // Border edges point at the triangle itself, at the same corner.
        for (int k : {1, 2}) {
            EXPECT_EQ(r[0].face[k], 0u);
            EXPECT_EQ(r[0].cornerFlags[k] & 3, k);
        }
        EXPECT_EQ(r[0].faceFlags, 0);
    }
}

TEST(W3dNeighbourData, FinRingFollowsEntryOrder) {
    IFXMeshFactory factory;
    CIFXMeshSet set;
    ASSERT_EQ(set.Allocate(1), IFX_OK);
    // Four triangles round the edge 0-1, entered in the order 0, 1, 2, 3.
    set.SetMesh(0, MakeMesh(factory, 0x01,
                            {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                            {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {5, 0, 1}}));
    ASSERT_EQ(set.BuildNeighbourData(nullptr), IFX_OK);
    const CIFXNeighbourData& data = *set.NeighbourData();
    // The shared edge 0-1 lies opposite corner 2 of the first triangle, so the walk begins there.
    // More than two triangles may meet at an edge, and the second one runs along it in the
    // opposite direction, yet all belong to one ring.
    const std::vector<Corner> ring = Ring(data, {0, 0}, 2);
    ASSERT_EQ(ring.size(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(ring[i].face, i);
    // The last of the ring points back to the first, at its corner.
    const IFXNeighbourRecord& last = data.Records(0)[3];
    // In the triangle (5, 0, 1) the edge 0-1 lies opposite corner 0, unlike the other three, so
    // slot 0 is the one that continues the ring.
    EXPECT_EQ(last.face[0], 0u);
    EXPECT_EQ(last.cornerFlags[0] & 3, 2);
}

TEST(W3dNeighbourData, WeldedPositionsJoinMeshes) {
    IFXMeshFactory factory;
    CIFXMeshSet set;
    ASSERT_EQ(set.Allocate(2), IFX_OK);
    // The two meshes have different layouts, with strides of 24 and 12 bytes, so the weld has to
    // read positions through each mesh's own stride.
    set.SetMesh(0, MakeMesh(factory, 0x03, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    // The second mesh repeats vertices 1 and 2 of the first (in another order).
    set.SetMesh(1, MakeMesh(factory, 0x01, {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}}));
    ASSERT_EQ(set.BuildNeighbourData(nullptr), IFX_OK);
    const CIFXNeighbourData& data = *set.NeighbourData();
    // The common edge joins (1,0,0) and (0,1,0). It lies opposite corner 0 of the first triangle
    // and corner 2 of the second, so those two slots must point at each other.
    EXPECT_EQ(data.Records(0)[0].mesh[0], 1u);
    EXPECT_EQ(data.Records(0)[0].face[0], 0u);
    EXPECT_EQ(data.Records(1)[0].mesh[2], 0u);
    EXPECT_EQ(data.Records(1)[0].cornerFlags[2] & 3, 0);
    EXPECT_EQ(data.Records(1)[0].mesh[0], 1u);  // border
}

TEST(W3dNeighbourData, MapDecidesWhichVerticesShareAPosition) {
    IFXMeshFactory factory;
    CIFXMeshSet set;
    ASSERT_EQ(set.Allocate(2), IFX_OK);
    // Same coordinates, but the map says the meshes meet nowhere.
    set.SetMesh(0, MakeMesh(factory, 0x01, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    set.SetMesh(1, MakeMesh(factory, 0x01, {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}}));
    CIFXVertexMap apart;
    ASSERT_EQ(apart.AddGroup(3), IFX_OK);
    ASSERT_EQ(apart.AddGroup(3), IFX_OK);
    // There is one group for each mesh, and each row lists just one vertex. No position is then
    // shared between the meshes, whatever the coordinates say.
    for (std::uint32_t g = 0; g < 2; ++g)
        for (std::uint32_t k = 0; k < 3; ++k) {
            ASSERT_EQ(apart.AllocateRow(g, k, 1), IFX_OK);
            ASSERT_EQ(apart.AppendPair(g, k, g, k), IFX_OK);
        }
    EXPECT_EQ(apart.AppendPair(0, 0, 0, 0), IFX_E_BAD_INDEX);  // row is full
    ASSERT_EQ(set.BuildNeighbourData(&apart), IFX_OK);
    // Each triangle names its own mesh across the edge, which marks it as a border. Welding would
    // have joined them here, so the map takes the place of the coordinates.
    EXPECT_EQ(set.NeighbourData()->Records(0)[0].mesh[0], 0u);
    EXPECT_EQ(set.NeighbourData()->Records(1)[0].mesh[2], 1u);

    // One group whose positions list vertices of both meshes.
    CIFXVertexMap joined;
    ASSERT_EQ(joined.AddGroup(4), IFX_OK);
    // Each row is one position. Rows 1 and 2 list vertices 1 and 2 of mesh 0 together with
    // vertices 1 and 0 of mesh 1, so the edge between these two positions belongs to both
    // triangles.
    const std::vector<std::vector<CIFXVertexMap::Pair>> rows = {
        {{0, 0}}, {{0, 1}, {1, 1}}, {{0, 2}, {1, 0}}, {{1, 2}}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        ASSERT_EQ(joined.AllocateRow(0, k, static_cast<std::uint32_t>(rows[k].size())), IFX_OK);
        for (const auto& p : rows[k])
            ASSERT_EQ(joined.AppendPair(0, k, p.mesh, p.vertex), IFX_OK);
    }
    EXPECT_EQ(joined.PairCount(0, 1), 2u);
    // Building again on the same set replaces the earlier result, and the same two slots now lead
    // to the other mesh.
    ASSERT_EQ(set.BuildNeighbourData(&joined), IFX_OK);
    EXPECT_EQ(set.NeighbourData()->Records(0)[0].mesh[0], 1u);
    EXPECT_EQ(set.NeighbourData()->Records(1)[0].mesh[2], 0u);
}

TEST(W3dNeighbourData, RingsMatchBruteForceOnAGrid) {
    IFXMeshFactory factory;
    CIFXMeshSet set;
    ASSERT_EQ(set.Allocate(2), IFX_OK);
    // A 5 x 5 grid split between two meshes by column, vertices repeated.
    const int n = 5;
    // Both meshes receive all 36 grid points, but mesh 0 gets the cells of columns 0 and 1, 20
    // triangles, and mesh 1 the other 30. The seam at x = 2 can only be joined through equal
    // positions.
    for (std::uint32_t m = 0; m < 2; ++m) {
        std::vector<Point> points;
        std::vector<Triangle> triangles;
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x)
                points.push_back({static_cast<float>(x), static_cast<float>(y), 0.0f});
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if ((x < 2) != (m == 0))
                    continue;
                // With rows of 6 points, the cell at x = 1, y = 0 has a = 1, b = 2, c = 7 and d =
                // 8. Its two triangles share the diagonal from a to d.
                const std::uint32_t a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                triangles.push_back({a, b, d});
                triangles.push_back({a, d, c});
            }
        set.SetMesh(m, MakeMesh(factory, 0x01, points, triangles));
    }
    ASSERT_EQ(set.BuildNeighbourData(nullptr), IFX_OK);
    const CIFXNeighbourData& data = *set.NeighbourData();
    // Names the edge opposite corner k by its two end points, smaller first, so that its direction
    // does not matter. Coordinates are compared rather than indices because the meshes number
    // their vertices separately, and exact comparison works since they are small whole numbers.
    auto key = [&](std::uint32_t m, std::uint32_t t, int k) {
        const std::uint32_t* f = set.Mesh(m)->Faces() + 3 * t;
        const Point p = PositionOf(*set.Mesh(m), f[(k + 1) % 3]);
        const Point q = PositionOf(*set.Mesh(m), f[(k + 2) % 3]);
        return p < q ? std::make_pair(p, q) : std::make_pair(q, p);
    };
    for (std::uint32_t m = 0; m < 2; ++m)
        for (std::uint32_t t = 0; t < set.Mesh(m)->FaceCount(); ++t)
            for (int k = 0; k < 3; ++k) {
                std::set<Corner> expected;
                for (std::uint32_t m2 = 0; m2 < 2; ++m2)
                    for (std::uint32_t t2 = 0; t2 < set.Mesh(m2)->FaceCount(); ++t2)
                        for (int k2 = 0; k2 < 3; ++k2)
                            if (key(m2, t2, k2) == key(m, t, k))
                                expected.insert({m2, t2});
                const std::vector<Corner> ring = Ring(data, {m, t}, k);
                EXPECT_EQ(std::set<Corner>(ring.begin(), ring.end()), expected);
                // The set comparison alone would hide a triangle visited twice; equal sizes rule
                // that out.
                EXPECT_EQ(ring.size(), expected.size());
            }
}

TEST(W3dNeighbourData, BadFaceIndexIsRefusedAndNothingIsAttached) {
    IFXMeshFactory factory;
    CIFXMeshSet set;
    ASSERT_EQ(set.Allocate(1), IFX_OK);
    set.SetMesh(0, MakeMesh(factory, 0x01, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    ASSERT_EQ(set.BuildNeighbourData(nullptr), IFX_OK);
    const CIFXNeighbourData* before = set.NeighbourData();
    // The mesh has vertices 0 to 2, so 3 is the first index out of range.
    set.Mesh(0)->Faces()[2] = 3;
    EXPECT_EQ(set.BuildNeighbourData(nullptr), IFX_E_INVALID_VALUE);
    // A refused build leaves the earlier neighbour data attached, still at the same address.
    EXPECT_EQ(set.NeighbourData(), before);
    set.Mesh(0)->SetFaceCount(2);  // past the capacity
    EXPECT_EQ(set.BuildNeighbourData(nullptr), IFX_E_INVALID_VALUE);
}

TEST(W3dNeighbourData, RecordsCoverFaceCapacityAndEmptySets) {
    IFXMeshFactory factory;
    CIFXMeshSet set;
    ASSERT_EQ(set.Allocate(2), IFX_OK);
    // The second triangle is there to give the mesh a face capacity of 2; the count is lowered to
    // 1 right after.
    CIFXMesh* mesh = MakeMesh(factory, 0x01, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 0, 0}});
    mesh->SetFaceCount(1);  // a lower resolution
    set.SetMesh(0, mesh);
    ASSERT_EQ(set.BuildNeighbourData(nullptr), IFX_OK);
    // Records are sized by capacity and not by count, so raising the count again up to the
    // capacity stays within them. The record past the count remains zero, and a mesh slot left
    // empty gets no records.
    EXPECT_EQ(set.NeighbourData()->RecordCount(0), 2u);
    EXPECT_EQ(set.NeighbourData()->RecordCount(1), 0u);
    EXPECT_EQ(set.NeighbourData()->Records(0)[1].cornerFlags[0], 0);
    // This set was never allocated, and building on it still succeeds and attaches data for zero
    // meshes.
    CIFXMeshSet empty;
    EXPECT_EQ(empty.BuildNeighbourData(nullptr), IFX_OK);
    EXPECT_EQ(empty.NeighbourData()->MeshCount(), 0u);
}

TEST(W3dNeighbourData, LargeFanRoundOneVertex) {
    // 70,000 triangles round vertex 0: every spoke but the two outer ones is
    // shared by consecutive triangles.
    const std::uint32_t count = 70000;
    std::vector<Point> points{{0, 0, 0}};
    std::vector<Triangle> triangles;
    for (std::uint32_t i = 0; i <= count; ++i) {
        // The fan spans 6 radians, short of a full turn of about 6.28, so the last rim point does
        // not meet the first and both outer spokes stay borders. Neighbouring rim points are under
        // 0.0001 apart and must not be welded together.
        const float angle = 6.0f * static_cast<float>(i) / count;
        points.push_back({std::cos(angle), std::sin(angle), 0.0f});
    }
    for (std::uint32_t i = 1; i <= count; ++i)
        triangles.push_back({0, i, i + 1});
    IFXMeshFactory factory;
    CIFXMeshSet set;
    ASSERT_EQ(set.Allocate(1), IFX_OK);
    set.SetMesh(0, MakeMesh(factory, 0x01, points, triangles));
    ASSERT_EQ(set.BuildNeighbourData(nullptr), IFX_OK);
    const IFXNeighbourRecord* r = set.NeighbourData()->Records(0);
    for (std::uint32_t t = 0; t < count; ++t) {
        // Spoke 0 -> t+2 lies opposite corner 1, spoke 0 -> t+1 opposite corner 2.
        EXPECT_EQ(r[t].face[1], t + 1 < count ? t + 1 : t);
        EXPECT_EQ(r[t].face[2], t > 0 ? t - 1 : t);
        EXPECT_EQ(r[t].face[0], t);  // rim
        // Stops at the first bad triangle; a systematic error would otherwise print up to 210,000
        // failures.
        if (::testing::Test::HasFailure())
            break;
    }
}

}  // namespace
