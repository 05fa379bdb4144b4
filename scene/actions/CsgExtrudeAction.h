// Extrudes the selected faces of one mesh by a distance along their normals,
// as one undoable step undone from the snapshot.
#pragma once

#include "scene/actions/CsgMeshEditionAction.h"

class CsgExtrudeAction : public CsgMeshEditionAction {
public:
    CsgExtrudeAction(CsgMesh* mesh, double distance)
        : CsgMeshEditionAction(mesh, RecordEdits{}), m_distance(distance) {}

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    double m_distance;
};
