/*
 * Keeps a block of mesh slots in which an occupied slot owns one reference, taken by SetMesh and
 * given back on replacement or by Deallocate, which Allocate and the destructor also run.
 */
#include "converters/w3d/author/CIFXAuthorMeshGroup.h"

#include <new>

CIFXAuthorMeshGroup::~CIFXAuthorMeshGroup() {
    Deallocate();
}

IFXRESULT CIFXAuthorMeshGroup::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_AuthorMeshGroupInterface, static_cast<AuthorMeshGroupInterface*>(this)},
                               {&IID_BaseInterface, static_cast<AuthorMeshGroupInterface*>(this)}});
}

IFXRESULT CIFXAuthorMeshGroup::Allocate(std::uint32_t count) {
    Deallocate();
    if (count == 0)
        return IFX_OK;
    // The trailing parentheses null the slots, so an unfilled one reads as empty in MeshAt.
    m_meshes.reset(new (std::nothrow) AuthorMeshInterface*[count]());
    if (!m_meshes)
        return IFX_E_OUT_OF_MEMORY;
    m_count = count;
    return IFX_OK;
}

IFXRESULT CIFXAuthorMeshGroup::Deallocate() {
    for (std::uint32_t i = 0; i < m_count; ++i)
        IFXRelease(m_meshes[i]);
    m_meshes.reset();
    m_count = 0;
    return IFX_OK;
}

AuthorMeshInterface* CIFXAuthorMeshGroup::MeshAt(std::uint32_t index) {
    if (!m_meshes || index >= m_count || !m_meshes[index])
        return nullptr;
    // The caller gets its own reference and must release it.
    m_meshes[index]->Retain();
    return m_meshes[index];
}

AuthorMeshInterface* CIFXAuthorMeshGroup::SetMesh(std::uint32_t index, AuthorMeshInterface* mesh) {
    if (!m_meshes || index >= m_count)
        return nullptr;
    // Retaining before the old entry is released keeps a mesh alive when it is set again into its
    // own slot.
    if (mesh)
        mesh->Retain();
    IFXRelease(m_meshes[index]);
    m_meshes[index] = mesh;
    return mesh;
}
