// Base of every material of the scene: a document entity that brackets the
// drawing of its users with its drawing state. It keeps the entities drawn
// with it, the face groups that use it and the face drawer that meshes fill
// with its faces.
#pragma once

#include "database/CqvEntity.h"
#include "foundation/CqvCollection.h"
#include "scene/CglSmoothDrawer.h"

class CsgDrawContext;

class CsgMaterial : public CqvEntity {
public:
    // Named "Material", no user, active as the default says.
    CsgMaterial();
    // The users are not deleted.
    ~CsgMaterial() override;

    // Class-wide state in Begin and End, per-material values in Apply.
    virtual void Begin(CsgDrawContext& context) = 0;
    virtual void End(CsgDrawContext& context) = 0;
    virtual void Apply(CsgDrawContext& context) = 0;

    // An entity added twice is listed twice; sets the active flag.
    void AddUser(CqvEntity* entity);
    bool HasUser(const CqvEntity* entity) const;
    // Empties the list and gives the active flag its default.
    void ClearUsers();
    CqvCollection<CqvEntity*>& GetUsers() { return m_users; }

    // Replaces out with a copy of the face-group ids, in order.
    void GetFaceGroups(CqvCollection<int>& out) const { out = m_faceGroups; }
    void AddFaceGroup(int id) { m_faceGroups.Add(id); }
    // The first occurrence only.
    void RemoveFaceGroup(int id);
    void ClearFaceGroups() { m_faceGroups.Clear(); }

    CglSmoothDrawer& GetFaceDrawer() { return m_faceDrawer; }
    bool NeedsRebuild() const { return m_rebuild; }
    void SetNeedsRebuild(bool rebuild) { m_rebuild = rebuild; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool IsDefaultActive() const { return m_defaultActive; }
    void SetDefaultActive(bool active) { m_defaultActive = active; }
    // False: the material's pass draws every visible object, not its users.
    bool DrawsUsers() const { return m_drawsUsers; }
    void SetDrawsUsers(bool drawsUsers) { m_drawsUsers = drawsUsers; }

    // Older names.
    void AddObject(CqvEntity* entity) { AddUser(entity); }
    void ClearObjects() { ClearUsers(); }

private:
    CglSmoothDrawer m_faceDrawer;
    bool m_rebuild = false;
    bool m_active = false;
    bool m_defaultActive = false;
    bool m_drawsUsers = true;
    CqvCollection<CqvEntity*> m_users;
    CqvCollection<int> m_faceGroups;
};
