// A fixed-size array of authoring meshes, each held with one reference.
#pragma once

#include "converters/w3d/author/AuthorMeshGroupInterface.h"
#include "converters/w3d/base/IFXComponent.h"

#include <memory>

// Slots start empty and are filled through SetMesh, which returns its argument without an extra
// reference, unlike MeshAt. MeshCount gives the number of slots, empty ones included, and is zero
// until an Allocate succeeds.
class CIFXAuthorMeshGroup : public IFXComponentT<AuthorMeshGroupInterface> {
public:
    ~CIFXAuthorMeshGroup() override;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Allocate(std::uint32_t count) override;
    IFXRESULT Deallocate() override;
    std::uint32_t MeshCount() override { return m_count; }
    AuthorMeshInterface* MeshAt(std::uint32_t index) override;
    AuthorMeshInterface* SetMesh(std::uint32_t index, AuthorMeshInterface* mesh) override;

private:
    std::uint32_t m_count = 0;
    std::unique_ptr<AuthorMeshInterface*[]> m_meshes;
};
