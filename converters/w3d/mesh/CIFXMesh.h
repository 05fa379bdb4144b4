// A compiled mesh: the render-ready form of one material's part of an object.
// Vertices are interleaved (position, normal, diffuse, specular, texture
// layers); faces are triples of vertex indices. The counts name the prefix in
// use, so a lower resolution simply uses fewer. Operations are virtual so
// that other kinds of mesh can stand in.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

#include <cstdint>

class IFXMeshFactory;

// Attribute word bits.
inline constexpr std::uint32_t IFX_MESH_POSITIONS = 0x1;
inline constexpr std::uint32_t IFX_MESH_NORMALS = 0x2;
inline constexpr std::uint32_t IFX_MESH_DIFFUSE = 0x4;
inline constexpr std::uint32_t IFX_MESH_SPECULAR = 0x8;
inline std::uint32_t IFXMeshLayerCount(std::uint32_t attributes) {
    return (attributes >> 4) & 0xF;
}

// The id a compiled mesh answers in QueryMesh.
inline constexpr std::uint32_t IFX_MESH_QUERY_ID = 7001;

// Walks an array: add the stride to the pointer for each element.
struct IFXIterator {
    std::uint32_t stride = 0;
    std::uint8_t* pointer = nullptr;
};

struct IFXVertexLayout {
    std::uint32_t stride = 0;
    std::uint8_t* data = nullptr;
    std::uint32_t attributes = 0;
    std::uint8_t positionOffset = 0;
    std::uint8_t spare = 0;
    std::uint8_t normalOffset = 0;
    std::uint8_t diffuseOffset = 0;
    std::uint8_t specularOffset = 0;
    std::uint8_t textureOffset = 0;
    std::uint8_t strideByte = 0;
    std::uint8_t spare2 = 0;
};

class CIFXMesh {
public:
    CIFXMesh() = default;
    CIFXMesh(const CIFXMesh&) = delete;
    CIFXMesh& operator=(const CIFXMesh&) = delete;

    virtual std::uint32_t FaceCount() const { return m_faceCount; }
    virtual void SetFaceCount(std::uint32_t n) { m_faceCount = n; }
    virtual std::uint32_t VertexCount() const { return m_vertexCount; }
    virtual void SetVertexCount(std::uint32_t n) { m_vertexCount = n; }
    virtual std::uint32_t VertexCapacity() const { return m_vertexCapacity; }
    virtual std::uint32_t FaceCapacity() const { return m_faceCapacity; }
    virtual std::uint32_t* GetAttributes(std::uint32_t* out) const;
    virtual IFXRESULT GetFaceLayout(IFXIterator* out) const;
    virtual IFXRESULT GetVertexLayout(IFXVertexLayout* out) const;
    virtual IFXRESULT GetPositions(IFXIterator* out) const;
    virtual IFXRESULT GetNormals(IFXIterator* out) const;
    virtual IFXRESULT GetDiffuse(IFXIterator* out) const;
    virtual IFXRESULT GetTexCoords(IFXIterator* out, std::uint32_t layer) const;
    virtual void SetFactory(IFXMeshFactory* factory) { m_factory = factory; }
    virtual IFXMeshFactory* GetFactory() const { return m_factory; }
    // Arrays are not cleared. 0x80000002 without memory: the mesh is left empty.
    virtual IFXRESULT AllocateMesh(std::uint32_t attributes, std::uint32_t vertexCount,
                                   std::uint32_t faceCount);
    // Grows the arrays keeping their contents; never shrinks, counts unchanged.
    virtual IFXRESULT Reserve(std::uint32_t faceCapacity, std::uint32_t vertexCapacity);
    virtual IFXRESULT CopyRange(CIFXMesh* source, std::uint32_t firstVertex,
                                std::uint32_t lastVertex, std::uint32_t firstFace,
                                std::uint32_t lastFace);
    virtual IFXRESULT CopyFrom(CIFXMesh* source);
    virtual ~CIFXMesh();
    virtual IFXRESULT QueryMesh(std::uint32_t id, CIFXMesh** out);
    virtual std::uint32_t VertexFormat() const { return m_vertexFormat; }
    virtual std::uint32_t DiffuseSwapped() const { return m_diffuseSwapped; }
    virtual std::uint32_t SpecularSwapped() const { return m_specularSwapped; }
    virtual IFXRESULT SwapDiffuseOrder();
    virtual IFXRESULT SwapSpecularOrder();

    // Raw views, for the holders and tests.
    std::uint8_t* Vertices() const { return m_vertices; }
    std::uint32_t* Faces() const { return m_faces; }
    std::uint32_t Stride() const { return m_stride; }

private:
    void ComputeLayout(std::uint32_t attributes);
    void FreeArrays();
    // Copies the attributes both meshes have, vertex by vertex.
    void CopyCommonVertices(const CIFXMesh& source, std::uint32_t first, std::uint32_t last);
    void SwapColour(std::uint32_t bit, std::uint8_t offset);

    std::uint32_t m_vertexCount = 0;
    std::uint8_t* m_vertices = nullptr;
    std::uint32_t m_faceCount = 0;
    std::uint32_t* m_faces = nullptr;
    std::uint32_t m_vertexCapacity = 0;
    std::uint32_t m_faceCapacity = 0;
    IFXMeshFactory* m_factory = nullptr;
    std::uint32_t m_attributes = 0;
    std::uint8_t m_positionOffset = 0;
    std::uint8_t m_spare = 0;
    std::uint8_t m_normalOffset = 0;
    std::uint8_t m_diffuseOffset = 0;
    std::uint8_t m_specularOffset = 0;
    std::uint8_t m_textureOffset = 0;
    std::uint32_t m_stride = 0;
    std::uint32_t m_vertexFormat = 0;
    std::uint32_t m_diffuseSwapped = 0;
    std::uint32_t m_specularSwapped = 0;
};
