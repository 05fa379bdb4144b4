// The face, edge and vertex selection flags of one mesh, by position in its
// collections, so that a selection action can put them back exactly: a face
// or an edge carries its flag over to its neighbours, so setting or clearing
// the listed components again would not.
#pragma once

#include "foundation/core/CqvCollection.h"

class CsgMesh;

// The three component kinds the selection actions work on.
enum class CsgComponentKind { Vertices, Edges, Faces };

// Sets or clears one component of a kind through the mesh; an index that
// names no component does nothing.
void SetComponentSelected(CsgMesh& mesh, CsgComponentKind kind, int index, bool flag);

struct CsgMeshSelectionSnapshot {
    CqvCollection<int> faces;
    CqvCollection<int> edges;
    CqvCollection<int> vertices;

    static CsgMeshSelectionSnapshot Take(CsgMesh& mesh);
    // Every flag as it was taken; faces through the mesh, so its drawer of
    // selected faces follows. Indices that name nothing any more are ignored.
    void Restore(CsgMesh& mesh) const;
};
