/*
 * Accepts a face without material; null is refused before it is dereferenced.
 */
#include "scene/drawing/CglDefaultSubDrawer.h"

#include "mesh/CqvFace.h"

bool CglDefaultSubDrawer::Accept(CqvFace* face) {
    return face != nullptr && face->HasNoMaterial();
}
