/*
 * Walks the mesh's faces and sends each one to OpenGL between a pushed and a popped name. With a
 * pick volume set, a corner test first drops faces that cannot be hit. AddFace runs the inherited
 * tesselation, whose output comes back through AddTriangle and TesselateRest and leaves as
 * immediate-mode primitives.
 */
#include "scene/drawing/CglSelectBuffer.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"

#include <GL/gl.h>

bool CglSelectBuffer::Build(CqvTopoMesh& mesh, CglSubDrawer*) {
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    for (int name = 0; name < faces.GetCount(); ++name) {
        // A skipped face still uses up its number, so the names of later faces stay equal to their
        // list positions.
        if (m_volume && !MayMeetVolume(faces[name]))
            continue;
        PushName(name);
        AddFace(faces[name]);
        PopName();
    }
    return false;
}

bool CglSelectBuffer::MayMeetVolume(const CqvFace* face) const {
    const CqvHalfEdge* const first = face->halfEdge;
    if (first == nullptr)
        return true;
    unsigned beyondAll = ~0u;
    const CqvHalfEdge* h = first;
    do {
        if (h->origin == nullptr)
            return true;
        // Only planes that every corner so far lies beyond keep their bit: masks 5 and 1 leave 1,
        // but 1 and 2 leave 0, and the face must be sent.
        beyondAll &= m_volume->Outside(h->origin->x, h->origin->y, h->origin->z);
        if (beyondAll == 0)
            return true;
        h = h->previous; // the corners the tesselator gets
    } while (h != nullptr && h != first);
    // An open loop is the tesselator's to judge.
    return h == nullptr;
}

void CglSelectBuffer::AddTriangle(int a, int b, int c) {
    SendTriangle(a, b, c);
}

bool CglSelectBuffer::TesselateRest(const int* indices, int count) {
    SendPolygon(indices, count);
    return true;
}

void CglSelectBuffer::PushName(int name) {
    glPushName(static_cast<GLuint>(name));
}

void CglSelectBuffer::PopName() {
    glPopName();
}

// Each triangle has its own glBegin and glEnd, since OpenGL allows no name change between them.
void CglSelectBuffer::SendTriangle(int a, int b, int c) {
    glBegin(GL_TRIANGLES);
    for (const int i : {a, b, c}) {
        const CqvTesselatorVertex& v = m_vertices[static_cast<std::size_t>(i)];
        glVertex3d(v.x, v.y, v.z);
    }
    glEnd();
}

void CglSelectBuffer::SendPolygon(const int* indices, int count) {
    glBegin(GL_POLYGON);
    for (int k = 0; k < count; ++k) {
        const CqvTesselatorVertex& v = m_vertices[static_cast<std::size_t>(indices[k])];
        glVertex3d(v.x, v.y, v.z);
    }
    glEnd();
}
