/*
 * Stores resolution records and one shared array of face updates, and replays them on a mesh to
 * change its detail. A caller allocates both arrays, fills in a record's faceUpdateCount through
 * RecordAt, then calls AssignFaceUpdates to give that record its slice. ApplyResolution then steps
 * the first mesh of a group one position at a time, and ApplyUpdates rewrites the face corners
 * that each step touches.
 */
#include "converters/w3d/author/CIFXAuthorUpdateRecordGroup.h"

#include <new>

IFXRESULT CIFXAuthorUpdateRecordGroup::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(
        id, out,
        {{&IID_AuthorUpdateRecordGroupInterface, static_cast<AuthorUpdateRecordGroupInterface*>(this)},
         {&IID_BaseInterface, static_cast<AuthorUpdateRecordGroupInterface*>(this)}});
}

IFXRESULT CIFXAuthorUpdateRecordGroup::Allocate(std::uint32_t recordCount, std::uint32_t faceUpdateCount) {
    Deallocate();
    if (recordCount) {
        m_records.reset(new (std::nothrow) ResolutionRecord[recordCount]);
        if (!m_records)
            return IFX_E_OUT_OF_MEMORY;
    }
    if (faceUpdateCount) {
        m_updates.reset(new (std::nothrow) FaceUpdate[faceUpdateCount]);
        if (!m_updates) {
            // The counts are still zero here, so dropping the records leaves the group empty
            // rather than half built.
            m_records.reset();
            return IFX_E_OUT_OF_MEMORY;
        }
    }
    m_recordCount = recordCount;
    m_updateCount = faceUpdateCount;
    m_handedOut = 0;
    return IFX_OK;
}

IFXRESULT CIFXAuthorUpdateRecordGroup::Deallocate() {
    m_records.reset();
    m_updates.reset();
    m_recordCount = m_updateCount = m_handedOut = 0;
    return IFX_OK;
}

ResolutionRecord* CIFXAuthorUpdateRecordGroup::RecordAt(std::uint32_t index) {
    return index < m_recordCount ? &m_records[index] : nullptr;
}

IFXRESULT CIFXAuthorUpdateRecordGroup::AssignFaceUpdates(std::uint32_t index) {
    if (index >= m_recordCount)
        return IFX_E_INVALID_VALUE;
    ResolutionRecord& r = m_records[index];
    if (r.faceUpdateCount == 0)
        return IFX_OK;
    // Records asking for more updates than were allocated would share memory
    // past the array.
    if (r.faceUpdateCount > m_updateCount - m_handedOut)
        return IFX_E_INVALID_VALUE;
    // Slices are handed out back to back: with 10 updates allocated and 4 taken, a record asking
    // for 6 gets entries 4 to 9, and one asking for 7 is refused above.
    r.faceUpdates = m_updates.get() + m_handedOut;
    m_handedOut += r.faceUpdateCount;
    return IFX_OK;
}

namespace {

void ApplyUpdates(AuthorMeshInterface* mesh, const ResolutionRecord& r, bool up) {
    if (!r.faceUpdates)
        return;
    for (std::uint32_t i = 0; i < r.faceUpdateCount; ++i) {
        const FaceUpdate& u = r.faceUpdates[i];
        FaceRef face;
        // An update with a negative face, a corner beyond 2 or a face the mesh refuses is skipped,
        // and the rest still apply.
        if (u.face < 0 || u.corner > 2 || IFXFAILURE(mesh->FaceAt(static_cast<std::uint32_t>(u.face), &face)))
            continue;
        std::uint32_t* corners = nullptr;
        if (u.kind == IFX_UPDATE_POSITION && face.sizes->positionCount)
            corners = face.Positions();
        else if (u.kind == IFX_UPDATE_NORMAL && face.sizes->normalCount)
            corners = face.Normals();
        else if (u.kind == IFX_UPDATE_TEXCOORD && u.layer < face.sizes->textureLayerCount &&
                 face.sizes->texCoordCounts[u.layer])
            corners = face.TexCoords(u.layer);
        if (corners)
            corners[u.corner] = static_cast<std::uint32_t>(up ? u.highValue : u.lowValue);
    }
}

} // namespace

std::uint32_t CIFXAuthorUpdateRecordGroup::ApplyResolution(AuthorMeshGroupInterface* group, std::uint32_t target) {
    if (!group)
        return 0;
    AuthorMeshInterface* mesh = group->MeshAt(0);
    if (!mesh)
        return 0;
    const bool textured = mesh->TextureLayerCount() > 0;
    std::uint32_t p = mesh->PositionCount();
    // Record p leads from p to p + 1 positions: from 5 to a target of 7, records 5 and 6 apply
    // with their high values. The loop stops early when the records run out, so the returned count
    // can fall short of the target.
    while (p < target && p < m_recordCount) {
        const ResolutionRecord& r = m_records[p];
        mesh->SetFaceCount(mesh->FaceCount() + r.facesAdded);
        mesh->SetNormalCount(mesh->NormalCount() + r.normalsAdded);
        if (textured)
            mesh->SetTexCoordCount(mesh->TexCoordCount(0) + r.texCoordsAdded, 0);
        mesh->SetPositionCount(++p);
        ApplyUpdates(mesh, r, true);
    }
    // Going down undoes the same records in reverse, 6 and then 5, and writes the low values. p
    // exceeds target here, so p - 1 cannot wrap.
    while (p > target && p - 1 < m_recordCount) {
        const ResolutionRecord& r = m_records[p - 1];
        mesh->SetFaceCount(mesh->FaceCount() - r.facesAdded);
        mesh->SetPositionCount(--p);
        mesh->SetNormalCount(mesh->NormalCount() - r.normalsAdded);
        if (textured)
            mesh->SetTexCoordCount(mesh->TexCoordCount(0) - r.texCoordsAdded, 0);
        ApplyUpdates(mesh, r, false);
    }
    mesh->Release();
    return p;
}
