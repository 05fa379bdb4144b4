// Runs the author and the mesh compiler over a fixture, and replays compiled
// meshes to a resolution, for the tests of the multi-resolution path.
#pragma once

#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXVertexMap.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/author/IFXMeshConversion.h"
#include "converters/w3d/mesh/IFXMeshFactory.h"
#include "converters/w3d/author/MeshCompilerInterface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace w3dtest {

// The author's output as an authoring group and update records.
struct Authored {
    // Both pointers are owned references, which the destructor gives back.
    AuthorMeshGroupInterface* group = nullptr;
    AuthorUpdateRecordGroupInterface* records = nullptr;
    std::vector<std::int32_t> positionOrder;

    Authored() = default;
    // A copy would release the same two references a second time.
    Authored(const Authored&) = delete;
    Authored& operator=(const Authored&) = delete;
    ~Authored() {
        IFXRelease(group);
        IFXRelease(records);
    }
    // Gives a reference that the caller releases, as ExpectCornersMatch does.
    AuthorMeshInterface* Mesh() const { return group->MeshAt(0); }
};

// Returns void because the ASSERT macros need that, so a caller sees a failure through the test
// state. Pass a fresh Authored, since its pointers are simply overwritten.
inline void Author(const Imesh& mesh, Authored* out) {
    MRMAuthorInterface* author = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXMRMAuthor, IID_MRMAuthorInterface, &author), IFX_OK);
    MultiResolutionParams params;
    SetMultiResolutionNormals(&params, 1, 75.0f);
    GenerationResult* result = nullptr;
    ASSERT_EQ(author->Generate(&mesh, &params, &result), IFX_OK);
    ASSERT_EQ(IFXImeshToAuthorGroup(result->mesh, false, &out->group), IFX_OK);
    ASSERT_EQ(IFXChangesToUpdateRecords(result->changes, &out->records), IFX_OK);
    // Copied, like the two conversions above, before FreeOutput takes the result away.
    out->positionOrder = result->positionOrder;
    author->FreeOutput(result);
    author->Release();
}

// Members are destroyed in reverse order, so the factory outlives the mesh set that was compiled
// with it.
struct Compiled {
    IFXMeshFactory factory;
    CIFXMeshSet set;
    CIFXCompiledUpdateSet updates;
    CIFXVertexMap map;
};

// Hands the compiler's result back instead of asserting on it, so a test can also expect a
// failure.
inline IFXRESULT Compile(const Authored& a, float crease, Compiled* out) {
    MeshCompilerInterface* compiler = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXMeshCompiler, IID_MeshCompilerInterface, &compiler), IFX_OK);
    const IFXRESULT r =
        compiler->CompileSteps(crease, 0, a.group, a.records, &out->factory, &out->set, &out->updates, &out->map);
    compiler->Release();
    return r;
}

// One compiled mesh's faces and counts at resolution r, stepped down from
// full by the update set alone.
struct MeshAt {
    // Three vertex indices for each face. The vector keeps its full length at lower resolutions,
    // and only the first faceCount faces count.
    std::vector<std::uint32_t> faces;
    std::uint32_t faceCount = 0;
    std::uint32_t vertexCount = 0;
};

// Undoes steps from the last one backwards until one lies below r. With a step map of 0, 1, 3 and
// r = 2, only the last step is undone, because 3 is not below 2 and 1 is. This relies on the map
// never decreasing.
inline MeshAt CompiledAt(const Compiled& c, std::uint32_t mesh, std::uint32_t r) {
    const CIFXMesh* m = c.set.Mesh(mesh);
    MeshAt out;
    out.faceCount = m->FaceCount();
    out.vertexCount = m->VertexCount();
    out.faces.assign(m->Faces(), m->Faces() + std::size_t{m->FaceCount()} * 3);
    const MeshSteps& steps = *c.updates.Steps(mesh);
    const std::vector<std::int32_t>& map = *c.updates.StepMap(mesh);
    // One cursor runs backwards through the face updates of all steps, so each step must consume
    // exactly its own count or the following ones would read the wrong records.
    std::uint32_t update = steps.faceUpdateCount;
    for (std::uint32_t k = steps.stepCount; k-- > 0;) {
        // Compared as signed numbers, since a negative map entry would turn into a huge value if
        // it were unsigned.
        if (map[k] < static_cast<std::int32_t>(r))
            break;
        const MeshStep& s = steps.steps[k];
        out.faceCount -= s.newFaceCount;
        out.vertexCount -= s.newVertexCount;
        for (std::uint32_t i = 0; i < s.faceUpdateCount; ++i) {
            // Within a step the updates are undone in reverse too, so a corner changed twice ends
            // at its earliest vertex.
            const CompiledFaceUpdate& u = steps.faceUpdates[--update];
            out.faces[3 * std::size_t{u.face} + u.corner] = u.oldVertex;
        }
    }
    return out;
}

// The attributes lie a stride apart in the mesh's buffer. The 12 bytes are three floats, copied
// with memcpy so that their alignment doesn't matter. The index is not checked here and must be
// below the vertex count.
inline std::array<float, 3> VertexPosition(const CIFXMesh* m, std::uint32_t v) {
    IFXIterator it;
    m->GetPositions(&it);
    std::array<float, 3> p;
    std::memcpy(p.data(), it.pointer + std::size_t{v} * it.stride, 12);
    return p;
}

inline std::array<float, 3> VertexNormal(const CIFXMesh* m, std::uint32_t v) {
    IFXIterator it;
    m->GetNormals(&it);
    std::array<float, 3> p;
    std::memcpy(p.data(), it.pointer + std::size_t{v} * it.stride, 12);
    return p;
}

// Reads texture layer 0 only, two floats for each vertex.
inline std::array<float, 2> VertexTexCoord(const CIFXMesh* m, std::uint32_t v) {
    IFXIterator it;
    m->GetTexCoords(&it, 0);
    std::array<float, 2> p;
    std::memcpy(p.data(), it.pointer + std::size_t{v} * it.stride, 8);
    return p;
}

// At every resolution, each compiled corner carries the position, texture
// coordinate and material of its authoring corner and a normal within the
// crease angle.
inline void ExpectCornersMatch(const Authored& a, const Compiled& c, float crease) {
    AuthorMeshInterface* mesh = a.Mesh();
    const std::uint32_t full = a.records->RecordCount();
    // Turns the crease angle from degrees to radians. The cosine falls as the angle grows, so a
    // dot product at or above it means the normals are close enough. At 60 degrees the limit is
    // 0.5, less 0.00001 for rounding.
    const double threshold = std::cos(crease * 0.017453292519444445) - 1e-5;
    // Goes from full resolution down to 0, both included: with 5 records, r takes the values 5 to
    // 0.
    for (std::uint32_t r = full + 1; r-- > 0;) {
        // Changes the authoring mesh in place, so the face count and corners read below are those
        // of resolution r.
        a.records->ApplyResolution(a.group, r);
        std::vector<MeshAt> meshes;
        for (std::uint32_t m = 0; m < c.set.MeshCount(); ++m)
            meshes.push_back(CompiledAt(c, m, r));
        // Compiled mesh m holds the faces of material m in authoring order, so one counter for
        // each mesh finds the partner. Materials 0, 1, 0 lead to face 0 of mesh 0, face 0 of mesh
        // 1 and face 1 of mesh 0.
        std::vector<std::uint32_t> next(c.set.MeshCount(), 0);
        for (std::uint32_t f = 0; f < mesh->FaceCount(); ++f) {
            FaceRef ref;
            ASSERT_EQ(mesh->FaceAt(f, &ref), IFX_OK);
            const std::uint32_t m = ref.Material();
            ASSERT_LT(m, c.set.MeshCount());
            const std::uint32_t cf = next[m]++;
            ASSERT_LT(cf, meshes[m].faceCount) << "resolution " << r;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = meshes[m].faces[3 * cf + static_cast<std::uint32_t>(k)];
                // A corner may only use vertices present at this resolution; a larger index would
                // mean that a face update was not undone.
                ASSERT_LT(v, meshes[m].vertexCount) << "resolution " << r;
                const CIFXMesh* cm = c.set.Mesh(m);
                const float* p = mesh->PositionAt(ref.Positions()[k]);
                EXPECT_EQ(VertexPosition(cm, v), (std::array<float, 3>{p[0], p[1], p[2]})) << "resolution " << r;
                if (mesh->TextureLayerCount()) {
                    const float* t = mesh->TexCoordAt(ref.TexCoords(0)[k], 0);
                    EXPECT_EQ(VertexTexCoord(cm, v), (std::array<float, 2>{t[0], t[1]})) << "resolution " << r;
                }
                const float* n = mesh->NormalAt(ref.Normals()[k]);
                const auto cn = VertexNormal(cm, v);
                // The dot product is the cosine of the angle between the two normals as long as
                // both have unit length.
                EXPECT_GE(cn[0] * n[0] + cn[1] * n[1] + cn[2] * n[2], threshold) << "resolution " << r;
            }
        }
        // Also catches compiled faces left over without an authoring face, which the loop above
        // would never visit.
        for (std::uint32_t m = 0; m < c.set.MeshCount(); ++m)
            EXPECT_EQ(next[m], meshes[m].faceCount) << "resolution " << r;
    }
    mesh->Release();
}

} // namespace w3dtest
