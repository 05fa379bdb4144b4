#include "scene/CglSelectBuffer.h"

#include "mesh/CqvTopoMesh.h"

bool CglSelectBuffer::Build(CqvTopoMesh& mesh, CglSubDrawer*) {
    CqvCollection<CqvFace*>& faces = mesh.Faces();
    for (int name = 0; name < faces.GetCount(); ++name) {
        PushName(name);
        AddFace(faces[name]);
        PopName();
    }
    return false;
}

void CglSelectBuffer::AddTriangle(int a, int b, int c) {
    SendTriangle(a, b, c);
}

bool CglSelectBuffer::TesselateRest(const int* indices, int count) {
    SendPolygon(indices, count);
    return true;
}
