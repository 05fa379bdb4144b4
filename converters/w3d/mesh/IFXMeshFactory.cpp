#include "converters/w3d/IFXMeshFactory.h"

#include "converters/w3d/CIFXMesh.h"

#include <new>

CIFXMesh* IFXMeshFactory::CreateMesh() {
    CIFXMesh* mesh = new (std::nothrow) CIFXMesh();
    if (mesh != nullptr)
        mesh->SetFactory(this);
    return mesh;
}
