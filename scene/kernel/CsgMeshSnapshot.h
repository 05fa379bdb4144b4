// What a mesh action needs to put a mesh back as it was: the whole half-edge
// mesh, the flags, the name and the transform. It is no scene object, so it
// has no parent link to go stale while the action waits in the history; the
// mesh itself keeps its id and its place in the scene across an undo.
#pragma once

#include "foundation/text/CqvString.h"
#include "mesh/CqvTopoMesh.h"
#include "scene/graph/CsgTransformParams.h"

class CsgMesh;

class CsgMeshSnapshot {
public:
    explicit CsgMeshSnapshot(CsgMesh& mesh);
    CsgMeshSnapshot(const CsgMeshSnapshot&) = delete;
    CsgMeshSnapshot& operator=(const CsgMeshSnapshot&) = delete;

    // Clears the mesh and copies the snapshot back into it.
    void RestoreInto(CsgMesh& mesh);

    bool IsUnedited() const { return m_unedited; }
    int GetFaceCount() const { return m_mesh.GetFaceCount(); }

private:
    CqvTopoMesh m_mesh;
    CqvString m_name;
    CsgTransformParams m_transform;
    bool m_unedited = true;
    bool m_alwaysCached = false;
};
