// What a primitive's rebuild from its parameters throws away: the faces'
// material ids and the selection of its vertices, edges and faces. The
// parameter actions keep it before a change and give it back once undo has
// rebuilt the mesh as it was.
#pragma once

#include "foundation/core/CqvCollection.h"

#include <vector>

class CqvEntity;

class CsgRebuiltMeshLooks {
public:
    // Nothing is kept for an entity other than a primitive.
    void Record(CqvEntity* entity);
    // Only onto a mesh of the recorded shape.
    void Restore(CqvEntity* entity) const;

private:
    bool m_recorded = false;
    std::vector<CqvCollection<int>> m_faceMaterials;
    std::vector<bool> m_vertices, m_edges, m_faces;
};
