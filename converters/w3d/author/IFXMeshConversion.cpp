#include "converters/w3d/author/IFXMeshConversion.h"

#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"

#include <algorithm>
#include <new>

IFXRESULT IFXAuthorMeshToImesh(AuthorMeshInterface* mesh, Imesh* out) {
    if (!mesh || !out)
        return IFX_E_INVALID_POINTER;
    try {
        Imesh m;
        m.positionCount = mesh->PositionCount();
        m.normalCount = mesh->NormalCount();
        m.faceCount = mesh->FaceCount();
        const bool textured = mesh->TextureLayerCount() > 0;
        m.texCoordCount = textured ? mesh->TexCoordCount(0) : 0;
        m.contents = IFX_IMESH_ATTRIBUTES;
        m.materialCount = mesh->UsedMaterialCount();
        m.positions.assign(mesh->PositionAt(0), mesh->PositionAt(0) + std::size_t{m.positionCount} * 3);
        if (m.normalCount)
            m.normals.assign(mesh->NormalAt(0), mesh->NormalAt(0) + std::size_t{m.normalCount} * 3);
        if (m.texCoordCount)
            m.texCoords.assign(mesh->TexCoordAt(0, 0), mesh->TexCoordAt(0, 0) + std::size_t{m.texCoordCount} * 2);
        m.faces.resize(std::size_t{m.faceCount} * 3);
        m.faceAttributes.resize(m.faceCount);
        for (std::uint32_t f = 0; f < m.faceCount; ++f) {
            FaceRef ref;
            const IFXRESULT r = mesh->FaceAt(f, &ref);
            if (IFXFAILURE(r))
                return r;
            ImeshFaceAttributes& a = m.faceAttributes[f];
            a.material = ref.Material();
            for (int c = 0; c < 3; ++c) {
                m.faces[std::size_t{f} * 3 + static_cast<std::size_t>(c)] = ref.Positions()[c];
                a.normals[c] = ref.sizes->normalCount ? ref.Normals()[c] : 0;
                a.texCoords[c] = m.texCoordCount ? ref.TexCoords(0)[c] : IFX_IMESH_NO_INDEX;
            }
        }
        *out = std::move(m);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

IFXRESULT IFXImeshToAuthorGroup(const Imesh& m, bool withWeights, AuthorMeshGroupInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = nullptr;
    if (m.positions.size() < std::size_t{m.positionCount} * 3 || m.faces.size() < std::size_t{m.faceCount} * 3 ||
        m.normals.size() < std::size_t{m.normalCount} * 3 || m.texCoords.size() < std::size_t{m.texCoordCount} * 2 ||
        ((m.normalCount || m.texCoordCount || (m.contents & IFX_IMESH_ATTRIBUTES)) &&
         m.faceAttributes.size() < m.faceCount))
        return IFX_E_INVALID_VALUE;
    AuthorMeshGroupInterface* group = nullptr;
    AuthorMeshInterface* mesh = nullptr;
    IFXRESULT r = IFXCreateComponent(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface, &group);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXAuthorMesh, IID_AuthorMeshInterface, &mesh);
    AuthorMeshSizes sizes;
    sizes.positionCount = m.positionCount;
    sizes.faceCount = m.faceCount;
    sizes.normalCount = m.normalCount;
    if (m.texCoordCount) {
        sizes.textureLayerCount = 1;
        sizes.texCoordCounts[0] = m.texCoordCount;
    }
    sizes.hasWeights = withWeights ? 1 : 0;
    if (IFXSUCCESS(r))
        r = mesh->Allocate(&sizes);
    if (IFXSUCCESS(r))
        r = group->Allocate(1);
    if (IFXFAILURE(r)) {
        IFXRelease(mesh);
        IFXRelease(group);
        return r;
    }
    std::copy_n(m.positions.data(), std::size_t{m.positionCount} * 3, mesh->PositionAt(0));
    if (m.normalCount)
        std::copy_n(m.normals.data(), std::size_t{m.normalCount} * 3, mesh->NormalAt(0));
    if (m.texCoordCount)
        std::copy_n(m.texCoords.data(), std::size_t{m.texCoordCount} * 2, mesh->TexCoordAt(0, 0));
    for (std::uint32_t f = 0; f < m.faceCount; ++f) {
        FaceRef ref;
        mesh->FaceAt(f, &ref);
        const bool attributes = f < m.faceAttributes.size();
        ref.Material() = attributes ? m.faceAttributes[f].material : 0;
        for (int c = 0; c < 3; ++c) {
            ref.Positions()[c] = m.faces[std::size_t{f} * 3 + static_cast<std::size_t>(c)];
            if (m.normalCount)
                ref.Normals()[c] = m.faceAttributes[f].normals[c];
            if (m.texCoordCount)
                ref.TexCoords(0)[c] = m.faceAttributes[f].texCoords[c];
        }
    }
    group->SetMesh(0, mesh);
    mesh->Release();
    *out = group;
    return IFX_OK;
}

IFXRESULT IFXChangesToUpdateRecords(const ChangeList& changes, AuthorUpdateRecordGroupInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = nullptr;
    if (changes.changes.size() < changes.changeCount)
        return IFX_E_INVALID_VALUE;
    std::uint64_t total = 0;
    for (std::uint32_t k = 0; k < changes.changeCount; ++k) {
        const ResolutionChange& c = changes.changes[k];
        if (c.updates.size() < c.updateCount)
            return IFX_E_INVALID_VALUE;
        total += c.updateCount;
    }
    if (total > 0xFFFFFFFFu)
        return IFX_E_OUT_OF_MEMORY;
    AuthorUpdateRecordGroupInterface* records = nullptr;
    IFXRESULT r = IFXCreateComponent(CID_CIFXAuthorUpdateRecordGroup, IID_AuthorUpdateRecordGroupInterface, &records);
    if (IFXSUCCESS(r))
        r = records->Allocate(changes.changeCount, static_cast<std::uint32_t>(total));
    if (IFXFAILURE(r)) {
        IFXRelease(records);
        return r;
    }
    for (std::uint32_t k = 0; k < changes.changeCount; ++k) {
        const ResolutionChange& c = changes.changes[k];
        ResolutionRecord* record = records->RecordAt(k);
        record->faceUpdateCount = c.updateCount;
        record->facesAdded = c.facesAdded;
        record->normalsAdded = c.normalsAdded;
        record->texCoordsAdded = c.texCoordsAdded;
        records->AssignFaceUpdates(k);
        for (std::uint32_t i = 0; i < c.updateCount; ++i) {
            const ChangeUpdate& u = c.updates[i];
            FaceUpdate& fu = record->faceUpdates[i];
            fu.face = static_cast<std::int32_t>(u.face);
            fu.lowValue = static_cast<std::int32_t>(u.lowValue);
            fu.highValue = static_cast<std::int32_t>(u.highValue);
            fu.layer = 0;
            if (u.code >= 1 && u.code <= 12) {
                fu.corner = static_cast<std::uint8_t>((u.code - 1) % 3);
                fu.kind = u.code <= 3 ? IFX_UPDATE_POSITION : u.code <= 6 ? IFX_UPDATE_NORMAL : IFX_UPDATE_TEXCOORD;
            } else {
                fu.corner = 2;
                fu.kind = 0;
            }
        }
    }
    *out = records;
    return IFX_OK;
}
