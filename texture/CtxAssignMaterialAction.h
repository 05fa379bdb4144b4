// Gives a list of faces of one mesh one material (or none), undone from the
// material ids each face carried before. The face group that Do makes is
// the one redo gives back, so undo and redo leave no unused face groups.
// The faces are found again by their place in the mesh at each step: an
// undo or redo of a whole-mesh copy (a mesh edit, an extraction) replaces
// the face objects but keeps their order.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"

#include <vector>

class CqvFace;
class CsgMesh;
class CsgTexturableColorMaterial;

class CtxAssignMaterialAction : public CsgKernelAction {
public:
    // The faces are copied; a null material takes the faces' material away.
    CtxAssignMaterialAction(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces,
                            CsgTexturableColorMaterial* material);
    ~CtxAssignMaterialAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

    CsgMesh* GetMesh() const { return m_mesh; }
    CsgTexturableColorMaterial* GetMaterial() const { return m_material; }
    const CqvCollection<CqvFace*>& GetFaces() const { return m_faces; }

private:
    // Each face's ids, in the order of the face list.
    using Records = std::vector<CqvCollection<int>>;
    void Record(Records& out) const;
    void Restore(const Records& in);
    void Changed();
    // The mesh's faces now at the places the given faces had.
    CqvCollection<CqvFace*> CurrentFaces() const;

    CsgMesh* m_mesh;
    CqvCollection<CqvFace*> m_faces;
    // Each given face's place in the mesh's face list; -1 when not there.
    std::vector<int> m_places;
    CsgTexturableColorMaterial* m_material;
    Records m_before;
    Records m_after;
};
