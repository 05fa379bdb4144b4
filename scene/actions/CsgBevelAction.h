// Bevels the selected edges of one mesh, as one undoable step undone from
// the snapshot.
#pragma once

#include "scene/actions/CsgMeshEditionAction.h"

class CsgBevelAction : public CsgMeshEditionAction {
public:
    // Size is the fraction of the room beside each edge, segments at least 1.
    CsgBevelAction(CsgMesh* mesh, double size, int segments)
        : CsgMeshEditionAction(mesh, RecordEdits{}), m_size(size), m_segments(segments) {}

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    double m_size;
    int m_segments;
};
