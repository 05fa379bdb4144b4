/*
 * Restores a mesh from the copy taken in the constructor; Do and Redo are empty, so a subclass
 * that overrides Undo must call this one to get the mesh back.
 */
#include "scene/CsgMeshEditionAction.h"

#include "scene/CsgMesh.h"

CsgMeshEditionAction::CsgMeshEditionAction(CsgMesh* mesh)
    : m_mesh(mesh), m_snapshot(mesh != nullptr ? std::make_unique<CsgMeshSnapshot>(*mesh) : nullptr) {}

CsgMeshEditionAction::~CsgMeshEditionAction() = default;

CqvString CsgMeshEditionAction::Label() const {
    return "Mesh edition";
}

void CsgMeshEditionAction::Do() {}

void CsgMeshEditionAction::Undo() {
    if (m_mesh != nullptr && m_snapshot != nullptr)
        m_snapshot->RestoreInto(*m_mesh);
}

void CsgMeshEditionAction::Redo() {}
