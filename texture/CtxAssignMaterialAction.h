// Gives a list of faces of one mesh one material (or none), undone from the
// material ids each face carried before. The face group that Do makes is
// the one redo gives back, so undo and redo leave no unused face groups.
#pragma once

#include "foundation/CqvCollection.h"
#include "scene/CsgKernelAction.h"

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

    CsgMesh* m_mesh;
    CqvCollection<CqvFace*> m_faces;
    CsgTexturableColorMaterial* m_material;
    Records m_before;
    Records m_after;
};
