// The index lists of faces, kept end to end in three arrays (vertices,
// normals, texture coordinates) shared by the faces of one mesh; a face
// holds where its runs start and how long they are. A face on its own, or
// one whose list must grow while it is not the last, gets lists of its own.
#pragma once

#include <vector>

class CqvmlFace;

class CqvmlFaceLists
{
public:
    explicit CqvmlFaceLists(const CqvmlFace* owner = nullptr) : m_owner(owner) {}

    enum { kVertices, kNormals, kTextureCoordinates };
    std::vector<int> m_lists[3];
    // The one face these lists belong to, or null when a mesh shares them.
    const CqvmlFace* m_owner;
};
