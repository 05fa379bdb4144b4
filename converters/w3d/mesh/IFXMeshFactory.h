// Maker of compiled meshes. The layout kind tells a mesh how to lay out its
// vertices: kinds 0 and 1 interleave them; any other kind leaves the layout
// to whoever set it.
#pragma once

#include <cstdint>

class CIFXMesh;

class IFXMeshFactory {
public:
    explicit IFXMeshFactory(std::uint32_t layoutKind = 0) : m_layoutKind(layoutKind) {}
    virtual ~IFXMeshFactory() = default;
    IFXMeshFactory(const IFXMeshFactory&) = delete;
    IFXMeshFactory& operator=(const IFXMeshFactory&) = delete;

    std::uint32_t LayoutKind() const { return m_layoutKind; }
    // A new empty mesh that names this factory, or null without memory.
    virtual CIFXMesh* CreateMesh();

private:
    std::uint32_t m_layoutKind;
};
