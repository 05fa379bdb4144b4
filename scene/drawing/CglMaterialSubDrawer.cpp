/*
 * Matches a face to the current material by integer ids, asking the material for its groups anew
 * on each call.
 */
#include "scene/drawing/CglMaterialSubDrawer.h"

#include "database/elements/ElementIds.h"
#include "mesh/CqvFace.h"
#include "scene/drawing/CsgMaterial.h"

bool CglMaterialSubDrawer::Accept(CqvFace* face) {
    if (face == nullptr || m_material == nullptr)
        return false;
    CqvCollection<int> groups;
    m_material->GetFaceGroups(groups);
    if (groups.GetCount() == 0)
        return face->HasMaterialId(GetElementCounter(m_material->GetId()));
    // One match is enough; the material's own number is not tried here.
    for (int i = 0; i < groups.GetCount(); ++i)
        if (face->HasMaterialId(groups[i]))
            return true;
    return false;
}
