/*
 * Drives meshes through authoring and the mesh compiler and checks what comes out at the
 * resolutions of each mesh. A test builds a fixture, authors it into an Authored, compiles that
 * into a Compiled and lets ExpectCornersMatch compare the two; the crease angle given to Compile
 * has to be given to that comparison too. Other tests spoil the authored data and expect a
 * refusal, compile without resolutions, or follow vertices back to input positions. The last one
 * covers the bone container on its own.
 */
#include "converters/w3d/tests/W3dMeshFixtures.h"
#include "converters/w3d/tests/W3dPipeline.h"

#include "converters/w3d/author/AuthorBonesInterface.h"
#include "converters/w3d/author/AuthorVertexResolverInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

using w3dtest::Authored;
using w3dtest::Compiled;
using w3dtest::MeshBuilder;

TEST(W3dMeshCompiler, EveryResolutionMatchesTheAuthoringMesh) {
    struct Case {
        const char* name;
        Imesh mesh;
        // The expected number of compiled meshes, one for each material id up to the highest in
        // use.
        std::uint32_t meshes;
    };
    Case cases[] = {{"tetrahedron", w3dtest::Tetrahedron(), 1},
                    {"grid", w3dtest::Grid(5), 1},
                    {"cube", w3dtest::Cube(), 1},
                    {"two-material cube", w3dtest::Cube(true), 2},
                    {"sphere", w3dtest::UvSphere(6, 8), 1},
                    {"fin", w3dtest::Fin(), 1}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Authored a;
        w3dtest::Author(c.mesh, &a);
        Compiled compiled;
        ASSERT_EQ(w3dtest::Compile(a, 135.0f, &compiled), IFX_OK);
        ASSERT_EQ(compiled.set.MeshCount(), c.meshes);
        // Authoring gives one step for each position, whatever the number of meshes the faces are
        // split into.
        EXPECT_EQ(compiled.updates.AuthorStepCount(), c.mesh.positionCount);
        std::uint32_t faces = 0;
        for (std::uint32_t m = 0; m < c.meshes; ++m) {
            const MeshSteps& steps = *compiled.updates.Steps(m);
            const std::vector<std::int32_t>& map = *compiled.updates.StepMap(m);
            ASSERT_EQ(map.size(), steps.stepCount);
            // The map leads from a mesh's own steps to authoring steps. It must not run backwards,
            // or the meshes would be out of step with each other when the resolution changes.
            EXPECT_TRUE(std::is_sorted(map.begin(), map.end()));
            std::uint32_t v = 0, f = 0, u = 0;
            // Adding up what the steps bring must give the finished mesh exactly: a vertex or face
            // that no step adds would never appear, and one added twice would overrun the counts.
            for (const MeshStep& s : steps.steps) {
                v += s.newVertexCount;
                f += s.newFaceCount;
                u += s.faceUpdateCount;
            }
            EXPECT_EQ(v, compiled.set.Mesh(m)->VertexCount());
            EXPECT_EQ(f, compiled.set.Mesh(m)->FaceCount());
            EXPECT_EQ(u, steps.faceUpdateCount);
            for (const CompiledFaceUpdate& cu : steps.faceUpdates)
                EXPECT_NE(cu.newVertex, cu.oldVertex);
            faces += f;
        }
        // Across the meshes no face is lost or doubled: the two-material cube splits its 12 into 8
        // and 4.
        EXPECT_EQ(faces, c.mesh.faceCount);
        w3dtest::ExpectCornersMatch(a, compiled, 135.0f);
    }
}

TEST(W3dMeshCompiler, TwoMaterialsGetStepsOnlyWhereTouched) {
    Authored a;
    w3dtest::Author(w3dtest::Cube(true), &a);
    Compiled c;
    ASSERT_EQ(w3dtest::Compile(a, 135.0f, &c), IFX_OK);
    ASSERT_EQ(c.set.MeshCount(), 2u);
    // Material 1 (top and bottom) has 4 faces, material 0 the other 8; each
    // mesh has fewer steps than the 8 authoring steps.
    EXPECT_EQ(c.set.Mesh(0)->FaceCount(), 8u);
    EXPECT_EQ(c.set.Mesh(1)->FaceCount(), 4u);
    EXPECT_LE(c.updates.Steps(1)->stepCount, 8u);
    EXPECT_EQ(c.set.MaterialId(1), 1u);
}

// Two triangles over a square sharing the diagonal 1-2; the second triangle's
// normals at the shared positions are turned by the given angle.
Imesh Hinge(float degrees) {
    // The positions never move; only the normal of the second triangle turns, about the y axis.
    // That separates the effect of normals on vertex sharing from that of the shape.
    MeshBuilder b;
    b.Position(0, 0, 0);
    b.Position(1, 0, 0);
    b.Position(0, 1, 0);
    b.Position(1, 1, 0);
    // Degrees to radians, pi / 180.
    const float a = degrees * 0.0174532925f;
    b.Normal(0, 0, 1);
    b.Normal(std::sin(a), 0, std::cos(a));
    const std::uint32_t none = IFX_IMESH_NO_INDEX;
    b.Face({0, 1, 2}, {0, 0, 0}, {none, none, none});
    b.Face({2, 1, 3}, {1, 1, 1}, {none, none, none});
    return b.mesh;
}

TEST(W3dMeshCompiler, NormalsWithinTheSameNormalLimitShareVertices) {
    struct Case {
        float degrees;
        std::uint32_t fullVertices;
    };
    // Positions 1 and 2 are used by both triangles. At 2 degrees their normals still count as the
    // same and 4 vertices do; at 3 degrees both positions split, giving 4 + 2 = 6. The case of 0
    // shows that two normals of equal value are shared even though their indices differ.
    for (const Case& c : {Case{2.0f, 4}, Case{3.0f, 6}, Case{0.0f, 4}}) {
        SCOPED_TRACE(c.degrees);
        Authored a;
        w3dtest::Author(Hinge(c.degrees), &a);
        Compiled compiled;
        ASSERT_EQ(w3dtest::Compile(a, 135.0f, &compiled), IFX_OK);
        EXPECT_EQ(compiled.set.Mesh(0)->VertexCount(), c.fullVertices);
        w3dtest::ExpectCornersMatch(a, compiled, 135.0f);
    }
}

TEST(W3dMeshCompiler, CreaseAboveOrOutsideTheRangeActsAs180) {
    Imesh sphere = w3dtest::UvSphere(5, 6);
    Authored a;
    w3dtest::Author(sphere, &a);
    Compiled at180, at200, atNaN, at10;
    ASSERT_EQ(w3dtest::Compile(a, 180.0f, &at180), IFX_OK);
    ASSERT_EQ(w3dtest::Compile(a, 200.0f, &at200), IFX_OK);
    // NaN fails every ordinary comparison, so a plain test for above 180 would let it through; it
    // has a case of its own for that reason.
    ASSERT_EQ(w3dtest::Compile(a, std::nanf(""), &atNaN), IFX_OK);
    ASSERT_EQ(w3dtest::Compile(a, 10.0f, &at10), IFX_OK);
    // The capacity is compared and not the vertex count, because the crease shows in the vertices
    // that the lower resolutions need.
    EXPECT_EQ(at200.set.Mesh(0)->VertexCapacity(), at180.set.Mesh(0)->VertexCapacity());
    EXPECT_EQ(atNaN.set.Mesh(0)->VertexCapacity(), at180.set.Mesh(0)->VertexCapacity());
    // A tight crease keeps more vertices apart at the lower resolutions.
    EXPECT_GT(at10.set.Mesh(0)->VertexCapacity(), at180.set.Mesh(0)->VertexCapacity());
    w3dtest::ExpectCornersMatch(a, at10, 10.0f);
}

TEST(W3dMeshCompiler, MaterialsBeyondTheUsedOnesGetEmptyMeshes) {
    Imesh cube = w3dtest::Cube(true);
    for (ImeshFaceAttributes& f : cube.faceAttributes)
        f.material *= 2;  // materials 0 and 2
    Authored a;
    w3dtest::Author(cube, &a);
    Compiled c;
    ASSERT_EQ(w3dtest::Compile(a, 135.0f, &c), IFX_OK);
    ASSERT_EQ(c.set.MeshCount(), 3u);
    EXPECT_EQ(c.set.Mesh(1)->FaceCount(), 0u);
    EXPECT_EQ(c.updates.Steps(1)->stepCount, 0u);
    EXPECT_EQ(c.set.Mesh(2)->FaceCount(), 4u);
    w3dtest::ExpectCornersMatch(a, c, 135.0f);
}

TEST(W3dMeshCompiler, RefusesInconsistentInput) {
    // Each case starts from a freshly authored grid that is spoiled in one respect, so a refusal
    // comes from that change and not from an earlier one.
    const auto compileAfter = [](auto spoil) {
        Authored a;
        w3dtest::Author(w3dtest::Grid(2), &a);
        spoil(a);
        Compiled c;
        return w3dtest::Compile(a, 135.0f, &c);
    };
    // One record fewer than positions.
    EXPECT_EQ(compileAfter([](Authored& a) {
                  AuthorUpdateRecordGroupInterface* fewer = nullptr;
                  IFXCreateComponent(CID_CIFXAuthorUpdateRecordGroup, IID_AuthorUpdateRecordGroupInterface, &fewer);
                  fewer->Allocate(a.records->RecordCount() - 1, 0);
                  // The old group is released before its pointer is overwritten, as nothing else
                  // here could release it later. The new group then belongs to a.
                  a.records->Release();
                  a.records = fewer;
              }),
              IFX_E_UNDEFINED);
    // A face corner naming a position past the mesh.
    EXPECT_EQ(compileAfter([](Authored& a) {
                  AuthorMeshInterface* m = a.Mesh();
                  FaceRef ref;
                  m->FaceAt(0, &ref);
                  // The reference points into the mesh, so the write changes the mesh itself.
                  // Mesh() hands out a reference of its own, which is why it is released
                  // afterwards.
                  ref.Positions()[1] = 999;
                  m->Release();
              }),
              IFX_E_UNDEFINED);
    // An update whose value lies past the normals.
    EXPECT_EQ(compileAfter([](Authored& a) {
                  for (std::uint32_t r = 0; r < a.records->RecordCount(); ++r) {
                      ResolutionRecord* rec = a.records->RecordAt(r);
                      // Not every record has updates, so the first that does is used. Kind and
                      // value are set together, since the value must be out of range for normals
                      // in particular.
                      if (rec->faceUpdateCount) {
                          rec->faceUpdates[0].kind = IFX_UPDATE_NORMAL;
                          rec->faceUpdates[0].highValue = 5000;
                          return;
                      }
                  }
              }),
              IFX_E_UNDEFINED);
    // Records that add more faces than the mesh has.
    EXPECT_EQ(compileAfter([](Authored& a) { a.records->RecordAt(0)->facesAdded += 3; }), IFX_E_UNDEFINED);
    // A material id far past the faces.
    EXPECT_EQ(compileAfter([](Authored& a) {
                  AuthorMeshInterface* m = a.Mesh();
                  FaceRef ref;
                  m->FaceAt(0, &ref);
                  // The id still fits 32 bits, but one mesh for each id up to it would mean about
                  // 4 billion meshes, so the compiler has to refuse before making room for them.
                  ref.Material() = 4000000000u;
                  m->Release();
              }),
              IFX_E_UNDEFINED);
}

TEST(W3dMeshCompiler, PlainCompileKeepsOneVertexPerDistinctCorner) {
    Imesh cube = w3dtest::Cube(true);
    AuthorMeshGroupInterface* group = nullptr;
    ASSERT_EQ(IFXImeshToAuthorGroup(cube, false, &group), IFX_OK);
    MeshCompilerInterface* compiler = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXMeshCompiler, IID_MeshCompilerInterface, &compiler), IFX_OK);
    IFXMeshFactory factory;
    CIFXMeshSet set;
    CIFXVertexMap map;
    // Refused with 0 and accepted with 1 in the fourth argument. Both calls use the same set and
    // map, so the refusal must leave them fit for use.
    EXPECT_EQ(compiler->CompilePlain(group, &factory, &set, 0, nullptr, &map), IFX_E_UNDEFINED);
    ASSERT_EQ(compiler->CompilePlain(group, &factory, &set, 1, nullptr, &map), IFX_OK);
    ASSERT_EQ(set.MeshCount(), 2u);
    // Each side's four corners are distinct by normal: 8 vertices for the
    // two sides of material 1, 16 for the other four.
    EXPECT_EQ(set.Mesh(1)->VertexCount(), 8u);
    EXPECT_EQ(set.Mesh(0)->VertexCount(), 16u);
    EXPECT_EQ(set.Mesh(0)->FaceCount(), 8u);
    // Every position appears in three sides.
    for (std::uint32_t p = 0; p < 8; ++p)
        EXPECT_EQ(map.PairCount(0, p), 3u);
    // 8 positions with 3 pairs each make 24, the same as the 8 + 16 vertices above. Each corner of
    // the cube becomes one vertex for each side it touches.
    compiler->Release();
    group->Release();
}

TEST(W3dVertexResolver, ChainsPositionOrderAndCompiledVertices) {
    const Imesh sphere = w3dtest::UvSphere(4, 6);
    Authored a;
    w3dtest::Author(sphere, &a);
    Compiled c;
    ASSERT_EQ(w3dtest::Compile(a, 135.0f, &c), IFX_OK);
    CIFXVertexMap order;
    ASSERT_EQ(order.AddGroup(sphere.positionCount), IFX_OK);
    // Records the reordering done by authoring as a map with one pair per position: input position
    // p leads to positionOrder[p]. A row has to be allocated before a pair can be added to it.
    for (std::uint32_t p = 0; p < sphere.positionCount; ++p) {
        order.AllocateRow(0, p, 1);
        order.AppendPair(0, p, 0, static_cast<std::uint32_t>(a.positionOrder[p]));
    }
    AuthorMeshGroupInterface* input = nullptr;
    ASSERT_EQ(IFXImeshToAuthorGroup(sphere, false, &input), IFX_OK);
    AuthorVertexResolverInterface* resolver = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXAuthorVertexResolver, IID_AuthorVertexResolverInterface, &resolver), IFX_OK);
    // The levels run from input to result: the first leads from input positions to authored ones,
    // the second from there to compiled vertices. Swapped, the numbers of one would be looked up
    // in the other.
    const CIFXVertexMap* levels[] = {&order, &c.map};
    EXPECT_EQ(resolver->Resolve(nullptr, &c.set, 2, levels), IFX_E_INVALID_POINTER);
    ASSERT_EQ(resolver->Resolve(input, &c.set, 2, levels), IFX_OK);
    std::uint32_t total = 0;
    for (std::uint32_t p = 0; p < sphere.positionCount; ++p) {
        // The count is signed because failures come back through it as well, so it is checked
        // before the cast to unsigned.
        const std::int32_t n = resolver->VertexCountOf(0, p);
        ASSERT_GE(n, 1);
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(n); ++k) {
            // The outputs start at 9 so that a call that reports success without writing them is
            // noticed.
            std::uint32_t mesh = 9, vertex = 9, back = 9, position = 9;
            ASSERT_EQ(resolver->VertexOf(0, p, k, &mesh, &vertex), IFX_OK);
            EXPECT_EQ(w3dtest::VertexPosition(c.set.Mesh(mesh), vertex),
                      (std::array<float, 3>{sphere.positions[3 * p], sphere.positions[3 * p + 1],
                                            sphere.positions[3 * p + 2]}));
            // One position may become several vertices, but a vertex leads back to exactly one
            // position.
            ASSERT_EQ(resolver->PositionCountOf(mesh, vertex), 1);
            ASSERT_EQ(resolver->PositionOf(mesh, vertex, 0, &back, &position), IFX_OK);
            EXPECT_EQ(position, p);
            ++total;
        }
    }
    // Every vertex leads back to one position, so a total equal to the vertex count means that
    // none was left out.
    EXPECT_EQ(total, c.set.Mesh(0)->VertexCount());
    EXPECT_EQ(resolver->VertexCountOf(1, 0), IFX_E_INVALID_VALUE);
    // An unknown group gives an error code, while a position one past the end of a known group
    // gives -1.
    EXPECT_EQ(resolver->VertexCountOf(0, sphere.positionCount), -1);
    std::uint32_t m, v;
    EXPECT_EQ(resolver->VertexOf(0, 0, 99, &m, &v), IFX_E_INVALID_VALUE);
    EXPECT_EQ(resolver->VertexOf(0, 0, 0, nullptr, &v), IFX_E_INVALID_POINTER);
    resolver->Release();
    input->Release();
}

TEST(W3dAuthorBones, FreshBonesAndRangeChecks) {
    AuthorBonesInterface* bones = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXAuthorBones, IID_AuthorBonesInterface, &bones), IFX_OK);
    ASSERT_EQ(bones->AllocateBones(2), IFX_OK);
    ASSERT_EQ(bones->BoneCount(), 2u);
    // The bone is read before anything is set, so these are the values that allocation alone
    // gives: no parent, shown as -1, and a placeholder name.
    const AuthorBone* fresh = bones->BoneAt(1);
    EXPECT_STREQ(fresh->name.Raw(), "<unnamed>");
    EXPECT_EQ(fresh->parent, -1);
    EXPECT_EQ(fresh->rotation[0], 1.0f);
    EXPECT_EQ(fresh->values[8], 1.0f);
    EXPECT_EQ(fresh->values[7], 0.0f);
    AuthorBone bone;
    bone.parent = 0;
    bone.name.Assign("Arm");
    // With two bones the valid indices are 0 and 1, so 2 is the first that is refused. Both
    // refused calls come before the good one.
    EXPECT_EQ(bones->SetBone(2, &bone), IFX_E_INVALID_VALUE);
    EXPECT_EQ(bones->SetBone(1, nullptr), IFX_E_INVALID_POINTER);
    ASSERT_EQ(bones->SetBone(1, &bone), IFX_OK);
    EXPECT_STREQ(bones->BoneAt(1)->name.Raw(), "Arm");
    // Reading past the end gives null where writing past the end gives an error code, so callers
    // have to test the pointer.
    EXPECT_EQ(bones->BoneAt(2), nullptr);
    EXPECT_EQ(bones->Clear(), IFX_OK);
    EXPECT_EQ(bones->BoneCount(), 0u);
    bones->Release();
}

} // namespace
