// Putting mesh elements back where an undone edit found them: the position in
// the mesh's lists, the start of an edge and the first corner of a face, so
// that actions that index elements find them again.
#pragma once

class CqvEdge;
class CqvFace;
class CqvVertex;
class CsgMesh;

namespace CsgMeshOrder {

// Moves the edge to position index of the edge list, later edges moving up.
void MoveEdgeTo(CsgMesh& mesh, CqvEdge* edge, int index);
void MoveFaceTo(CsgMesh& mesh, CqvFace* face, int index);
// Makes the edge's primary half-edge the one leaving start.
void StartEdgeAt(CqvEdge* edge, const CqvVertex* start);
// Makes the face's loop begin at the corner of the vertex.
void StartFaceAt(CsgMesh& mesh, CqvFace* face, const CqvVertex* corner);

} // namespace CsgMeshOrder
