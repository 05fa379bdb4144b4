#include "texture/CtxAssignMaterialAction.h"

#include "mesh/CqvFace.h"
#include "scene/CsgKernel.h"
#include "scene/CsgMesh.h"
#include "scene/CsgTexturableColorMaterial.h"

#include <algorithm>

CtxAssignMaterialAction::CtxAssignMaterialAction(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces,
                                                 CsgTexturableColorMaterial* material)
    : m_mesh(mesh), m_faces(faces), m_material(material) {}

CtxAssignMaterialAction::~CtxAssignMaterialAction() = default;

CqvString CtxAssignMaterialAction::Label() const {
    return "Assign Material to Faces";
}

void CtxAssignMaterialAction::Record(Records& out) const {
    out.clear();
    out.reserve(static_cast<std::size_t>(m_faces.GetCount()));
    for (int i = 0; i < m_faces.GetCount(); ++i)
        out.push_back(m_faces[i] != nullptr ? m_faces[i]->materialIds : CqvCollection<int>());
}

void CtxAssignMaterialAction::Restore(const Records& in) {
    const int count = std::min(m_faces.GetCount(), static_cast<int>(in.size()));
    for (int i = 0; i < count; ++i)
        if (m_faces[i] != nullptr)
            m_faces[i]->SetMaterialIds(in[static_cast<std::size_t>(i)]);
}

void CtxAssignMaterialAction::Changed() {
    if (m_mesh != nullptr)
        m_mesh->SetGeometryChanged();
}

void CtxAssignMaterialAction::Do() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    Record(m_before);
    kernel->SetFacesMaterial(m_material, m_faces);
    Record(m_after);
    Changed();
}

void CtxAssignMaterialAction::Undo() {
    Restore(m_before);
    Changed();
}

void CtxAssignMaterialAction::Redo() {
    Restore(m_after);
    if (m_material != nullptr)
        m_material->SetNeedsRebuild(true);
    Changed();
}
