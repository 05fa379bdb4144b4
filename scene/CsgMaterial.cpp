/*
 * Keeps the users and the face-group ids in plain collections searched from the front, and moves
 * the active flag along with the user list.
 */
#include "scene/CsgMaterial.h"

CsgMaterial::CsgMaterial() {
    SetName("Material");
    ClearUsers();
}

CsgMaterial::~CsgMaterial() = default;

void CsgMaterial::AddUser(CqvEntity* entity) {
    m_users.Add(entity);
    m_active = true;
}

bool CsgMaterial::HasUser(const CqvEntity* entity) const {
    for (int i = 0; i < m_users.GetCount(); ++i)
        if (m_users[i] == entity)
            return true;
    return false;
}

void CsgMaterial::ClearUsers() {
    m_users.Clear();
    m_users.First();
    m_active = m_defaultActive;
}

void CsgMaterial::RemoveFaceGroup(int id) {
    for (int i = 0; i < m_faceGroups.GetCount(); ++i) {
        if (m_faceGroups[i] == id) {
            // Takes out one id and leaves later duplicates: 4, 7, 7 without 7 becomes 4, 7.
            m_faceGroups.Erase(i, i + 1);
            return;
        }
    }
}
