// Vertices of one mesh moved from one set of positions to another, named by
// their indices: a drag that edited the mesh directly records where it began
// and where it ended, so that undo and redo give both back exactly.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "scene/kernel/CsgKernelAction.h"

class CsgMesh;

class CsgVertexPositionsAction : public CsgKernelAction {
public:
    // The three lists run in parallel; an index that names no vertex is
    // skipped when the action runs.
    CsgVertexPositionsAction(CsgMesh* mesh, const CqvCollection<int>& indices,
                             const CqvCollection<CqvVect3<double>>& before,
                             const CqvCollection<CqvVect3<double>>& after);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    void Put(const CqvCollection<CqvVect3<double>>& positions);

    CsgMesh* m_mesh;
    CqvCollection<int> m_indices;
    CqvCollection<CqvVect3<double>> m_before;
    CqvCollection<CqvVect3<double>> m_after;
    bool m_savedUnedited = true;
};
