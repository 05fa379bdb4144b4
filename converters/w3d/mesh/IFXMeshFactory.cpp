/*
 * Allocates a mesh with nothrow new and names its maker before returning it.
 */
#include "converters/w3d/mesh/IFXMeshFactory.h"

#include "converters/w3d/mesh/CIFXMesh.h"

#include <new>

CIFXMesh* IFXMeshFactory::CreateMesh() {
    CIFXMesh* mesh = new (std::nothrow) CIFXMesh();
    if (mesh != nullptr)
        mesh->SetFactory(this);
    return mesh;
}
