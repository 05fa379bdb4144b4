// "MESH": a polygon mesh with its typed lists of vertices, texture coordinates,
// faces, normals, sharp edges and material groups.
#pragma once

#include "qvml/geometry/CqvmlFace.h"
#include "qvml/geometry/CqvmlFaceLists.h"
#include "qvml/geometry/CqvmlMaterialGroup.h"
#include "qvml/geometry/CqvmlNormal.h"
#include "qvml/geometry/CqvmlSharpEdge.h"
#include "qvml/geometry/CqvmlTextureCoordinate.h"
#include "qvml/geometry/CqvmlVertex.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"
#include "qvml/xml/TqvmlPool.h"

#include <vector>

class CqvmlMesh : public CxmlElement
{
public:
    CqvmlMesh();
    static const TqvmlAttributeTable<CqvmlMesh>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetM(int m) { m_m = m; }
    int GetM() const { return m_m; }

    // Vertices, texture coordinates, faces and normals are kept in pools of
    // contiguous storage (the bulk of a large mesh); they are children in
    // attachment order like every other child.
    CqvmlVertex* AddVertex() { return AddKept(m_vertices.Emplace()); }
    int GetVertexCount() const { return static_cast<int>(m_vertices.size()); }
    CqvmlVertex* GetVertex(int index) { return &m_vertices.Checked(index); }
    const CqvmlVertex* GetVertex(int index) const { return &m_vertices.Checked(index); }

    CqvmlTextureCoordinate* AddTextureCoordinate() { return AddKept(m_textureCoordinates.Emplace()); }
    int GetTextureCoordinateCount() const { return static_cast<int>(m_textureCoordinates.size()); }
    CqvmlTextureCoordinate* GetTextureCoordinate(int index) { return &m_textureCoordinates.Checked(index); }
    const CqvmlTextureCoordinate* GetTextureCoordinate(int index) const
    {
        return &m_textureCoordinates.Checked(index);
    }

    CqvmlFace* AddFace() { return AddKept(m_faces.Emplace(&m_faceLists)); }
    int GetFaceCount() const { return static_cast<int>(m_faces.size()); }
    CqvmlFace* GetFace(int index) { return &m_faces.Checked(index); }
    const CqvmlFace* GetFace(int index) const { return &m_faces.Checked(index); }

    CqvmlNormal* AddNormal() { return AddKept(m_normals.Emplace()); }
    int GetNormalCount() const { return static_cast<int>(m_normals.size()); }
    CqvmlNormal* GetNormal(int index) { return &m_normals.Checked(index); }
    const CqvmlNormal* GetNormal(int index) const { return &m_normals.Checked(index); }

    CqvmlSharpEdge* AddSharpEdge() { return AddTo(m_sharpEdges); }
    int GetSharpEdgeCount() const { return static_cast<int>(m_sharpEdges.size()); }
    CqvmlSharpEdge* GetSharpEdge(int index) { return xmlCheckedAt(m_sharpEdges, index); }
    const CqvmlSharpEdge* GetSharpEdge(int index) const { return xmlCheckedAt(m_sharpEdges, index); }

    // Pooled too: imported meshes carry a group per face.
    CqvmlMaterialGroup* AddMaterialGroup() { return AddKept(m_materialGroups.Emplace()); }
    int GetMaterialGroupCount() const { return static_cast<int>(m_materialGroups.size()); }
    CqvmlMaterialGroup* GetMaterialGroup(int index) { return &m_materialGroups.Checked(index); }
    const CqvmlMaterialGroup* GetMaterialGroup(int index) const { return &m_materialGroups.Checked(index); }

private:
    template <class T>
    T* AddTo(std::vector<T*>& list)
    {
        T* child = AddTypedChild<T>();
        list.push_back(child);
        return child;
    }
    template <class T>
    T* AddKept(T& child)
    {
        AddKeptChild(&child);
        return &child;
    }
    int m_m = 0;
    // Declared before the faces, so the faces go first.
    CqvmlFaceLists m_faceLists;
    TqvmlPool<CqvmlVertex> m_vertices;
    TqvmlPool<CqvmlTextureCoordinate> m_textureCoordinates;
    TqvmlPool<CqvmlFace> m_faces;
    TqvmlPool<CqvmlNormal> m_normals;
    std::vector<CqvmlSharpEdge*> m_sharpEdges;
    TqvmlPool<CqvmlMaterialGroup> m_materialGroups;
};
