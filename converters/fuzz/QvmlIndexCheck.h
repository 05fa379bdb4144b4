// The check the converter fuzz targets make of a document an importer accepted:
// every face index names a vertex or texture coordinate of its mesh and every
// material group a material of the project and faces of its mesh.
#pragma once

class CqvmlDocument;

bool qvmlIndicesNameElements(const CqvmlDocument& document);
