/*
 * Runs small fixture meshes through the geometry compiler and checks the model resources that come
 * out, then the model node that uses them and the conversions between mesh forms. A Scene supplies
 * the started core services, the scene graph and an initialized compiler, while GroupOf turns a
 * fixture into the group the compiler takes. From the resource the tests reach its update holder,
 * mesh data and style palette. References are counted by hand, so a test releases its own
 * references once an object has been handed to a group or palette.
 */
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXNeighbourHolder.h"
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/scene/GeomCompilerInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/author/IFXMeshConversion.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/ModelDataInterface.h"
#include "converters/w3d/scene/ModelInterface.h"
#include "converters/w3d/scene/ModelResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/resources/StyleInterface.h"
#include "converters/w3d/tests/W3dMeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The set-up order matters: the graph comes from the started core, and the compiler is initialized
// with the graph. The destructor releases them in reverse. The constructor uses EXPECT because the
// ASSERT macros return from the function, which a constructor does not allow.
struct Scene {
    CoreServicesInterface* core = nullptr;
    SceneGraphInterface* graph = nullptr;
    GeomCompilerInterface* compiler = nullptr;
    Scene() {
        EXPECT_EQ(IFXCreateComponent(CID_CIFXCoreServices, IID_CoreServicesInterface, &core), IFX_OK);
        EXPECT_EQ(core->StartUp(), IFX_OK);
        EXPECT_EQ(core->GetSceneGraph(IID_SceneGraphInterface, reinterpret_cast<void**>(&graph)), IFX_OK);
        EXPECT_EQ(IFXCreateComponent(CID_CIFXAuthorGeomCompiler, IID_GeomCompilerInterface, &compiler), IFX_OK);
        EXPECT_EQ(compiler->Initialize(graph), IFX_OK);
    }
    ~Scene() {
        IFXRelease(compiler);
        IFXRelease(graph);
        IFXRelease(core);
    }
};

// A group of one authoring mesh per fixture, material ids as the fixtures give.
AuthorMeshGroupInterface* GroupOf(const Imesh& mesh) {
    AuthorMeshGroupInterface* group = nullptr;
    EXPECT_EQ(IFXImeshToAuthorGroup(mesh, false, &group), IFX_OK);
    return group;
}

// Default parameters with only the normal settings changed. The other tests pass null parameters
// instead.
MultiResolutionParams ExporterParams() {
    MultiResolutionParams p;
    SetMultiResolutionNormals(&p, 1, 75.0f);
    return p;
}

TEST(W3dGeomCompiler, BuildsAResourceWithEveryResolution) {
    Scene s;
    AuthorMeshGroupInterface* group = GroupOf(w3dtest::UvSphere(3, 4));  // 10 positions
    const MultiResolutionParams params = ExporterParams();
    ModelResourceInterface* resource = nullptr;
    ASSERT_EQ(s.compiler->CompileDefault(group, &params, nullptr, &resource), IFX_OK);
    std::uint32_t count = 0;
    ASSERT_EQ(resource->GetResolutionCount(&count), IFX_OK);
    // One resolution per position: the top, two rings of four and the bottom. The second texture
    // coordinates along the seam do not add to the count.
    EXPECT_EQ(count, 10u);
    CIFXUpdateSetHolder* holder = nullptr;
    CIFXNeighbourHolder* neighbours = nullptr;
    ASSERT_EQ(resource->GetUpdateSetHolder(&holder), IFX_OK);
    ASSERT_EQ(resource->GetNeighbourHolder(&neighbours), IFX_OK);
    // A new resource starts at full resolution.
    EXPECT_EQ(holder->GetResolution(), 10u);

    // The default style: one layer per compiled mesh, all shader 0.
    PaletteInterface* styles = nullptr;
    ASSERT_EQ(resource->GetStylePalette(&styles), IFX_OK);
    IFXString name;
    ASSERT_EQ(styles->GetName(0, &name), IFX_OK);
    EXPECT_STREQ(name.Raw(), "default");
    StyleInterface* style = nullptr;
    ASSERT_EQ(resource->GetStyle(0, &style), IFX_OK);
    // Starts at a value other than the expected 0, so a call that succeeds without writing is
    // noticed.
    std::uint32_t shader = 9;
    EXPECT_EQ(style->GetShaderId(0, &shader), IFX_OK);
    EXPECT_EQ(shader, 0u);
    style->Release();
    styles->Release();

    // Resolution: 0.55 of 10 is 5, and the data is told so.
    ModelDataInterface* data = resource->GetModelData();
    // Cleared so that the flags read below can only come from the SetResolution calls in between.
    data->SetChangeFlags(0);
    // A fraction above 1 is refused and leaves the current one at 1.0.
    EXPECT_EQ(resource->SetResolution(1.5f), IFX_E_INVALID_VALUE);
    float fraction = 0;
    resource->GetResolution(&fraction);
    EXPECT_EQ(fraction, 1.0f);
    EXPECT_EQ(resource->SetResolution(0.55f), IFX_OK);
    EXPECT_EQ(holder->GetResolution(), 5u);
    EXPECT_EQ(data->GetChangeFlags(), 0x20u);
    data->SetChangeFlags(0);
    // Half of 10 is 5 again, so the holder stays where it is and no change is flagged, although
    // the fraction differs from 0.55.
    EXPECT_EQ(resource->SetResolution(0.5f), IFX_OK);
    EXPECT_EQ(data->GetChangeFlags(), 0u);
    EXPECT_EQ(resource->SetResolution(1.0f), IFX_OK);

    // Bounds of the full sphere: centre 0, radius 1.
    float sphere[4] = {};
    ASSERT_EQ(data->GetBounds(sphere), IFX_OK);
    EXPECT_NEAR(sphere[3], 1.0f, 1e-5f);
    // The sphere is stored as centre x, y, z and then radius; the poles at z = 1 and z = -1 put
    // the centre at 0.
    EXPECT_NEAR(sphere[2], 0.0f, 1e-5f);
    const float* volumes = nullptr;
    ASSERT_EQ(data->GetVolumes(&volumes), IFX_OK);
    EXPECT_GT(volumes[0], 0.5f);  // an octahedron-like sphere of radius 1
    // The unit ball has a volume of about 4.189, and a mesh with its corners on that ball cannot
    // exceed it.
    EXPECT_LT(volumes[0], 4.19f);
    data->Release();

    // Binding again empties the model.
    ASSERT_EQ(resource->BindSceneGraph(s.graph), IFX_OK);
    data = resource->GetModelData();
    // A non-null start value shows that GetMeshSet really writes null. The pointer is only
    // compared, not followed.
    CIFXMeshSet* set = reinterpret_cast<CIFXMeshSet*>(1);
    data->GetMeshSet(&set);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(resource->GetResolutionCount(&count), IFX_E_NOT_INITIALIZED);
    data->Release();
    resource->Release();
    group->Release();
}

TEST(W3dGeomCompiler, JoinsTheMeshesOfAGroup) {
    Scene s;
    // Two meshes: a tetrahedron (4 positions) and a moved grid (9 positions),
    // materials 0 and 1 as their places in the group.
    Imesh grid = w3dtest::Grid(2);
    // Positions are x, y, z triples, so a stride of 3 moves x alone and the grid then spans 5 to
    // 6.
    for (std::size_t i = 0; i < grid.positions.size(); i += 3)
        grid.positions[i] += 5.0f;
    AuthorMeshGroupInterface* a = GroupOf(w3dtest::Tetrahedron());
    AuthorMeshGroupInterface* b = GroupOf(grid);
    AuthorMeshInterface* second = b->MeshAt(0);
    // The fixture gives each face material 0. FaceAt points ref at the stored face, so the
    // assignment changes the mesh itself.
    for (std::uint32_t f = 0; f < second->FaceCount(); ++f) {
        FaceRef ref;
        second->FaceAt(f, &ref);
        ref.Material() = 1;
    }
    AuthorMeshGroupInterface* group = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface, &group), IFX_OK);
    group->Allocate(2);
    AuthorMeshInterface* first = a->MeshAt(0);
    group->SetMesh(0, first);
    group->SetMesh(1, second);
    // The group holds its own references by now, so the local ones can go before compiling.
    first->Release();
    second->Release();
    ModelResourceInterface* resource = nullptr;
    ASSERT_EQ(s.compiler->Compile(group, nullptr, nullptr, nullptr, &resource), IFX_OK);
    std::uint32_t count = 0;
    resource->GetResolutionCount(&count);
    // The resolutions of both meshes add up: 4 positions and 9.
    EXPECT_EQ(count, 13u);
    ModelDataInterface* data = resource->GetModelData();
    CIFXMeshSet* set = nullptr;
    data->GetMeshSet(&set);
    // One compiled mesh for each material, in material order: 4 tetrahedron faces, then 2 x 2
    // quads of two triangles.
    ASSERT_EQ(set->MeshCount(), 2u);
    EXPECT_EQ(set->Mesh(0)->FaceCount(), 4u);
    EXPECT_EQ(set->Mesh(1)->FaceCount(), 8u);
    float sphere[4];
    data->GetBounds(sphere);
    // The bounds cover both meshes, so the centre lies midway between 0 and 6.
    EXPECT_NEAR(sphere[0], 3.0f, 1e-5f);  // x from 0 to 6
    data->Release();
    resource->Release();
    group->Release();
    a->Release();
    b->Release();
}

TEST(W3dGeomCompiler, RefusesGroupsItCannotCompile) {
    Scene s;
    ModelResourceInterface* resource = nullptr;
    GeomCompilerInterface* fresh = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXAuthorGeomCompiler, IID_GeomCompilerInterface, &fresh), IFX_OK);
    AuthorMeshGroupInterface* good = GroupOf(w3dtest::Tetrahedron());
    // The group itself is good, so the error comes from the missing Initialize and not from the
    // input.
    EXPECT_EQ(fresh->Compile(good, nullptr, nullptr, nullptr, &resource), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(fresh->Abort(), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(fresh->Initialize(nullptr), IFX_E_INVALID_POINTER);
    fresh->Release();
    EXPECT_EQ(s.compiler->Compile(nullptr, nullptr, nullptr, nullptr, &resource), IFX_E_INVALID_POINTER);
    EXPECT_EQ(s.compiler->Compile(good, nullptr, nullptr, nullptr, nullptr), IFX_E_INVALID_POINTER);
    // Stands in for a skeleton; a non-null pointer is enough to be refused.
    const int skeleton = 1;
    EXPECT_EQ(s.compiler->Compile(good, nullptr, nullptr, &skeleton, &resource), IFX_E_UNSUPPORTED);

    // Each case changes one property of a plain one-triangle mesh, so a refusal can be tied to
    // that property. Lambdas without captures convert to the function pointer.
    struct Case {
        const char* name;
        void (*spoil)(AuthorMeshSizes&);
    };
    const Case cases[] = {
        {"colour layer", [](AuthorMeshSizes& z) { z.colourLayerCount = 1, z.colourCounts[0] = 3; }},
        {"two texture layers", [](AuthorMeshSizes& z) { z.textureLayerCount = 2, z.texCoordCounts[1] = 3; }},
        {"quads", [](AuthorMeshSizes& z) { z.cornersPerFace = 4; }},
        {"no normals", [](AuthorMeshSizes& z) { z.normalCount = 0; }},
        {"corner data", [](AuthorMeshSizes& z) { z.cornerDataCount = 1, z.cornerDataSize = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuthorMeshInterface* mesh = nullptr;
        IFXCreateComponent(CID_CIFXAuthorMesh, IID_AuthorMeshInterface, &mesh);
        AuthorMeshSizes sizes;
        sizes.positionCount = 3;
        sizes.faceCount = 1;
        sizes.normalCount = 1;
        c.spoil(sizes);
        // Allocation accepts all of these layouts; it is the compiler that must refuse them.
        ASSERT_EQ(mesh->Allocate(&sizes), IFX_OK);
        AuthorMeshGroupInterface* group = nullptr;
        IFXCreateComponent(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface, &group);
        group->Allocate(1);
        group->SetMesh(0, mesh);
        mesh->Release();
        EXPECT_EQ(s.compiler->Compile(group, nullptr, nullptr, nullptr, &resource), IFX_E_UNSUPPORTED);
        // The pointer has been null since the start of the test, so this also shows that none of
        // the failed calls before wrote to it.
        EXPECT_EQ(resource, nullptr);
        group->Release();
    }
    // Two kinds of empty: first a group with no slots, then one with a slot but no mesh in it.
    AuthorMeshGroupInterface* empty = nullptr;
    IFXCreateComponent(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface, &empty);
    EXPECT_EQ(s.compiler->Compile(empty, nullptr, nullptr, nullptr, &resource), IFX_E_UNSUPPORTED);
    empty->Allocate(1);
    EXPECT_EQ(s.compiler->Compile(empty, nullptr, nullptr, nullptr, &resource), IFX_E_UNSUPPORTED);
    empty->Release();
    // A face naming a position past the mesh fails in the author, not in memory.
    Imesh bad = w3dtest::Tetrahedron();
    AuthorMeshGroupInterface* badGroup = GroupOf(bad);
    AuthorMeshInterface* mesh = badGroup->MeshAt(0);
    FaceRef ref;
    mesh->FaceAt(2, &ref);
    // The tetrahedron has positions 0 to 3 only. The layout is one the compiler accepts, hence a
    // different error from the cases above.
    ref.Positions()[1] = 77;
    mesh->Release();
    EXPECT_EQ(s.compiler->Compile(badGroup, nullptr, nullptr, nullptr, &resource), IFX_E_UNDEFINED);
    badGroup->Release();
    good->Release();
}

TEST(W3dGeomCompiler, FlaggedPositionsAreProtected) {
    Scene s;
    Imesh grid = w3dtest::Grid(3);
    AuthorMeshGroupInterface* plain = GroupOf(grid);
    AuthorMeshInterface* from = plain->MeshAt(0);
    AuthorMeshSizes sizes;
    // Position flags are part of the layout fixed by Allocate, so a second mesh is made with the
    // same sizes plus flags, and the contents are copied over.
    from->CopySizes(&sizes);
    sizes.hasPositionFlags = 1;
    AuthorMeshInterface* mesh = nullptr;
    IFXCreateComponent(CID_CIFXAuthorMesh, IID_AuthorMeshInterface, &mesh);
    ASSERT_EQ(mesh->Allocate(&sizes), IFX_OK);
    std::copy_n(from->PositionAt(0), 3 * sizes.positionCount, mesh->PositionAt(0));
    std::copy_n(from->NormalAt(0), 3 * sizes.normalCount, mesh->NormalAt(0));
    for (std::uint32_t f = 0; f < sizes.faceCount; ++f) {
        FaceRef a, b;
        from->FaceAt(f, &a);
        mesh->FaceAt(f, &b);
        // Copies the face record whole. This relies on both meshes having the same record layout,
        // which holds because their sizes differ only in the position flags.
        std::copy_n(a.record, a.layout->recordSize, b.record);
    }
    from->Release();
    plain->Release();
    // Position 5 (an inner one) is kept to the very end.
    mesh->SetPositionFlag(5, 1);
    AuthorMeshGroupInterface* group = nullptr;
    IFXCreateComponent(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface, &group);
    group->Allocate(1);
    group->SetMesh(0, mesh);
    mesh->Release();
    ModelResourceInterface* resource = nullptr;
    ASSERT_EQ(s.compiler->CompileDefault(group, nullptr, nullptr, &resource), IFX_OK);
    // From the first resolution with a face on, position 5 has a vertex.
    ModelDataInterface* data = resource->GetModelData();
    CIFXMeshSet* set = nullptr;
    data->GetMeshSet(&set);
    CIFXUpdateSetHolder* holder = nullptr;
    resource->GetUpdateSetHolder(&holder);
    CIFXMesh* compiled = set->Mesh(0);
    std::uint32_t r = 0;
    // Finds the lowest resolution with vertices. The r == 0 test forces a first SetResolution,
    // since the mesh starts at full resolution and already has vertices.
    while (compiled->VertexCount() == 0 || r == 0)
        holder->SetResolution(++r);
    // A first triangle needs three positions, so it should be there by resolution 3.
    EXPECT_LE(r, 3u);
    IFXIterator it;
    compiled->GetPositions(&it);
    bool found = false;
    for (std::uint32_t v = 0; v < compiled->VertexCount(); ++v) {
        // The stride is in bytes, so the step is taken on the raw pointer before the cast.
        const float* p = reinterpret_cast<const float*>(it.pointer + v * it.stride);
        // Position 5 starts at float 15. In rows of four it is row 1, column 1, at (1/3, 1/3), and
        // z is 0 throughout. Exact comparison works only if compiling leaves positions unrounded.
        found = found || (p[0] == grid.positions[15] && p[1] == grid.positions[16]);
    }
    EXPECT_TRUE(found);
    holder->SetResolution(holder->GetMaxResolution());
    data->Release();
    resource->Release();
    group->Release();
}

TEST(W3dModelNode, StylesFollowTheResource) {
    ModelInterface* loose = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXModel, IID_ModelInterface, &loose), IFX_OK);
    // A node without a resource reports success and IFX_NO_ID; the 7 shows that the value was
    // written. Setting a style fails, as there is no resource to hold it.
    std::uint32_t id = 7;
    EXPECT_EQ(loose->GetStyleId(&id), IFX_OK);
    EXPECT_EQ(id, IFX_NO_ID);
    EXPECT_EQ(loose->SetStyleId(0), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(loose->GetNodeMode(), 1u);
    loose->Release();

    Scene s;
    PaletteInterface* models = nullptr;
    PaletteInterface* nodes = nullptr;
    ASSERT_EQ(s.graph->GetPalette(kIFXModelPalette, &models), IFX_OK);
    ASSERT_EQ(s.graph->GetPalette(kIFXNodePalette, &nodes), IFX_OK);
    // Resource 1: two compiled meshes; resource 2: one.
    std::uint32_t twoId = 0, oneId = 0;
    // Two materials make the cube compile to two meshes, while the tetrahedron gives one.
    AuthorMeshGroupInterface* cube = GroupOf(w3dtest::Cube(true));
    AuthorMeshGroupInterface* tetra = GroupOf(w3dtest::Tetrahedron());
    ModelResourceInterface* two = nullptr;
    ModelResourceInterface* one = nullptr;
    ASSERT_EQ(s.compiler->Compile(cube, nullptr, nullptr, nullptr, &two), IFX_OK);
    ASSERT_EQ(s.compiler->Compile(tetra, nullptr, nullptr, nullptr, &one), IFX_OK);
    models->AddText("Cube Resource", &twoId);
    models->SetResource(twoId, two);
    models->AddText("Tetra Resource", &oneId);
    models->SetResource(oneId, one);

    ModelInterface* model = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXModel, IID_ModelInterface, &model), IFX_OK);
    ASSERT_EQ(model->BindSceneGraph(s.graph), IFX_OK);
    std::uint32_t self = 0;
    // The node needs its palette name before it takes a resource, because the new style is named
    // after it.
    nodes->AddText("Cube", &self);
    nodes->SetResource(self, model);
    // Taking the resource gives the node a style of its own name.
    ASSERT_EQ(model->SetResourceId(twoId), IFX_OK);
    std::uint32_t style = IFX_NO_ID;
    ASSERT_EQ(model->GetStyleId(&style), IFX_OK);
    ASSERT_NE(style, IFX_NO_ID);
    IFXString name;
    model->GetStyleName(&name);
    EXPECT_STREQ(name.Raw(), "Cube");
    StyleInterface* cubeStyle = nullptr;
    ASSERT_EQ(two->GetStyle(style, &cubeStyle), IFX_OK);
    // Two different ids, so the check after the move can tell which mesh's shader was kept.
    cubeStyle->SetShaderId(0, 5);
    cubeStyle->SetShaderId(1, 6);
    cubeStyle->Release();
    // Moving to a resource of one mesh keeps the shader both share.
    ASSERT_EQ(model->SetResourceId(oneId), IFX_OK);
    // Read again because style ids belong to a resource's own palette, and the node now uses the
    // other resource.
    ASSERT_EQ(model->GetStyleId(&style), IFX_OK);
    StyleInterface* moved = nullptr;
    ASSERT_EQ(one->GetStyle(style, &moved), IFX_OK);
    std::uint32_t shader = 0;
    moved->GetShaderId(0, &shader);
    EXPECT_EQ(shader, 5u);
    // The tetrahedron's style has a single layer, so the cube's second shader, 6, has no place in
    // it.
    EXPECT_EQ(moved->GetShaderId(1, &shader), IFX_E_INVALID_VALUE);
    moved->Release();
    PaletteInterface* oneStyles = nullptr;
    one->GetStylePalette(&oneStyles);
    std::uint32_t found = 0;
    // The style in the second palette carries the node's name too, and it is the one the node
    // reports.
    EXPECT_EQ(oneStyles->FindText("Cube", &found), IFX_OK);
    EXPECT_EQ(found, style);
    oneStyles->Release();
    model->Release();
    two->Release();
    one->Release();
    cube->Release();
    tetra->Release();
    models->Release();
    nodes->Release();
}

TEST(W3dMeshConversion, TextureIndicesAndUpdateCodes) {
    Imesh tetra = w3dtest::Tetrahedron();
    AuthorMeshGroupInterface* group = GroupOf(tetra);
    AuthorMeshInterface* mesh = group->MeshAt(0);
    Imesh back;
    ASSERT_EQ(IFXAuthorMeshToImesh(mesh, &back), IFX_OK);
    EXPECT_EQ(back.texCoordCount, 0u);
    // A corner without texture coordinates comes back as the index 9999999, not as 0, which would
    // name a real entry.
    for (const ImeshFaceAttributes& a : back.faceAttributes)
        for (std::uint32_t t : a.texCoords)
            EXPECT_EQ(t, 9999999u);
    EXPECT_EQ(back.faces, tetra.faces);
    EXPECT_EQ(back.materialCount, 1u);
    mesh->Release();
    group->Release();

    ChangeList list;
    list.changeCount = 1;
    ResolutionChange change;
    change.updateCount = 4;
    // The second number of each update is its code. The first three expected corners fit (code -
    // 1) mod 3: 5 is a normal at corner 1, 11 a texture coordinate at corner 1, and 3 a position
    // at corner 2. Code 13 yields kind 0 and corner 2.
    change.updates = {{0, 5, 1, 2}, {0, 11, 3, 4}, {0, 3, 5, 6}, {0, 13, 7, 8}};
    list.changes.push_back(change);
    AuthorUpdateRecordGroupInterface* records = nullptr;
    ASSERT_EQ(IFXChangesToUpdateRecords(list, &records), IFX_OK);
    // Points into the record group, so the checks must come before the group is released.
    const FaceUpdate* u = records->RecordAt(0)->faceUpdates;
    EXPECT_EQ(u[0].kind, IFX_UPDATE_NORMAL);
    EXPECT_EQ(u[0].corner, 1);
    EXPECT_EQ(u[1].kind, IFX_UPDATE_TEXCOORD);
    EXPECT_EQ(u[1].corner, 1);
    EXPECT_EQ(u[1].layer, 0);
    EXPECT_EQ(u[2].kind, IFX_UPDATE_POSITION);
    EXPECT_EQ(u[2].corner, 2);
    EXPECT_EQ(u[3].kind, 0);
    EXPECT_EQ(u[3].corner, 2);
    records->Release();
}

} // namespace
