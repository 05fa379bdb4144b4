// Lends a mesh the free vertices of one building call. The builders delete
// the vertices they adopted themselves when they refuse a face, but a reader
// holding a list of vertices by number must keep them: so they are listed
// before the call and, after a refusal, taken out again alive.
#pragma once

#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"

#include <vector>

class CsgKeptVertices {
public:
    explicit CsgKeptVertices(CqvTopoMesh& mesh) : m_mesh(mesh) {}

    void Lend(CqvVertex* v) {
        if (v != nullptr && !m_mesh.IsListed(v)) {
            m_mesh.AppendVertex(v);
            m_lent.push_back(v);
        }
    }
    // After the call: a refused call gets back the vertices it left without
    // edges, which leave the mesh's list again.
    void Settle(bool built) {
        if (!built)
            for (CqvVertex* v : m_lent)
                if (v->halfEdges.GetCount() == 0)
                    m_mesh.DetachVertex(v);
        m_lent.clear();
    }

private:
    CqvTopoMesh& m_mesh;
    std::vector<CqvVertex*> m_lent;
};
