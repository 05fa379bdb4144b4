// The end of a texture-coordinate drag in the mapping editor, undone from
// values: the coordinates of each record before and after the drag. A
// snapshot restore of the mesh replaces every record (and copying a mesh
// reorders the mesh's list of records), so the action names each record by
// a face corner that holds it: face index, corner in the face's loop and
// mapping channel, which every undo of a later edit gives back. A corner no
// longer there is skipped.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "scene/kernel/CsgKernelAction.h"

#include <map>
#include <vector>

class CqvUV;
class CsgMesh;

class CsgTransformUVAction : public CsgKernelAction {
public:
    // Record to its coordinates at the start of the drag.
    using StartMap = std::map<CqvUV*, CqvVect3<double>>;

    // The after values are what the records hold now. A record that no face
    // corner of the mesh holds is left out.
    CsgTransformUVAction(CsgMesh* mesh, const StartMap& start);
    ~CsgTransformUVAction() override;

    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

private:
    struct Entry {
        int face;
        int corner;
        int channel;
        CqvVect3<double> before;
        CqvVect3<double> after;
    };
    void Write(bool after);

    CsgMesh* m_mesh;
    // In face order, so each face's loop is walked once.
    std::vector<Entry> m_entries;
};
