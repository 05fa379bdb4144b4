// Base of the undoable contour edits of a contour editor. The type name is
// the template's own name without its arguments, so the history label reads
// as the class name says ("Move Contours").
#pragma once

#include "database/contours/CqvContourNodesIterator.h"
#include "foundation/geometry/CqvVect2.h"
#include "kernel/data/CqvAction.h"
#include "shots/CqvContourEditor.h"

template <class P, class T = CqvVect2<double>, class I = CqvContourNodesIterator<T>>
class CqvContourActions : public CqvAction {
public:
    using Editor = CqvContourEditor<P, T, I>;

protected:
    // The editor the action was performed on; null before it was performed.
    Editor* GetEditor() const { return dynamic_cast<Editor*>(GetHandler()); }
};
