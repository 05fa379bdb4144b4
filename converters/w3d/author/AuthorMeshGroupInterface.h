// A fixed-size array of authoring meshes: the unit the geometry compiler takes.
#pragma once

#include "converters/w3d/author/AuthorMeshInterface.h"

inline constexpr IFXGUID IID_AuthorMeshGroupInterface = {
    0x1BAF34C2, 0x0BAA, 0x11D4, {0x8E, 0xD6, 0x00, 0x90, 0x27, 0xA6, 0xD7, 0xB4}};

class AuthorMeshGroupInterface : public BaseInterface {
public:
    virtual IFXRESULT Allocate(std::uint32_t count) = 0;
    virtual IFXRESULT Deallocate() = 0;
    virtual std::uint32_t MeshCount() = 0;
    // The mesh with one reference for the caller, or null.
    virtual AuthorMeshInterface* MeshAt(std::uint32_t index) = 0;
    // Keeps a reference; null when nothing is allocated or the index is past the count.
    virtual AuthorMeshInterface* SetMesh(std::uint32_t index, AuthorMeshInterface* mesh) = 0;

protected:
    ~AuthorMeshGroupInterface() = default;
};
