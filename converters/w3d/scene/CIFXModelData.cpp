/*
 * Keeps a model's meshes, updates and styles, and derives bounds and volumes from the vertex
 * positions. SetMeshSet is the central call: it takes the set over, fits the styles to a new mesh
 * count and marks the bounds stale. The sphere is then recomputed by the next GetBounds, while
 * volumes are computed on the first GetVolumes or by a direct call. The mesh and update sets have
 * this object as sole owner, so pointers from their getters are borrowed and die when the set is
 * replaced. The style palette is reference counted instead.
 */
#include "converters/w3d/scene/CIFXModelData.h"

#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXNeighbourData.h"
#include "converters/w3d/mesh/CIFXNeighbourHolder.h"
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/scene/ModelResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/resources/StyleInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Positions are stored as floats but widened to doubles here, to lose less precision in the sums
// and products.
struct P3 {
    double x, y, z;
};

template <class Visit> void ForEachPosition(const CIFXMeshSet& set, Visit visit) {
    for (std::uint32_t m = 0; m < set.MeshCount(); ++m) {
        const CIFXMesh* mesh = set.Mesh(m);
        IFXIterator it;
        // A missing mesh, or one without positions, is passed over and adds nothing to the result.
        if (!mesh || IFXFAILURE(mesh->GetPositions(&it)) || !it.pointer)
            continue;
        for (std::uint32_t v = 0; v < mesh->VertexCount(); ++v) {
            float p[3];
            // Copying bytes allows any stride and alignment. The index is widened before the
            // multiplication so that, with a 64-bit size_t, the offset of a large mesh does not
            // wrap.
            std::memcpy(p, it.pointer + std::size_t{v} * it.stride, 12);
            visit(P3{p[0], p[1], p[2]});
        }
    }
}

} // namespace

// Defined here, where the mesh set and update set headers are included, because unique_ptr needs
// complete types to delete what it owns.
CIFXModelData::CIFXModelData() = default;

CIFXModelData::~CIFXModelData() {
    IFXRelease(m_stylePalette);
}

IFXRESULT CIFXModelData::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_BaseInterface, static_cast<ModelDataInterface*>(this)},
                               {&IID_ModelDataInterface, static_cast<ModelDataInterface*>(this)}});
}

// The pointer is borrowed, and it is null with a success result while no set is held.
IFXRESULT CIFXModelData::GetMeshSet(CIFXMeshSet** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_meshSet.get();
    return IFX_OK;
}

// A null scene context is reported as an error but does not stop the set from being taken. Once
// the call returns, a non-null meshSet belongs to this object even if the result is a failure.
IFXRESULT CIFXModelData::SetMeshSet(CIFXMeshSet* meshSet, SceneGraphInterface* sceneContext) {
    IFXRESULT result = sceneContext ? IFX_OK : IFX_E_INVALID_POINTER;
    if (meshSet) {
        // No set counts as zero meshes. A new set with the same count leaves the styles as they
        // are.
        const std::uint32_t held = m_meshSet ? m_meshSet->MeshCount() : 0;
        if (meshSet->MeshCount() != held && m_stylePalette && sceneContext) {
            // Every style is set up again for the new mesh count.
            std::uint32_t id = 0;
            IFXRESULT walk = m_stylePalette->First(&id);
            while (IFXSUCCESS(walk)) {
                StyleInterface* style = nullptr;
                if (IFXSUCCESS(m_stylePalette->GetResourceInterface(id, IID_StyleInterface,
                                                                    reinterpret_cast<void**>(&style)))) {
                    const IFXRESULT r = style->SetupLayers(meshSet->MeshCount(), sceneContext);
                    style->Release();
                    // The first failure is remembered and the walk goes on, so one failing style
                    // does not keep the others from being set up.
                    if (IFXFAILURE(r) && IFXSUCCESS(result))
                        result = r;
                }
                walk = m_stylePalette->Next(&id);
            }
        }
        // The records borrow the meshes, so they are refilled with each set; otherwise they would
        // point into the one deleted below.
        m_renderRecords.assign(meshSet->MeshCount(), nullptr);
        for (std::uint32_t m = 0; m < meshSet->MeshCount(); ++m)
            m_renderRecords[m] = meshSet->Mesh(m);
        // Resetting to the pointer already held would delete the set in use. Passing the same set
        // again is therefore allowed, and still renews the records and the stale mark.
        if (m_meshSet.get() != meshSet)
            m_meshSet.reset(meshSet);
        m_boundsStale = true;
    }
    return result;
}

IFXRESULT CIFXModelData::GetUpdateSet(CIFXCompiledUpdateSet** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_updateSet.get();
    return IFX_OK;
}

IFXRESULT CIFXModelData::SetUpdateSet(CIFXCompiledUpdateSet* updateSet) {
    if (!updateSet)
        return IFX_E_INVALID_POINTER;
    if (m_updateSet.get() != updateSet)
        m_updateSet.reset(updateSet);
    return IFX_OK;
}

// Existing data is returned as it is, and without an update set it is built on demand. With an
// update set but no data the call succeeds with a null pointer, so callers have to test both. The
// pointer is borrowed from the mesh set.
IFXRESULT CIFXModelData::GetNeighbourData(CIFXNeighbourData** out) {
    if (!out || !m_meshSet)
        return IFX_E_INVALID_POINTER;
    *out = nullptr;
    if (CIFXNeighbourData* data = m_meshSet->NeighbourData()) {
        ModelResourceInterface* resource = nullptr;
        // With an update set present, the neighbour holder is first moved to the update holder's
        // current resolution. This step is optional: if an interface or holder is not available,
        // the data is returned all the same.
        if (m_updateSet && m_modifier &&
            IFXSUCCESS(m_modifier->GetInterface(IID_ModelResourceInterface, reinterpret_cast<void**>(&resource)))) {
            CIFXUpdateSetHolder* updates = nullptr;
            CIFXNeighbourHolder* neighbours = nullptr;
            if (IFXSUCCESS(resource->GetUpdateSetHolder(&updates)) &&
                IFXSUCCESS(resource->GetNeighbourHolder(&neighbours)))
                neighbours->SetStep(updates->GetResolution());
            resource->Release();
        }
        *out = data;
        return IFX_OK;
    }
    if (!m_updateSet) {
        const IFXRESULT r = m_meshSet->BuildNeighbourData(nullptr);
        if (IFXFAILURE(r))
            return r;
        *out = m_meshSet->NeighbourData();
    }
    return IFX_OK;
}

IFXRESULT CIFXModelData::SetModifier(ModifierInterface* modifier) {
    if (!modifier)
        return IFX_E_INVALID_POINTER;
    // No reference is taken, so the modifier has to outlive its use here. Null is refused above,
    // so a stored modifier can be replaced but not cleared.
    m_modifier = modifier;
    return IFX_OK;
}

IFXRESULT CIFXModelData::GetModifier(ModifierInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_modifier;
    return IFX_OK;
}

IFXRESULT CIFXModelData::GetStyleAt(std::uint32_t id, StyleInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = nullptr;
    if (!m_stylePalette)
        return IFX_E_NOT_INITIALIZED;
    return m_stylePalette->GetResourceInterface(id, IID_StyleInterface, reinterpret_cast<void**>(out));
}

IFXRESULT CIFXModelData::GetStylePalette(PaletteInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    // Made on the first request. The member is set only after Setup succeeds, so a failure leaves
    // it null and the next call tries again.
    if (!m_stylePalette) {
        PaletteInterface* palette = nullptr;
        IFXRESULT r = IFXCreateComponent(CID_CIFXPalette, IID_PaletteInterface, &palette);
        if (IFXSUCCESS(r))
            r = palette->Setup(10, 0);
        if (IFXFAILURE(r)) {
            IFXRelease(palette);
            return r;
        }
        m_stylePalette = palette;
    }
    // This reference is for the caller to release; the object keeps its own.
    m_stylePalette->Retain();
    *out = m_stylePalette;
    return IFX_OK;
}

IFXRESULT CIFXModelData::SetStylePalette(PaletteInterface* palette) {
    if (!palette)
        return IFX_E_INVALID_POINTER;
    // Retained before the old palette is released, so passing the palette already held cannot drop
    // its last reference.
    palette->Retain();
    IFXRelease(m_stylePalette);
    m_stylePalette = palette;
    return IFX_OK;
}

IFXRESULT CIFXModelData::InvalidateBounds() {
    m_boundsStale = true;
    return IFX_OK;
}

// The centre is the middle of the bounding box and the radius reaches the farthest vertex.
// Vertices (0,0,0) and (4,0,0) give centre (2,0,0) and radius 2.
IFXRESULT CIFXModelData::GetBounds(float* sphere) {
    // With automatic bounds off, the stored sphere is returned even if it is stale.
    if (m_boundsStale && m_autoBounds) {
        if (!m_meshSet)
            return IFX_E_NOT_INITIALIZED;
        // The limits start reversed at the largest float, so the first vertex replaces both.
        double lo[3] = {3.4028235e38, 3.4028235e38, 3.4028235e38};
        double hi[3] = {-3.4028235e38, -3.4028235e38, -3.4028235e38};
        bool any = false;
        ForEachPosition(*m_meshSet, [&](const P3& p) {
            any = true;
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
            lo[2] = std::min(lo[2], p.z), hi[2] = std::max(hi[2], p.z);
        });
        // With no vertices the limits are still reversed, so the sphere becomes the origin with
        // radius 0.
        const P3 c = any ? P3{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2} : P3{0, 0, 0};
        double r2 = 0;
        ForEachPosition(*m_meshSet, [&](const P3& p) {
            r2 = std::max(r2, (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) + (p.z - c.z) * (p.z - c.z));
        });
        m_bounds[0] = static_cast<float>(c.x);
        m_bounds[1] = static_cast<float>(c.y);
        m_bounds[2] = static_cast<float>(c.z);
        m_bounds[3] = static_cast<float>(std::sqrt(r2));
        m_boundsStale = false;
    }
    // Tested after the computation, so a call with null still refreshes the stored sphere before
    // it reports the error.
    if (!sphere)
        return IFX_E_INVALID_POINTER;
    std::copy_n(m_bounds, 4, sphere);
    return IFX_OK;
}

IFXRESULT CIFXModelData::SetBounds(float x, float y, float z, float radius) {
    m_bounds[0] = x;
    m_bounds[1] = y;
    m_bounds[2] = z;
    m_bounds[3] = radius;
    // The given sphere now stands until a mesh set is set or InvalidateBounds is called.
    m_boundsStale = false;
    return IFX_OK;
}

IFXRESULT CIFXModelData::SetAutoBounds(std::uint32_t flag) {
    m_autoBounds = flag != 0;
    return IFX_OK;
}

// Adds up, for each mesh, the tetrahedra formed by its faces and the origin. Absolute values are
// summed, so winding does not matter and nothing cancels.
IFXRESULT CIFXModelData::ComputeVolumes() {
    if (!m_meshSet)
        return IFX_E_NOT_INITIALIZED;
    std::vector<float> volumes;
    try {
        volumes.assign(m_meshSet->MeshCount(), 0.0f);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    for (std::uint32_t m = 0; m < m_meshSet->MeshCount(); ++m) {
        const CIFXMesh* mesh = m_meshSet->Mesh(m);
        IFXIterator it;
        // A skipped mesh keeps volume 0, so the list index still equals the mesh index.
        if (!mesh || IFXFAILURE(mesh->GetPositions(&it)) || !it.pointer)
            continue;
        double value = 0;
        const auto at = [&](std::uint32_t v) {
            float p[3];
            std::memcpy(p, it.pointer + std::size_t{v} * it.stride, 12);
            return P3{p[0], p[1], p[2]};
        };
        const auto cross = [](const P3& a, const P3& b) {
            return P3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        };
        const auto dot = [](const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
        for (std::uint32_t f = 0; f < mesh->FaceCount(); ++f) {
            const std::uint32_t* c = mesh->Faces() + 3 * std::size_t{f};
            // The at helper makes no check of its own, so a face with a corner index outside the
            // capacity is left out.
            if (c[0] >= mesh->VertexCapacity() || c[1] >= mesh->VertexCapacity() || c[2] >= mesh->VertexCapacity())
                continue;
            const P3 p0 = at(c[0]), p1 = at(c[1]), p2 = at(c[2]);
            P3 n = cross({p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z});
            // The length is twice the face's area. Below 0.0001 the normal becomes zero, which
            // avoids dividing by almost nothing and makes the face add 0.
            const double len = std::sqrt(dot(n, n));
            n = len < 0.0001 ? P3{0, 0, 0} : P3{n.x / len, n.y / len, n.z / len};
            const P3 a = cross(p0, p1), b = cross(p1, p2), d = cross(p2, p0);
            // Twice the area times the plane's distance from the origin is six times the
            // tetrahedron. Corners (1,0,0), (0,1,0) and (0,0,1) give 1 here, hence a volume of
            // 1/6.
            value += std::fabs(dot(n, {a.x + b.x + d.x, a.y + b.y + d.y, a.z + b.z + d.z})) * std::fabs(dot(n, p0));
        }
        volumes[m] = static_cast<float>(value / 6.0);
    }
    // Replaced only when complete, so an early failure keeps the former volumes.
    m_volumes = std::move(volumes);
    m_volumesBuilt = true;
    return IFX_OK;
}

IFXRESULT CIFXModelData::GetVolumes(const float** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    // Later calls return the same array until ComputeVolumes runs again, which also ends the life
    // of the borrowed pointer.
    if (!m_volumesBuilt)
        ComputeVolumes();
    if (!m_volumesBuilt)
        return IFX_E_UNDEFINED;
    *out = m_volumes.data();
    return IFX_OK;
}
