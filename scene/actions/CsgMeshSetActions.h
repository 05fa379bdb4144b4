// Edits applied to several meshes at once: subdivision and triangulation,
// undone from a record of what they touch in each mesh (a copy when they
// take whole meshes); normal inversion, its own undo;
// and the sharp flags of the selected edges, undone from the flags they had.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernelAction.h"
#include "scene/actions/CsgMeshEditRecord.h"
#include "scene/kernel/CsgMeshSnapshot.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class CsgMesh;

// The copies of the meshes taken at construction, or the records each Do
// takes of what it touches in each mesh, and the undo that puts them back.
class CsgMeshCopiesAction : public CsgKernelAction {
public:
    // Without copies, each Do records its edit of the i-th mesh between
    // BeginEdit and EndEdit.
    explicit CsgMeshCopiesAction(const CqvCollection<CsgMesh*>& meshes, bool copies = true);
    ~CsgMeshCopiesAction() override;

    void Undo() override;
    void Redo() override;

    // The record of the last Do in the i-th mesh, while it is not undone.
    const CsgMeshEditRecord* GetRecord(int i) const;

protected:
    void BeginEdit(int i, const CsgMeshEditRecord::Seeds& seeds);
    void EndEdit(int i);
    // Property panels, the update naming every mesh, face count, scene.
    void SendNotices();
    CqvCollection<CsgMesh*> m_meshes;

private:
    std::vector<std::unique_ptr<CsgMeshSnapshot>> m_copies;
    std::vector<std::unique_ptr<CsgMeshEditRecord>> m_records;
};

class CsgSubdivideAction : public CsgMeshCopiesAction {
public:
    // Scheme 0 is the plain subdivision; 1, 2 and 3 slice each face across
    // the x, y or z axis.
    // Whole meshes are copied: the edit touches all of them anyway.
    CsgSubdivideAction(const CqvCollection<CsgMesh*>& meshes, bool wholeMeshes, std::int32_t scheme)
        : CsgMeshCopiesAction(meshes, wholeMeshes), m_wholeMeshes(wholeMeshes), m_scheme(scheme) {}

    CqvString Label() const override;
    void Do() override;

private:
    bool m_wholeMeshes;
    std::int32_t m_scheme;
};

class CsgTriangulateAction : public CsgMeshCopiesAction {
public:
    // Whole meshes are copied: the edit touches all of them anyway.
    CsgTriangulateAction(const CqvCollection<CsgMesh*>& meshes, bool wholeMeshes)
        : CsgMeshCopiesAction(meshes, wholeMeshes), m_wholeMeshes(wholeMeshes) {}

    CqvString Label() const override;
    void Do() override;

private:
    bool m_wholeMeshes;
};

class CsgInvertNormalsAction : public CsgKernelAction {
public:
    explicit CsgInvertNormalsAction(const CqvCollection<CsgMesh*>& meshes) : m_meshes(meshes) {}

    CqvString Label() const override;
    // Inverting is its own undo.
    void Do() override;
    void Undo() override { Do(); }
    void Redo() override { Do(); }

private:
    CqvCollection<CsgMesh*> m_meshes;
};

class CsgEditSharpEdgesAction : public CsgKernelAction {
public:
    // Every selected edge becomes sharp or smooth.
    CsgEditSharpEdgesAction(const CqvCollection<CsgMesh*>& meshes, bool sharp)
        : m_meshes(meshes), m_byAngle(false), m_sharp(sharp) {}
    // Sharp where its faces meet at the threshold (degrees) or more.
    CsgEditSharpEdgesAction(const CqvCollection<CsgMesh*>& meshes, std::int32_t thresholdDegrees)
        : m_meshes(meshes), m_byAngle(true), m_threshold(thresholdDegrees) {}

    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

private:
    CqvCollection<CsgMesh*> m_meshes;
    bool m_byAngle;
    bool m_sharp = false;
    std::int32_t m_threshold = 0;
    // The flags before Do, in the order Do visited the edges.
    std::vector<bool> m_saved;
};
