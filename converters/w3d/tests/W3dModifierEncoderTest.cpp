/*
 * Encodes compiled model resources into W3D data blocks, reads the blocks back with the decoder
 * from the test helpers, and compares the result with the live meshes and neighbour rings. A Scene
 * supplies the started core services, the scene graph and the compiler; EncodeAll drains an
 * encoder into plain byte copies; Capture copies the mesh arrays so that later resolution changes
 * cannot disturb them. ExpectDecodes joins these into one round trip that a table of shapes runs
 * through. The remaining tests pin down the quantisation steps, a resource with no steps, the
 * error results, and the block order when the write manager puts two models into one file.
 */
#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXNeighbourData.h"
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
#include "converters/w3d/writers/ModifierEncoderInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/stream/WriteInterface.h"
#include "converters/w3d/writers/WriteManagerInterface.h"
#include "converters/w3d/writers/WriterInterface.h"
#include "converters/w3d/tests/W3dMeshDecoder.h"
#include "converters/w3d/tests/W3dMeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Owns one reference to each of its three interfaces for the length of a test. Construction
// follows their dependencies: the graph comes from the started core, and the compiler is
// initialised with the graph.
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
    // Releases in the reverse order of acquisition, so the compiler lets go before the graph it
    // was given, and the graph before the core it came from.
    ~Scene() {
        IFXRelease(compiler);
        IFXRelease(graph);
        IFXRelease(core);
    }
    // Converts the mesh to an author group, compiles it and drops the group, which is needed only
    // during compilation. The caller receives the resource's reference and must release it. Failed
    // steps are recorded with EXPECT and do not stop the function, so the result may be null.
    ModelResourceInterface* Compile(const Imesh& mesh) {
        AuthorMeshGroupInterface* group = nullptr;
        EXPECT_EQ(IFXImeshToAuthorGroup(mesh, false, &group), IFX_OK);
        MultiResolutionParams params;
        SetMultiResolutionNormals(&params, 1, 75.0f);
        ModelResourceInterface* resource = nullptr;
        EXPECT_EQ(compiler->CompileDefault(group, &params, nullptr, &resource), IFX_OK);
        group->Release();
        return resource;
    }
};

// The three vectors run in parallel: index i in each describes the i-th block in the order the
// encoder delivered it.
struct Blocks {
    std::vector<std::uint32_t> types, priorities;
    std::vector<std::vector<std::uint8_t>> data;
};

// Drives the encoder the way a writer would: ask whether it is finished, take a block, copy it,
// release it. Encode is not called here, so the first requests for state or a block must be enough
// to set the work going.
Blocks EncodeAll(ModelResourceInterface* resource, const char* name, std::uint32_t quality) {
    ModifierEncoderInterface* encoder = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXModifierEncoder, IID_ModifierEncoderInterface, &encoder), IFX_OK);
    IFXString text(name);
    EXPECT_EQ(encoder->Initialize(resource, &text), IFX_OK);
    EXPECT_EQ(encoder->SetQuality(quality), IFX_OK);
    Blocks out;
    std::uint32_t finished = 0;
    // The bound turns an encoder that does not finish into a failed check instead of a hang.
    // Because finished is read before a block is taken, at most 999 blocks can pass: the 1000th
    // would end the loop with finished still 0.
    for (int guard = 0; guard < 1000; ++guard) {
        encoder->IsFinished(&finished);
        if (finished)
            break;
        DataBlockInterface* block = nullptr;
        const IFXRESULT r = encoder->NextBlock(&block);
        EXPECT_TRUE(IFXSUCCESS(r)) << std::hex << r;
        // A missing block ends the loop while finished is still 0, so the check after the loop
        // reports it.
        if (!block)
            break;
        std::uint32_t type = 0, size = 0;
        std::uint8_t* bytes = nullptr;
        block->GetBlockType(&type);
        block->GetSize(&size);
        block->GetData(&bytes);
        out.types.push_back(type);
        out.priorities.push_back(block->GetPriority());
        // The bytes are copied here because the pointer belongs to the block, which is released
        // just below.
        out.data.emplace_back(bytes, bytes + size);
        block->Release();
    }
    EXPECT_EQ(finished, 1u);
    encoder->Release();
    return out;
}

// The outer index of each field is the mesh and the inner one the vertex, except in faces, where
// each mesh has one flat list of three vertex indices per face.
struct Full {
    std::vector<std::vector<std::array<float, 3>>> positions, normals;
    std::vector<std::vector<std::array<float, 2>>> tex;
    std::vector<std::vector<std::uint32_t>> faces;
};

// Copies the meshes as they stand at the set's current resolution; the caller has to choose the
// moment.
Full Capture(CIFXMeshSet* set) {
    Full f;
    for (std::uint32_t m = 0; m < set->MeshCount(); ++m) {
        CIFXMesh* mesh = set->Mesh(m);
        IFXIterator p, n, t;
        mesh->GetPositions(&p);
        mesh->GetNormals(&n);
        // Texture coordinates count as present only if layer 0 can be fetched and the attributes
        // report at least one layer. The lambda lets GetAttributes run inside the condition, so it
        // is reached only after GetTexCoords has succeeded.
        const bool textured = IFXSUCCESS(mesh->GetTexCoords(&t, 0)) && IFXMeshLayerCount(*[&] {
                                  static std::uint32_t a;
                                  mesh->GetAttributes(&a);
                                  return &a;
                              }()) > 0;
        f.positions.emplace_back();
        f.normals.emplace_back();
        f.tex.emplace_back();
        for (std::uint32_t v = 0; v < mesh->VertexCount(); ++v) {
            std::array<float, 3> a, b;
            // Elements are addressed by the iterator's stride, since the arrays need not be
            // tightly packed; 12 bytes are three floats.
            std::memcpy(a.data(), p.pointer + v * p.stride, 12);
            std::memcpy(b.data(), n.pointer + v * n.stride, 12);
            f.positions.back().push_back(a);
            f.normals.back().push_back(b);
            // Untextured meshes store zeros, which keeps tex as long as positions so one vertex
            // index fits both.
            std::array<float, 2> c{0, 0};
            if (textured)
                std::memcpy(c.data(), t.pointer + v * t.stride, 8);
            f.tex.back().push_back(c);
        }
        f.faces.emplace_back(mesh->Faces(), mesh->Faces() + 3 * mesh->FaceCount());
    }
    return f;
}

// The blocks rebuild every compiled mesh at every resolution as the holders
// give it, and at full resolution the compiled input within half a step.
void ExpectDecodes(Scene& s, const Imesh& input, std::uint32_t quality) {
    ModelResourceInterface* resource = s.Compile(input);
    ASSERT_NE(resource, nullptr);
    // This reference is given back at the end of the function, whereas the set and the two holders
    // obtained below are used without a release.
    ModelDataInterface* data = resource->GetModelData();
    CIFXMeshSet* set = nullptr;
    data->GetMeshSet(&set);
    // Must be taken before encoding and before the loops below, which move the live meshes to
    // other resolutions. It is the reference for the final comparison.
    const Full before = Capture(set);
    CIFXUpdateSetHolder* holder = nullptr;
    CIFXNeighbourHolder* neighbours = nullptr;
    resource->GetUpdateSetHolder(&holder);
    resource->GetNeighbourHolder(&neighbours);

    const Blocks blocks = EncodeAll(resource, "Thing Resource", quality);
    // Encoding has to leave the resource at full resolution, seen both as the fraction 1.0 and as
    // the holder's step count.
    float resolution = 0;
    resource->GetResolution(&resolution);
    EXPECT_EQ(resolution, 1.0f);
    EXPECT_EQ(holder->GetResolution(), holder->GetMaxResolution());

    // Three fixed blocks and at least one continuation; the assertion also protects the indexing
    // below.
    ASSERT_GE(blocks.types.size(), 4u);
    EXPECT_EQ(blocks.types[0], kIFXModelDeclarationBlock);
    EXPECT_EQ(blocks.types[1], kIFXModelStepMapBlock);
    EXPECT_EQ(blocks.types[2], kIFXModelNeighbourBlock);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(blocks.priorities[i], 0u);
    for (std::size_t i = 3; i < blocks.types.size(); ++i) {
        EXPECT_EQ(blocks.types[i], kIFXModelContinuationBlock);
        // Continuations climb in strides of 256 from the first one: i = 3 gives 256, i = 4 gives
        // 512.
        EXPECT_EQ(blocks.priorities[i], 256u * (i - 2));
    }

    // Neighbours coded by walks are resolved on the rings as they stood.
    const CIFXNeighbourData* nd = set->NeighbourData();
    // Answers the decoder's question of which face lies a number of successor moves away from a
    // corner, at step w. Both holders are set to w first, because the successor depends on the
    // rings at that step. With moves = 0 the starting mesh and face come back. Each call leaves
    // the holders at w, so code after decoding must set its own resolution.
    w3dtest::MeshDecoder decoder([&](std::uint32_t m, std::uint32_t f, std::uint32_t c, std::uint32_t moves,
                                     std::uint32_t w) {
        holder->SetResolution(w);
        neighbours->SetStep(w);
        IFXRingEntry x{m, f, c};
        for (std::uint32_t i = 0; i < moves; ++i)
            x = neighbours->Successor(x);
        return std::array<std::uint32_t, 2>{x.mesh, x.face};
    });
    // The decoder builds up one model across these calls, so the blocks go in by order of
    // delivery, with the continuations refining what the first three set up.
    ASSERT_TRUE(decoder.Declaration(blocks.data[0], true)) << decoder.model.error;
    ASSERT_TRUE(decoder.StepMap(blocks.data[1], true)) << decoder.model.error;
    ASSERT_TRUE(decoder.NeighbourChanges(blocks.data[2], true)) << decoder.model.error;
    for (std::size_t i = 3; i < blocks.data.size(); ++i)
        ASSERT_TRUE(decoder.Continuation(blocks.data[i], true)) << decoder.model.error;
    const w3dtest::DecodedModel& d = decoder.model;
    EXPECT_EQ(d.name, "Thing Resource");
    // Bit value 2 goes with neighbour data: a compiled resource has it set, while the empty
    // resource tested further down yields flags of 4, without it.
    EXPECT_EQ(d.flags & 2u, 2u);
    ASSERT_EQ(d.meshes.size(), set->MeshCount());
    // There is one author step per input position, and the continuations together must reach the
    // last of them.
    EXPECT_EQ(d.authorSteps, input.positionCount);
    EXPECT_EQ(d.reached, d.authorSteps);
    EXPECT_EQ(d.styleNames, std::vector<std::string>{"default"});
    // One snapshot precedes the first step and one follows each step, so n steps give n + 1 and
    // snapshots[r] matches resolution r.
    ASSERT_EQ(d.snapshots.size(), d.authorSteps + 1);

    // Every resolution as the update-set holder gives it.
    for (std::uint32_t r = 0; r <= d.authorSteps; ++r) {
        holder->SetResolution(r);
        for (std::uint32_t m = 0; m < set->MeshCount(); ++m) {
            const CIFXMesh* mesh = set->Mesh(m);
            // A differing count has to stop here, since the loop below indexes both face lists up
            // to the live count.
            ASSERT_EQ(d.snapshots[r].faces[m].size(), mesh->FaceCount()) << "resolution " << r;
            EXPECT_EQ(d.snapshots[r].vertexCounts[m], mesh->VertexCount()) << "resolution " << r;
            // Corners are compared in place, so a face with the right vertices in rotated order
            // fails as well.
            for (std::uint32_t f = 0; f < mesh->FaceCount(); ++f)
                for (std::uint32_t c = 0; c < 3; ++c)
                    ASSERT_EQ(d.snapshots[r].faces[m][f][c], mesh->Faces()[3 * f + c])
                        << "resolution " << r << " face " << f;
        }
    }
    // Each added face's neighbour record as the rings stood before its step.
    for (std::uint32_t w = 0; w < d.authorSteps; ++w) {
        holder->SetResolution(w);
        neighbours->SetStep(w);
        for (std::uint32_t m = 0; m < set->MeshCount(); ++m) {
            // The faces added by step w are those between the two snapshot sizes. With 3 faces at
            // w and 5 at w + 1, faces 3 and 4 are checked. This relies on steps appending faces at
            // the end of the list.
            const std::size_t from = d.snapshots[w].faces[m].size(), to = d.snapshots[w + 1].faces[m].size();
            for (std::size_t f = from; f < to; ++f) {
                // Read from the live neighbour data after SetStep(w), so it shows the record as it
                // stood just before the step that adds face f.
                const IFXNeighbourRecord& record = nd->Records(m)[f];
                const w3dtest::DecodedMesh::Neighbours& got = d.meshes[m].neighbours[f];
                EXPECT_EQ(got.faceFlags, record.faceFlags) << "face " << f;
                for (int j = 0; j < 3; ++j) {
                    EXPECT_EQ(got.cornerFlags[j], record.cornerFlags[j]) << "face " << f;
                    EXPECT_EQ(got.mesh[j], record.mesh[j]) << "face " << f;
                    EXPECT_EQ(got.face[j], record.face[j]) << "face " << f;
                }
            }
        }
    }
    // The last pass above stopped at authorSteps - 1, one step short, so both holders are returned
    // to the top. The comparison below works on the earlier copy and not on the live arrays.
    holder->SetResolution(holder->GetMaxResolution());
    neighbours->SetStep(holder->GetMaxResolution());

    // Full resolution: the compiled input, within half a step.
    for (std::uint32_t m = 0; m < set->MeshCount(); ++m) {
        const w3dtest::DecodedMesh& dm = d.meshes[m];
        ASSERT_EQ(dm.positions.size(), before.positions[m].size());
        for (std::size_t v = 0; v < dm.positions.size(); ++v) {
            // Rounding to the nearest step errs by at most half a step; the slightly larger factor
            // and the small constant leave room for float rounding.
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(dm.positions[v][a], before.positions[m][v][a], d.positionStep * 0.5001f + 1e-6f);
            const auto& n0 = before.normals[m][v];
            const auto& n1 = dm.normals[v];
            // Within 3 degrees at the exporter's qualities; coarser below.
            const double degrees = quality >= 500 ? 3.0 : 10.0;
            // For unit normals the dot product is the cosine of the angle between them, so a
            // smaller angle means a larger value: the limit is about 0.9986 for 3 degrees and
            // 0.9848 for 10.
            EXPECT_GE(n0[0] * n1[0] + n0[1] * n1[1] + n0[2] * n1[2], std::cos(degrees * 3.14159265 / 180.0));
            // The count in the loop condition skips the comparison for inputs without texture
            // coordinates.
            for (int a = 0; input.texCoordCount && a < 2; ++a)
                EXPECT_NEAR(dm.texCoords[v][a], before.tex[m][v][a], d.texStep * 0.5001f + 1e-6f);
        }
        // Flattened to the layout Capture uses, so one comparison covers the number, order and
        // winding of the faces.
        std::vector<std::uint32_t> faces;
        for (const auto& f : dm.faces)
            faces.insert(faces.end(), f.begin(), f.end());
        EXPECT_EQ(faces, before.faces[m]);
    }
    data->Release();
    resource->Release();
}

// Runs the round trip over several shapes and three quality levels.
TEST(W3dModifierEncoder, BlocksRebuildEveryResolution) {
    struct Case {
        const char* name;
        Imesh mesh;
        std::uint32_t quality;
    };
    Case cases[] = {{"tetrahedron", w3dtest::Tetrahedron(), 1000},
                    {"grid", w3dtest::Grid(4), 1000},
                    {"two-material cube", w3dtest::Cube(true), 500},
                    {"sphere", w3dtest::UvSphere(6, 8), 1000},
                    {"sphere at low quality", w3dtest::UvSphere(5, 6), 100},
                    {"fin", w3dtest::Fin(), 1000}};
    // One scene serves all cases, so the compiler is also exercised on repeated use. A failed
    // assertion inside ExpectDecodes leaves only that function, and the remaining cases still run.
    Scene s;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDecodes(s, c.mesh, c.quality);
    }
}

// Checks the step sizes written in the declaration block, without decoding any geometry.
TEST(W3dModifierEncoder, QuantisationStepsFollowTheQuality) {
    Scene s;
    // A grid of side 2: radius sqrt(2).
    const Imesh grid = w3dtest::Grid(2, 2.0f);
    // Each expected step is a numerator over its divisor: the bounding radius for positions and 1
    // for the others. A texDivisor of 0 means the direct texture check is skipped.
    struct Case {
        std::uint32_t quality;
        double positionDivisor, texDivisor, angleDivisor;
    };
    // Quality 5000 expects the same steps as 1000, the upper limit. With a radius of about
    // 1.41421, the position step is about 5.39e-6 at 1000 (over 262144) and about 0.00276 at 500
    // (over 512).
    for (const Case& c : {Case{1000, 262144, 16384, 512}, Case{5000, 262144, 16384, 512},
                          Case{500, 512, 0, 48.34150314331055}}) {
        SCOPED_TRACE(c.quality);
        ModelResourceInterface* resource = s.Compile(grid);
        const Blocks blocks = EncodeAll(resource, "g", c.quality);
        // No ring callback is needed, because only the declaration is read.
        w3dtest::MeshDecoder decoder(nullptr);
        ASSERT_TRUE(decoder.Declaration(blocks.data[0], true));
        // The radius is the fourth value of the sphere. Half a side of 2 is 1 along each axis, so
        // the corners lie sqrt(1 + 1) from the centre.
        const double radius = decoder.model.sphere[3];
        EXPECT_NEAR(radius, std::sqrt(2.0), 1e-6);
        EXPECT_FLOAT_EQ(decoder.model.positionStep, static_cast<float>(radius / c.positionDivisor));
        if (c.texDivisor > 0) {
            EXPECT_FLOAT_EQ(decoder.model.texStep, static_cast<float>(1 / c.texDivisor));
        }
        // The divisor becomes a float before the division, which therefore runs in single
        // precision; 512 is exact either way.
        EXPECT_FLOAT_EQ(decoder.model.angleStep, static_cast<float>(1 / static_cast<float>(c.angleDivisor)));
        // Texture, normal and weight steps are one shared value at every quality, which also ties
        // down the texture step where its own check is skipped.
        EXPECT_EQ(decoder.model.texStep, decoder.model.normalStep);
        EXPECT_EQ(decoder.model.weightStep, decoder.model.normalStep);
        resource->Release();
    }
}

// Assembles a resource by hand from a mesh set with no meshes and an update set with no updates.
// The encoder must still produce a complete sequence that the decoder accepts.
TEST(W3dModifierEncoder, AResourceWithoutStepsWritesOneEmptyContinuation) {
    Scene s;
    ModelResourceInterface* resource = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXModelResource, IID_ModelResourceInterface, &resource), IFX_OK);
    ASSERT_EQ(resource->BindSceneGraph(s.graph), IFX_OK);
    ModelDataInterface* data = resource->GetModelData();
    auto* set = new CIFXMeshSet();
    ASSERT_EQ(set->Allocate(0), IFX_OK);
    auto* updates = new CIFXCompiledUpdateSet();
    ASSERT_EQ(updates->Allocate(0), IFX_OK);
    auto* holder = new CIFXUpdateSetHolder();
    ASSERT_EQ(holder->Initialize(set, updates), IFX_OK);
    data->SetUpdateSet(updates);
    data->SetMeshSet(set, s.graph);
    // The null neighbour holder is why three blocks are expected and not four: declaration, step
    // map and continuation, with no neighbour block between them.
    ASSERT_EQ(resource->SetModelData(data, holder, nullptr), IFX_OK);
    const Blocks blocks = EncodeAll(resource, "empty", 1000);
    ASSERT_EQ(blocks.types.size(), 3u);
    EXPECT_EQ(blocks.types[2], kIFXModelContinuationBlock);
    // The empty continuation has the priority that the first continuation of a refined model gets.
    EXPECT_EQ(blocks.priorities[2], 256u);
    w3dtest::MeshDecoder decoder(nullptr);
    ASSERT_TRUE(decoder.Declaration(blocks.data[0], true));
    EXPECT_EQ(decoder.model.flags, 4u);  // no neighbour data; encoding flag set
    // Radius 0 takes radius 1 for the position step.
    EXPECT_FLOAT_EQ(decoder.model.positionStep, 1.0f / 262144.0f);
    ASSERT_TRUE(decoder.StepMap(blocks.data[1], true));
    ASSERT_TRUE(decoder.Continuation(blocks.data[2], true));
    // With zero steps the continuation decodes successfully and advances nothing.
    EXPECT_EQ(decoder.model.reached, 0u);
    data->Release();
    resource->Release();
}

// A single encoder goes through all the failures in turn, so each check also shows that it remains
// usable after the one before.
TEST(W3dModifierEncoder, RefusesWhatItCannotEncode) {
    ModifierEncoderInterface* encoder = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXModifierEncoder, IID_ModifierEncoderInterface, &encoder), IFX_OK);
    IFXString name("x");
    EXPECT_EQ(encoder->Initialize(nullptr, &name), IFX_E_INVALID_POINTER);
    EXPECT_EQ(encoder->NextBlock(nullptr), IFX_E_INVALID_POINTER);
    // An encoder without a resource reports itself finished, so a loop like the one in EncodeAll
    // ends without asking for a block.
    std::uint32_t finished = 0;
    encoder->IsFinished(&finished);
    EXPECT_EQ(finished, 1u);
    EXPECT_EQ(encoder->SetQuality(5000), IFX_OK);
    // Quality above the range is accepted and clamped to 1000, not refused.
    EXPECT_EQ(encoder->GetQuality(), 1000u);
    // A resource without model data gives no blocks, and no crash.
    ModelResourceInterface* resource = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXModelResource, IID_ModelResourceInterface, &resource), IFX_OK);
    // Initialize accepts the bare resource; the missing model data only shows up when Encode runs.
    ASSERT_EQ(encoder->Initialize(resource, &name), IFX_OK);
    EXPECT_EQ(encoder->Encode(), IFX_E_INVALID_POINTER);
    DataBlockInterface* block = nullptr;
    // An empty queue has its own result code and leaves the output pointer null.
    EXPECT_EQ(encoder->NextBlock(&block), IFX_E_QUEUE_EMPTY);
    EXPECT_EQ(block, nullptr);
    encoder->IsFinished(&finished);
    EXPECT_EQ(finished, 1u);
    resource->Release();
    encoder->Release();
}

// Writes a whole file through the write manager and examines its blocks, because the order between
// models is decided there and not in a single encoder.
TEST(W3dModifierEncoder, TwoModelsInterleaveTheirRefinementsInTheFile) {
    Scene s;
    PaletteInterface* models = nullptr;
    ASSERT_EQ(s.graph->GetPalette(kIFXModelPalette, &models), IFX_OK);
    PaletteInterface* nodes = nullptr;
    ASSERT_EQ(s.graph->GetPalette(kIFXNodePalette, &nodes), IFX_OK);
    NodeInterface* world = nullptr;
    ASSERT_EQ(nodes->GetResourceInterface(0, IID_NodeInterface, reinterpret_cast<void**>(&world)), IFX_OK);
    // Two grids of 289 positions each: two continuation blocks apiece; a
    // model node places each.
    for (const char* name : {"A", "B"}) {
        ModelResourceInterface* resource = s.Compile(w3dtest::Grid(16));
        std::uint32_t id = 0;
        ASSERT_EQ(models->AddText((std::string(name) + " Resource").c_str(), &id), IFX_OK);
        ASSERT_EQ(models->SetResource(id, resource), IFX_OK);
        // The local reference ends here; from now on the model refers to the resource by its
        // palette id.
        resource->Release();
        ModelInterface* model = nullptr;
        ASSERT_EQ(IFXCreateComponent(CID_CIFXModel, IID_ModelInterface, &model), IFX_OK);
        ASSERT_EQ(model->BindSceneGraph(s.graph), IFX_OK);
        std::uint32_t node = 0;
        ASSERT_EQ(nodes->AddText(name, &node), IFX_OK);
        ASSERT_EQ(nodes->SetResource(node, model), IFX_OK);
        ASSERT_EQ(model->SetParent(world), IFX_OK);
        ASSERT_EQ(model->SetResourceId(id), IFX_OK);
        // The two nodes get different modes, 2 for A and 3 for B, so the strings compared at the
        // end would reveal a mode that was swapped or left at a fixed value.
        model->SetNodeMode(name[0] == 'A' ? 2u : 3u);
        model->Release();
    }
    world->Release();
    nodes->Release();
    models->Release();
    DataBlockInterface* sink = nullptr;
    WriteInterface* write = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXDataBlock, IID_DataBlockInterface, &sink), IFX_OK);
    // The write interface is taken from the data block itself, so whatever the manager writes can
    // be read back through sink.
    sink->GetInterface(IID_WriteInterface, reinterpret_cast<void**>(&write));
    WriteManagerInterface* manager = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXWriteManager, IID_WriteManagerInterface, &manager), IFX_OK);
    ASSERT_EQ(manager->Initialize(s.core), IFX_OK);
    ASSERT_EQ(s.graph->StampAll(), IFX_OK);
    ASSERT_EQ(manager->Write(write, kIFXWriteAll), IFX_OK);
    manager->Release();
    std::uint32_t size = 0;
    std::uint8_t* bytes = nullptr;
    sink->GetSize(&size);
    sink->GetData(&bytes);
    // Copied while sink is still held, since the pointer refers to its buffer.
    const std::vector<std::uint8_t> file(bytes, bytes + size);
    write->Release();
    sink->Release();

    std::vector<w3dtest::Block> blocks;
    std::string why;
    ASSERT_TRUE(w3dtest::WalkFile(file, blocks, why)) << why;
    // The writer serves the resources block by block in turns. The model
    // blocks in file order, as (type, resource name), and the
    // priority each stands under.
    std::vector<std::pair<std::uint32_t, std::string>> order;
    std::vector<std::uint32_t> priorities;
    std::uint32_t priority = 0;
    std::vector<std::string> modelNodes;
    for (const w3dtest::Block& b : blocks) {
        // Fields have to be read in sequence, including the unwanted ones: the third string and
        // sixteen 32-bit values are consumed and dropped to reach the resource name.
        if (b.type == 0xFFFFFF72) {
            w3dtest::BitReader in(b.data);
            std::string text = in.String();
            text += "/" + in.String();
            in.String();
            for (int i = 0; i < 16; ++i)
                in.U32();
            text += "/" + in.String();
            text += "/" + in.String();
            text += "/" + std::to_string(in.U32());
            text += "/" + in.String();
            modelNodes.push_back(text);
            // Ending exactly on the last bit shows that the block has no unread or surplus data.
            EXPECT_EQ(in.BitPosition(), b.data.size() * 8);
        }
        // A block of this type sets the priority for the blocks after it, so the value is
        // remembered until the next one; before the first, it is 0.
        if (b.type == 0xFFFFFF01) {
            w3dtest::BitReader in(b.data);
            priority = in.U32();
            continue;
        }
        // The four model block types lie between these two constants, so a range test picks them
        // out.
        if (b.type < kIFXModelDeclarationBlock || b.type > kIFXModelContinuationBlock)
            continue;
        w3dtest::BitReader in(b.data);
        // Each model block begins with its resource name, which is enough to tell whose turn it
        // was.
        order.push_back({b.type, in.String()});
        priorities.push_back(priority);
    }
    const std::vector<std::pair<std::uint32_t, std::string>> expected = {
        {kIFXModelDeclarationBlock, "A Resource"}, {kIFXModelDeclarationBlock, "B Resource"},
        {kIFXModelStepMapBlock, "A Resource"},     {kIFXModelStepMapBlock, "B Resource"},
        {kIFXModelNeighbourBlock, "A Resource"},   {kIFXModelNeighbourBlock, "B Resource"},
        {kIFXModelContinuationBlock, "A Resource"}, {kIFXModelContinuationBlock, "B Resource"},
        {kIFXModelContinuationBlock, "A Resource"}, {kIFXModelContinuationBlock, "B Resource"}};
    EXPECT_EQ(order, expected);
    // Three rounds of two blocks at priority 0, then one pair for each continuation level. Had A
    // been written in full before B, the priorities would run 0, 0, 0, 256, 512 and start over.
    EXPECT_EQ(priorities, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 256, 256, 512, 512}));
    // Name, parent, resource, style, node mode and shader of each model node.
    std::sort(modelNodes.begin(), modelNodes.end());
    EXPECT_EQ(modelNodes, (std::vector<std::string>{"A/World/A Resource/A/2/DefaultShader", "B/World/B Resource/B/3/DefaultShader"}));
}

} // namespace
