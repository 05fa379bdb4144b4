/*
 * Components made by IFXCreateComponent are driven through their interfaces and checked for face
 * layout, index bounds, weights, reference counts and changes of resolution. The mesh tests
 * allocate from an AuthorMeshSizes and then look at faces through FaceRef. StripFixture joins a
 * mesh, its group and a set of update records, so that applying a resolution can be checked on the
 * mesh. References are released by hand, in the tests or in the fixture's destructor.
 */
#include "converters/w3d/author/AuthorUpdateRecordGroupInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The caller owns the returned reference. EXPECT_EQ is used because the ASSERT macros return
// without a value and so do not compile in a function that returns one.
AuthorMeshInterface* NewMesh() {
    AuthorMeshInterface* mesh = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXAuthorMesh, IID_AuthorMeshInterface, &mesh), IFX_OK);
    return mesh;
}

TEST(W3dAuthorMesh, FaceLayoutFollowsTheSizes) {
    struct Case {
        std::uint32_t positions, normals, texCoords;
        std::uint8_t layers;
        std::uint32_t cornerData, faceData;
        std::uint32_t materialOffset, recordSize, texOffset;
    };
    // Offsets are in bytes, and an attribute takes three 4-byte corner indices, 12 in all. In the
    // first row texture indices start at 12 + 12 = 24, the material id at 36, and the record ends
    // at 40. In the last row the material id ends at 28, and the 16 bytes up to 44 fit three
    // corner indices and one face index.
    const Case cases[] = {
        {4, 4, 4, 1, 0, 0, 36, 40, 24},  // positions, normals, one texture layer
        {0, 0, 0, 0, 0, 0, 0, 4, 0},     // nothing but the material id
        {4, 0, 4, 1, 0, 0, 24, 28, 12},  // no normals: the texture indices move up
        {4, 4, 0, 1, 2, 3, 24, 44, 0},   // an empty layer takes no room; corner and face data follow
    };
    for (const Case& c : cases) {
        AuthorMeshInterface* mesh = NewMesh();
        AuthorMeshSizes sizes;
        sizes.positionCount = c.positions;
        sizes.normalCount = c.normals;
        sizes.faceCount = 2;
        sizes.textureLayerCount = c.layers;
        sizes.texCoordCounts[0] = c.texCoords;
        sizes.cornerDataCount = c.cornerData;
        sizes.cornerDataSize = 8;
        sizes.faceDataCount = c.faceData;
        sizes.faceDataSize = 4;
        ASSERT_EQ(mesh->Allocate(&sizes), IFX_OK);
        FaceRef f;
        ASSERT_EQ(mesh->FaceAt(1, &f), IFX_OK);
        EXPECT_EQ(f.layout->materialId, c.materialOffset);
        EXPECT_EQ(f.layout->recordSize, c.recordSize);
        // Without a filled texture layer there is no offset to compare, and the 0 in the table is
        // only a filler.
        if (c.texCoords && c.layers) {
            EXPECT_EQ(f.layout->texCoordIndices[0], c.texOffset);
        }
        mesh->Release();
    }
}

TEST(W3dAuthorMesh, FaceAtChecksTheCurrentCount) {
    AuthorMeshInterface* mesh = NewMesh();
    FaceRef f;
    // Before Allocate there are no faces, so even index 0 is refused.
    EXPECT_EQ(mesh->FaceAt(0, &f), IFX_E_INVALID_VALUE);
    AuthorMeshSizes sizes;
    sizes.positionCount = 3;
    sizes.faceCount = 2;
    ASSERT_EQ(mesh->Allocate(&sizes), IFX_OK);
    EXPECT_EQ(mesh->FaceAt(1, &f), IFX_OK);
    EXPECT_EQ(mesh->FaceAt(2, &f), IFX_E_INVALID_VALUE);
    // Lowering the count hides faces that were allocated: index 0 worked under a count of 2 and is
    // now out of range.
    mesh->SetFaceCount(0);
    EXPECT_EQ(mesh->FaceAt(0, &f), IFX_E_INVALID_VALUE);
    mesh->Release();
}

TEST(W3dAuthorMesh, RefusesMoreLayersThanItHolds) {
    AuthorMeshInterface* mesh = NewMesh();
    AuthorMeshSizes sizes;
    sizes.positionCount = 3;
    sizes.faceCount = 1;
    sizes.textureLayerCount = 17;
    // With 17 texture layers Allocate has to refuse, and the face count of 0 shows that the
    // request for one face was not carried out.
    EXPECT_EQ(mesh->Allocate(&sizes), IFX_E_INVALID_VALUE);
    EXPECT_EQ(mesh->FaceCount(), 0u);
    // Reset to a valid number so that the colour layers alone can cause the next refusal.
    sizes.textureLayerCount = 0;
    sizes.colourLayerCount = 200;
    EXPECT_EQ(mesh->Allocate(&sizes), IFX_E_INVALID_VALUE);
    mesh->Release();
}

TEST(W3dAuthorMesh, UsedMaterialsCountDistinctIdsOfAnySize) {
    struct Case {
        std::vector<std::uint32_t> ids;
        std::uint32_t used;
    };
    // Repeats count once and gaps not at all: 0, 2, 2, 5 gives 3. The last list has ids far above
    // its number of faces, and its second 1024 adds nothing, so 4 remain.
    const Case cases[] = {{{0, 2, 2, 5}, 3}, {{7}, 1}, {{0, 1024, 5000, 1024, 70000}, 4}};
    for (const Case& c : cases) {
        AuthorMeshInterface* mesh = NewMesh();
        AuthorMeshSizes sizes;
        sizes.positionCount = 3;
        sizes.faceCount = static_cast<std::uint32_t>(c.ids.size());
        ASSERT_EQ(mesh->Allocate(&sizes), IFX_OK);
        for (std::uint32_t i = 0; i < sizes.faceCount; ++i) {
            FaceRef f;
            ASSERT_EQ(mesh->FaceAt(i, &f), IFX_OK);
            // Material() gives a reference into the face's record, so this assignment is what
            // UsedMaterialCount later sees.
            f.Material() = c.ids[i];
        }
        EXPECT_EQ(mesh->UsedMaterialCount(), c.used);
        mesh->Release();
    }
}

TEST(W3dAuthorMesh, FlagsAndWeights) {
    AuthorMeshInterface* mesh = NewMesh();
    AuthorMeshSizes sizes;
    sizes.positionCount = 3;
    sizes.faceCount = 1;
    EXPECT_EQ(mesh->Allocate(&sizes), IFX_OK);
    // Flags and weights exist only if the sizes ask for them; without that both calls report
    // IFX_E_NOT_INITIALIZED.
    EXPECT_EQ(mesh->SetPositionFlag(0, 1), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(mesh->AllocateWeights(0, 2), IFX_E_NOT_INITIALIZED);
    sizes.hasWeights = 1;
    sizes.hasPositionFlags = 1;
    // The same mesh is allocated a second time, now with both parts switched on.
    ASSERT_EQ(mesh->Allocate(&sizes), IFX_OK);
    EXPECT_EQ(mesh->SetPositionFlag(2, 9), IFX_OK);
    // Three positions make 2 the last valid index. Setting a flag at 3 is refused, and reading
    // there gives 0.
    EXPECT_EQ(mesh->SetPositionFlag(3, 9), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(mesh->PositionFlag(2), 9);
    EXPECT_EQ(mesh->PositionFlag(3), 0);
    EXPECT_EQ(mesh->FlaggedPositionCount(), 1u);

    EXPECT_EQ(mesh->AllocateWeights(3, 1), IFX_E_INVALID_VALUE);
    // Position 1 gets room for two weights, so slots 0 and 1 are valid and slot 2 is refused
    // below.
    ASSERT_EQ(mesh->AllocateWeights(1, 2), IFX_OK);
    EXPECT_EQ(mesh->SetWeight(1, 1, 4, 0.25f), IFX_OK);
    EXPECT_EQ(mesh->SetWeight(1, 2, 4, 0.25f), IFX_E_INVALID_VALUE);
    // The values 77 and 9 could not come from the mesh, so they show whether CopyWeights wrote
    // anything.
    std::array<std::int32_t, 2> bones{77, 77};
    std::array<float, 2> weights{9, 9};
    // Room for one entry is too little for the two stored, and the call must leave the bone array
    // untouched.
    EXPECT_EQ(mesh->CopyWeights(1, 1, bones.data(), weights.data()), IFX_E_INVALID_VALUE);
    EXPECT_EQ(bones[0], 77);
    ASSERT_EQ(mesh->CopyWeights(1, 2, bones.data(), weights.data()), IFX_OK);
    // Slot 0 was never set and reads as bone -1 with weight 0; slot 1 holds what SetWeight stored.
    EXPECT_EQ(bones, (std::array<std::int32_t, 2>{-1, 4}));
    EXPECT_EQ(weights, (std::array<float, 2>{0.0f, 0.25f}));
    mesh->Release();
}

TEST(W3dAuthorMeshGroup, HoldsReferencesAndRefusesWithoutAllocate) {
    AuthorMeshGroupInterface* group = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface, &group), IFX_OK);
    AuthorMeshInterface* mesh = NewMesh();
    // SetMesh signals refusal by returning null, here because the group has no slots yet and below
    // because index 2 lies beyond its two.
    EXPECT_EQ(group->SetMesh(0, mesh), nullptr);
    ASSERT_EQ(group->Allocate(2), IFX_OK);
    EXPECT_EQ(group->SetMesh(2, mesh), nullptr);
    EXPECT_EQ(group->SetMesh(1, mesh), mesh);
    EXPECT_EQ(group->MeshAt(0), nullptr);
    AuthorMeshInterface* back = group->MeshAt(1);
    EXPECT_EQ(back, mesh);
    // MeshAt handed out a reference of its own, which has to be given back before the count is
    // checked.
    back->Release();
    // Once the test's own reference is gone, the one left is the group's.
    EXPECT_EQ(mesh->Release(), 1u);  // the group still holds it
    group->Release();
}

// A strip of two triangles grown from 2 to 4 positions: record 2 adds face 0,
// record 3 adds face 1 and moves corner 1 of face 0 from position 1 to 3.
struct StripFixture {
    AuthorMeshGroupInterface* group = nullptr;
    AuthorMeshInterface* mesh = nullptr;
    AuthorUpdateRecordGroupInterface* records = nullptr;

    StripFixture() {
        EXPECT_EQ(IFXCreateComponent(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface, &group), IFX_OK);
        mesh = NewMesh();
        AuthorMeshSizes sizes;
        sizes.positionCount = 4;
        sizes.faceCount = 2;
        sizes.normalCount = 4;
        EXPECT_EQ(mesh->Allocate(&sizes), IFX_OK);
        // These are the corners at full resolution: corner 1 of face 0 already names position 3,
        // the state after record 3.
        const std::uint32_t faces[2][3] = {{0, 3, 2}, {1, 3, 0}};
        for (std::uint32_t i = 0; i < 2; ++i) {
            FaceRef f;
            EXPECT_EQ(mesh->FaceAt(i, &f), IFX_OK);
            for (int c = 0; c < 3; ++c)
                f.Positions()[c] = f.Normals()[c] = faces[i][c];
            f.Material() = 0;
        }
        EXPECT_EQ(group->Allocate(1), IFX_OK);
        group->SetMesh(0, mesh);
        EXPECT_EQ(IFXCreateComponent(CID_CIFXAuthorUpdateRecordGroup, IID_AuthorUpdateRecordGroupInterface, &records),
                  IFX_OK);
        // Four records, one per position, share a pool of three face updates.
        EXPECT_EQ(records->Allocate(4, 3), IFX_OK);
        records->RecordAt(2)->facesAdded = 1;
        records->RecordAt(3)->facesAdded = 1;
        // The count has to be set before AssignFaceUpdates, which uses it to decide how many
        // updates from the pool the record gets.
        records->RecordAt(3)->faceUpdateCount = 3;
        EXPECT_EQ(records->AssignFaceUpdates(2), IFX_OK);
        EXPECT_EQ(records->AssignFaceUpdates(3), IFX_OK);
        FaceUpdate* u = records->RecordAt(3)->faceUpdates;
        // The 1 and the 3 ahead of the kind are the corner's position before and after the record.
        u[0] = FaceUpdate{0, 1, 0, 1, 3, IFX_UPDATE_POSITION};
        u[1] = FaceUpdate{0, 1, 0, 1, 3, 0};  // kind 0 does nothing
        u[2] = FaceUpdate{0, 2, 0, 2, 1, 4};  // nor does kind 4
        // Start at full resolution.
        mesh->SetFaceCount(2);
    }
    ~StripFixture() {
        records->Release();
        mesh->Release();
        group->Release();
    }
    // Reads through FaceAt, so the face must lie within the mesh's current face count.
    std::uint32_t Corner(std::uint32_t face, int c) {
        FaceRef f;
        EXPECT_EQ(mesh->FaceAt(face, &f), IFX_OK);
        return f.Positions()[c];
    }
};

TEST(W3dAuthorUpdateRecords, ApplyResolutionMovesCountsAndCorners) {
    StripFixture s;
    // Going from 4 to 3 undoes record 3: one position and one face fewer, and corner 1 of face 0
    // returns from 3 to 1.
    EXPECT_EQ(s.records->ApplyResolution(s.group, 3), 3u);
    EXPECT_EQ(s.mesh->PositionCount(), 3u);
    EXPECT_EQ(s.mesh->FaceCount(), 1u);
    EXPECT_EQ(s.Corner(0, 1), 1u);
    EXPECT_EQ(s.Corner(0, 2), 2u);  // kind 4 left it alone
    // At 0 record 2 is undone as well, which takes away the last face.
    EXPECT_EQ(s.records->ApplyResolution(s.group, 0), 0u);
    EXPECT_EQ(s.mesh->FaceCount(), 0u);
    // Above the record count the climb stops at the record count.
    EXPECT_EQ(s.records->ApplyResolution(s.group, 9), 4u);
    EXPECT_EQ(s.mesh->PositionCount(), 4u);
    EXPECT_EQ(s.mesh->FaceCount(), 2u);
    // Climbing applies record 3 again, so the corner is back at 3.
    EXPECT_EQ(s.Corner(0, 1), 3u);
}

TEST(W3dAuthorUpdateRecords, RecordsCannotTakeMoreUpdatesThanAllocated) {
    AuthorUpdateRecordGroupInterface* records = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXAuthorUpdateRecordGroup, IID_AuthorUpdateRecordGroupInterface, &records),
              IFX_OK);
    // Two records want two updates each from a pool of three. The first takes two, the one left is
    // too few for the second, and its pointer stays null.
    ASSERT_EQ(records->Allocate(2, 3), IFX_OK);
    records->RecordAt(0)->faceUpdateCount = 2;
    records->RecordAt(1)->faceUpdateCount = 2;
    EXPECT_EQ(records->AssignFaceUpdates(0), IFX_OK);
    EXPECT_EQ(records->AssignFaceUpdates(1), IFX_E_INVALID_VALUE);
    EXPECT_EQ(records->RecordAt(1)->faceUpdates, nullptr);
    // With two records, index 2 is the first invalid one: RecordAt gives null for it, and
    // AssignFaceUpdates returns an error for an index out of range.
    EXPECT_EQ(records->RecordAt(2), nullptr);
    EXPECT_EQ(records->AssignFaceUpdates(5), IFX_E_INVALID_VALUE);
    records->Release();
}

} // namespace
