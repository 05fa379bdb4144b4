/*
 * Turns a group of authored triangle meshes into a model resource with mesh data, update steps and
 * a default style. Compile does the work in one pass: it checks the group, joins several meshes
 * into one, runs the generator, compiles its output and puts the resource together. Each
 * renumbering of positions on the way leaves a vertex map, and the maps are chained at the end to
 * lead from the caller's positions to compiled vertices. Initialize has to succeed before Compile
 * or Abort will do anything. Local holders own each part until it is handed on, so an early return
 * frees what was built so far.
 */
#include "converters/w3d/scene/CIFXAuthorGeomCompiler.h"

#include "converters/w3d/author/AuthorVertexResolverInterface.h"
#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXNeighbourHolder.h"
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"
#include "converters/w3d/mesh/CIFXVertexMap.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/author/IFXMeshConversion.h"
#include "converters/w3d/mesh/IFXMeshFactory.h"
#include "converters/w3d/author/MeshCompilerInterface.h"
#include "converters/w3d/scene/ModelDataInterface.h"
#include "converters/w3d/scene/ModelResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/resources/StyleInterface.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Releases what it holds when the call ends, whatever the outcome.
template <class T> struct Held {
    // Creating calls write straight into this pointer, so it must be null when its address is
    // passed, or the old reference is lost. Setting it to null by hand gives the reference away,
    // as the end of Compile does.
    T* p = nullptr;
    Held() = default;
    // A copy would release the same reference a second time, so copying is ruled out.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { IFXRelease(p); }
};

// One unsuitable mesh refuses the whole group. Join and the later steps rely on these limits, for
// example when they copy exactly three corners per face without asking again.
IFXRESULT CheckGroup(AuthorMeshGroupInterface* group) {
    if (group->MeshCount() == 0)
        return IFX_E_UNSUPPORTED;
    for (std::uint32_t i = 0; i < group->MeshCount(); ++i) {
        // MeshAt gives a counted reference. It is released as soon as the sizes are copied, before
        // they are tested, so the early return below leaks nothing.
        AuthorMeshInterface* mesh = group->MeshAt(i);
        if (!mesh)
            return IFX_E_UNSUPPORTED;
        AuthorMeshSizes s;
        mesh->CopySizes(&s);
        mesh->Release();
        // A mesh passes only with three corners per face, at least one position, face and normal,
        // no colours, at most one texture layer and no extra corner or face data. A mesh of quads,
        // with 4 corners, is refused.
        if (s.cornersPerFace != 3 || !s.positionCount || !s.faceCount || !s.normalCount || s.colourLayerCount ||
            s.textureLayerCount > 1 || s.cornerDataCount || s.faceDataCount)
            return IFX_E_UNSUPPORTED;
    }
    return IFX_OK;
}

// Appends the group's meshes into one; the map gets one row group per mesh
// giving each of its positions the joined position.
IFXRESULT Join(AuthorMeshGroupInterface* group, AuthorMeshGroupInterface** out, CIFXVertexMap* map) {
    // CheckGroup must have passed first, since the mesh pointers are used here without a null
    // test.
    const std::uint32_t count = group->MeshCount();
    std::vector<AuthorMeshInterface*> meshes(count);
    AuthorMeshSizes joined;
    // The sums are 64 bits wide so that an overflow shows. Two meshes of 3,000,000,000 positions
    // give 6,000,000,000, which the limit test catches; in 32 bits the sum would wrap to
    // 1,705,032,704 and pass.
    std::uint64_t positions = 0, faces = 0, normals = 0, texCoords = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        meshes[i] = group->MeshAt(i);
        positions += meshes[i]->PositionCount();
        faces += meshes[i]->FaceCount();
        normals += meshes[i]->NormalCount();
        // One textured mesh is enough to give the joined mesh a texture layer.
        if (meshes[i]->TextureLayerCount()) {
            texCoords += meshes[i]->TexCoordCount(0);
            joined.textureLayerCount = 1;
        }
    }
    const auto release = [&] {
        for (AuthorMeshInterface* m : meshes)
            IFXRelease(m);
    };
    if (positions > 0xFFFFFFFFu || faces > 0xFFFFFFFFu || normals > 0xFFFFFFFFu || texCoords > 0xFFFFFFFFu) {
        release();
        return IFX_E_OUT_OF_MEMORY;
    }
    joined.positionCount = static_cast<std::uint32_t>(positions);
    joined.faceCount = static_cast<std::uint32_t>(faces);
    joined.normalCount = static_cast<std::uint32_t>(normals);
    joined.texCoordCounts[0] = static_cast<std::uint32_t>(texCoords);
    AuthorMeshGroupInterface* result = nullptr;
    AuthorMeshInterface* mesh = nullptr;
    IFXRESULT r = IFXCreateComponent(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface, &result);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXAuthorMesh, IID_AuthorMeshInterface, &mesh);
    if (IFXSUCCESS(r))
        r = mesh->Allocate(&joined);
    if (IFXSUCCESS(r))
        r = result->Allocate(1);
    // These are the places where the current mesh starts in the joined arrays. After a mesh of 4
    // positions p0 is 4, so position 2 of the next mesh becomes 6.
    std::uint32_t p0 = 0, f0 = 0, n0 = 0, t0 = 0;
    for (std::uint32_t i = 0; i < count && IFXSUCCESS(r); ++i) {
        AuthorMeshInterface* m = meshes[i];
        const bool textured = m->TextureLayerCount() > 0;
        r = map->AddGroup(m->PositionCount());
        for (std::uint32_t p = 0; p < m->PositionCount() && IFXSUCCESS(r); ++p) {
            std::copy_n(m->PositionAt(p), 3, mesh->PositionAt(p0 + p));
            // Each position gets one row with one pair, leading from mesh i, position p to joined
            // mesh 0, position p0 + p. The group number equals i because AddGroup runs once per
            // mesh in the same order.
            r = map->AllocateRow(i, p, 1);
            if (IFXSUCCESS(r))
                r = map->AppendPair(i, p, 0, p0 + p);
        }
        for (std::uint32_t n = 0; n < m->NormalCount(); ++n)
            std::copy_n(m->NormalAt(n), 3, mesh->NormalAt(n0 + n));
        for (std::uint32_t t = 0; textured && t < m->TexCoordCount(0); ++t)
            std::copy_n(m->TexCoordAt(t, 0), 2, mesh->TexCoordAt(t0 + t, 0));
        for (std::uint32_t f = 0; f < m->FaceCount() && IFXSUCCESS(r); ++f) {
            FaceRef from, to;
            r = m->FaceAt(f, &from);
            if (IFXSUCCESS(r))
                r = mesh->FaceAt(f0 + f, &to);
            if (IFXFAILURE(r))
                break;
            to.Material() = from.Material();
            for (int c = 0; c < 3; ++c) {
                to.Positions()[c] = from.Positions()[c] + p0;
                to.Normals()[c] = from.Normals()[c] + n0;
                // The layer covers all joined faces, so a face from an untextured mesh still needs
                // an index and gets 0. Without a layer there is nothing to write.
                if (joined.textureLayerCount)
                    to.TexCoords(0)[c] = textured ? from.TexCoords(0)[c] + t0 : 0;
            }
        }
        // The starts move on only after the faces are copied, because the face indices are shifted
        // by the starts of their own mesh.
        p0 += m->PositionCount();
        f0 += m->FaceCount();
        n0 += m->NormalCount();
        t0 += textured ? m->TexCoordCount(0) : 0;
    }
    release();
    if (IFXSUCCESS(r))
        result->SetMesh(0, mesh);
    // This gives up the reference from creation on success and failure alike; on success the mesh
    // lives on through the group.
    IFXRelease(mesh);
    if (IFXFAILURE(r)) {
        IFXRelease(result);
        return r;
    }
    *out = result;
    return IFX_OK;
}

} // namespace

// Only the counted references need releasing here; the mesh factory is freed by its smart pointer.
CIFXAuthorGeomCompiler::~CIFXAuthorGeomCompiler() {
    IFXRelease(m_meshCompiler);
    IFXRelease(m_author);
    IFXRelease(m_sceneGraph);
}

IFXRESULT CIFXAuthorGeomCompiler::GetInterface(const IFXGUID& id, void** out) {
    // The pointer leaves as void*, so the cast fixes which base it points to; the caller reads it
    // back as that interface.
    return IFXAnswerInterface(id, out,
                              {{&IID_GeomCompilerInterface, static_cast<GeomCompilerInterface*>(this)},
                               {&IID_BaseInterface, static_cast<GeomCompilerInterface*>(this)}});
}

IFXRESULT CIFXAuthorGeomCompiler::Initialize(SceneGraphInterface* sceneGraph) {
    if (!sceneGraph)
        return IFX_E_INVALID_POINTER;
    // Retaining comes before releasing, so passing the scene graph that is already held cannot
    // drop its last reference in between.
    sceneGraph->Retain();
    IFXRelease(m_sceneGraph);
    m_sceneGraph = sceneGraph;
    m_factory.reset(new (std::nothrow) IFXMeshFactory());
    if (!m_factory)
        return IFX_E_NOT_INITIALIZED;
    IFXRelease(m_meshCompiler);
    IFXRelease(m_author);
    IFXRESULT r = IFXCreateComponent(CID_CIFXMeshCompiler, IID_MeshCompilerInterface, &m_meshCompiler);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXMRMAuthor, IID_MRMAuthorInterface, &m_author);
    // These settings apply only when Compile is called without parameters.
    m_defaults = MultiResolutionParams{};
    m_defaults.flags = IFX_MRM_NORMAL_MODE | IFX_MRM_CREASE_ANGLE;
    // Both helpers must exist, as Compile and Abort use them without a further null test.
    m_initialized = m_meshCompiler && m_author;
    return r;
}

IFXRESULT CIFXAuthorGeomCompiler::SetMeshFactory(IFXMeshFactory* factory) {
    if (!factory)
        return IFX_E_INVALID_POINTER;
    // The compiler takes ownership: the factory must come from new, and the caller must not delete
    // it. Initialize installs a new factory of its own, so call this after Initialize, not before.
    m_factory.reset(factory);
    return IFX_OK;
}

IFXRESULT CIFXAuthorGeomCompiler::Abort() {
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    // Stop asks the generator to end, while the flag is read only at the end of Compile. An Abort
    // made before Compile starts leaves no flag behind, because Compile clears it first.
    const IFXRESULT r = m_author->Stop();
    m_abort = 1;
    return r;
}

IFXRESULT CIFXAuthorGeomCompiler::Compile(AuthorMeshGroupInterface* group, const MultiResolutionParams* params,
                                          const CompileOptions* options, const void* skeleton,
                                          ModelResourceInterface** out) {
    m_abort = 0;
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    if (!group || !out)
        return IFX_E_INVALID_POINTER;
    *out = nullptr;
    // Skinned models are not built here.
    if (skeleton)
        return IFX_E_UNSUPPORTED;
    const CompileOptions opts = options ? *options : CompileOptions{};
    // This is a copy, so the protected positions added below change neither the caller's
    // parameters nor the defaults.
    MultiResolutionParams working = params ? *params : m_defaults;

    IFXRESULT r = CheckGroup(group);
    if (IFXFAILURE(r))
        return r;

    Held<AuthorMeshGroupInterface> joined;
    CIFXVertexMap joinMap;
    // A single mesh is used as it is, without a copy or a join map.
    const bool join = group->MeshCount() > 1;
    if (join) {
        r = Join(group, &joined.p, &joinMap);
        if (IFXFAILURE(r))
            return r;
    }
    AuthorMeshGroupInterface* source = join ? joined.p : group;

    // Protected positions, in the joined numbering when joined.
    std::vector<std::uint32_t> guarded;
    try {
        // The base follows the same running sum as Join. With meshes of 4 and 6 positions, flagged
        // position 1 of the second mesh is recorded as 5.
        std::uint32_t base = 0;
        for (std::uint32_t i = 0; i < group->MeshCount(); ++i) {
            AuthorMeshInterface* m = group->MeshAt(i);
            AuthorMeshSizes s;
            m->CopySizes(&s);
            if (s.hasPositionFlags)
                for (std::uint32_t p = 0; p < m->PositionCount(); ++p)
                    if (m->PositionFlag(p))
                        guarded.push_back(join ? base + p : p);
            base += m->PositionCount();
            m->Release();
        }
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    // Flags found on the meshes replace any protected list in the caller's parameters; with none
    // found, that list stays. The pointer leads into guarded, which therefore has to stay alive
    // and unchanged until Generate returns.
    if (!guarded.empty()) {
        working.flags |= IFX_MRM_PROTECTED;
        working.protectedCount = static_cast<std::uint32_t>(guarded.size());
        working.protectedPositions = guarded.data();
    }

    Imesh input;
    {
        AuthorMeshInterface* first = source->MeshAt(0);
        r = IFXAuthorMeshToImesh(first, &input);
        first->Release();
        if (IFXFAILURE(r))
            return r;
    }
    GenerationResult* generated = nullptr;
    // Whatever code the generator fails with, the caller sees IFX_E_UNDEFINED.
    if (IFXFAILURE(m_author->Generate(&input, &working, &generated)) || !generated)
        return IFX_E_UNDEFINED;

    Held<AuthorMeshGroupInterface> authored;
    Held<AuthorUpdateRecordGroupInterface> records;
    r = IFXImeshToAuthorGroup(generated->mesh, false, &authored.p);
    if (IFXSUCCESS(r))
        r = IFXChangesToUpdateRecords(generated->changes, &records.p);
    CIFXVertexMap order;
    if (IFXSUCCESS(r)) {
        r = order.AddGroup(input.positionCount);
        for (std::uint32_t p = 0; p < input.positionCount && IFXSUCCESS(r); ++p) {
            // The order gives the new number of each input position. With 100 positions in the
            // generated mesh, 40 yields a row with the pair (0, 40), while -1 or 100 lies outside
            // and yields an empty row.
            const std::int32_t k = generated->positionOrder[p];
            const bool kept = k >= 0 && static_cast<std::uint32_t>(k) < generated->mesh.positionCount;
            r = order.AllocateRow(0, p, kept ? 1 : 0);
            if (IFXSUCCESS(r) && kept)
                r = order.AppendPair(0, p, 0, static_cast<std::uint32_t>(k));
        }
    }
    // The output is freed before the result is tested, so both paths free it. The meshes, records
    // and order map have been made by now, and generated must not be used below.
    m_author->FreeOutput(generated);
    if (IFXFAILURE(r))
        return r;

    std::unique_ptr<CIFXMeshSet> set(new (std::nothrow) CIFXMeshSet());
    std::unique_ptr<CIFXCompiledUpdateSet> updates(new (std::nothrow) CIFXCompiledUpdateSet());
    CIFXVertexMap compiledMap;
    if (!set || !updates)
        return IFX_E_OUT_OF_MEMORY;
    r = m_meshCompiler->CompileSteps(opts.creaseAngle, 0, authored.p, records.p, m_factory.get(), set.get(),
                                     updates.get(), &compiledMap);
    if (IFXFAILURE(r))
        return r;

    // Authoring positions to compiled vertices, for a skinning step.
    Held<AuthorVertexResolverInterface> resolver;
    r = IFXCreateComponent(CID_CIFXAuthorVertexResolver, IID_AuthorVertexResolverInterface, &resolver.p);
    if (IFXSUCCESS(r)) {
        // The maps go in the order in which the numbering changed: caller to joined, joined to
        // generated, generated to compiled. For a single mesh the first step drops out, as group 0
        // of the order map is then that mesh. Resolve gets the caller's group, not the joined one,
        // because the chain starts there.
        std::vector<const CIFXVertexMap*> levels;
        if (join)
            levels.push_back(&joinMap);
        levels.push_back(&order);
        levels.push_back(&compiledMap);
        r = resolver.p->Resolve(group, set.get(), static_cast<std::uint32_t>(levels.size()), levels.data());
    }
    if (IFXFAILURE(r))
        return r;

    // This has to happen while the set is still owned here, and before the check of NeighbourData
    // below decides whether a neighbour holder is made.
    if (opts.buildNeighbours) {
        r = set->BuildNeighbourData(&compiledMap);
        if (IFXFAILURE(r))
            return r;
    }

    Held<ModelResourceInterface> resource;
    Held<ModelDataInterface> data;
    if (IFXFAILURE(IFXCreateComponent(CID_CIFXModelResource, IID_ModelResourceInterface, &resource.p)) ||
        IFXFAILURE(IFXCreateComponent(CID_CIFXModelData, IID_ModelDataInterface, &data.p)))
        return IFX_E_OUT_OF_MEMORY;
    r = resource.p->BindSceneGraph(m_sceneGraph);
    if (IFXFAILURE(r))
        return r;
    std::unique_ptr<CIFXUpdateSetHolder> updateHolder(new (std::nothrow) CIFXUpdateSetHolder());
    if (!updateHolder)
        return IFX_E_OUT_OF_MEMORY;
    // The holders are set up from plain pointers to the set and the updates, so this must come
    // before ownership of those two moves to the model data.
    r = updateHolder->Initialize(set.get(), updates.get());
    if (IFXFAILURE(r))
        return r;
    std::unique_ptr<CIFXNeighbourHolder> neighbourHolder;
    // Without neighbour data the holder stays empty and SetModelData receives null for it.
    if (set->NeighbourData()) {
        neighbourHolder.reset(new (std::nothrow) CIFXNeighbourHolder());
        if (!neighbourHolder)
            return IFX_E_OUT_OF_MEMORY;
        r = neighbourHolder->Initialize(set.get(), updateHolder.get(), set->NeighbourData(), updates.get(),
                                        &compiledMap);
        if (IFXFAILURE(r))
            return r;
    }
    // The count is read now because set is null once it has been released, and the style setup
    // still needs it.
    const std::uint32_t meshCount = set->MeshCount();
    // From here the model data has charge of the updates and then the mesh set; the local pointers
    // are empty and must not be used again.
    data.p->SetUpdateSet(updates.release());
    r = data.p->SetMeshSet(set.release(), m_sceneGraph);
    if (IFXFAILURE(r))
        return r;

    Held<PaletteInterface> styles;
    Held<StyleInterface> style;
    r = data.p->GetStylePalette(&styles.p);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXStyle, IID_StyleInterface, &style.p);
    if (IFXSUCCESS(r))
        r = style.p->SetupLayers(meshCount, m_sceneGraph);
    // Every mesh starts with shader id 0; for three meshes, entries 0, 1 and 2 are set.
    for (std::uint32_t i = 0; i < meshCount && IFXSUCCESS(r); ++i)
        r = style.p->SetShaderId(i, 0);
    if (IFXSUCCESS(r)) {
        IFXString name("default");
        r = styles.p->SetDefaultName(&name);
    }
    if (IFXSUCCESS(r))
        r = styles.p->SetDefaultResource(style.p);
    if (IFXFAILURE(r))
        return r;
    // Both holders are given up in the call itself, so they are no longer freed here even if it
    // fails.
    r = resource.p->SetModelData(data.p, updateHolder.release(), neighbourHolder.release());
    if (IFXFAILURE(r))
        return r;

    *out = resource.p;
    // The caller now has the reference, so the local holder is emptied to keep its destructor from
    // releasing it.
    resource.p = nullptr;
    // The output is already set at this point, so with IFX_E_ABORTED the caller still receives a
    // finished resource and has to release it.
    return m_abort ? IFX_E_ABORTED : IFX_OK;
}
