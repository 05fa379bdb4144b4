// The project file's mesh element written from the mesh itself as the
// document is written, instead of built in memory first.
#pragma once

#include "scene/objects/CsgMeshExportOptions.h"

class CsgMesh;

// Gives options.mesh children that CsgMesh::ExportToQvml would give it, made
// from the mesh when the document is written, byte for byte as that export
// writes. The mesh must stay as it is until then. False for no element.
bool CsgStreamMeshToQvml(CsgMesh& mesh, const CsgMeshExportOptions& options);
