/*
 * Hands out face-group numbers and records each one's material twice: here as number to serial,
 * and in the material's own list. Methods given a material update both sides, which must agree,
 * since owner queries read the map while MaterialHasFace reads the list. Numbers only grow until
 * Clear, so a removed number is not given to another group and can be restored.
 */
#include "scene/drawing/CsgMaterialMgr.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "mesh/CqvFace.h"
#include "scene/drawing/CsgMaterial.h"

#include <algorithm>

CsgMaterialMgr::CsgMaterialMgr(CqvDatabase* database) : m_database(database) {}

CsgMaterialMgr::~CsgMaterialMgr() = default;

// The lists held by the materials are not touched.
void CsgMaterialMgr::Clear() {
    m_counter = 0;
    m_groups.clear();
    m_loadedIds.clear();
}

// Records the map side only; no material lists the number.
int CsgMaterialMgr::NewFaceGroup(int value) {
    ++m_counter;
    m_groups[m_counter] = value;
    return m_counter;
}

int CsgMaterialMgr::NewFaceGroupForMaterial(CsgMaterial* material) {
    if (material == nullptr)
        return -1;
    const int id = NewFaceGroup(GetElementCounter(material->GetId()));
    material->AddFaceGroup(id);
    return id;
}

int CsgMaterialMgr::GetFaceGroupOwner(int id) const {
    const auto found = m_groups.find(id);
    if (found == m_groups.end())
        return -1;
    // The map holds only the low bits, so the entity kind is put back above them: serial 5 becomes
    // kEntityKind shifted left by 24 bits, plus 5.
    return (kEntityKind << kElementCounterBits) | GetElementCounter(found->second);
}

int CsgMaterialMgr::GetFaceGroupOwnerSerial(int id) const {
    const auto found = m_groups.find(id);
    return found == m_groups.end() ? -1 : found->second;
}

// The out list is not emptied first. The ascending order comes from walking the map by key.
void CsgMaterialMgr::GetFaceGroupsOfMaterial(const CqvEntity* entity, CqvCollection<int>& out) const {
    if (entity == nullptr)
        return;
    const int serial = GetElementCounter(entity->GetId());
    for (const auto& [id, value] : m_groups)
        if (value == serial)
            out.Add(id);
}

void CsgMaterialMgr::RemoveFaceGroup(int id) {
    const int owner = GetFaceGroupOwner(id);
    if (owner == -1 || m_database == nullptr)
        return;
    // The material is looked up before anything is erased, so when it is not found both records
    // stay as they were.
    auto* material = dynamic_cast<CsgMaterial*>(m_database->GetEntity(owner));
    if (material == nullptr)
        return;
    m_groups.erase(id);
    material->RemoveFaceGroup(id);
}

// Needs no database, as the material is given. Erase returns the next iterator, which keeps the
// walk valid while entries go.
void CsgMaterialMgr::RemoveMaterialFaceGroups(CsgMaterial* material) {
    if (material == nullptr)
        return;
    material->ClearFaceGroups();
    const int serial = GetElementCounter(material->GetId());
    for (auto it = m_groups.begin(); it != m_groups.end();)
        it = it->second == serial ? m_groups.erase(it) : std::next(it);
}

// Restoring 7 while the counter stands at 4 raises it to 7, so the next new group gets 8. Numbers
// from 0 down are refused, as numbering starts at 1.
void CsgMaterialMgr::RestoreFaceGroup(int id, CsgMaterial* material) {
    if (material == nullptr || id <= 0)
        return;
    m_groups[id] = GetElementCounter(material->GetId());
    // Numbers given later must not meet it again.
    m_counter = std::max(m_counter, id);
    CqvCollection<int> groups;
    material->GetFaceGroups(groups);
    // Finds the first entry not below the number: for 7 in 2, 5, 9 it stops at index 2, giving 2,
    // 5, 7, 9. A number already listed is not added twice.
    int at = 0;
    while (at < groups.GetCount() && groups[at] < id)
        ++at;
    if (at < groups.GetCount() && groups[at] == id)
        return;
    groups.Insert(at, id);
    // The sorted copy is written back whole because the material can only append.
    material->ClearFaceGroups();
    for (int i = 0; i < groups.GetCount(); ++i)
        material->AddFaceGroup(groups[i]);
}

// A face belongs to the material when it carries any one of the listed numbers.
bool CsgMaterialMgr::MaterialHasFace(const CsgMaterial* material, const CqvFace* face) const {
    if (material == nullptr || face == nullptr)
        return false;
    CqvCollection<int> groups;
    material->GetFaceGroups(groups);
    for (int i = 0; i < groups.GetCount(); ++i)
        if (face->HasMaterialId(groups[i]))
            return true;
    return false;
}
