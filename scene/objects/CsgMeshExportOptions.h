// What CsgMesh::ExportToQvml writes, and where.
#pragma once

#include <cstdint>

class CqvmlMesh;
class CsgMaterialMgr;

struct CsgMeshExportOptions {
    // Required.
    CqvmlMesh* mesh = nullptr;
    // Maps face groups to their materials; null writes the faces' ids as they are.
    CsgMaterialMgr* materialMgr = nullptr;
    // Above 0: the material group of the faces without material.
    std::int32_t defaultMaterialId = 0;
    bool writeNormals = false;
    bool writeMaterialGroups = false;
};
