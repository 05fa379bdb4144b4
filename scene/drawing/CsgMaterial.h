// Base of every material of the scene: a document entity that brackets the
// drawing of its users with its drawing state. It keeps the entities drawn
// with it, the face groups that use it and the face drawer that meshes fill
// with its faces.
#pragma once

#include "database/elements/CqvEntity.h"
#include "foundation/core/CqvCollection.h"
#include "scene/drawing/CglSmoothDrawer.h"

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

    // Each Apply sets its changed flag, stores the value and makes the
    // OpenGL call: the shade model and depth test follow the drawing mode,
    // blending the context's transparency state; a size of 0 stands for the
    // context's global line width or point size.
    virtual void ApplyShadeModel(CsgDrawContext& context);
    virtual void ApplyBlending(CsgDrawContext& context);
    virtual void ApplyPointSize(CsgDrawContext& context, float size);
    virtual void ApplyLineWidth(CsgDrawContext& context, float width);
    virtual void ApplyDepthTest(CsgDrawContext& context);
    // Each Refresh applies the wanted value only when it differs from the
    // stored one, and answers whether the state changed since the last
    // Refresh (an Apply in between counts as a change). The flag is cleared.
    virtual bool RefreshShadeModel(CsgDrawContext& context);
    virtual bool RefreshBlending(CsgDrawContext& context);
    virtual bool RefreshPointSize(CsgDrawContext& context, float size);
    virtual bool RefreshLineWidth(CsgDrawContext& context, float width);
    virtual bool RefreshDepthTest(CsgDrawContext& context);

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
    bool m_blendingChanged = false;
    bool m_shadeModelChanged = false;
    bool m_lineWidthChanged = false;
    bool m_pointSizeChanged = false;
    bool m_depthTestChanged = false;
    bool m_blendingState = false;
    int m_shadeModelState = 0;
    float m_lineWidth = -1.0f;
    float m_pointSize = -1.0f;
    int m_depthTestState = 0;
    bool m_rebuild = false;
    bool m_active = false;
    bool m_defaultActive = false;
    bool m_drawsUsers = true;
    CqvCollection<CqvEntity*> m_users;
    CqvCollection<int> m_faceGroups;
};
