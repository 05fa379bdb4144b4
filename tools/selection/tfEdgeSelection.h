// The edge chains and alignments that the edge selection commands add to
// the selection, found from one seed edge: the loop that continues the seed
// across its mesh, and the edges of the selected meshes that run in the
// seed's direction or lie on its line. Results are parallel lists of mesh
// and edge index, in the order found.
#pragma once

#include "foundation/core/CqvCollection.h"

#include <vector>

class CsgMesh;

namespace tfselect {

// At most this many edges are added on each side of the seed.
constexpr int kMaxLoopSteps = 1000;
// Sine of the largest angle between two directions taken as the same.
constexpr double kAlignmentSine = 0.001;

// The seed itself is not listed. Nothing for an index outside the mesh.
void CollectEdgeLoop(CsgMesh& mesh, int seedIndex, CqvCollection<CsgMesh*>& meshes, CqvCollection<int>& indices);

// Compared in world space with unit directions, so that neither edge
// lengths, units nor the meshes' placements change the answer. On the line:
// the candidate's start also lies within kAlignmentSine times the seed's
// length of the seed's line. Zero-length edges have no direction and never
// match.
void CollectAlignedEdges(CsgMesh& seedMesh, int seedIndex, const std::vector<CsgMesh*>& candidates, bool sameLine,
                         CqvCollection<CsgMesh*>& meshes, CqvCollection<int>& indices);

} // namespace tfselect
