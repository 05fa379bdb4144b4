/*
 * Gives mesh edits their way back from one of two sources. A record taken between BeginEdit and
 * EndEdit is tried first and is spent by one undo; the whole copy from construction is used
 * otherwise and is kept, so it can serve again after a redo.
 */
#include "scene/actions/CsgMeshEditionAction.h"

#include "scene/objects/CsgMesh.h"

CsgMeshEditionAction::CsgMeshEditionAction(CsgMesh* mesh)
    : m_mesh(mesh), m_snapshot(mesh != nullptr ? std::make_unique<CsgMeshSnapshot>(*mesh) : nullptr) {}

CsgMeshEditionAction::~CsgMeshEditionAction() = default;

CqvString CsgMeshEditionAction::Label() const {
    return "Mesh edition";
}

void CsgMeshEditionAction::Do() {}

void CsgMeshEditionAction::Undo() {
    if (m_mesh != nullptr && m_record != nullptr) {
        m_record->Restore(*m_mesh);
        m_record.reset();
    } else if (m_mesh != nullptr && m_snapshot != nullptr) {
        m_snapshot->RestoreInto(*m_mesh);
    }
}

void CsgMeshEditionAction::BeginEdit(const CsgMeshEditRecord::Seeds& seeds) {
    // Dropped by itself first: a plain assignment would build the new record while the old one
    // still lived.
    m_record.reset();
    if (m_mesh != nullptr)
        m_record = std::make_unique<CsgMeshEditRecord>(*m_mesh, seeds);
}

void CsgMeshEditionAction::EndEdit() {
    if (m_record != nullptr)
        m_record->End();
}

void CsgMeshEditionAction::Redo() {}
