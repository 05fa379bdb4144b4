// Adds one polygon face on a closed chain of vertices to a mesh, or to a new
// mesh that it puts into the document. Undone from its record: the face's
// index, or the mesh it made; redone from vertex indices and positions.
// Without a face it discards itself.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "scene/kernel/CsgKernelAction.h"

#include <cstdint>

class CqvVertex;
class CsgMesh;

class CsgCreateFaceAction : public CsgKernelAction {
public:
    // Chain vertices that are not part of the mesh are new: their positions
    // are recorded and the action makes them.
    CsgCreateFaceAction(CsgMesh* mesh, const CqvCollection<CqvVertex*>& vertices);
    ~CsgCreateFaceAction() override;

    CqvString Label() const override;
    void Do() override;
    std::int32_t Validate(bool redoing) override;
    void Undo() override;
    void Redo() override;

    CsgMesh* GetMesh() const { return m_mesh; }
    int GetFace() const { return m_face; }

private:
    // Takes the created mesh out of the database; the action holds it.
    void TakeOutCreatedMesh();
    // Deletes the chain's new vertices that no mesh took.
    void DropLooseVertices();

    CsgMesh* m_mesh;
    bool m_meshGiven;
    CqvCollection<int> m_indices;
    CqvCollection<CqvVect3<double>> m_positions;
    CqvCollection<CqvVertex*> m_vertices;
    std::int32_t m_meshId = -1;
    int m_face = -1;
    bool m_savedUnedited = false;
    bool m_made = false;
    // The created mesh is out of the document and the action's to delete.
    bool m_holdsMesh = false;
};
