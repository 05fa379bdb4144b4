/*
 * Gives mesh faces one material through the kernel and can then switch between the states before
 * and after. The constructor turns the face pointers into places in the mesh's face list, and each
 * later step turns those places back into the faces standing there. Do records the material ids on
 * both sides of the kernel call; Undo and Redo write one of the two records back and mark the mesh
 * as changed.
 */
#include "texture/CtxAssignMaterialAction.h"

#include "mesh/CqvFace.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

#include <algorithm>

CtxAssignMaterialAction::CtxAssignMaterialAction(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces,
                                                 CsgTexturableColorMaterial* material)
    : m_mesh(mesh), m_faces(faces), m_material(material) {
    if (m_mesh == nullptr)
        return;
    CqvEntityList<CqvFace>& all = m_mesh->GetFaces();
    m_places.reserve(static_cast<std::size_t>(m_faces.GetCount()));
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        CqvFace* face = m_faces[i];
        // meshSlot is taken only as a hint: if the list does not hold this face there, a linear
        // search finds the place.
        int place = face != nullptr ? face->meshSlot : -1;
        if (place < 0 || place >= all.GetCount() || all[place] != face) {
            place = -1;
            for (int k = 0; k < all.GetCount() && face != nullptr && place < 0; ++k)
                if (all[k] == face)
                    place = k;
        }
        m_places.push_back(place);
    }
}

CqvCollection<CqvFace*> CtxAssignMaterialAction::CurrentFaces() const {
    if (m_mesh == nullptr)
        return m_faces;
    CqvEntityList<CqvFace>& all = m_mesh->GetFaces();
    CqvCollection<CqvFace*> faces;
    // A place that is gone gives null instead of being dropped, so entry i still matches record i.
    for (const int place : m_places)
        faces.Add(place >= 0 && place < all.GetCount() ? all[place] : nullptr);
    return faces;
}

CtxAssignMaterialAction::~CtxAssignMaterialAction() = default;

CqvString CtxAssignMaterialAction::Label() const {
    return "Assign Material to Faces";
}

void CtxAssignMaterialAction::Record(Records& out) const {
    const CqvCollection<CqvFace*> faces = CurrentFaces();
    out.clear();
    out.reserve(static_cast<std::size_t>(faces.GetCount()));
    for (int i = 0; i < faces.GetCount(); ++i)
        out.push_back(faces[i] != nullptr ? faces[i]->materialIds : CqvCollection<int>());
}

void CtxAssignMaterialAction::Restore(const Records& in) {
    const CqvCollection<CqvFace*> faces = CurrentFaces();
    // The shorter length wins. Before any Do the record is empty, so the count is 0 and no face is
    // touched.
    const int count = std::min(faces.GetCount(), static_cast<int>(in.size()));
    for (int i = 0; i < count; ++i)
        if (faces[i] != nullptr)
            faces[i]->SetMaterialIds(in[static_cast<std::size_t>(i)]);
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
    kernel->SetFacesMaterial(m_material, CurrentFaces());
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
